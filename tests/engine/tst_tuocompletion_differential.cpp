// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// The completion object lists matches from its text table (shared strings filed with the end nodes)
// and, in Sorted order, may order them by a collation it keeps. These tests run it beside the plain
// path on a simple tree of the test's own built by the same insertions: texts built during the tree
// walk, every Sorted list passed through the sorter. Random operations with fixed seeds; after each,
// the answers of both must agree exactly: lists, weighted lists, items, substring matches,
// completions and their signals.
#include "weightedtext.h"

#include <tuocompletion.h>

#include <QCollator>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

using Order = TuoCompletion::CompOrder;
using Sorter = std::function<void(QStringList &)>;

namespace {
// The default order's rule, written out: a stable sort by the default locale's case-sensitive
// collation.
void collationSort(QStringList &list)
{
    QCollator collator { QLocale() };
    collator.setCaseSensitivity(Qt::CaseSensitive);
    std::stable_sort(list.begin(), list.end(),
        [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
}

// A sorter other than the default one.
void longestFirst(QStringList &list)
{
    std::stable_sort(
        list.begin(), list.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
}

// The plain path, step by step as the matching rules describe it, on a tree of its own made by the
// rules that give tree-walk order: a branch per code unit, a new branch after its siblings (in Sorted
// order before the first one with a greater code unit), an item before the branches that extend it.
// Only the public API of the object under test is used, so the comparison holds whatever shape its
// own tree and caches take.
class Reference
{
    struct Node
    {
        char16_t unit = 0;
        bool isItem = false;
        quint32 weight = 0; // the item's: the increments of its insertions
        std::vector<std::unique_ptr<Node>> children;

        Node *child(char16_t u) const
        {
            for (const std::unique_ptr<Node> &c : children) {
                if (c->unit == u)
                    return c.get();
            }
            return nullptr;
        }
    };
    struct Entry
    {
        quint32 weight;
        QString text;
    };

public:
    void setOrder(Order order) { m_order = order; }
    void setIgnoreCase(bool ignore) { m_ignoreCase = ignore; }
    void setSorterFunction(Sorter sorter) { m_sorter = sorter ? std::move(sorter) : &collationSort; }

    void addItem(const QString &item, uint weight)
    {
        if (item.isEmpty() || item.contains(QChar(u'\0')))
            return;
        const bool sorted = m_order == TuoCompletion::Sorted;
        Node *node = m_root.get();
        for (const QChar ch : item) {
            const char16_t unit = ch.unicode();
            Node *next = node->child(unit);
            if (!next) {
                auto at = node->children.end();
                if (sorted) {
                    at = std::find_if(node->children.begin(), node->children.end(),
                        [unit](const std::unique_ptr<Node> &c) { return c->unit > unit; });
                }
                auto made = std::make_unique<Node>();
                made->unit = unit;
                next = node->children.insert(at, std::move(made))->get();
            }
            node = next;
        }
        node->isItem = true;
        node->weight += (m_order == TuoCompletion::Weighted && weight >= 2) ? weight : 1;
    }
    void insertItems(const QStringList &items)
    {
        for (const QString &string : items) {
            if (m_order != TuoCompletion::Weighted) {
                addItem(string, 0);
                continue;
            }
            const weightedtext::Item item = weightedtext::read(string);
            addItem(item.text, item.weight);
        }
    }
    void removeItem(const QString &item)
    {
        std::vector<Node *> path { m_root.get() };
        for (const QChar ch : item) {
            Node *next = path.back()->child(ch.unicode());
            if (!next)
                return;
            path.push_back(next);
        }
        if (path.size() < 2 || !path.back()->isItem)
            return;
        path.back()->isItem = false;
        path.back()->weight = 0;
        // Branches that lead to no item any more go.
        for (std::size_t i = path.size() - 1; i >= 1; --i) {
            const Node *node = path[i];
            if (node->isItem || !node->children.empty())
                break;
            std::vector<std::unique_ptr<Node>> &siblings = path[i - 1]->children;
            siblings.erase(std::find_if(siblings.begin(), siblings.end(),
                [node](const std::unique_ptr<Node> &c) { return c.get() == node; }));
        }
    }
    void clear() { m_root = std::make_unique<Node>(); }

    QStringList allMatches(const QString &string, bool *multiple = nullptr) const
    {
        const std::vector<Entry> found = collect(string);
        if (multiple)
            *multiple = found.size() > 1;
        return ordered(found);
    }
    // Weighted order: the entries as found, with their weights, read heaviest first; other orders:
    // the ordered list from its end, every entry weighing 1, read as it stands.
    TuoCompletionMatches allWeightedMatches(const QString &string) const
    {
        const std::vector<Entry> found = collect(string);
        TuoCompletionMatches matches(m_order != TuoCompletion::Sorted);
        if (m_order == TuoCompletion::Weighted) {
            for (const Entry &entry : found)
                matches.append(TuoCompletionMatchEntry { int(entry.weight), entry.text });
        } else {
            const QStringList list = ordered(found);
            for (auto it = list.crbegin(); it != list.crend(); ++it)
                matches.append(TuoCompletionMatchEntry { 1, *it });
        }
        return matches;
    }
    QStringList items() const
    {
        std::vector<Entry> all;
        QString path;
        walk(m_root.get(), path, all);
        QStringList out;
        for (const Entry &entry : all) {
            out << (m_order == TuoCompletion::Weighted
                    ? entry.text + QLatin1Char(':') + QString::number(entry.weight)
                    : entry.text);
        }
        return out;
    }
    QStringList substringCompletion(const QString &string) const
    {
        std::vector<Entry> all;
        QString path;
        walk(m_root.get(), path, all);
        // Leaving out before ordering gives what ordering first does: every order here is stable.
        if (!string.isEmpty()) {
            all.erase(
                std::remove_if(all.begin(), all.end(),
                    [&string](const Entry &e) { return !e.text.contains(string, Qt::CaseInsensitive); }),
                all.end());
        }
        return ordered(all);
    }

private:
    // Tree-walk order below node: the item there first, then each branch in turn. path is the node's
    // text; it grows and shrinks in place.
    static void walk(const Node *node, QString &path, std::vector<Entry> &out)
    {
        if (node->isItem)
            out.push_back(Entry { node->weight, path });
        for (const std::unique_ptr<Node> &child : node->children) {
            path.append(QChar(child->unit));
            walk(child.get(), path, out);
            path.chop(1);
        }
    }

    std::vector<Entry> collect(const QString &string) const
    {
        std::vector<Entry> out;
        if (string.isEmpty() || string.contains(QChar(u'\0')))
            return out;
        QString path;
        if (m_ignoreCase) {
            collectCaseless(m_root.get(), path, string, out);
            return out;
        }
        const Node *node = m_root.get();
        for (const QChar unit : string) {
            node = node->child(unit.unicode());
            if (!node)
                return out;
        }
        path = string;
        walk(node, path, out);
        return out;
    }
    // Each typed letter as typed first, then as its other case (one code unit, as QChar maps it).
    static void collectCaseless(const Node *node, QString &path, QStringView rest, std::vector<Entry> &out)
    {
        if (rest.isEmpty()) {
            walk(node, path, out);
            return;
        }
        const QChar u = rest.front();
        const QStringView tail = rest.mid(1);
        QChar v = u;
        if (u.isLetter()) {
            v = u.toLower();
            if (v == u)
                v = u.toUpper();
        }
        if (const Node *child = node->child(u.unicode())) {
            path.append(u);
            collectCaseless(child, path, tail, out);
            path.chop(1);
        }
        if (v != u) {
            if (const Node *child = node->child(v.unicode())) {
                path.append(v);
                collectCaseless(child, path, tail, out);
                path.chop(1);
            }
        }
    }

    // The list a fresh accumulator in the current order gives for entries in walk order: heaviest
    // first in Weighted order (equal weights in the reverse of the walk order, a stable ascending
    // sort read backwards; weights as signed 32-bit values), through the sorter in Sorted order.
    QStringList ordered(std::vector<Entry> entries) const
    {
        QStringList list;
        if (m_order == TuoCompletion::Weighted) {
            std::stable_sort(entries.begin(), entries.end(),
                [](const Entry &a, const Entry &b) { return int(a.weight) < int(b.weight); });
            for (auto it = entries.crbegin(); it != entries.crend(); ++it)
                list << it->text;
            return list;
        }
        for (const Entry &entry : entries)
            list << entry.text;
        if (m_order == TuoCompletion::Sorted)
            m_sorter(list);
        return list;
    }

    std::unique_ptr<Node> m_root = std::make_unique<Node>();
    Sorter m_sorter = &collationSort;
    Order m_order = TuoCompletion::Insertion;
    bool m_ignoreCase = false;
};

QString entries(const TuoCompletionMatches &matches)
{
    QString out = matches.sorting() ? QStringLiteral("sorting:") : QStringLiteral("fixed:");
    for (const TuoCompletionMatchEntry &entry : matches) {
        out += QString::number(entry.weight) + QLatin1Char('=') + entry.text + QLatin1Char(' ');
    }
    return out;
}

class Runner
{
public:
    explicit Runner(unsigned seed)
        : random(seed)
    { }

    QString randomText(int maxLength, bool withIgnorable = false)
    {
        // Case pairs, a letter beyond Latin-1 and its other case, a digit, punctuation, a letter that
        // collates like an accented one, a surrogate pair, and (on request) a soft hyphen, which the
        // collation ignores, so that different items can collate equal.
        static const char16_t *const pieces[] = { u"a", u"A", u"b", u"B", u"\u00e9", u"\u00c9", u"e", u"1",
            u"-", u"\u01f3", u"\U0001F600", u"o", u"\u00f6", u"z", u"\u00ad" };
        std::uniform_int_distribution<int> length(1, maxLength);
        std::uniform_int_distribution<int> pick(0, int(std::size(pieces)) - (withIgnorable ? 1 : 2));
        QString text;
        const int n = length(random);
        for (int i = 0; i < n; ++i) {
            text += QString::fromUtf16(pieces[pick(random)]);
        }
        return text;
    }

    // One random operation on both, then the same questions to both.
    bool step()
    {
        std::uniform_int_distribution<int> action(0, 99);
        const int what = action(random);
        if (what < 40) {
            const QString item = randomText(6);
            std::uniform_int_distribution<uint> weight(0, 5);
            const uint w = weight(random);
            if (what < 20) {
                completion.addItem(item, w);
                reference.addItem(item, w);
            } else {
                completion.addItem(item);
                reference.addItem(item, 0);
            }
        } else if (what < 50) {
            QStringList items;
            std::uniform_int_distribution<int> count(0, 30);
            const int n = count(random);
            for (int i = 0; i < n; ++i) {
                QString text = randomText(6);
                if (i % 3 == 0) {
                    text += QLatin1Char(':') + QString::number(i);
                }
                items.append(text);
            }
            if (what < 47) {
                completion.insertItems(items);
                reference.insertItems(items);
            } else {
                completion.setItems(items);
                reference.clear();
                reference.insertItems(items);
            }
        } else if (what < 65) {
            const QStringList present = completion.items();
            QString text = randomText(3);
            if (!present.isEmpty() && what < 60) {
                std::uniform_int_distribution<qsizetype> pick(0, present.size() - 1);
                text = present.at(pick(random));
                if (completion.order() == TuoCompletion::Weighted) {
                    text = text.left(text.lastIndexOf(QLatin1Char(':')));
                }
            }
            completion.removeItem(text);
            reference.removeItem(text);
        } else if (what < 67) {
            completion.clear();
            reference.clear();
        } else if (what < 71) {
            std::uniform_int_distribution<int> order(0, 2);
            const Order o = Order(order(random));
            completion.setOrder(o);
            reference.setOrder(o);
        } else if (what < 74) {
            const bool ignore = random() & 1;
            completion.setIgnoreCase(ignore);
            reference.setIgnoreCase(ignore);
        } else if (what < 76) {
            switchLocale();
        } else if (what < 78) {
            // Another sorter, or back to the default one.
            Sorter sorter;
            if (random() & 1) {
                sorter = &longestFirst;
            }
            completion.setSorterFunction(sorter);
            reference.setSorterFunction(sorter);
        }
        return compare();
    }

    void switchLocale()
    {
        static const char *const locales[] = { "en_US", "C", "de_DE", "sv_SE", "tr_TR" };
        std::uniform_int_distribution<int> pick(0, int(std::size(locales)) - 1);
        QLocale::setDefault(QLocale(QString::fromLatin1(locales[pick(random)])));
    }

    bool compare()
    {
        if (completion.items() != reference.items()) {
            return fail(QStringLiteral("items"), QString());
        }
        if (completion.substringCompletion(QString()) != reference.substringCompletion(QString())) {
            return fail(QStringLiteral("substringCompletion"), QString());
        }
        for (int i = 0; i < 6; ++i) {
            const QString typed = randomText(2);
            if (completion.substringCompletion(typed) != reference.substringCompletion(typed)) {
                return fail(QStringLiteral("substringCompletion"), typed);
            }
            if (entries(completion.allWeightedMatches(typed))
                != entries(reference.allWeightedMatches(typed))) {
                return fail(QStringLiteral("allWeightedMatches"), typed);
            }
            bool multiple = false;
            const QStringList expected = reference.allMatches(typed, &multiple);
            QSignalSpy matchSpy(&completion, &TuoCompletion::match);
            QSignalSpy multipleSpy(&completion, &TuoCompletion::multipleMatches);
            const QString completed = completion.makeCompletion(typed);
            const QString first = expected.isEmpty() ? QString() : expected.first();
            if (completed != first || completed.isNull() != first.isNull() || matchSpy.count() != 1
                || matchSpy.at(0).at(0).toString() != first || multipleSpy.count() != (multiple ? 1 : 0)
                || completion.hasMultipleMatches() != multiple) {
                return fail(QStringLiteral("makeCompletion"), typed);
            }
            if (completion.allMatches() != expected || completion.allMatches(typed) != expected) {
                return fail(QStringLiteral("allMatches"), typed);
            }
            // The rotation walks the same list.
            if (expected.size() > 1 && completion.nextMatch() != expected.at(1)) {
                return fail(QStringLiteral("nextMatch"), typed);
            }
        }
        return true;
    }

    bool fail(const QString &what, const QString &typed)
    {
        failure = what + QStringLiteral(" differs for \"") + typed + QStringLiteral("\", order ")
            + QString::number(int(completion.order())) + QStringLiteral(", locale ") + QLocale().name();
        return false;
    }

    std::mt19937 random;
    TuoCompletion completion;
    Reference reference;
    QString failure;
};

} // namespace

class tst_TuoCompletionDifferential : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { QLocale::setDefault(m_startLocale); }

    void weightedTextForm_data();
    void weightedTextForm();
    void sameAsPlainPath_data();
    void sameAsPlainPath();
    void sortedLargeSets_data();
    void sortedLargeSets();
    void sortedSparseLists();
    void listingsBetweenChanges_data();
    void listingsBetweenChanges();
    void largeBatches_data();
    void largeBatches();

private:
    const QLocale m_startLocale; // the default before the first test
};

void tst_TuoCompletionDifferential::weightedTextForm_data()
{
    QTest::addColumn<QString>("string");
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("weight");
    const auto row = [](const char *name, const char16_t *string, const char16_t *text, uint weight) {
        QTest::newRow(name) << QString::fromUtf16(string) << QString::fromUtf16(text) << weight;
    };
    row("weight", u"name:7", u"name", 7);
    row("no colon", u"name", u"name", 0);
    row("last colon", u"a:b:7", u"a:b", 7);
    row("url with port", u"http://example.org:8080", u"http://example.org", 8080);
    row("colon at index 0", u":7", u":7", 0);
    row("only a colon", u":", u":", 0);
    row("nothing after the colon", u"x:", u"x", 0);
    row("not a number", u"name:x", u"name", 0);
    row("leading zeros", u"a:007", u"a", 7);
    row("largest weight", u"a:4294967295", u"a", 4294967295u);
    row("largest weight, zeros before", u"a:000000000004294967295", u"a", 4294967295u);
    row("beyond 32 bits", u"a:4294967296", u"a", 0);
    row("negative", u"a:-3", u"a", 0);
    row("plus sign", u"a:+5", u"a", 5);
    row("white space around", u"a: \t5\n", u"a", 5);
    row("white space then plus", u"a: +5", u"a", 5);
    row("plus then white space", u"a:+ 5", u"a", 0);
    row("white space inside", u"a:5 5", u"a", 0);
    row("hexadecimal", u"a:0x10", u"a", 0);
    row("exponent", u"a:1e3", u"a", 0);
    row("no-break space", u"a:\u00a05", u"a", 0);
    row("Arabic-Indic digit", u"a:\u0665", u"a", 0);
    row("fullwidth digit", u"a:\uff15", u"a", 0);
    QTest::newRow("code unit 0 ends the number")
        << QStringLiteral("a:5") + QChar(u'\0') + QStringLiteral("x") << QStringLiteral("a") << 5u;
}

// The reference models' reading of the weighted text form, and the engine's, on its edge cases: one
// string at a time and in a batch.
void tst_TuoCompletionDifferential::weightedTextForm()
{
    QFETCH(QString, string);
    QFETCH(QString, text);
    QFETCH(uint, weight);
    const weightedtext::Item item = weightedtext::read(string);
    QCOMPARE(item.text, text);
    QCOMPARE(item.weight, weight);

    const QString stored = text + QLatin1Char(':') + QString::number(weight >= 2 ? weight : 1);
    TuoCompletion one;
    one.setOrder(TuoCompletion::Weighted);
    one.insertItems({ string });
    QCOMPARE(one.items(), QStringList { stored });

    TuoCompletion batch;
    batch.setOrder(TuoCompletion::Weighted);
    batch.setItems({ string, QStringLiteral("other:3") });
    QCOMPARE(batch.items().size(), 2);
    QVERIFY2(batch.items().contains(stored), qPrintable(batch.items().join(QLatin1Char(' '))));
}

void tst_TuoCompletionDifferential::sameAsPlainPath_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<unsigned>("seed");
    const char *const names[] = { "Sorted", "Insertion", "Weighted" };
    for (const int order : { 0, 1, 2 }) {
        for (const bool ignoreCase : { false, true }) {
            for (const unsigned seed : { 11u, 12u }) {
                QTest::addRow("%s%s, seed %u", names[order], ignoreCase ? ", ignoring case" : "", seed)
                    << order << ignoreCase << seed;
            }
        }
    }
}

void tst_TuoCompletionDifferential::sameAsPlainPath()
{
    QFETCH(int, order);
    QFETCH(bool, ignoreCase);
    QFETCH(unsigned, seed);
    Runner runner(seed);
    runner.completion.setCompletionMode(TuoCompletion::ModeDropdownList);
    runner.completion.setOrder(Order(order));
    runner.reference.setOrder(Order(order));
    runner.completion.setIgnoreCase(ignoreCase);
    runner.reference.setIgnoreCase(ignoreCase);
    for (int step = 0; step < 400; ++step) {
        QVERIFY2(runner.step(), qPrintable(QStringLiteral("step %1: ").arg(step) + runner.failure));
    }
}

void tst_TuoCompletionDifferential::sortedLargeSets_data()
{
    QTest::addColumn<bool>("ties");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<unsigned>("seed");
    for (const unsigned seed : { 21u, 22u }) {
        QTest::addRow("distinct collation, seed %u", seed) << false << false << seed;
        QTest::addRow("distinct collation, ignoring case, seed %u", seed) << false << true << seed;
        QTest::addRow("texts that collate equal, seed %u", seed) << true << false << seed;
    }
}

// Sorted order on item sets large enough that lists are long and the object comes to keep a
// collation, which it must drop on every new item and redo for every locale.
void tst_TuoCompletionDifferential::sortedLargeSets()
{
    QFETCH(bool, ties);
    QFETCH(bool, ignoreCase);
    QFETCH(unsigned, seed);
    Runner runner(seed);
    TuoCompletion &completion = runner.completion;
    Reference &reference = runner.reference;
    completion.setCompletionMode(TuoCompletion::ModeDropdownList);
    completion.setOrder(TuoCompletion::Sorted);
    reference.setOrder(TuoCompletion::Sorted);
    completion.setIgnoreCase(ignoreCase);
    reference.setIgnoreCase(ignoreCase);
    QStringList items;
    for (int i = 0; i < 3000; ++i) {
        items.append(runner.randomText(8, ties));
    }
    completion.setItems(items);
    reference.insertItems(items);
    for (int round = 0; round < 6; ++round) {
        for (int query = 0; query < 40; ++query) {
            const QString typed = runner.randomText(1, ties);
            QCOMPARE(completion.allMatches(typed), reference.allMatches(typed));
            QCOMPARE(completion.substringCompletion(typed), reference.substringCompletion(typed));
        }
        QCOMPARE(completion.substringCompletion(QString()), reference.substringCompletion(QString()));
        QVERIFY2(runner.compare(), qPrintable(runner.failure));
        // Change something between rounds: new items, removed items, another locale.
        switch (round % 3) {
        case 0:
            for (int i = 0; i < 50; ++i) {
                const QString item = runner.randomText(8, ties);
                completion.addItem(item, 0);
                reference.addItem(item, 0);
            }
            break;
        case 1:
            for (int i = 0; i < 200; ++i) {
                completion.removeItem(items.at(i * 7));
                reference.removeItem(items.at(i * 7));
            }
            break;
        default:
            runner.switchLocale();
            break;
        }
    }
}

// Lists far shorter than the item set, the case the collation orders without scanning the whole
// table.
void tst_TuoCompletionDifferential::sortedSparseLists()
{
    Runner runner(31);
    TuoCompletion &completion = runner.completion;
    Reference &reference = runner.reference;
    completion.setOrder(TuoCompletion::Sorted);
    reference.setOrder(TuoCompletion::Sorted);
    QStringList items;
    for (int i = 0; i < 150000; ++i) {
        items.append(runner.randomText(9));
    }
    completion.setItems(items);
    reference.insertItems(items);
    // Listing everything costs as much sorting as there are items: the collation is made now.
    QCOMPARE(completion.substringCompletion(QString()), reference.substringCompletion(QString()));
    // Removing keeps the collation (and its table, with gaps): lists become short next to it.
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i % 2 != 0) {
            completion.removeItem(items.at(i));
            reference.removeItem(items.at(i));
        }
    }
    int checked = 0;
    for (int query = 0; query < 60; ++query) {
        const QString typed = runner.randomText(2);
        const QStringList expected = reference.allMatches(typed);
        QCOMPARE(completion.allMatches(typed), expected);
        checked += expected.size() >= 256 ? 1 : 0;
        // Substring matches come from the collated table, gaps included.
        QCOMPARE(completion.substringCompletion(typed), reference.substringCompletion(typed));
    }
    QVERIFY(checked > 0);
}

void tst_TuoCompletionDifferential::listingsBetweenChanges_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<bool>("otherSorter");
    QTest::addColumn<unsigned>("seed");
    const char *const names[] = { "Sorted", "Insertion", "Weighted" };
    for (const int order : { 0, 1, 2 }) {
        for (const unsigned seed : { 51u, 52u }) {
            QTest::addRow("%s, seed %u", names[order], seed) << order << false << seed;
        }
    }
    QTest::addRow("Sorted, another sorter, seed 51") << 0 << true << 51u;
}

// A listing copies a range of the items in tree-walk order, found from positions the object keeps
// with its nodes until the next change. Here every change (new items before, between and after
// others, removals that join nodes, a repeated item) comes between listings that have walked every
// item, so that the positions are made anew each time; lists of one, of a few and of many items
// from nodes with few and with many children must stay the reference's.
void tst_TuoCompletionDifferential::listingsBetweenChanges()
{
    QFETCH(int, order);
    QFETCH(bool, otherSorter);
    QFETCH(unsigned, seed);
    Runner runner(seed);
    TuoCompletion &completion = runner.completion;
    Reference &reference = runner.reference;
    completion.setCompletionMode(TuoCompletion::ModeDropdownList);
    completion.setOrder(Order(order));
    reference.setOrder(Order(order));
    if (otherSorter) {
        completion.setSorterFunction(&longestFirst);
        reference.setSorterFunction(&longestFirst);
    }
    QStringList items;
    for (int i = 0; i < 400; ++i) {
        items.append(runner.randomText(5));
    }
    completion.setItems(items);
    reference.insertItems(items);
    std::uniform_int_distribution<int> change(0, 3);
    for (int round = 0; round < 40; ++round) {
        QStringList present = reference.items();
        if (completion.order() == TuoCompletion::Weighted) {
            for (QString &text : present) {
                text = text.left(text.lastIndexOf(QLatin1Char(':')));
            }
        }
        // Listing every item once, by first units, is what makes the positions.
        QStringList firstUnits;
        for (const QString &text : present) {
            const QString unit = text.left(text.at(0).isHighSurrogate() ? 2 : 1);
            if (!firstUnits.contains(unit)) {
                firstUnits.append(unit);
            }
        }
        for (int pass = 0; pass < 2; ++pass) {
            for (const QString &unit : firstUnits) {
                QCOMPARE(completion.allMatches(unit), reference.allMatches(unit));
            }
        }
        for (qsizetype i = 0; i < present.size(); i += 7) {
            for (const int length : { 2, 3, 4, 6 }) {
                const QString typed = present.at(i).left(length);
                QCOMPARE(completion.makeCompletion(typed), reference.allMatches(typed).value(0));
                QCOMPARE(completion.allMatches(), reference.allMatches(typed));
                QCOMPARE(entries(completion.allWeightedMatches(typed)),
                    entries(reference.allWeightedMatches(typed)));
            }
        }
        std::uniform_int_distribution<qsizetype> pick(0, std::max<qsizetype>(present.size() - 1, 0));
        switch (change(runner.random)) {
        case 0:
            for (int i = 0; i < 5; ++i) {
                const QString item = runner.randomText(5);
                completion.addItem(item, 3);
                reference.addItem(item, 3);
            }
            break;
        case 1:
            for (int i = 0; i < 5 && !present.isEmpty(); ++i) {
                const QString item = present.at(pick(runner.random));
                completion.removeItem(item);
                reference.removeItem(item);
            }
            break;
        case 2:
            if (!present.isEmpty()) {
                const QString item = present.at(pick(runner.random));
                completion.addItem(item, 7);
                reference.addItem(item, 7);
            }
            break;
        default: {
            QStringList more;
            for (int i = 0; i < 5; ++i) {
                more.append(runner.randomText(6));
            }
            completion.insertItems(more);
            reference.insertItems(more);
            break;
        }
        }
    }
}

void tst_TuoCompletionDifferential::largeBatches_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("inOrder");
    const char *const names[] = { "Sorted", "Insertion", "Weighted" };
    for (const int order : { 0, 1, 2 }) {
        for (const int count : { 2, 60, 3000 }) {
            QTest::addRow("%s, %d items", names[order], count) << order << count << false;
        }
        QTest::addRow("%s, 3000 items in code-unit order", names[order]) << order << 3000 << true;
    }
}

// Lists set at once give the tree, weights, text order and answers that inserting their items one by
// one gives: repeated texts, texts that are prefixes of others, refused texts, long shared paths;
// also lists already in code-unit order, their refused texts last.
void tst_TuoCompletionDifferential::largeBatches()
{
    QFETCH(int, order);
    QFETCH(int, count);
    QFETCH(bool, inOrder);
    Runner runner(41u + unsigned(count));
    TuoCompletion &completion = runner.completion;
    Reference &reference = runner.reference;
    completion.setCompletionMode(TuoCompletion::ModeDropdownList);
    completion.setOrder(Order(order));
    reference.setOrder(Order(order));
    for (int round = 0; round < 3; ++round) {
        QStringList items;
        for (int i = 0; i < count; ++i) {
            QString text = runner.randomText(i % 5 == 0 ? 3 : 7);
            if (i % 17 == 0) {
                text = items.isEmpty() ? QString() : items.back() + text;
            }
            if (i % 29 == 0) {
                text.insert(1, QChar(u'\0'));
            }
            if (i % 3 == 0) {
                text += QLatin1Char(':') + QString::number(i % 11);
            }
            // Nodes with many children, for the way down from them.
            if (i % 2 == 0 && !text.isEmpty()) {
                text.prepend(QChar(u'A' + (i / 2) % 40));
            }
            items.append(text);
        }
        if (inOrder) {
            const auto refused = std::stable_partition(items.begin(), items.end(),
                [](const QString &text) { return !text.isEmpty() && !text.contains(QChar(u'\0')); });
            std::sort(items.begin(), refused);
        }
        if (round == 2) {
            // Into a tree that has items already.
            completion.insertItems(items);
        } else {
            completion.setItems(items);
            reference.clear();
        }
        reference.insertItems(items);
        QVERIFY2(runner.compare(), qPrintable(runner.failure));
        for (int query = 0; query < 40; ++query) {
            QString typed = runner.randomText(2);
            if (query % 2 != 0) {
                typed = QChar(u'A' + query % 41) + (query % 3 != 0 ? typed.left(1) : QString());
            }
            bool multiple = false;
            QCOMPARE(completion.allMatches(typed), reference.allMatches(typed, &multiple));
            QCOMPARE(
                entries(completion.allWeightedMatches(typed)), entries(reference.allWeightedMatches(typed)));
        }
    }
}

QTEST_MAIN(tst_TuoCompletionDifferential)
#include "tst_tuocompletion_differential.moc"
