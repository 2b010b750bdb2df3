// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOZONEALLOCATOR_P_H
#define TUOZONEALLOCATOR_P_H

#include "tuocompletion_export.h"

#include <QList>
#include <QtGlobal>

#include <cstddef>

// Hands out pieces of large blocks by bumping an offset; a block goes back to the system only when
// every piece cut from it has been returned. Not thread-safe.
class TUOCOMPLETION_TESTS_EXPORT TuoZoneAllocator
{
public:
    // Pieces are rounded up to this many bytes and aligned to it relative to the block start.
    static constexpr std::size_t granularity = 4;
    static constexpr std::size_t roundedSize(std::size_t size)
    {
        return (size + granularity - 1) & ~(granularity - 1);
    }

    explicit TuoZoneAllocator(std::size_t blockSize);
    ~TuoZoneAllocator();

    // Null when size exceeds the block size.
    void *allocate(std::size_t size);
    // A pointer that lies in no block is ignored.
    void deallocate(void *ptr);

    std::size_t blockSize() const { return m_state.blockSize; }
    quint32 blockCount() const { return m_state.blockCount; }
    quint32 bucketCount() const { return m_state.bucketCount; }
    bool bucketsStale() const { return m_state.bucketsStale; }

private:
    Q_DISABLE_COPY(TuoZoneAllocator)

    struct MemBlock
    {
        std::size_t size;
        qint32 liveCount;
        char *memory;
        MemBlock *older;
        MemBlock *newer;
        bool contains(quintptr address) const
        {
            const auto start = reinterpret_cast<quintptr>(memory);
            return start <= address && address < start + size;
        }
    };
    using Bucket = QList<MemBlock *>;

    void addBlock(MemBlock *block);
    void removeBlock(MemBlock *block);
    void registerBlock(MemBlock *block);
    void unregisterBlock(MemBlock *block);
    void rebuildBuckets();
    void freeBuckets();
    quint32 bucketIndex(quintptr address) const
    {
        return quint32(address >> m_state.blockSizeExponent) & (m_state.bucketCount - 1);
    }

    struct State
    {
        MemBlock *currentBlock = nullptr;
        std::size_t blockSize = 0;
        std::size_t blockOffset = 0;
        quint32 blockSizeExponent = 0;
        quint32 blockCount = 0;
        Bucket **buckets = nullptr;
        quint32 bucketCount = 0;
        bool bucketsStale = true;
    } m_state;
};

#endif
