// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuopathcompletion.h"
#include "tuopathcompletion_p.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMetaObject>
#include <QRegularExpression>

#include <algorithm>

#include <thread>

namespace {

// Small batches keep each insertion on the GUI thread far below a frame; the time limit makes the
// first entries of a slow directory arrive without waiting for a full batch.
constexpr qsizetype maxBatchSize = 512;
constexpr qint64 maxBatchMilliseconds = 8;
// The GUI thread inserts arrived entries for at most this long per event-loop pass, in chunks.
constexpr qint64 sliceNanoseconds = 4'000'000;
constexpr qsizetype drainChunk = 128;

class ListingReceiver : public QObject
{
public:
    explicit ListingReceiver(TuoPathCompletionPrivate *owner)
        : d(owner)
    { }
    TuoPathCompletionPrivate *d;
};

struct ListingRequest
{
    QString directory;
    quint64 generation = 0;
    TuoPathCompletion::Filter filter = TuoPathCompletion::FilesAndDirectories;
    QStringList nameFilters;
};

// Posts under the channel's lock, so the receiver cannot go away between the check and the post; a
// posted call to a receiver deleted later is discarded by Qt.
bool post(const std::shared_ptr<TuoPathListingChannel> &channel, quint64 generation,
    QList<TuoPathEntry> &&batch, bool last)
{
    QMutexLocker lock(&channel->mutex);
    auto *receiver = static_cast<ListingReceiver *>(channel->receiver);
    if (!receiver)
        return false;
    QMetaObject::invokeMethod(
        receiver,
        [receiver, generation, batch = std::move(batch), last] {
            receiver->d->receiveBatch(generation, batch, last);
        },
        Qt::QueuedConnection);
    return true;
}

void listDirectory(std::shared_ptr<TuoPathListingChannel> channel, ListingRequest request)
{
    QList<QRegularExpression> patterns;
    for (const QString &pattern : std::as_const(request.nameFilters)) {
        if (!pattern.isEmpty())
            patterns.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern)));
    }
    const auto passes = [&patterns](const QString &name) {
        if (patterns.isEmpty())
            return true;
        return std::any_of(patterns.cbegin(), patterns.cend(),
            [&name](const QRegularExpression &re) { return re.match(name).hasMatch(); });
    };

    QList<TuoPathEntry> batch;
    // A FIFO, a file or a dangling link is no directory: listing it must not open it (a FIFO would
    // block) and yields nothing.
    const QFileInfo info(request.directory);
    if (info.isDir() && info.isReadable()) {
        QDirIterator it(
            request.directory, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        QElapsedTimer sincePost;
        sincePost.start();
        while (it.hasNext()) {
            if (channel->cancelled.load(std::memory_order_relaxed))
                return;
            it.next();
            const QFileInfo entry = it.fileInfo();
            const bool isDir = entry.isDir();
            if (!isDir && (request.filter == TuoPathCompletion::DirectoriesOnly || !passes(entry.fileName())))
                continue;
            batch.append(TuoPathEntry { entry.fileName(), isDir });
            if (batch.size() >= maxBatchSize || sincePost.elapsed() >= maxBatchMilliseconds) {
                if (!post(channel, request.generation, std::move(batch), false))
                    return;
                batch = QList<TuoPathEntry>();
                sincePost.restart();
            }
        }
    }
    post(channel, request.generation, std::move(batch), true);
}

} // namespace

TuoPathCompletionPrivate::TuoPathCompletionPrivate(TuoPathCompletion *q)
    : q_ptr(q)
{ }

TuoPathCompletionPrivate::~TuoPathCompletionPrivate()
{
    cancelListing();
    delete receiver;
}

QString TuoPathCompletionPrivate::resolveDirectory(const QString &dirPart) const
{
    const QString base = baseDirectory.isEmpty() ? QDir::currentPath() : baseDirectory;
    QString path;
    if (dirPart.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + dirPart.mid(1);
    else if (QDir::isAbsolutePath(dirPart))
        path = dirPart;
    else if (dirPart.isEmpty())
        path = base;
    else
        path = base + QLatin1Char('/') + dirPart;
    return QDir::cleanPath(QDir(base).absoluteFilePath(path));
}

void TuoPathCompletionPrivate::cancelListing()
{
    if (!channel)
        return;
    channel->cancelled.store(true, std::memory_order_relaxed);
    QMutexLocker lock(&channel->mutex);
    channel->receiver = nullptr;
    lock.unlock();
    channel.reset();
    listing = false;
}

void TuoPathCompletionPrivate::startListing(const QString &directory)
{
    cancelListing();
    if (!receiver)
        receiver = new ListingReceiver(this);
    listedDirectory = directory;
    listed = true;
    listing = true;
    entries.clear();
    pending.clear();
    pendingStart = 0;
    lastDelivered = false;
    channel = std::make_shared<TuoPathListingChannel>();
    channel->receiver = receiver;
    ListingRequest request { directory, ++generation, filter, nameFilters };
    // Detached: a listing stuck in a slow file system must never hold up the GUI thread, not even
    // when the completion object or the application goes away.
    std::thread(listDirectory, channel, std::move(request)).detach();
}

QStringList TuoPathCompletionPrivate::itemsFor(const QList<TuoPathEntry> &list) const
{
    QStringList texts;
    texts.reserve(list.size());
    for (const TuoPathEntry &entry : list) {
        if (!showHidden && entry.name.startsWith(QLatin1Char('.')))
            continue;
        if (entry.isDir)
            texts.append(typedDirPart + entry.name + QLatin1Char('/'));
        else
            texts.append(typedDirPart + entry.name);
    }
    return texts;
}

void TuoPathCompletionPrivate::receiveBatch(
    quint64 batchGeneration, const QList<TuoPathEntry> &batch, bool last)
{
    if (batchGeneration != generation)
        return;
    pending.append(batch);
    lastDelivered = last;
    scheduleDrain();
}

void TuoPathCompletionPrivate::scheduleDrain()
{
    if (drainScheduled)
        return;
    drainScheduled = true;
    const quint64 scheduledFor = generation;
    QMetaObject::invokeMethod(
        receiver,
        [this, scheduledFor] {
            drainScheduled = false;
            if (scheduledFor == generation)
                drain();
        },
        Qt::QueuedConnection);
}

void TuoPathCompletionPrivate::drain()
{
    Q_Q(TuoPathCompletion);
    QElapsedTimer slice;
    slice.start();
    while (pendingStart < pending.size() && slice.nsecsElapsed() < sliceNanoseconds) {
        const qsizetype count = std::min(drainChunk, pending.size() - pendingStart);
        const QList<TuoPathEntry> chunk = pending.mid(pendingStart, count);
        pendingStart += count;
        insertEntries(chunk);
    }
    if (pendingStart < pending.size()) {
        scheduleDrain();
        return;
    }
    pending.clear();
    pendingStart = 0;
    if (lastDelivered && listing) {
        listing = false;
        channel.reset();
        Q_EMIT q->listingFinished(listedDirectory);
    }
}

void TuoPathCompletionPrivate::insertEntries(const QList<TuoPathEntry> &list)
{
    Q_Q(TuoPathCompletion);
    entries.append(list);
    const QStringList texts = itemsFor(list);
    if (texts.isEmpty())
        return;
    // A file name may hold a colon: in Weighted order insertItems would read it as a weight.
    if (q->order() == TuoCompletion::Weighted) {
        for (const QString &text : texts)
            q->addItem(text, 0);
    } else {
        q->insertItems(texts);
    }
}

void TuoPathCompletionPrivate::rebuildItems()
{
    Q_Q(TuoPathCompletion);
    q->TuoCompletion::clear();
    const QList<TuoPathEntry> inserted = std::exchange(entries, {});
    insertEntries(inserted);
}

TuoPathCompletion::TuoPathCompletion()
    : TuoCompletion()
    , pd_ptr(new TuoPathCompletionPrivate(this))
{
    setOrder(Sorted);
    // Sorted order keeps the tree's children in code-unit order, so its walk lists paths as "ls" in
    // the C locale does; skipping the collation keeps a refresh of 100,000 entries within a frame.
    setSorterFunction([](QStringList &) {});
}

TuoPathCompletion::~TuoPathCompletion() = default;

QString TuoPathCompletion::baseDirectory() const
{
    Q_D(const TuoPathCompletion);
    return d->baseDirectory;
}

void TuoPathCompletion::setBaseDirectory(const QString &directory)
{
    Q_D(TuoPathCompletion);
    d->baseDirectory = directory;
}

TuoPathCompletion::Filter TuoPathCompletion::filter() const
{
    Q_D(const TuoPathCompletion);
    return d->filter;
}

void TuoPathCompletion::setFilter(Filter filter)
{
    Q_D(TuoPathCompletion);
    if (d->filter == filter)
        return;
    d->filter = filter;
    // The entries were chosen by the old filter: list again on the next request.
    d->listed = false;
}

QStringList TuoPathCompletion::nameFilters() const
{
    Q_D(const TuoPathCompletion);
    return d->nameFilters;
}

void TuoPathCompletion::setNameFilters(const QStringList &patterns)
{
    Q_D(TuoPathCompletion);
    if (d->nameFilters == patterns)
        return;
    d->nameFilters = patterns;
    d->listed = false;
}

QString TuoPathCompletion::listedDirectory() const
{
    Q_D(const TuoPathCompletion);
    return d->listedDirectory;
}

bool TuoPathCompletion::isListing() const
{
    Q_D(const TuoPathCompletion);
    return d->listing;
}

QString TuoPathCompletion::makeCompletion(const QString &string)
{
    Q_D(TuoPathCompletion);
    if (completionMode() != ModeNone) {
        const qsizetype slash = string.lastIndexOf(QLatin1Char('/'));
        const QString dirPart = string.left(slash + 1);
        const bool hidden = QStringView(string).mid(slash + 1).startsWith(QLatin1Char('.'));
        const QString directory = d->resolveDirectory(dirPart);
        if (!d->listed || directory != d->listedDirectory) {
            d->typedDirPart = dirPart;
            d->showHidden = hidden;
            TuoCompletion::clear();
            d->startListing(directory);
        } else if (dirPart != d->typedDirPart || hidden != d->showHidden) {
            d->typedDirPart = dirPart;
            d->showHidden = hidden;
            d->rebuildItems();
        }
    }
    return TuoCompletion::makeCompletion(string);
}
