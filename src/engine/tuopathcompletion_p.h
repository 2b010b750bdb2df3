// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOPATHCOMPLETION_P_H
#define TUOPATHCOMPLETION_P_H

#include "tuopathcompletion.h"

#include <QMutex>
#include <QStringList>

#include <atomic>
#include <memory>

// One directory entry as the worker reports it.
struct TuoPathEntry
{
    QString name;
    bool isDir = false;
};

// The link between a listing thread and the completion object. The thread never touches the object:
// it posts batches to `receiver` under `mutex`, and the object clears `receiver` when it goes, so a
// listing stuck in a slow file system can outlive it without harm.
struct TuoPathListingChannel
{
    QMutex mutex;
    QObject *receiver = nullptr;
    std::atomic<bool> cancelled { false };
};

class TuoPathCompletionPrivate
{
    Q_DECLARE_PUBLIC(TuoPathCompletion)

public:
    explicit TuoPathCompletionPrivate(TuoPathCompletion *q);
    ~TuoPathCompletionPrivate();

    QString resolveDirectory(const QString &dirPart) const;
    void startListing(const QString &directory);
    void cancelListing();
    void receiveBatch(quint64 generation, const QList<TuoPathEntry> &batch, bool last);
    // Inserts what arrived in slices of a few milliseconds, one slice per event-loop pass, so that a
    // big directory never holds up keys and painting.
    void scheduleDrain();
    void drain();
    void insertEntries(const QList<TuoPathEntry> &list);
    void rebuildItems();
    QStringList itemsFor(const QList<TuoPathEntry> &entries) const;

    TuoPathCompletion *q_ptr;
    QString baseDirectory;
    QStringList nameFilters;
    TuoPathCompletion::Filter filter = TuoPathCompletion::FilesAndDirectories;

    // What the items are made of: the typed directory part they start with, and whether entries
    // starting with "." are among them.
    QString typedDirPart;
    bool showHidden = false;

    QString listedDirectory;
    bool listed = false; // a listing has been started for listedDirectory
    bool listing = false;
    quint64 generation = 0;
    std::shared_ptr<TuoPathListingChannel> channel;
    QObject *receiver = nullptr;
    QList<TuoPathEntry> entries; // everything inserted from the current listing, hidden ones included
    QList<TuoPathEntry> pending; // delivered, not inserted yet
    qsizetype pendingStart = 0;
    bool lastDelivered = false;
    bool drainScheduled = false;
};

#endif
