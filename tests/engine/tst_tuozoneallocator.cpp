// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuozoneallocator_p.h"

#include <QLoggingCategory>
#include <QTest>

#include <limits>
#include <vector>

namespace {
// Tests an allocator that cuts pieces from blocks of a fixed power-of-two size and counts them per
// block, so that a block can go once all its pieces are given back. The tests compare the
// addresses of successive pieces to see where each was placed, and watch the block and bucket
// counts to see when memory is opened, reused, freed or indexed again. One test also collects log
// output in a shared list, which is emptied before each test.
QStringList capturedMessages;

// Puts the category in front of the text, so that one comparison checks both.
void captureMessage(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    capturedMessages << QString::fromLatin1(context.category) + QLatin1Char(' ') + message;
}
} // namespace

class tst_TuoZoneAllocator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { capturedMessages.clear(); }

    void blockSizeIsRoundedToPowerOfTwo_data();
    void blockSizeIsRoundedToPowerOfTwo();
    void firstAllocationOpensBlock();
    void piecesAreRoundedToFourBytes();
    void pieceOfBlockSizeFits();
    void tooLargeRequestFails_data();
    void tooLargeRequestFails();
    void tooLargeRequestLogsOnlyWithDebugEnabled();
    void fullBlockOpensNextOne();
    void emptiedCurrentBlockIsReused();
    void emptiedOlderBlockIsFreed();
    void foreignPointerIsIgnored();
    void bucketsGrowWithBlockCount();
};

void tst_TuoZoneAllocator::blockSizeIsRoundedToPowerOfTwo_data()
{
    QTest::addColumn<quint64>("requested");
    QTest::addColumn<quint64>("expected");
    // Zero is no power of two; the smallest one, 1, takes its place.
    QTest::newRow("0") << quint64(0) << quint64(1);
    QTest::newRow("1") << quint64(1) << quint64(1);
    QTest::newRow("3") << quint64(3) << quint64(4);
    QTest::newRow("8192") << quint64(8192) << quint64(8192);
    QTest::newRow("8193") << quint64(8193) << quint64(16384);
}

void tst_TuoZoneAllocator::blockSizeIsRoundedToPowerOfTwo()
{
    QFETCH(quint64, requested);
    QFETCH(quint64, expected);
    TuoZoneAllocator zone(requested);
    QCOMPARE(quint64(zone.blockSize()), expected);
    // The constructor opens no block; the first allocation does.
    QCOMPARE(zone.blockCount(), 0u);
}

void tst_TuoZoneAllocator::firstAllocationOpensBlock()
{
    TuoZoneAllocator zone(8192);
    // Even a request for zero bytes opens a block and gets a non-null pointer.
    QVERIFY(zone.allocate(0));
    QCOMPARE(zone.blockCount(), 1u);
}

void tst_TuoZoneAllocator::piecesAreRoundedToFourBytes()
{
    TuoZoneAllocator zone(8192);
    char *a = static_cast<char *>(zone.allocate(1));
    char *b = static_cast<char *>(zone.allocate(1));
    char *c = static_cast<char *>(zone.allocate(5));
    char *d = static_cast<char *>(zone.allocate(1));
    // The pieces start at offsets 0, 4, 8 and 16: one byte takes up 4, and five bytes take up 8.
    QCOMPARE(b - a, 4);
    QCOMPARE(c - b, 4);
    QCOMPARE(d - c, 8);
    QCOMPARE(zone.blockCount(), 1u);
}

void tst_TuoZoneAllocator::pieceOfBlockSizeFits()
{
    TuoZoneAllocator zone(8192);
    QVERIFY(zone.allocate(8192));
    QCOMPARE(zone.blockCount(), 1u);
    // The block is full: the next piece needs a new one.
    QVERIFY(zone.allocate(1));
    QCOMPARE(zone.blockCount(), 2u);
}

void tst_TuoZoneAllocator::tooLargeRequestFails_data()
{
    QTest::addColumn<quint64>("blockSize");
    QTest::addColumn<quint64>("size");
    QTest::newRow("one byte more") << quint64(8192) << quint64(8193);
    // One byte is rounded up to four, which is more than a two-byte block holds.
    QTest::newRow("rounded beyond block") << quint64(2) << quint64(1);
    // Rounding this up to four bytes would wrap around to a tiny request.
    QTest::newRow("near size_t max") << quint64(8192) << quint64(std::numeric_limits<std::size_t>::max() - 1);
}

void tst_TuoZoneAllocator::tooLargeRequestFails()
{
    QFETCH(quint64, blockSize);
    QFETCH(quint64, size);
    TuoZoneAllocator zone(blockSize);
    // A zero-byte piece takes no room, so it marks the current position and a later one can be
    // compared with it.
    void *first = zone.allocate(0);
    QVERIFY(first);
    QCOMPARE(zone.allocate(std::size_t(size)), nullptr);
    // A refused request must not open a block either.
    QCOMPARE(zone.blockCount(), 1u);
    // Nothing moved: the next piece still starts where the first one did.
    QCOMPARE(zone.allocate(0), first);
}

void tst_TuoZoneAllocator::tooLargeRequestLogsOnlyWithDebugEnabled()
{
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    TuoZoneAllocator zone(8192);
    QCOMPARE(zone.allocate(8193), nullptr);
    // Copied between the two requests, so that a message logged while debug output was off can be
    // told from the one expected later.
    const QStringList withoutDebug = capturedMessages;
    QLoggingCategory::setFilterRules(QStringLiteral("zelt.completion.debug=true"));
    QCOMPARE(zone.allocate(8193), nullptr);
    QLoggingCategory::setFilterRules(QString());
    // The handler is global, so the earlier one goes back before the lists are compared.
    qInstallMessageHandler(previous);

    QCOMPARE(withoutDebug, QStringList());
    QCOMPARE(capturedMessages,
        QStringList { QStringLiteral("zelt.completion TuoZoneAllocator: allocating more than 8192 bytes") });
}

void tst_TuoZoneAllocator::fullBlockOpensNextOne()
{
    TuoZoneAllocator zone(64);
    char *first = static_cast<char *>(zone.allocate(40));
    // 24 bytes are left, so a 32-byte piece abandons them and starts a new block.
    char *second = static_cast<char *>(zone.allocate(32));
    QCOMPARE(zone.blockCount(), 2u);
    // The first piece starts its block, so the 64 bytes from there are the whole block, and the
    // second piece must lie outside it.
    QVERIFY(second < first || second >= first + 64);
    // 32 + 32 fills the second block exactly; no third one is opened.
    char *third = static_cast<char *>(zone.allocate(32));
    QCOMPARE(third - second, 32);
    QCOMPARE(zone.blockCount(), 2u);
}

void tst_TuoZoneAllocator::emptiedCurrentBlockIsReused()
{
    TuoZoneAllocator zone(64);
    void *a = zone.allocate(8);
    void *b = zone.allocate(8);
    zone.deallocate(a);
    // The block still holds b, so the room of a is not reused: the new piece goes to offset 16,
    // right after b.
    QCOMPARE(zone.allocate(8), static_cast<char *>(b) + 8);
    zone.deallocate(b);
    zone.deallocate(static_cast<char *>(b) + 8);
    // The block is empty now, but it is the current one and is therefore kept.
    QCOMPARE(zone.blockCount(), 1u);
    // Refilled from its start.
    QCOMPARE(zone.allocate(8), a);
}

void tst_TuoZoneAllocator::emptiedOlderBlockIsFreed()
{
    TuoZoneAllocator zone(64);
    void *old1 = zone.allocate(32);
    void *old2 = zone.allocate(32);
    // The two older pieces fill the first block (32 + 32 = 64), so this one opens the second,
    // which becomes the current block.
    void *current = zone.allocate(32);
    QCOMPARE(zone.blockCount(), 2u);
    zone.deallocate(old1);
    // One piece of the older block is still in use, so the block must stay.
    QCOMPARE(zone.blockCount(), 2u);
    zone.deallocate(old2);
    QCOMPARE(zone.blockCount(), 1u);
    // The remaining block is intact and still found.
    void *next = zone.allocate(32);
    QCOMPARE(static_cast<char *>(next) - static_cast<char *>(current), 32);
    zone.deallocate(current);
    zone.deallocate(next);
    QCOMPARE(zone.blockCount(), 1u);
    // Emptying the current block moves its position back to the start, so the address of its first
    // piece is handed out again.
    QCOMPARE(zone.allocate(32), current);
}

void tst_TuoZoneAllocator::foreignPointerIsIgnored()
{
    TuoZoneAllocator zone(64);
    void *a = zone.allocate(32);
    void *b = zone.allocate(32);
    void *c = zone.allocate(32);
    int onStack = 0;
    // An address in none of the blocks, and a null pointer, must leave all piece counts as they
    // are.
    zone.deallocate(&onStack);
    zone.deallocate(nullptr);
    QCOMPARE(zone.blockCount(), 2u);
    // Had a foreign pointer counted against the first block, it would be gone after one more.
    zone.deallocate(a);
    // a and b share the first block, so it goes only after both are given back.
    QCOMPARE(zone.blockCount(), 2u);
    zone.deallocate(b);
    QCOMPARE(zone.blockCount(), 1u);
    zone.deallocate(c);
}

void tst_TuoZoneAllocator::bucketsGrowWithBlockCount()
{
    TuoZoneAllocator zone(16);
    std::vector<void *> pieces;
    for (int i = 0; i < 10; ++i)
        pieces.push_back(zone.allocate(16));
    // Allocating needs no buckets. They are first built when a piece is given back and its block
    // has to be found.
    QCOMPARE(zone.bucketCount(), 0u);
    zone.deallocate(pieces.back());
    pieces.pop_back();
    QCOMPARE(zone.bucketCount(), 1024u);
    QVERIFY(!zone.bucketsStale());

    // Every piece fills a block of its own; the buckets go stale once they are fewer than a quarter
    // of the blocks.
    while (zone.blockCount() / 4 <= 1024)
        pieces.push_back(zone.allocate(16));
    // The loop ends at 4100 blocks, the first count whose quarter, 1025, exceeds the 1024 buckets.
    // Allocating only lets the buckets go stale; it does not rebuild them.
    QVERIFY(zone.bucketsStale());
    QCOMPARE(zone.bucketCount(), 1024u);
    const quint32 blocks = zone.blockCount();
    zone.deallocate(pieces.back());
    pieces.pop_back();
    QVERIFY(!zone.bucketsStale());
    // Giving back one piece triggered the rebuild. For 4100 blocks there are now 8192 buckets, the
    // next power of two.
    QCOMPARE(zone.bucketCount(), 8192u);
    // The piece given back was in the current block, which stays open although it is empty.
    QCOMPARE(zone.blockCount(), blocks);

    // Every block is still found after the rebuild: giving all pieces back frees all but the current one.
    for (void *piece : pieces)
        zone.deallocate(piece);
    QCOMPARE(zone.blockCount(), 1u);
}

QTEST_GUILESS_MAIN(tst_TuoZoneAllocator)
#include "tst_tuozoneallocator.moc"
