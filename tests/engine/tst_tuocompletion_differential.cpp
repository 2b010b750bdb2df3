// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// The completion object lists matches from its text table (shared strings filed with the end nodes)
// and, in Sorted order, may order them by a collation it keeps. These tests run it beside the plain
// path on a bare tree built by the same insertions: texts built during the tree walk, every Sorted
// list passed through the sorter. Random operations with fixed seeds; after each, the answers of
// both must agree exactly: lists, weighted lists, items, substring matches, completions and their
// signals.
#include "treewalks.h"
#include "tuocompletionmatcheswrapper_p.h"
#include "tuocomptreenode_p.h"

#include <tuocompletion.h>

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>

using Order = TuoCompletion::CompOrder;

namespace {

// The plain path, step by step as the matching rules describe it, on a tree of one node per unit.
class Reference
{
public:
    void setOrder(Order order) { m_order = order; }
    void setIgnoreCase(bool ignore) { m_ignoreCase = ignore; }
    void setSorterFunction(TuoCompletionSorter sorter)
    {
        m_sorter = sorter ? std::move(sorter) : &defaultSorter;
    }

    void addItem(const QString &item, uint weight)
    {
        if (!TuoCompTreeNode::isValidItem(item)) {
            return;
        }
        const quint32 increment = (m_order == TuoCompletion::Weighted && weight >= 2) ? weight : 1;
        m_root->insertPath(item, increment, m_order == TuoCompletion::Sorted);
    }
    void insertItems(const QStringList &items)
    {
        for (const QString &string : items) {
            if (m_order != TuoCompletion::Weighted) {
                addItem(string, 0);
                continue;
            }
            const qsizetype colon = string.lastIndexOf(QLatin1Char(':'));
            if (colon < 1) {
                addItem(string, 0);
                continue;
            }
            bool ok = false;
            const uint weight = QStringView(string).mid(colon + 1).toUInt(&ok, 10);
            addItem(string.left(colon), ok ? weight : 0);
        }
    }
    void removeItem(const QString &item) { m_root->removePath(item); }
    void clear() { m_root = std::make_unique<PlainNode>(); }

    QStringList allMatches(const QString &string, bool *multiple = nullptr) const
    {
        TuoCompletionMatchesWrapper matches(m_sorter, m_order);
        bool flag = false;
        collect(string, matches, flag);
        if (multiple) {
            *multiple = flag;
        }
        return matches.list();
    }
    TuoCompletionMatches allWeightedMatches(const QString &string) const
    {
        TuoCompletionMatchesWrapper matches(m_sorter, m_order);
        bool flag = false;
        collect(string, matches, flag);
        return matches.toMatches();
    }
    QStringList items() const
    {
        TuoCompletionMatchesWrapper matches(m_sorter, TuoCompletion::Insertion);
        collectItemsBelow(m_root.get(), QString(), matches, m_order == TuoCompletion::Weighted);
        return matches.list();
    }
    QStringList substringCompletion(const QString &string) const
    {
        TuoCompletionMatchesWrapper matches(m_sorter, m_order);
        collectItemsBelow(m_root.get(), QString(), matches, false);
        QStringList list = matches.list();
        if (!string.isEmpty()) {
            list.removeIf(
                [&string](const QString &text) { return !text.contains(string, Qt::CaseInsensitive); });
        }
        return list;
    }

private:
    void collect(const QString &string, TuoCompletionMatchesWrapper &matches, bool &flag) const
    {
        if (string.isEmpty() || string.contains(QChar(u'\0'))) {
            return;
        }
        if (m_ignoreCase) {
            collectCaseless(m_root.get(), QString(), string, matches);
            flag = matches.count() > 1;
            return;
        }
        const PlainNode *node = m_root.get();
        QString prefix;
        for (const QChar unit : string) {
            node = node->findChild(unit);
            if (!node) {
                return;
            }
            prefix.append(unit);
        }
        while (node->childCount() == 1) {
            node = node->firstChild();
            if (!node->isEndNode()) {
                prefix.append(node->character());
            }
        }
        if (node->childCount() == 0) {
            matches.append(int(node->weight()), prefix);
            return;
        }
        flag = true;
        collectItemsBelow(node, prefix, matches, false);
    }
    // Recursive, as the rule reads; the typed strings here are short.
    static void collectCaseless(
        const PlainNode *node, const QString &prefix, QStringView rest, TuoCompletionMatchesWrapper &matches)
    {
        if (rest.isEmpty()) {
            collectItemsBelow(node, prefix, matches, false);
            return;
        }
        const QChar u = rest.front();
        const QStringView tail = rest.mid(1);
        if (const PlainNode *child = node->findChild(u)) {
            collectCaseless(child, prefix + u, tail, matches);
        }
        if (u.isLetter()) {
            QChar v = u.toLower();
            if (v == u) {
                v = u.toUpper();
            }
            if (v != u) {
                if (const PlainNode *child = node->findChild(v)) {
                    collectCaseless(child, prefix + v, tail, matches);
                }
            }
        }
    }

    std::unique_ptr<PlainNode> m_root = std::make_unique<PlainNode>();
    TuoCompletionSorter m_sorter = &defaultSorter;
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
            TuoCompletionSorter sorter;
            if (random() & 1) {
                sorter = [](QStringList &list) {
                    std::stable_sort(list.begin(), list.end(),
                        [](const QString &a, const QString &b) { return a.size() > b.size(); });
                };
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
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void sameAsPlainPath_data();
    void sameAsPlainPath();
    void sortedLargeSets_data();
    void sortedLargeSets();
    void sortedSparseLists();
    void largeBatches_data();
    void largeBatches();
};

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

void tst_TuoCompletionDifferential::largeBatches_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("count");
    const char *const names[] = { "Sorted", "Insertion", "Weighted" };
    for (const int order : { 0, 1, 2 }) {
        for (const int count : { 2, 60, 3000 }) {
            QTest::addRow("%s, %d items", names[order], count) << order << count;
        }
    }
}

// Lists set at once give the tree, weights, text order and answers that inserting their items one by
// one gives: repeated texts, texts that are prefixes of others, refused texts, long shared paths.
void tst_TuoCompletionDifferential::largeBatches()
{
    QFETCH(int, order);
    QFETCH(int, count);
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
