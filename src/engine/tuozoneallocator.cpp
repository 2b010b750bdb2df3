// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuozoneallocator_p.h"

#include "tuocompletionlogging_p.h"

#include <limits>

namespace {
// Serves requests by bumping an offset through the current block and opens another when the rest
// is too short. The blocks form a list linked from newest to oldest. To find the block of a
// returned pointer, a hash table maps address pages to blocks; the first deallocate builds it, and
// a later one rebuilds it once it is marked stale. Each block counts its live pieces, which
// decides when it is reused or freed.
constexpr quint32 minBucketCount = 1024;
constexpr quint32 maxBucketCount = 65536;
} // namespace

// Rounds the block size up to a power of two, which the page masks and the shift in bucketIndex
// rely on: 1000 becomes 1024 with exponent 10.
TuoZoneAllocator::TuoZoneAllocator(std::size_t blockSize)
{
    // Capped at the largest power of two a size_t holds, so the rounding below cannot overflow.
    constexpr quint32 maxExponent = std::numeric_limits<std::size_t>::digits - 1;
    std::size_t size = 1;
    quint32 exponent = 0;
    while (size < blockSize && exponent < maxExponent) {
        size <<= 1;
        ++exponent;
    }
    m_state.blockSize = size;
    m_state.blockSizeExponent = exponent;
    // Past the end, so that even a request for 0 bytes opens the first block while currentBlock is
    // still null.
    m_state.blockOffset = size + 1;
}

TuoZoneAllocator::~TuoZoneAllocator()
{
    freeBuckets();
    MemBlock *block = m_state.currentBlock;
    while (block) {
        MemBlock *older = block->older;
        delete[] block->memory;
        delete block;
        block = older;
    }
}

void *TuoZoneAllocator::allocate(std::size_t size)
{
    // Checked before rounding as well, so a huge request cannot wrap around to a small one.
    if (Q_UNLIKELY(size > m_state.blockSize || roundedSize(size) > m_state.blockSize)) {
        qCDebug(completionLogCategory, "TuoZoneAllocator: allocating more than %zu bytes", m_state.blockSize);
        return nullptr;
    }
    size = roundedSize(size);
    if (m_state.blockOffset + size > m_state.blockSize) {
        // The unused tail of the old block is given up. That block still has live pieces, so a
        // later deallocate can free it.
        auto *block = new MemBlock { m_state.blockSize, 0, new char[m_state.blockSize], nullptr, nullptr };
        addBlock(block);
        m_state.blockOffset = 0;
    }
    void *result = m_state.currentBlock->memory + m_state.blockOffset;
    m_state.blockOffset += size;
    ++m_state.currentBlock->liveCount;
    return result;
}

void TuoZoneAllocator::deallocate(void *ptr)
{
    if (m_state.bucketsStale)
        rebuildBuckets();
    const auto address = reinterpret_cast<quintptr>(ptr);
    const Bucket *bucket = m_state.buckets[bucketIndex(address)];
    if (!bucket)
        return;
    for (MemBlock *block : *bucket) {
        if (!block->contains(address))
            continue;
        if (--block->liveCount == 0) {
            // The current block is rewound instead of freed, so the next allocate starts again at
            // its first byte.
            if (block == m_state.currentBlock)
                m_state.blockOffset = 0;
            else
                removeBlock(block);
        }
        // Leaving here is required: removeBlock may have taken an entry out of the list being
        // walked.
        return;
    }
}

void TuoZoneAllocator::addBlock(MemBlock *block)
{
    block->older = m_state.currentBlock;
    block->newer = nullptr;
    if (m_state.currentBlock)
        m_state.currentBlock->newer = block;
    m_state.currentBlock = block;
    ++m_state.blockCount;
    if (!m_state.buckets)
        return;
    // With 1024 buckets, a count of 4100 blocks gives 1025 and marks the table stale. Blocks added
    // from then on stay unregistered until the rebuild finds them through the linked list.
    if (m_state.bucketCount < m_state.blockCount / 4 && m_state.bucketCount < maxBucketCount)
        m_state.bucketsStale = true;
    else if (!m_state.bucketsStale)
        registerBlock(block);
}

// Must not be given the current block, as currentBlock is not moved on here.
void TuoZoneAllocator::removeBlock(MemBlock *block)
{
    if (m_state.buckets && !m_state.bucketsStale)
        unregisterBlock(block);
    if (block->older)
        block->older->newer = block->newer;
    if (block->newer)
        block->newer->older = block->older;
    delete[] block->memory;
    delete block;
    --m_state.blockCount;
}

// A block overlaps at most two aligned pages of the block size; it is listed in the bucket of each,
// so the bucket of any address inside it finds it.
void TuoZoneAllocator::registerBlock(MemBlock *block)
{
    const auto start = reinterpret_cast<quintptr>(block->memory);
    const quintptr end = start + m_state.blockSize;
    // With 1024-byte blocks and 1024 buckets, memory at 5008 ends at 6032 and touches pages 4096
    // and 5120, so buckets 4 and 5 list it.
    for (quintptr page = start & ~quintptr(m_state.blockSize - 1); page < end; page += m_state.blockSize) {
        Bucket *&bucket = m_state.buckets[bucketIndex(page)];
        if (!bucket)
            bucket = new Bucket;
        bucket->append(block);
    }
}

void TuoZoneAllocator::unregisterBlock(MemBlock *block)
{
    const auto start = reinterpret_cast<quintptr>(block->memory);
    const quintptr end = start + m_state.blockSize;
    for (quintptr page = start & ~quintptr(m_state.blockSize - 1); page < end; page += m_state.blockSize) {
        if (Bucket *bucket = m_state.buckets[bucketIndex(page)])
            bucket->removeOne(block);
    }
}

void TuoZoneAllocator::rebuildBuckets()
{
    // Runs before bucketCount changes, since that is still the length of the old array.
    freeBuckets();
    quint32 count = 1;
    while (count < m_state.blockCount && count < maxBucketCount)
        count <<= 1;
    count = qBound(minBucketCount, count, maxBucketCount);
    m_state.bucketCount = count;
    m_state.buckets = new Bucket *[count]();
    m_state.bucketsStale = false;
    for (MemBlock *block = m_state.currentBlock; block; block = block->older)
        registerBlock(block);
}

void TuoZoneAllocator::freeBuckets()
{
    if (!m_state.buckets)
        return;
    for (quint32 i = 0; i < m_state.bucketCount; ++i)
        delete m_state.buckets[i];
    delete[] m_state.buckets;
    m_state.buckets = nullptr;
}
