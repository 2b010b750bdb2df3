// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT

// Differential fuzzer: decodes its input into operations on a few completion objects and checks every
// answer against a reference model kept in plain containers (items with weights, and the branch order
// that tree-walk order depends on). Any difference prints the operations so far and aborts.
//
// Built with -fsanitize=fuzzer it is a libFuzzer target; otherwise main() replays saved inputs.
// TUO_FUZZ_TRACE=1 in the environment prints the operations each input decodes to.

#include "../engine/rankedreference.h"
#include "../engine/weightedtext.h"
#include "tuocompletionmatcheswrapper_p.h"
#include "tuocomptreenode_p.h"
#include "tuozoneallocator_p.h"

#include <tuocompletion.h>

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMetaObject>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Order = TuoCompletion::CompOrder;
using Mode = TuoCompletion::CompletionMode;

// ---------------------------------------------------------------------------------------------
// Reporting

std::vector<std::string> operations;

std::string show(const QString &text)
{
    if (text.isNull())
        return "null";
    std::string out = "\"";
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        if (unit >= 0x20 && unit < 0x7f && unit != u'"' && unit != u'\\') {
            out += char(unit);
        } else {
            // An escape is six characters plus the terminating 0, which fits: a char16_t has at
            // most four hex digits.
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", unsigned(unit));
            out += buffer;
        }
    }
    return out + "\"";
}

std::string show(const QStringList &texts)
{
    std::string out = "[";
    for (qsizetype i = 0; i < texts.size(); ++i)
        out += (i ? ", " : "") + show(texts.at(i));
    return out + "]";
}

std::string show(const QList<TuoCompletionMatchEntry> &entries)
{
    std::string out = "[";
    for (qsizetype i = 0; i < entries.size(); ++i)
        out += (i ? ", " : "") + std::to_string(entries.at(i).weight) + " " + show(entries.at(i).text);
    return out + "]";
}

std::string show(bool value)
{
    return value ? "true" : "false";
}

std::string show(int value)
{
    return std::to_string(value);
}

// The operations are printed oldest first, so the last line is the call being checked. Aborting
// instead of returning makes libFuzzer keep the input as a crash, and callers can rely on
// everything after a passed check still being in step with the model.
[[noreturn]] void fail(const std::string &what, const std::string &expected, const std::string &actual)
{
    std::fprintf(stderr,
        "\nTuoCompletion differs from the reference model: %s\n  expected: %s\n  actual:   %s\n",
        what.c_str(), expected.c_str(), actual.c_str());
    std::fprintf(stderr, "Operations (object: call):\n");
    for (const std::string &line : operations)
        std::fprintf(stderr, "  %s\n", line.c_str());
    std::fflush(stderr);
    std::abort();
}

// QString's == takes a null string and an empty one as equal, so nullness is compared separately.
// "No match" is null in the model, while an empty string can be a real result.
bool same(const QString &a, const QString &b)
{
    return a == b && a.isNull() == b.isNull();
}

// Both values must have the same type T, which is why enums are cast to int at the calls. The
// show() overloads for built-in and Qt types have to be declared above this template to be found.
// Strings inside lists are compared with ==, so a null and an empty element count as equal here,
// unlike in expectSame().
template<typename T>
void expectEqual(const std::string &what, const T &expected, const T &actual)
{
    if (!(expected == actual))
        fail(what, show(expected), show(actual));
}

void expectSame(const std::string &what, const QString &expected, const QString &actual)
{
    if (!same(expected, actual))
        fail(what, show(expected), show(actual));
}

// ---------------------------------------------------------------------------------------------
// Sorters an application might install. All are sorts (applying one twice changes nothing), so the
// number of times a list passes through one cannot matter; the caseless one leaves ties in the
// order it finds them, so the history of a list does.

enum class SorterKind { Default, WrappedDefault, Descending, ByLength, Caseless, Count };

// The rule the default sorter follows: a stable sort by the default locale's case-sensitive collation.
void collationSort(QStringList &list)
{
    // The collator is built anew on each call because QLocale() is the default locale of that
    // moment, and step() can change it between two sorts. A cached collator would keep the order
    // of the old locale.
    QCollator collator { QLocale() };
    collator.setCaseSensitivity(Qt::CaseSensitive);
    std::stable_sort(list.begin(), list.end(),
        [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
}

void descendingSort(QStringList &list)
{
    std::stable_sort(list.begin(), list.end(), [](const QString &a, const QString &b) { return b < a; });
}

void lengthSort(QStringList &list)
{
    // Length counts code units, not characters. Equal lengths fall back to code unit order, so
    // only identical strings tie and the order of the incoming list has no influence.
    std::stable_sort(list.begin(), list.end(), [](const QString &a, const QString &b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
}

void caselessSort(QStringList &list)
{
    std::stable_sort(list.begin(), list.end(),
        [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
}

void applyModelSorter(SorterKind kind, QStringList &list)
{
    // WrappedDefault shares the rule of Default: the two differ only in what engineSorter() hands
    // to the engine, and the result must be the same. Count is listed to make the switch complete;
    // step() does not pick it.
    switch (kind) {
    case SorterKind::Default:
    case SorterKind::WrappedDefault:
    case SorterKind::Count:
        collationSort(list);
        break;
    case SorterKind::Descending:
        descendingSort(list);
        break;
    case SorterKind::ByLength:
        lengthSort(list);
        break;
    case SorterKind::Caseless:
        caselessSort(list);
        break;
    }
}

std::function<void(QStringList &)> engineSorter(SorterKind kind)
{
    switch (kind) {
    case SorterKind::Default:
    case SorterKind::Count:
        // An empty function selects the default sorter, and the model then expects the result of
        // collationSort().
        return {};
    case SorterKind::WrappedDefault:
        // Not recognisable as the default any more, so nothing may be taken for granted about it.
        return [](QStringList &list) { defaultSorter(list); };
    case SorterKind::Descending:
        return &descendingSort;
    case SorterKind::ByLength:
        return &lengthSort;
    case SorterKind::Caseless:
        return &caselessSort;
    }
    return {};
}

const char *sorterName(SorterKind kind)
{
    // Indexed by the enumerator's value, so the names must stay in the order of SorterKind. Count
    // has no name and must not be passed; step() takes its byte modulo Count.
    static const char *const names[]
        = { "default", "wrapped default", "descending", "by length", "caseless" };
    return names[int(kind)];
}

// ---------------------------------------------------------------------------------------------
// The reference model

struct Entry
{
    // Sums wrap modulo 2^32. The model keeps them unsigned and casts to int only where the order
    // of matches is decided or entries are handed out.
    quint32 weight;
    QString text;
};

struct ModelNode
{
    // Weight increments of every insertion whose path ran through this node since it was made.
    quint32 weight = 0;
    // The code units of the branches below, in sibling order (an item ending here comes before them).
    std::vector<char16_t> children;
};

// Used by both the model and MarkingCompletion, so that the two sides add the same element.
const QString endMarker = QStringLiteral("<end>");

// The items map holds the truth about the content; nodes adds what it cannot tell, namely the
// order of siblings and the weight a branch has gathered. Both change only together, through
// insert(), remove() and clear(). The rest is settings and rotation state, which step() changes
// alongside the engine. Methods that signal append the expected lines to an events list instead of
// emitting anything.
struct Model
{
    bool marking = false;

    // Keys are ordered by code units, which puts all items with a common prefix next to each
    // other. hasItemStartingWith() depends on that.
    std::map<QString, quint32> items;
    // Keyed by the prefix a tree node stands for; "" is the root. A prefix has a node exactly while
    // some item starts with it.
    std::map<QString, ModelNode> nodes { { QString(), ModelNode() } };

    // These defaults must equal those of a fresh engine object, since checkState() compares order,
    // case setting and mode right after construction.
    Order order = TuoCompletion::Insertion;
    bool ignoreCase = false;
    // Kept as an int because step() also sets values that have no named mode.
    int mode = TuoCompletion::ModeDropdownList;
    SorterKind sorter = SorterKind::Default;

    // lastRequest is what rotation and the argumentless queries work from. deliveredMatch is the
    // latest result before post-processing; the next completion or rotation step moves it to
    // lastMatch, the value the engine's lastMatch() is compared with.
    QString lastRequest;
    QString lastMatch;
    QString deliveredMatch;
    QStringList rotation; // in Weighted order already by weight; in Sorted order as last sorted
    int rotationPosition = 0;
    bool hasMultipleMatches = false;

    bool hasItemStartingWith(const QString &prefix) const
    {
        // The first key not less than prefix is either prefix itself, an extension of it, or proof
        // that there is none. With the items "ab" and "b", "a" finds "ab" and gives true, while
        // "ac" finds "b" and gives false.
        const auto it = items.lower_bound(prefix);
        return it != items.end() && it->first.startsWith(prefix);
    }

    void insert(const QString &text, quint32 increment, bool sorted)
    {
        // Goes through the prefixes from short to long, so the parent of a missing node was found
        // or made one round earlier, or is the root. That is why nodes[text.left(i)] does not
        // create a stray node. The root itself gathers no weight. The text must not be empty;
        // addItem() sees to that.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QString prefix = text.left(i + 1);
            auto it = nodes.find(prefix);
            if (it == nodes.end()) {
                std::vector<char16_t> &siblings = nodes[text.left(i)].children;
                const char16_t unit = text.at(i).unicode();
                if (!sorted) {
                    siblings.push_back(unit);
                } else if (!siblings.empty() && siblings.front() < unit) {
                    // This is a scan, not a search in a sorted list: siblings added in another
                    // order may stand unsorted. The unit goes behind the leading run of smaller
                    // units. With siblings b, x, a, a new c lands after b, giving b, c, x, a,
                    // while a new y passes all three and lands at the end.
                    std::size_t j = 0;
                    while (j + 1 < siblings.size() && siblings[j + 1] < unit)
                        ++j;
                    siblings.insert(siblings.begin() + std::ptrdiff_t(j + 1), unit);
                } else {
                    siblings.insert(siblings.begin(), unit);
                }
                it = nodes.emplace(prefix, ModelNode()).first;
            }
            it->second.weight += increment;
        }
        // A new item starts from 0, so adding the same text again sums up: 5 and then 3 give 8.
        // The path nodes above received the same increment, which keeps branch and item weights
        // comparable.
        items[text] += increment;
    }

    void remove(const QString &text)
    {
        // The item has to leave the map first, or hasItemStartingWith() would find the item itself
        // and no node would ever be dropped. An unknown text changes nothing.
        if (items.erase(text) == 0)
            return;
        // Cuts the nodes from the far end until a prefix is still in use; the root is not touched.
        // With "abc" and "abd", removing "abc" drops the node "abc" and the branch c of "ab", then
        // stops at "ab". The weights of the nodes that stay are not reduced, so "ab" keeps what
        // "abc" brought, and the weighted walk in completePrefix() still counts it.
        for (qsizetype i = text.size(); i >= 1; --i) {
            const QString prefix = text.left(i);
            if (hasItemStartingWith(prefix))
                break;
            nodes.erase(prefix);
            std::vector<char16_t> &siblings = nodes[text.left(i - 1)].children;
            siblings.erase(std::find(siblings.begin(), siblings.end(), text.at(i - 1).unicode()));
        }
    }

    // Tree-walk order below the node of prefix: depth first, an item before its extensions.
    void walk(const QString &prefix, std::vector<Entry> &out) const
    {
        QString path = prefix;
        walkFrom(path, out);
    }

    // path is the prefix of the node visited; it grows and shrinks in place.
    void walkFrom(QString &path, std::vector<Entry> &out) const
    {
        // The root carries no item, as addItem() refuses the empty text.
        if (!path.isEmpty()) {
            const auto it = items.find(path);
            if (it != items.end())
                out.push_back(Entry { it->second, it->first });
        }
        // at() throws for a path without a node, so callers start from the root or check that the
        // prefix exists. Below that, each listed child has a node.
        for (const char16_t unit : nodes.at(path).children) {
            path.append(QChar(unit));
            walkFrom(path, out);
            // Undoes the append, so each sibling starts from the same path and the caller gets its
            // string back unchanged.
            path.chop(1);
        }
    }

    std::vector<Entry> all() const
    {
        std::vector<Entry> out;
        walk(QString(), out);
        return out;
    }

    static QChar otherCase(QChar unit)
    {
        // Lower case is tried first and upper case only when that changes nothing, so the mapping
        // need not lead back: U+212A gives k, but k gives K. Surrogate halves have no mapping of
        // their own and return unchanged, which makes such letters match in their typed case only.
        QChar other = unit.toLower();
        if (other == unit)
            other = unit.toUpper();
        return other;
    }

    // Items that start with typed when each letter may also be its other case (one code unit, as
    // QChar maps it); those along the typed case come first, position by position.
    std::vector<Entry> caseless(const QString &typed) const
    {
        // The key has one flag per typed position, true where the other case matched, and
        // comparing keys ranks the earliest position highest. For typed "ab" the item "ab" gets
        // 0,0, "aB" gets 0,1 and "Ab" gets 1,0, in that order. Fitting items all have keys of the
        // same length, and equal keys stay in walk order because the sort is stable.
        std::vector<std::pair<std::vector<bool>, Entry>> keyed;
        for (const Entry &entry : all()) {
            if (entry.text.size() < typed.size())
                continue;
            std::vector<bool> key;
            bool fits = true;
            for (qsizetype i = 0; i < typed.size() && fits; ++i) {
                const QChar u = typed.at(i);
                const QChar t = entry.text.at(i);
                if (t == u)
                    key.push_back(false);
                else if (u.isLetter() && otherCase(u) != u && t == otherCase(u))
                    key.push_back(true);
                else
                    fits = false;
            }
            if (fits)
                keyed.emplace_back(std::move(key), entry);
        }
        std::stable_sort(
            keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        std::vector<Entry> out;
        for (auto &pair : keyed)
            out.push_back(std::move(pair.second));
        return out;
    }

    std::vector<Entry> collect(const QString &typed, bool &multiple) const
    {
        // The flag multiple is treated unevenly on purpose of comparison: ignoring case, it is set
        // to true or false; otherwise it is only ever raised to true, and an empty or unknown text
        // leaves it alone. A rotation that refills its list can therefore keep an older true, and
        // checkState() sees the difference.
        std::vector<Entry> out;
        if (typed.isEmpty())
            return out;
        if (ignoreCase) {
            out = caseless(typed);
            multiple = out.size() > 1;
            return out;
        }
        if (nodes.count(typed) == 0)
            return out;
        walk(typed, out);
        if (out.size() > 1)
            multiple = true;
        return out;
    }

    static QStringList texts(const std::vector<Entry> &entries)
    {
        QStringList out;
        for (const Entry &entry : entries)
            out << entry.text;
        return out;
    }

    // Heaviest first; equal weights in the reverse of the walk order (a stable ascending sort read
    // backwards). Weights take part as signed 32-bit values.
    static QStringList byWeight(std::vector<Entry> entries)
    {
        // With a:1, b:3, c:3 and d:2147483648 in walk order, d counts as negative, so the
        // ascending sort gives d, a, b, c and the result is c, b, a, d. A stable descending sort
        // would give b before c.
        std::stable_sort(entries.begin(), entries.end(),
            [](const Entry &a, const Entry &b) { return int(a.weight) < int(b.weight); });
        QStringList out;
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            out << it->text;
        return out;
    }

    // The list a fresh accumulator in the current order gives for entries in walk order.
    QStringList ordered(const std::vector<Entry> &entries) const
    {
        if (order == TuoCompletion::Weighted)
            return byWeight(entries);
        QStringList list = texts(entries);
        if (order == TuoCompletion::Sorted)
            applyModelSorter(sorter, list);
        return list;
    }

    QString postMatch(const QString &match) const
    {
        // A null match stays null, so "no match" remains recognisable; an empty but non-null one
        // would become "!".
        return marking && !match.isNull() ? match + QLatin1Char('!') : match;
    }

    QStringList postMatches(QStringList list) const
    {
        // The marker is added to an empty list too, so a marking object answers a query without
        // matches with one element.
        if (marking)
            list << endMarker;
        return list;
    }

    // -- state changes

    void resetRotation()
    {
        // Forgets the rotation list and the request it came from, but not lastMatch,
        // deliveredMatch or hasMultipleMatches. Not every change of the items calls this: of the
        // two addItem() forms only the one without a weight does, as step() shows, and
        // insertItems() does not.
        rotation.clear();
        rotationPosition = 0;
        lastRequest = QString();
    }

    void addItem(const QString &item, uint weight)
    {
        // The empty text and any text with a code unit 0 are refused, which keeps 0 free as an end
        // mark and the root free of an item.
        if (item.isEmpty() || item.contains(QChar(u'\0')))
            return;
        // Outside Weighted order the weight is ignored and an insertion counts 1. In Weighted
        // order 0 and 1 count 1 as well, so a string without a valid weight still gains on each
        // insertion.
        const quint32 increment = (order == TuoCompletion::Weighted && weight >= 2) ? weight : 1;
        // The order in force at this moment decides where new branches go. A later setOrder() does
        // not rearrange them.
        insert(item, increment, order == TuoCompletion::Sorted);
    }

    void insertItems(const QStringList &list)
    {
        for (const QString &string : list) {
            // Only Weighted order splits the string. "ab:5" is otherwise an item of four
            // characters; in Weighted order it is "ab" with 5, and "ab:x" is "ab" with no weight,
            // which addItem() counts as 1.
            if (order != TuoCompletion::Weighted) {
                addItem(string, 0);
                continue;
            }
            const weightedtext::Item item = weightedtext::read(string);
            addItem(item.text, item.weight);
        }
    }

    void clear()
    {
        resetRotation();
        items.clear();
        nodes.clear();
        // The root must exist even without items, because walkFrom() looks it up with at(). The
        // settings survive a clear().
        nodes.emplace(QString(), ModelNode());
    }

    void setOrder(Order newOrder)
    {
        order = newOrder;
        // Only the list goes, since it was built for the old order. lastRequest stays, so the next
        // rotation step refills the list from the same text in the new order.
        rotation.clear();
    }

    QStringList itemList() const
    {
        QStringList out;
        // The list is in walk order in each of the three orders; the sorter has no part in it. In
        // Weighted order the weight is written as an unsigned number after a colon, the form
        // insertItems() reads back.
        for (const Entry &entry : all()) {
            out << (order == TuoCompletion::Weighted
                    ? entry.text + QLatin1Char(':') + QString::number(entry.weight)
                    : entry.text);
        }
        return out;
    }

    // -- rotation

    void fillRotation(const QString &typed)
    {
        // The list is stored unsorted in Sorted order; rotationList() does the sorting when the
        // list is read.
        const std::vector<Entry> entries = collect(typed, hasMultipleMatches);
        rotation = order == TuoCompletion::Weighted ? byWeight(entries) : texts(entries);
    }

    // The rotation list as the rotation sees it: in Sorted order it passes through the sorter again.
    const QStringList &rotationList()
    {
        // Sorting changes the stored list, not a copy. If the sorter is exchanged during a
        // rotation, the next step sorts what the previous sorter left, and a sorter with ties,
        // such as the caseless one, shows that history.
        if (order == TuoCompletion::Sorted)
            applyModelSorter(sorter, rotation);
        return rotation;
    }

    // -- completion

    QString completePrefix(const QString &typed)
    {
        // The ignoreCase setting is not consulted here, so in the modes that complete a prefix
        // only the typed case counts. An empty text stands for the whole tree, whereas collect()
        // gives nothing for it.
        if (!typed.isEmpty() && nodes.count(typed) == 0)
            return QString();
        std::vector<Entry> matches;
        walk(typed, matches);
        if (matches.empty())
            return QString();
        // Shortens the first match to what all matches share: "foobar" and "foobaz" leave "fooba".
        // The comparison goes by code unit, so the result may end between the halves of a
        // surrogate pair.
        QString common = matches.front().text;
        for (const Entry &entry : matches) {
            qsizetype n = 0;
            while (n < common.size() && n < entry.text.size() && common.at(n) == entry.text.at(n))
                ++n;
            common.truncate(n);
        }
        // A single match is complete in itself and leaves hasMultipleMatches false, so no
        // multipleMatches signal is expected for it.
        if (matches.size() == 1)
            return common;
        hasMultipleMatches = true;
        // Turns an empty common part into a null string. It arises when the text is empty and the
        // items already differ in their first unit, and expectSame() would notice an empty string
        // in place of null.
        const QString completion = common.isEmpty() ? QString() : common;
        if (mode != TuoCompletion::ModeAutomatic)
            return completion;
        if (order != TuoCompletion::Weighted)
            return matches.front().text; // down the first branches, so the walk's first item
        // Follow the heaviest branch, the earliest of equally heavy ones; an item ending at a node
        // is its first branch.
        QString path = common;
        // Starts at the end of the common part and descends until an item ends the path. If "ab"
        // is an item of weight 3 with branches c of 3 and d of 4, d wins and the walk goes on; if
        // d had 3 too, the answer would be "ab". Weights are compared unsigned here, unlike in
        // byWeight().
        for (;;) {
            const ModelNode &node = nodes.at(path);
            const auto item = path.isEmpty() ? items.end() : items.find(path);
            bool bestIsEnd = item != items.end();
            std::size_t first = 0;
            char16_t bestUnit = 0;
            quint32 bestWeight = 0;
            if (bestIsEnd) {
                bestWeight = item->second;
            } else {
                // A node without an item of its own has at least one child, since each node other
                // than the root lies on the path to some item and the matches are known not to be
                // empty.
                bestUnit = node.children.front();
                bestWeight = nodes.at(path + QChar(bestUnit)).weight;
                first = 1;
            }
            for (std::size_t i = first; i < node.children.size(); ++i) {
                const quint32 weight = nodes.at(path + QChar(node.children[i])).weight;
                // Strictly greater, so that among equal weights the earliest branch is kept,
                // including the item's own end.
                if (weight > bestWeight) {
                    bestWeight = weight;
                    bestUnit = node.children[i];
                    bestIsEnd = false;
                }
            }
            if (bestIsEnd)
                return path;
            path += QChar(bestUnit);
        }
    }

    QString makeCompletion(const QString &typed, QStringList &events)
    {
        // ModeNone leaves before anything is touched: the rotation, the last match and
        // hasMultipleMatches keep their values and no signal is expected.
        if (mode == TuoCompletion::ModeNone)
            return QString();
        rotation.clear();
        hasMultipleMatches = false;
        rotationPosition = 0;
        lastMatch = deliveredMatch;
        // Asking for the same text twice in manual mode lists the matches instead of completing.
        // The result is null and deliveredMatch stays as it was. A null and an empty text are
        // equal here, so on a fresh object an empty request already takes this way.
        if (mode == TuoCompletion::ModeManual && typed == lastRequest) {
            fillRotation(typed);
            events << QStringLiteral("matches ") + QString::fromStdString(show(postMatches(rotationList())));
            return QString();
        }
        QString completion;
        // The dropdown modes keep the filled list, with position 0 on the match returned, so the
        // next nextMatch() goes to the second match. The other modes leave the rotation empty, and
        // the first step then begins at an end of the list.
        if (mode == TuoCompletion::ModeDropdownList || mode == TuoCompletion::ModeDropdownListAutomatic) {
            fillRotation(typed);
            if (!rotation.isEmpty())
                completion = rotationList().first();
        } else {
            completion = completePrefix(typed);
        }
        // The signals are compared as an ordered list, so multipleMatches has to precede match.
        if (hasMultipleMatches)
            events << QStringLiteral("multipleMatches");
        lastRequest = typed;
        deliveredMatch = completion;
        completion = postMatch(completion);
        // An empty text gives a result but no match signal.
        if (!typed.isEmpty())
            events << QStringLiteral("match ") + QString::fromStdString(show(completion));
        return completion;
    }

    QString rotate(bool forward, QStringList &events)
    {
        QString result;
        lastMatch = deliveredMatch;
        if (rotation.isEmpty()) {
            // The first step enters the list at its beginning or its end, depending on the
            // direction. If there are no matches, the result is null, yet a match signal is still
            // expected below.
            fillRotation(lastRequest);
            rotationPosition = 0;
            if (!rotation.isEmpty()) {
                const QStringList &list = rotationList();
                result = forward ? list.first() : list.last();
                if (!forward)
                    rotationPosition = int(list.size() - 1);
            }
        } else {
            const QStringList &list = rotationList();
            const int n = int(list.size());
            // Replaces the value set above by the element now at the old position. The two differ
            // when a changed sorter has just reordered the list.
            lastMatch = list.at(rotationPosition);
            // Wraps at both ends; adding n before subtracting 1 keeps the operand of % from going
            // negative. With three matches, forward from 2 gives 3 % 3 = 0, and backward from 0
            // gives 2 % 3 = 2.
            rotationPosition = forward ? (rotationPosition + 1) % n : (rotationPosition + n - 1) % n;
            result = list.at(rotationPosition);
        }
        deliveredMatch = result;
        result = postMatch(result);
        events << QStringLiteral("match ") + QString::fromStdString(show(result));
        return result;
    }

    // -- queries

    QStringList allMatches(const QString &typed) const
    {
        // The queries discard the flag, so asking for matches must not alter hasMultipleMatches.
        bool unused = false;
        return postMatches(ordered(collect(typed, unused)));
    }

    // What allWeightedMatches() returns: entries (lightest first as stored) and the sorting flag.
    QList<TuoCompletionMatchEntry> weightedMatches(const QString &typed, bool &sorting) const
    {
        bool unused = false;
        const std::vector<Entry> entries = collect(typed, unused);
        QList<TuoCompletionMatchEntry> out;
        // Sorted order switches sorting by weight off, as the sorter has already fixed the order.
        // In Insertion order the flag is true but harmless: the weights are all 1 and the sort is
        // stable.
        sorting = order != TuoCompletion::Sorted;
        if (order == TuoCompletion::Weighted) {
            for (const Entry &entry : entries)
                out.append(TuoCompletionMatchEntry { int(entry.weight), entry.text });
        } else {
            const QStringList list = ordered(entries);
            // The list is stored backwards because it is read from the last entry to the first: a,
            // b is stored as b, a and reads as a, b again.
            for (auto it = list.crbegin(); it != list.crend(); ++it)
                out.append(TuoCompletionMatchEntry { 1, *it });
        }
        if (marking)
            out.prepend(TuoCompletionMatchEntry { 0, endMarker });
        return out;
    }

    QStringList substringCompletion(const QString &needle) const
    {
        // Without items the answer is an empty list even for a marking object. With items but no
        // hit the list still goes through postMatches(), so there the marker is returned alone.
        if (items.empty())
            return QStringList();
        QStringList list = ordered(all());
        // Filtering after ordering keeps the order of the full list. The search ignores case
        // whatever ignoreCase says, and an empty text keeps all items.
        if (!needle.isEmpty())
            list.removeIf(
                [&needle](const QString &text) { return !text.contains(needle, Qt::CaseInsensitive); });
        return postMatches(list);
    }
};

// The documented reading of a weighted list: sorted (stably, by weight) only when both flags say so,
// then from the last entry to the first.
QStringList readEntries(QList<TuoCompletionMatchEntry> &entries, bool sorting, bool sort)
{
    // The sort acts on the caller's list, because the engine's list(true) is expected to reorder
    // its entries as well and checkWeighted() compares them afterwards.
    if (sorting && sort) {
        std::stable_sort(entries.begin(), entries.end(),
            [](const TuoCompletionMatchEntry &a, const TuoCompletionMatchEntry &b) {
                return a.weight < b.weight;
            });
    }
    QStringList out;
    for (auto it = entries.crbegin(); it != entries.crend(); ++it)
        out << it->text;
    return out;
}

QList<TuoCompletionMatchEntry> withoutDuplicates(QList<TuoCompletionMatchEntry> entries)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        for (qsizetype j = i + 1; j < entries.size();) {
            if (entries.at(j).text == entries.at(i).text) {
                // The first occurrence keeps its place and takes the greatest weight: a:1, b:2,
                // a:5 becomes a:5, b:2. After a removal j stays, as the next entry has moved into
                // its position.
                entries[i].weight = std::max(entries.at(i).weight, entries.at(j).weight);
                entries.removeAt(j);
            } else {
                ++j;
            }
        }
    }
    return entries;
}

// ---------------------------------------------------------------------------------------------
// The objects under test

class MarkingCompletion : public TuoCompletion
{
protected:
    // These overrides have their counterparts in postMatch(), postMatches() and weightedMatches()
    // of the model; a change to one side needs the same change on the other.
    void postProcessMatch(QString *match) const override
    {
        if (!match->isNull())
            match->append(QLatin1Char('!'));
    }
    void postProcessMatches(QStringList *matchList) const override { matchList->append(endMarker); }
    void postProcessMatches(TuoCompletionMatches *matches) const override
    {
        matches->prepend(TuoCompletionMatchEntry { 0, endMarker });
    }
};

// Pairs an engine object with its model. The connected lambdas capture this, so a Subject must
// stay at one address; the slots hold it by pointer for that reason. Engine and receiver live in
// the same thread, so signals arrive during the call that emits them.
struct Subject
{
    explicit Subject(bool marking)
        : engine(marking ? new MarkingCompletion : new TuoCompletion)
    {
        model.marking = marking;
        QObject::connect(engine.get(), &TuoCompletion::match, &context, [this](const QString &item) {
            events << QStringLiteral("match ") + QString::fromStdString(show(item));
        });
        QObject::connect(engine.get(), &TuoCompletion::matches, &context, [this](const QStringList &list) {
            events << QStringLiteral("matches ") + QString::fromStdString(show(list));
        });
        QObject::connect(engine.get(), &TuoCompletion::multipleMatches, &context,
            [this] { events << QStringLiteral("multipleMatches"); });
    }

    std::unique_ptr<TuoCompletion> engine;
    // Receiver of the connections. Declared after engine, it is destroyed before it, which
    // disconnects the lambdas before the engine goes.
    QObject context;
    Model model;
    // The signals received since the last check, in the same wording the model uses for its
    // expected ones.
    QStringList events;
};

// Few slots make it likely that later operations meet objects that already have a history. Their
// trees share one static node allocator, so several live at once also exercise the reuse of nodes
// between objects.
constexpr int slotCount = 4;
using Subjects = std::array<std::unique_ptr<Subject>, slotCount>;

// ---------------------------------------------------------------------------------------------
// Decoding

class Input
{
public:
    Input(const uint8_t *data, std::size_t size)
        : m_data(data)
        , m_end(data + size)
    { }
    bool atEnd() const { return m_data == m_end; }
    // Past the end each read gives 0, so the last operation of a short input is still decoded in
    // full. The data is not copied and must outlive this object.
    uint8_t byte() { return m_data == m_end ? 0 : *m_data++; }
    quint32 u32()
    {
        quint32 value = 0;
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | byte();
        return value;
    }

private:
    const uint8_t *m_data;
    const uint8_t *m_end;
};

// Units that meet the engine's edge rules: the colon of the weighted form, letters whose other case
// is not symmetric or lies elsewhere, combining marks, right-to-left text, both halves of surrogate
// pairs (one pair has a case mapping outside the Basic Multilingual Plane) and the end mark 0.
constexpr char16_t alphabet[] = { u'a', u'b', u'x', u'y', u'z', u'A', u'B', u'X', u':', u'1', u'7', u' ',
    0x00E9, 0x00C9, u'e', 0x0301, 0x00DF, 0x1E9E, 0x0130, 0x0131, u'i', u'I', 0x03A3, 0x03C3, 0x03C2, 0x01C5,
    0x01C4, 0x01C6, 0x212A, u'k', 0x05D0, 0x05D1, 0x0627, 0x200F, 0xD83D, 0xDE00, 0xDE01, 0xD801, 0xDC00,
    0xDC28, 0x0000, 0xFFFF, u'K', u'E' };
constexpr int alphabetSize = int(sizeof alphabet / sizeof alphabet[0]);

QChar unit(Input &in)
{
    // Values below 0xF8 choose from the alphabet; the eight above take the next two bytes as an
    // arbitrary code unit, which may be half of a surrogate pair.
    const uint8_t b = in.byte();
    if (b < 0xF8)
        return QChar(alphabet[b % alphabetSize]);
    // Read in a statement of its own, because the order in which the operands of | are evaluated
    // is not fixed.
    const auto high = in.byte();
    return QChar(char16_t((high << 8) | in.byte()));
}

QString text(Input &in)
{
    const uint8_t b = in.byte();
    // Mostly 0 to 7 units, since short texts share prefixes more often. A byte from 0xF0 up gives
    // 8 to 63 instead.
    int length = b % 8;
    if (b >= 0xF0)
        length = 8 + in.byte() % 56;
    // Starts from a literal so that a text of length 0 is empty but not null; typed() produces
    // null separately.
    QString out = QStringLiteral("");
    for (int i = 0; i < length; ++i)
        out.append(unit(in));
    return out;
}

QString pickItem(Input &in, const Model &model)
{
    // The byte is consumed even when there are no items to choose from. The choice depends on the
    // model's content, so the same bytes can mean different items after different operations, but
    // a replayed input always decodes alike.
    const uint8_t b = in.byte();
    if (model.items.empty())
        return text(in);
    auto it = model.items.begin();
    std::advance(it, b % model.items.size());
    return it->first;
}

// A string to complete, match or remove: mostly a prefix of an item, sometimes changed a little.
QString typed(Input &in, const Model &model)
{
    const uint8_t kind = in.byte() % 8;
    switch (kind) {
    case 0:
        return QString();
    case 1:
        return QStringLiteral("");
    case 2:
    case 3:
    case 4: {
        const QString item = pickItem(in, model);
        // The length runs from 0 up to the whole item, hence the + 1, which also keeps the divisor
        // above 0.
        QString out = item.left(in.byte() % (item.size() + 1));
        if (kind == 3)
            out.append(unit(in));
        if (kind == 4) {
            for (QChar &ch : out) {
                if (in.byte() & 1)
                    ch = Model::otherCase(ch);
            }
        }
        return out;
    }
    default:
        return text(in);
    }
}

// Covers what readWeight() has to tell apart: values around the signed and unsigned 32-bit limits,
// signs, white space, leading zeros and text that only looks numeric. "007" reads as 7 and "+5" as
// 5; "4294967296", "-3", "0x10" and "1e3" all give 0.
const char *const weightTexts[]
    = { "0", "1", "2", "3", "5", "7", "10", "100", "2147483647", "2147483648", "4294967295", "4294967296",
          "99999999999999999999", "-3", "+5", " 5", "5 ", "x", "", "007", "0x10", "1e3" };

QString weightText(Input &in)
{
    constexpr int count = int(sizeof weightTexts / sizeof weightTexts[0]);
    return QString::fromLatin1(weightTexts[in.byte() % count]);
}

// A string for insertItems() and setItems(), often in the weighted text form.
QString itemString(Input &in, const Model &model)
{
    // Each part is read in its own statement: the operands of + are evaluated in no fixed order.
    const uint8_t kind = in.byte() % 4;
    if (kind == 0)
        return text(in);
    // Kind 2 names an existing item again, so its weight is added to. In kind 3 the tail may
    // itself contain a colon, and then the split falls inside it.
    const QString head = kind == 2 ? pickItem(in, model) : text(in);
    const QString tail = kind == 3 ? text(in) : weightText(in);
    return head + QLatin1Char(':') + tail;
}

QStringList itemStrings(Input &in, const Model &model)
{
    QStringList out;
    const int count = in.byte() % 6;
    for (int i = 0; i < count; ++i)
        out << itemString(in, model);
    return out;
}

// Three quarters of the bytes take a table value, many at the edges where a sum wraps or turns
// negative as an int: 0x7fffffff plus 1 is already the lowest signed value. The rest read a free
// 32-bit number.
uint weight(Input &in)
{
    static constexpr uint table[]
        = { 0, 1, 2, 3, 5, 9, 100, 1000, 0x7fffffffu, 0x80000000u, 0xfffffffeu, 0xffffffffu };
    const uint8_t b = in.byte() % 16;
    return b < 12 ? table[b] : in.u32();
}

const char *const localeNames[] = { "C", "en_US", "de_DE", "sv_SE", "tr_TR", "he_IL" };

// ---------------------------------------------------------------------------------------------
// Checks

// Signals are recorded as readable lines already; they are printed as they are.
std::string showEvents(const QStringList &events)
{
    return "[" + events.join(QStringLiteral(", ")).toStdString() + "]";
}

void expectEvents(Subject &s, const std::string &what, const QStringList &expected)
{
    if (expected != s.events)
        fail(what + ": signals", showEvents(expected), showEvents(s.events));
    // Clearing marks the signals as accounted for; checkState() treats any still present as
    // unexpected.
    s.events.clear();
}

// The item list is compared after the operations that change it and at the end of each input.
void checkState(Subject &s, const std::string &where, bool withItems = false)
{
    TuoCompletion &e = *s.engine;
    const Model &m = s.model;
    // Calls that should signal are followed by expectEvents() first. Whatever remains here was
    // emitted by a call that should have stayed silent.
    if (!s.events.isEmpty())
        fail(where + ": signals", "[]", showEvents(s.events));
    if (withItems)
        expectEqual(where + ": items()", m.itemList(), e.items());
    expectEqual(where + ": isEmpty()", m.items.empty(), e.isEmpty());
    expectSame(where + ": lastMatch()", m.lastMatch, e.lastMatch());
    expectEqual(where + ": hasMultipleMatches()", m.hasMultipleMatches, e.hasMultipleMatches());
    expectEqual(where + ": order()", int(m.order), int(e.order()));
    expectEqual(where + ": ignoreCase()", m.ignoreCase, e.ignoreCase());
    expectEqual(where + ": completionMode()", m.mode, int(e.completionMode()));
}

void checkWeighted(const std::string &what, const TuoCompletionMatches &actual,
    const QList<TuoCompletionMatchEntry> &expected, bool sorting)
{
    expectEqual(what + " entries", expected, static_cast<const QList<TuoCompletionMatchEntry> &>(actual));
    expectEqual(what + " sorting()", sorting, actual.sorting());
    // A working copy that list(true) reorders along with the engine's entries. The order of the
    // checks matters: list(false) has to be read while the entries are still in their original
    // order.
    QList<TuoCompletionMatchEntry> model = expected;
    expectEqual(what + " list(false)", readEntries(model, sorting, false), actual.list(false));
    expectEqual(what + " list(true)", readEntries(model, sorting, true), actual.list(true));
    // list(true) sorts the entries in place.
    expectEqual(what + " entries after list(true)", model,
        static_cast<const QList<TuoCompletionMatchEntry> &>(actual));
}

// ---------------------------------------------------------------------------------------------
// One operation

// The ranked queries on the same text, with and without a limit, against the plain reference. The
// reference tries every placement of a fuzzy text, so long items and texts only check that asking
// twice, and so narrowing from the first answer, gives the same answer.
void checkRanked(const Model &m, const TuoCompletion &e, const QString &string, const std::string &what)
{
    const std::vector<Entry> entries = m.all();
    std::map<QString, quint32> weights;
    // The limits keep the reference's exhaustive search affordable. One item longer than 14 units,
    // or a text longer than 5, turns off its comparison for the fuzzy query alone.
    bool short_ = string.size() <= 5;
    for (const Entry &entry : entries) {
        weights[entry.text] = entry.weight;
        short_ = short_ && entry.text.size() <= 14;
    }
    std::vector<std::pair<QString, quint32>> items;
    // The items go to the reference in the order allMatches() would use, with weights only in
    // Weighted order and 0 otherwise.
    for (const QString &text : m.ordered(entries))
        items.emplace_back(text, m.order == TuoCompletion::Weighted ? weights[text] : 0);
    const bool weighted = m.order == TuoCompletion::Weighted;
    const auto describe = [](const QList<TuoCompletionRankedMatch> &matches) {
        QStringList out;
        for (const TuoCompletionRankedMatch &match : matches) {
            QStringList positions;
            for (const int p : match.positions)
                positions << QString::number(p);
            out << match.text + QLatin1Char('#') + QString::number(match.score) + QLatin1Char('@')
                    + positions.join(QLatin1Char(','));
        }
        return out;
    };
    for (const int limit : { -1, 2 }) {
        const std::string suffix = " limit " + std::to_string(limit);
        // For an empty string the length is -1, which left() takes as the whole string, so the
        // shorter text is then empty as well.
        const QString shorter = string.left(string.size() - 1);
        for (const bool fuzzy : { false, true }) {
            // The shorter text first, so that the full one is narrowed from its answer.
            (void)(fuzzy ? e.fuzzyMatches(shorter, limit) : e.substringMatches(shorter, limit));
            const auto actual = fuzzy ? e.fuzzyMatches(string, limit) : e.substringMatches(string, limit);
            const std::string name = what + (fuzzy ? ": fuzzyMatches" : ": substringMatches") + suffix;
            if (!fuzzy || short_)
                expectEqual(name, describe(rankedref::query(items, fuzzy, weighted, string, limit)),
                    describe(actual));
            expectEqual(name + " asked again", describe(actual),
                describe(fuzzy ? e.fuzzyMatches(string, limit) : e.substringMatches(string, limit)));
        }
    }
}

Subject &subject(Subjects &subjects, int slot)
{
    // Creating the object on demand lets an operation on an empty slot do something instead of
    // wasting the input. The creation is logged, so the printed operations remain complete.
    if (!subjects[slot]) {
        operations.push_back(std::to_string(slot) + ": new TuoCompletion (implicitly)");
        subjects[slot] = std::make_unique<Subject>(false);
    }
    return *subjects[slot];
}

void step(Input &in, Subjects &subjects)
{
    // The modulus must match the number of operations below; 23 has no case of its own and reaches
    // the default branch. Changing it gives saved inputs another meaning.
    const uint8_t op = in.byte() % 26;
    const int slot = in.byte() % slotCount;
    const std::string who = std::to_string(slot) + ": ";
    // The line is recorded before the engine is called, so a crash inside the call is also
    // preceded by it in the list. The returned text serves as the heading of the checks.
    auto log = [&](const std::string &line) {
        operations.push_back(who + line);
        return who + line;
    };

    // Creating and deleting come before subject(), which would otherwise make an object just to
    // have it replaced or deleted.
    if (op == 0) {
        const bool marking = in.byte() & 1;
        log(marking ? "new MarkingCompletion" : "new TuoCompletion");
        subjects[slot] = std::make_unique<Subject>(marking);
        checkState(*subjects[slot], operations.back(), true);
        return;
    }
    if (op == 1) {
        log("delete");
        subjects[slot].reset();
        return;
    }

    Subject &s = subject(subjects, slot);
    TuoCompletion &e = *s.engine;
    Model &m = s.model;

    switch (op) {
    case 2: {
        const QString item = text(in);
        const std::string what = log("addItem(" + show(item) + ")");
        // The form without a weight ends a rotation, even if the item is then refused. The form
        // with a weight, next case, leaves the rotation running.
        m.resetRotation();
        m.addItem(item, 0);
        e.addItem(item);
        checkState(s, what, true);
        break;
    }
    case 3: {
        const QString item = text(in);
        const uint w = weight(in);
        const std::string what = log("addItem(" + show(item) + ", " + std::to_string(w) + ")");
        m.addItem(item, w);
        e.addItem(item, w);
        checkState(s, what, true);
        break;
    }
    case 4:
    case 7: {
        const QStringList list = itemStrings(in, m);
        const std::string what = log((op == 4 ? "insertItems(" : "setItems(") + show(list) + ")");
        // setItems() is expected to equal clear() followed by insertItems(); insertItems() alone
        // keeps a rotation going.
        if (op == 7)
            m.clear();
        m.insertItems(list);
        if (op == 4)
            e.insertItems(list);
        else
            e.setItems(list);
        checkState(s, what, true);
        break;
    }
    case 5: {
        const QString item = (in.byte() & 1) ? pickItem(in, m) : typed(in, m);
        const std::string what = log("removeItem(" + show(item) + ")");
        // The rotation ends even when the text names no item.
        m.resetRotation();
        if (!item.contains(QChar(u'\0')))
            m.remove(item);
        e.removeItem(item);
        checkState(s, what, true);
        break;
    }
    case 6: {
        const std::string what = log("clear()");
        m.clear();
        e.clear();
        checkState(s, what, true);
        break;
    }
    case 8: {
        const auto order = Order(in.byte() % 3);
        const std::string what = log("setOrder(" + std::to_string(int(order)) + ")");
        m.setOrder(order);
        e.setOrder(order);
        checkState(s, what, true);
        break;
    }
    case 9: {
        const bool caseless = in.byte() & 1;
        const std::string what = log("setIgnoreCase(" + show(caseless) + ")");
        m.ignoreCase = caseless;
        e.setIgnoreCase(caseless);
        checkState(s, what);
        break;
    }
    case 10: {
        // 0 and 7 lie outside the named modes (but inside the enum's range) and act as ModeShortAutomatic.
        const int mode = in.byte() % 8;
        const std::string what = log("setCompletionMode(" + std::to_string(mode) + ")");
        m.mode = mode;
        e.setCompletionMode(Mode(mode));
        checkState(s, what);
        break;
    }
    case 11:
    case 12: {
        const QString string = typed(in, m);
        const std::string what = log("makeCompletion(" + show(string) + ")");
        // The model answers first and collects its signals in a local list, while those of the
        // engine arrive in s.events. Result, signals and state are then compared in turn.
        QStringList expectedEvents;
        const QString expected = m.makeCompletion(string, expectedEvents);
        const QString actual = e.makeCompletion(string);
        expectSame(what, expected, actual);
        expectEvents(s, what, expectedEvents);
        checkState(s, what);
        break;
    }
    case 13:
    case 14: {
        const bool forward = op == 13;
        const std::string what = log(forward ? "nextMatch()" : "previousMatch()");
        QStringList expectedEvents;
        const QString expected = m.rotate(forward, expectedEvents);
        const QString actual = forward ? e.nextMatch() : e.previousMatch();
        expectSame(what, expected, actual);
        expectEvents(s, what, expectedEvents);
        checkState(s, what);
        break;
    }
    case 15: {
        const std::string what = log("allMatches()");
        expectEqual(what, m.allMatches(m.lastRequest), e.allMatches());
        checkState(s, what);
        break;
    }
    case 16: {
        const QString string = typed(in, m);
        const std::string what = log("allMatches(" + show(string) + ")");
        expectEqual(what, m.allMatches(string), e.allMatches(string));
        checkState(s, what);
        break;
    }
    case 17: {
        const bool withString = in.byte() & 1;
        const QString string = withString ? typed(in, m) : m.lastRequest;
        const QString other = typed(in, m);
        const std::string what = log(
            withString ? "allWeightedMatches(" + show(string) + ")" : std::string("allWeightedMatches()"));
        bool sorting = false;
        const QList<TuoCompletionMatchEntry> expected = m.weightedMatches(string, sorting);
        TuoCompletionMatches actual = withString ? e.allWeightedMatches(string) : e.allWeightedMatches();
        // Taken before the checks, because list(true) sorts the entries of actual. The copy is
        // compared with the unsorted expectation afterwards, so a sort that reached shared data
        // would show.
        const TuoCompletionMatches copy = actual;
        checkWeighted(what, actual, expected, sorting);
        checkWeighted(what + " (copy)", copy, expected, sorting);

        // Merging with the matches of another string and removing duplicates, as a caller might.
        bool otherSorting = false;
        // Flipping the two lowest bits of the second list's weights, 1 to 2 or 3 to 0, gives the
        // same text different weights in the two lists. Otherwise keeping the wrong one of two
        // duplicates would often go unnoticed.
        QList<TuoCompletionMatchEntry> merged = expected;
        QList<TuoCompletionMatchEntry> more = m.weightedMatches(other, otherSorting);
        for (TuoCompletionMatchEntry &entry : more)
            entry.weight ^= 3;
        merged += more;
        TuoCompletionMatches combined(sorting);
        // Assigning over an existing object tests the assignment of the entries and the sorting
        // flag.
        combined = e.allWeightedMatches(string);
        for (TuoCompletionMatchEntry entry : e.allWeightedMatches(other)) {
            entry.weight ^= 3;
            combined.append(entry);
        }
        combined.removeDuplicates();
        const std::string mergedWhat = what + " merged with " + show(other) + ", removeDuplicates()";
        checkWeighted(mergedWhat, combined, withoutDuplicates(merged), sorting);
        checkState(s, what);
        break;
    }
    case 18: {
        const QString string = typed(in, m);
        const std::string what = log("substringCompletion(" + show(string) + ")");
        expectEqual(what, m.substringCompletion(string), e.substringCompletion(string));
        checkRanked(m, e, string, what);
        checkState(s, what);
        break;
    }
    case 19: {
        const auto kind = SorterKind(in.byte() % int(SorterKind::Count));
        const std::string what = log(std::string("setSorterFunction(") + sorterName(kind) + ")");
        // The rotation is not reset: its next step passes the existing list through the new
        // sorter.
        m.sorter = kind;
        e.setSorterFunction(engineSorter(kind));
        checkState(s, what);
        break;
    }
    case 20: {
        const char *name = localeNames[in.byte() % (sizeof localeNames / sizeof localeNames[0])];
        log(std::string("QLocale::setDefault(") + name + ")");
        // The default locale belongs to the whole process, so this affects the collation of the
        // objects in all slots, not only the one named in the log.
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        break;
    }
    case 21: {
        const std::string what = log("setItems(items())");
        // Taken before clear(). The round trip restores weights in Weighted order, since the last
        // colon is the one added by itemList(); in the other orders each item starts again at 1.
        // Branch weights left over from removed items disappear.
        const QStringList list = m.itemList();
        m.clear();
        m.insertItems(list);
        e.setItems(e.items());
        checkState(s, what, true);
        break;
    }
    case 22: {
        // Through the meta-object system, as bindings and QML would call it.
        switch (in.byte() % 6) {
        case 0: {
            const auto order = Order(in.byte() % 3);
            const std::string what = log("setProperty(\"order\", " + std::to_string(int(order)) + ")");
            m.setOrder(order);
            e.setProperty("order", QVariant::fromValue(order));
            expectEqual(what + ": property(\"order\")", int(order), int(e.property("order").value<Order>()));
            checkState(s, what, true);
            break;
        }
        case 1: {
            const bool caseless = in.byte() & 1;
            const std::string what = log("setProperty(\"ignoreCase\", " + show(caseless) + ")");
            m.ignoreCase = caseless;
            e.setProperty("ignoreCase", caseless);
            expectEqual(what + ": property(\"ignoreCase\")", caseless, e.property("ignoreCase").toBool());
            checkState(s, what);
            break;
        }
        case 2: {
            const QStringList list = itemStrings(in, m);
            const std::string what = log("setProperty(\"items\", " + show(list) + ")");
            m.clear();
            m.insertItems(list);
            e.setProperty("items", list);
            expectEqual(what + ": property(\"items\")", m.itemList(), e.property("items").toStringList());
            checkState(s, what, true);
            break;
        }
        case 3: {
            const QString string = typed(in, m);
            const std::string what = log("invokeMethod(\"makeCompletion\", " + show(string) + ")");
            QStringList expectedEvents;
            const QString expected = m.makeCompletion(string, expectedEvents);
            QString actual;
            QMetaObject::invokeMethod(
                &e, "makeCompletion", Q_RETURN_ARG(QString, actual), Q_ARG(QString, string));
            expectSame(what, expected, actual);
            expectEvents(s, what, expectedEvents);
            checkState(s, what);
            break;
        }
        case 4: {
            const QString item = text(in);
            const uint w = weight(in);
            const std::string what
                = log("invokeMethod(\"addItem\", " + show(item) + ", " + std::to_string(w) + ")");
            m.addItem(item, w);
            QMetaObject::invokeMethod(&e, "addItem", Q_ARG(QString, item), Q_ARG(uint, w));
            checkState(s, what, true);
            break;
        }
        default: {
            const bool forward = in.byte() & 1;
            const std::string what
                = log(forward ? "invokeMethod(\"nextMatch\")" : "invokeMethod(\"previousMatch\")");
            QStringList expectedEvents;
            const QString expected = m.rotate(forward, expectedEvents);
            QString actual;
            QMetaObject::invokeMethod(
                &e, forward ? "nextMatch" : "previousMatch", Q_RETURN_ARG(QString, actual));
            expectSame(what, expected, actual);
            expectEvents(s, what, expectedEvents);
            checkState(s, what);
            break;
        }
        }
        break;
    }
    case 24: {
        // Many items at once, so trees grow wide and deep and the zone opens and frees whole blocks.
        const int count = 16 * (1 + in.byte() % 16);
        // The lowest bit is forced on because this generator would stay at 0 forever if it started
        // there. Seeding from four input bytes gives up to 256 items from a short input.
        quint32 state = in.u32() | 1;
        auto next = [&state] {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return state;
        };
        QStringList added;
        for (int i = 0; i < count; ++i) {
            QString item;
            const int length = 1 + int(next() % 6);
            // Only the first twelve units are used, so that many items share prefixes. A colon
            // among them is plain text here, as addItem() does not split its argument.
            for (int k = 0; k < length; ++k)
                item.append(QChar(alphabet[next() % 12]));
            added << item;
        }
        const uint w = weight(in);
        const std::string what = log("addItem(each of " + show(added) + ", " + std::to_string(w) + ")");
        for (const QString &item : std::as_const(added)) {
            m.addItem(item, w);
            e.addItem(item, w);
        }
        checkState(s, what, true);
        break;
    }
    case 25: {
        // Removes every k-th item, as an application pruning its history.
        const std::size_t stride = 1 + in.byte() % 4;
        const std::size_t offset = in.byte() % stride;
        QStringList removed;
        std::size_t i = 0;
        for (const auto &item : m.items) {
            if (i++ % stride == offset)
                removed << item.first;
        }
        const std::string what = log("removeItem(each of " + show(removed) + ")");
        for (const QString &item : std::as_const(removed)) {
            m.resetRotation();
            m.remove(item);
            e.removeItem(item);
        }
        checkState(s, what, true);
        break;
    }
    default: {
        // A burst of rotation steps, as a user holding the keys.
        const int count = 1 + in.byte() % 12;
        const uint8_t directions = in.byte();
        for (int i = 0; i < count; ++i) {
            // One bit per step, starting from the lowest; after eight steps the pattern repeats.
            const bool forward = (directions >> (i % 8)) & 1;
            const std::string what = log(forward ? "nextMatch()" : "previousMatch()");
            QStringList expectedEvents;
            const QString expected = m.rotate(forward, expectedEvents);
            const QString actual = forward ? e.nextMatch() : e.previousMatch();
            expectSame(what, expected, actual);
            expectEvents(s, what, expectedEvents);
        }
        checkState(s, operations.back());
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    // Each input starts from the same locale and an empty log, so its outcome does not depend on
    // the inputs run before it.
    QLocale::setDefault(QLocale::c());
    operations.clear();
    Input in(data, size);
    // Read ahead of the operations, which consume the rest of the input.
    const uint8_t endOrder = in.byte();
    {
        // The block ends the life of the objects before the zone is examined.
        Subjects subjects;
        // The limit bounds the time a very long input can take.
        for (int steps = 0; !in.atEnd() && steps < 4096; ++steps)
            step(in, subjects);
        // All objects are checked before the first is deleted, so damage done to one by operations
        // on another is found too.
        for (int slot = 0; slot < slotCount; ++slot) {
            if (subjects[slot])
                checkState(*subjects[slot], std::to_string(slot) + ": at the end", true);
        }
        // What is left goes in an order the input chooses.
        for (int i = 0; i < slotCount; ++i) {
            // The low bits choose the starting slot and the top bit the direction: 0x01 deletes 1,
            // 2, 3, 0 and 0x81 deletes 2, 1, 0, 3.
            const int slot
                = (endOrder & 0x80) ? slotCount - 1 - (i + endOrder) % slotCount : (i + endOrder) % slotCount;
            if (subjects[slot])
                operations.push_back(std::to_string(slot) + ": delete");
            subjects[slot].reset();
        }
    }
    // Every node went back: the zone keeps at most the block it cuts from.
    const QSharedPointer<TuoZoneAllocator> &zone = TuoCompTreeNode::m_alloc;
    if (zone && zone->blockCount() > 1)
        fail("zone blocks after every object is gone", "at most 1", std::to_string(zone->blockCount()));
    QLocale::setDefault(QLocale::c());
    static const bool trace = qEnvironmentVariableIsSet("TUO_FUZZ_TRACE");
    if (trace) {
        for (const std::string &line : operations)
            std::fprintf(stderr, "  %s\n", line.c_str());
    }
    return 0;
}

#ifndef TUO_LIBFUZZER
// Replays the saved inputs (the directory given at build time, or the files and directories given on
// the command line) through the same entry point; any difference aborts.
int main(int argc, char **argv)
{
    QStringList paths;
    for (int i = 1; i < argc; ++i)
        paths << QString::fromLocal8Bit(argv[i]);
    if (paths.isEmpty())
        paths << QStringLiteral(TUO_FUZZ_CORPUS);
    QStringList files;
    for (const QString &path : std::as_const(paths)) {
        const QDir dir(path);
        // A path that is no directory is taken as a file, so a mistyped name fails at opening
        // instead of being skipped.
        if (!dir.exists()) {
            files << path;
            continue;
        }
        // Sorted by name for a repeatable order; subdirectories are not entered.
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
            files << dir.filePath(name);
    }
    // An empty corpus counts as a failure, so a wrong path cannot pass for a successful run.
    if (files.isEmpty()) {
        std::fprintf(stderr, "no inputs found\n");
        return 1;
    }
    for (const QString &path : std::as_const(files)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        const QByteArray data = file.readAll();
        // Printed and flushed before the replay, because a difference aborts the process and the
        // name of the input would otherwise be lost in the buffer.
        std::printf("%s (%lld bytes)\n", qPrintable(path), static_cast<long long>(data.size()));
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(data.constData()), std::size_t(data.size()));
    }
    std::printf("%lld inputs replayed without a difference\n", static_cast<long long>(files.size()));
    return 0;
}
#endif
