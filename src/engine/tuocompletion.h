// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOCOMPLETION_H
#define TUOCOMPLETION_H

#include <tuocompletion_export.h>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TuoCompletionMatchesWrapper;
class TuoCompletionMatchesPrivate;
class TuoCompletionPrivate;

/**
 * @brief One weighted match: a text and its weight.
 *
 * Entries compare by weight alone (operator<), so sorting a list of entries orders them by weight and
 * never looks at the texts.
 */
struct TuoCompletionMatchEntry
{
    /// The weight; heavier entries are more important.
    int weight = 0;
    /// The matching item.
    QString text;

    /// True when this entry is lighter than @p other; the texts are not compared.
    bool operator<(const TuoCompletionMatchEntry &other) const { return weight < other.weight; }
    /// True when weight and text are both equal.
    bool operator==(const TuoCompletionMatchEntry &other) const
    {
        return weight == other.weight && text == other.text;
    }
    /// True when weight or text differ.
    bool operator!=(const TuoCompletionMatchEntry &other) const { return !(*this == other); }
};

/**
 * @brief A list of weighted matches, as TuoCompletion::allWeightedMatches() returns it.
 *
 * The entries are stored in ascending order of importance and read heaviest first: list() returns the
 * texts from the last entry to the first. The entries themselves are reachable through the QList base
 * and may be edited, for example by TuoCompletion::postProcessMatches().
 *
 * A list built from a match collection in TuoCompletion::Insertion or TuoCompletion::Weighted order
 * sorts itself by weight when read with list(true) (sorting() is true); one built in
 * TuoCompletion::Sorted order keeps the collation order it was given (sorting() is false).
 * TuoCompletionMatches is an ordinary copyable value.
 *
 * Example:
 * @snippet snippets.cpp weighted
 */
class TUOCOMPLETION_EXPORT TuoCompletionMatches : public QList<TuoCompletionMatchEntry>
{
public:
    /// Creates an empty list; @p sort tells whether list(true) sorts the entries by weight.
    explicit TuoCompletionMatches(bool sort);
    /// Copies the entries and the sorting flag of @p other.
    TuoCompletionMatches(const TuoCompletionMatches &other);
    /// Makes this list hold the entries, in the same order, and the sorting flag of @p other.
    TuoCompletionMatches &operator=(const TuoCompletionMatches &other);
    /// Destroys the list.
    ~TuoCompletionMatches();

    /// Whether list(true) sorts the entries by weight before reading them.
    bool sorting() const;

    /**
     * Returns the texts, heaviest first (from the last entry to the first). When sorting() and @p sort
     * are both true the entries are first sorted by weight, stably and in place: later calls and the
     * QList base see the sorted order.
     */
    QStringList list(bool sort = true) const;

    /**
     * Removes every later copy of a text, keeping its first occurrence in its place with the largest
     * weight of all its copies. Texts are compared exactly (case-sensitively).
     */
    void removeDuplicates();

private:
    // Only the engine builds lists from its internal match collections; not part of the ABI.
    friend class TuoCompletion;
    friend class TuoCompletionMatchesWrapper;
    Q_DECL_HIDDEN explicit TuoCompletionMatches(const TuoCompletionMatchesWrapper &matches);

    std::unique_ptr<TuoCompletionMatchesPrivate> d_ptr;
    Q_DECLARE_PRIVATE(TuoCompletionMatches)
};

/**
 * @brief One match of a ranked query (TuoCompletion::substringMatches(), TuoCompletion::fuzzyMatches()).
 */
struct TuoCompletionRankedMatch
{
    /// The matching item.
    QString text;
    /**
     * The UTF-16 indexes in text of the matched characters, ascending: both units of a surrogate
     * pair, and the combining marks that follow a matched character, so that highlighting them
     * draws whole characters. Empty for an empty typed text.
     */
    QList<int> positions;
    /// The rank (substring: 2, 1 or 0) or the fuzzy score; higher is better.
    int score = 0;

    /// True when text, positions and score are all equal.
    bool operator==(const TuoCompletionRankedMatch &other) const
    {
        return score == other.score && text == other.text && positions == other.positions;
    }
    /// True when text, positions or score differ.
    bool operator!=(const TuoCompletionRankedMatch &other) const { return !(*this == other); }
};

/**
 * @brief Keeps a set of strings and completes typed text from them.
 *
 * A completion object holds items, each with a weight, and answers for a typed string the completion
 * text (makeCompletion(), depending on the completion mode), all items that start with it (allMatches(),
 * allWeightedMatches()) and all items that contain it (substringCompletion()). After a completion,
 * nextMatch() and previousMatch() rotate through the matches. Results come back as return values and
 * through the signals match(), matches() and multipleMatches(), emitted from inside the causing call.
 *
 * A new object is in ModeDropdownList, Insertion order, case-sensitive, with sounds and auto-suggestion
 * on and no items. It has no QObject parent. Subclasses may edit results in postProcessMatch() and
 * postProcessMatches().
 *
 * Items must not be empty or contain the code unit 0; such items are ignored. All completion objects of
 * a process share one allocator without locking: use them from one thread only (the GUI thread).
 *
 * Example:
 * @snippet snippets.cpp engine
 */
class TUOCOMPLETION_EXPORT TuoCompletion : public QObject
{
    Q_OBJECT
    Q_DECLARE_PRIVATE(TuoCompletion)
    /// The order of match lists (see setOrder()).
    Q_PROPERTY(CompOrder order READ order WRITE setOrder)
    /// Whether match lists ignore case (see setIgnoreCase()).
    Q_PROPERTY(bool ignoreCase READ ignoreCase WRITE setIgnoreCase)
    /// All items (see items() and setItems()).
    Q_PROPERTY(QStringList items READ items WRITE setItems)

public:
    /// What makeCompletion() does.
    enum CompletionMode {
        /// No completion: makeCompletion() returns a null string at once.
        ModeNone = 1,
        /// Completes the prefix; where several items continue it, goes on down to one whole item.
        ModeAutomatic,
        /// Completes the prefix up to the point where the candidates part.
        ModeShortAutomatic,
        /// Like ModeShortAutomatic; called again with the same string, emits matches() instead.
        ModeManual,
        /// Collects all matches for rotation and returns the first.
        ModeDropdownList,
        /// The same as ModeDropdownList inside the engine; widgets also complete inline.
        ModeDropdownListAutomatic
    };
    Q_ENUM(CompletionMode)

    /// The order of match lists.
    enum CompOrder {
        /// Locale collation through the sorter function (see setSorterFunction()).
        Sorted,
        /// Order in which the items' branches were first added, each text before its extensions.
        Insertion,
        /// Descending weight; explicit weights count and ModeAutomatic follows the heaviest branch.
        Weighted
    };
    Q_ENUM(CompOrder)

    /// Creates an empty completion object (no parent).
    TuoCompletion();
    /// Destroys the object and its items.
    ~TuoCompletion() override;

    /**
     * Returns the match delivered before the most recent one (by makeCompletion() or a rotation step),
     * as it was before postProcessMatch().
     */
    virtual const QString &lastMatch() const;

    /// Returns the completion mode; ModeDropdownList for a new object.
    CompletionMode completionMode() const;
    /// Sets the completion mode; it affects later calls only. A value outside the enum acts as
    /// ModeShortAutomatic.
    virtual void setCompletionMode(CompletionMode mode);

    /// Returns the order of match lists; Insertion for a new object.
    CompOrder order() const;
    /**
     * Sets the order of match lists and of items added from now on, and ends the current rotation.
     * Items already added keep their place in the tree (Sorted order only sorts the lists).
     */
    virtual void setOrder(CompOrder order);

    /// Returns whether match lists ignore case; false for a new object.
    bool ignoreCase() const;
    /**
     * Makes match lists (allMatches(), the rotation list) ignore case when @p ignoreCase is true. Prefix
     * completion in ModeAutomatic, ModeShortAutomatic and ModeManual stays case-sensitive.
     */
    virtual void setIgnoreCase(bool ignoreCase);

    /// Has no effect: the library plays no sounds. The value is only kept, for subclasses and callers
    /// that play their own.
    virtual void setSoundsEnabled(bool enable);
    /// Returns the value given to setSoundsEnabled(), which changes nothing; true for a new object.
    bool soundsEnabled() const;

    /// Returns whether the last search found more than one candidate.
    bool hasMultipleMatches() const;

    /**
     * Returns all items in tree order. In Weighted order each text is followed by a colon and its
     * weight in decimal, so that setItems(items()) rebuilds the same weights.
     */
    QStringList items() const;
    /// Returns true when the object holds no item.
    bool isEmpty() const;

    /**
     * Sets whether TuoLineEdit also completes the best match inline when it shows the matches of a
     * completion in its popup in TuoCompletion::ModeDropdownListAutomatic. The engine's own answers do
     * not depend on it.
     */
    void setShouldAutoSuggest(bool shouldAutoSuggest);
    /// Returns the auto-suggestion flag; true for a new object.
    bool shouldAutoSuggest() const;

    /// Returns all items that start with the string of the last search, in the current order.
    QStringList allMatches();
    /// Returns all items that start with @p string, in the current order; none for an empty string.
    QStringList allMatches(const QString &string);
    /// Returns all items that start with the string of the last search, with their weights.
    TuoCompletionMatches allWeightedMatches();
    /// Returns all items that start with @p string, with their weights.
    TuoCompletionMatches allWeightedMatches(const QString &string);
    /**
     * Returns all items that contain @p string, compared case-insensitively whatever ignoreCase()
     * says, in the current order. An empty string returns all items.
     */
    QStringList substringCompletion(const QString &string) const;

    /**
     * Returns the items that contain @p text, best first, with the positions of the occurrence that
     * ranks them. Items that start with @p text come first (score 2), then those where @p text
     * starts a word (score 1), then the others (score 0); within each group the items keep the
     * object's order (the order of allMatches() and substringCompletion()).
     *
     * A word starts after a space, '-', '_', '.', '/', ':' or '@', and at a lower-case letter
     * followed by an upper-case one ("fooBar": "Bar"). Characters are Unicode code points (a
     * surrogate pair is one character); there is no normalisation, so a precomposed letter and the
     * same letter with a combining mark differ. Smart case: the comparison ignores case, each
     * character compared as QChar::toCaseFolded(), unless @p text holds an upper-case letter, in which
     * case it is exact. ignoreCase() plays no part.
     *
     * An empty @p text returns every item in the object's order, without positions; a text holding
     * the code unit 0 returns nothing. With @p limit 0 or more, at most that many matches are
     * returned, the best ones. postProcessMatches() is not called. The result depends only on the
     * items, the order and @p text: the same call gives the same list, whatever the machine's threads.
     *
     * Asking with a text that extends an earlier one looks only at the items that could still match
     * it; with a limit, only at those whose per-item data lets them beat the best found. That data is
     * rebuilt on the first ranked query after any change of the items, the order or the sorter.
     */
    QList<TuoCompletionRankedMatch> substringMatches(const QString &text, int limit = -1) const;

    /**
     * Returns the items that contain the characters of @p text in order (not necessarily together),
     * best first, with the positions of the placement that gives the best score. Characters, word
     * starts, smart case, the empty text, the code unit 0, @p limit and determinism are as for
     * substringMatches().
     *
     * The score of a placement is the sum of
     * - 16 for each matched character, and 8 more when it starts a word (the item's first character
     *   starts one);
     * - 8 when the first character of @p text is matched at the item's start;
     * - 8 for each matched character right after the previous matched one;
     * - minus (2 + g) for each gap of g unmatched characters between two matched ones;
     * - minus the number of unmatched characters before the first match, at most 8.
     *
     * An item's score is that of its best placement (where several give it, the one that ends
     * first, then the one with the nearest previous match at each step: that is where the
     * positions come from). Higher scores come first; equal scores go by the heavier weight (in
     * Weighted order only), then the shorter item (in UTF-16 units), then the object's order.
     * Example: "stdr" scores 93 in "stderr" (16 + 8 + 8, 16 + 8, 16 + 8, 16 - 3), "fb" 51 in
     * "foo_bar" and 45 in "fab".
     */
    QList<TuoCompletionRankedMatch> fuzzyMatches(const QString &text, int limit = -1) const;

    /**
     * Sets the function that puts lists into Sorted order. It must only reorder the list it is given.
     * An empty function restores the default, a stable case-sensitive collation for the default locale.
     */
    void setSorterFunction(std::function<void(QStringList &)> sortFunc);

public Q_SLOTS:
    /**
     * Completes @p string according to the completion mode, emits multipleMatches() when several items
     * fit and match() with the result when @p string is not empty, and returns the completion in the
     * case of the stored item. Returns a null string in ModeNone, when nothing matches and for the
     * repeated call in ModeManual, which emits matches() with all matches instead.
     */
    virtual QString makeCompletion(const QString &string);

    /// Delivers the previous match of the last search (wrapping around), emits match() and returns it.
    QString previousMatch();
    /// Delivers the next match of the last search (wrapping around), emits match() and returns it.
    QString nextMatch();

    /**
     * Adds every string of @p items. In Weighted order each string may carry a weight after its last
     * colon ("name:7"). The current rotation is kept.
     */
    void insertItems(const QStringList &items);
    /// Replaces all items by @p itemList (clear(), then insertItems()).
    virtual void setItems(const QStringList &itemList);
    /// Adds @p item once and ends the current search.
    void addItem(const QString &item);
    /**
     * Adds @p item once; in Weighted order a @p weight of 2 or more is added to its weight, otherwise 1.
     * The current rotation is kept.
     */
    void addItem(const QString &item, uint weight);
    /// Removes @p item (exact, case-sensitive match, whatever its weight) and ends the current search.
    void removeItem(const QString &item);
    /// Removes all items and ends the current search.
    virtual void clear();

Q_SIGNALS:
    /// Emitted with the completion or rotated match; @p item is null when there is none.
    void match(const QString &item);
    /// Emitted by the repeated makeCompletion() call in ModeManual with all matches.
    void matches(const QStringList &matchlist);
    /// Emitted by makeCompletion() when more than one item fits.
    void multipleMatches();
    /**
     * Emitted after the items changed: once per addItem(), insertItems(), setItems(), removeItem()
     * or clear() call that added or removed an item. A slow or remote source that adds items
     * later lets a shown popup refresh from this.
     */
    void itemsChanged();

protected:
    /// Lets subclasses edit a single match before it is emitted and returned; the default does nothing.
    virtual void postProcessMatch(QString *match) const;
    /// Lets subclasses edit a list of matches before it is emitted or returned; the default does nothing.
    virtual void postProcessMatches(QStringList *matchList) const;
    /// Lets subclasses edit a weighted list of matches before it is returned; the default does nothing.
    virtual void postProcessMatches(TuoCompletionMatches *matches) const;

private:
    Q_DISABLE_COPY(TuoCompletion)
    std::unique_ptr<TuoCompletionPrivate> d_ptr;
};

#endif
