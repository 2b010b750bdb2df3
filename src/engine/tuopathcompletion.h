// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOPATHCOMPLETION_H
#define TUOPATHCOMPLETION_H

#include <tuocompletion.h>

class TuoPathCompletionPrivate;

/**
 * \class TuoPathCompletion
 * \brief A completion object whose items are the entries of the directory being typed.
 *
 * Give it to a `TuoLineEdit` or a `TuoComboBox` with `setCompletionObject()`. Each `makeCompletion()`
 * looks at the directory part of the typed text (everything up to its last "/"):
 * - an absolute path (`/usr/lo`) lists that directory;
 * - `~/` stands for the home directory (`~/Doc`);
 * - anything else is relative to `baseDirectory()`, the current directory by default.
 *
 * The directory is listed on a worker thread; the entries arrive as items in batches, each the typed
 * directory part followed by the entry's name, a directory with a trailing "/". Until the listing has
 * delivered, a completion finds only what has arrived; `itemsChanged()` tells a line edit to refresh its
 * popup. Typing into another directory cancels a listing still running and clears the items. A
 * directory that cannot be read (no permission, vanished, not a directory, a dangling link) gives no
 * items and no message.
 *
 * Entries whose names start with "." are items only while the typed name (the part after the last "/")
 * starts with ".". `filter()` chooses files and directories or directories only; `nameFilters()` keeps
 * only files whose names match one of the wildcard patterns (`*.png`), directories always pass.
 * Names are matched case-sensitively, as the file system compares them on Linux.
 *
 * The order starts as `Sorted` with a sorter that keeps the tree's code-unit order (as `ls` lists in
 * the C locale), which costs nothing while entries stream in; `setSorterFunction()` with an empty
 * function brings back the locale's collation. Entries arrive in slices of a few milliseconds per
 * event-loop pass, so that a directory of 100,000 entries does not hold up typing.
 * Items the application adds itself are dropped with the listing when
 * the directory changes.
 *
 * Example:
 * @snippet snippets.cpp path
 */
class TUOCOMPLETION_EXPORT TuoPathCompletion : public TuoCompletion
{
    Q_OBJECT
    Q_DECLARE_PRIVATE_D(pd_ptr, TuoPathCompletion)
    /// The directory relative paths start from (see setBaseDirectory()).
    Q_PROPERTY(QString baseDirectory READ baseDirectory WRITE setBaseDirectory)
    /// Which entries become items (see setFilter()).
    Q_PROPERTY(Filter filter READ filter WRITE setFilter)
    /// The wildcard patterns that files must match (see setNameFilters()).
    Q_PROPERTY(QStringList nameFilters READ nameFilters WRITE setNameFilters)

public:
    /// Which entries of a directory become items.
    enum Filter {
        FilesAndDirectories, ///< Files and directories (the default).
        DirectoriesOnly ///< Directories only.
    };
    Q_ENUM(Filter)

    TuoPathCompletion();
    ~TuoPathCompletion() override;

    /** The directory relative paths start from; empty (the default) means the current directory. */
    QString baseDirectory() const;
    /// Sets the directory relative paths start from; empty means the current directory.
    void setBaseDirectory(const QString &directory);

    /// Which entries become items; FilesAndDirectories by default.
    Filter filter() const;
    /// Chooses whether files become items too, or directories only.
    void setFilter(Filter filter);

    /// The wildcard patterns files must match; empty (every file) by default.
    QStringList nameFilters() const;
    /// Keeps only files whose names match one of @p patterns (`*.png`); directories always pass.
    void setNameFilters(const QStringList &patterns);

    /** The absolute directory whose entries are the items, or an empty string before the first listing. */
    QString listedDirectory() const;
    /** True while a listing of `listedDirectory()` is still delivering entries. */
    bool isListing() const;

public Q_SLOTS:
    /**
     * Starts listing the directory part of @p string when another directory is listed (or none yet),
     * then completes @p string as TuoCompletion::makeCompletion() does from the entries that have
     * arrived.
     */
    QString makeCompletion(const QString &string) override;

Q_SIGNALS:
    /** Emitted once a listing has delivered its last entry (also for a directory that cannot be read). */
    void listingFinished(const QString &directory);

private:
    Q_DISABLE_COPY(TuoPathCompletion)
    std::unique_ptr<TuoPathCompletionPrivate> pd_ptr;
};

#endif
