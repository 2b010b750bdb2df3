// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuocomptreenode_p.h"

#include <TuoCompletion>
#include <tuocompletion.h>

#include <QSignalSpy>
#include <QTest>
#include <QThread>

using Mode = TuoCompletion::CompletionMode;
using Order = TuoCompletion::CompOrder;
using Entries = QList<TuoCompletionMatchEntry>;

namespace {
// Literals are read as UTF-8, so the bytes \xc3\xa4 become one code unit, ä. s("") gives an empty
// string that is not null, while QString() is null; tests that pass both rely on that difference.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QStringList list(std::initializer_list<const char *> texts)
{
    QStringList result;
    for (const char *text : texts)
        result << s(text);
    return result;
}

// Records the completion object's signals in the order they are emitted.
class SignalLog
{
public:
    // The connections are direct, so an event is in the log by the time the emitting call returns.
    // The lambdas capture this, so a log must stay where it was built; its QObject member already
    // rules out copying and moving.
    explicit SignalLog(TuoCompletion *completion)
    {
        QObject::connect(completion, &TuoCompletion::match, &context, [this](const QString &item) {
            // A null item is logged as plain "match:", just like an empty one. The parallel list
            // nulls keeps the difference.
            events << QStringLiteral("match:") + item;
            nulls << item.isNull();
        });
        QObject::connect(completion, &TuoCompletion::matches, &context, [this](const QStringList &items) {
            events << QStringLiteral("matches:") + items.join(QLatin1Char(','));
        });
        QObject::connect(completion, &TuoCompletion::multipleMatches, &context,
            [this] { events << QStringLiteral("multiple"); });
    }
    // Hands over what was logged so far and empties both lists together, so the next comparison
    // covers only signals sent after this call. The null flags of the returned events are dropped.
    QStringList take()
    {
        const QStringList result = events;
        events.clear();
        nulls.clear();
        return result;
    }

    QStringList events;
    QList<bool> nulls;

private:
    // Being the receiver, it ends the connections when it is destroyed. It is declared after
    // events and nulls and so is destroyed before them: a completion object that outlives the log
    // can't write into lists that are already gone.
    QObject context;
};

// Marks what the hooks touch, and counts the calls.
class MarkingCompletion : public TuoCompletion
{
public:
    // The hooks are const, so the counters must be mutable for them to count at all.
    mutable int listCalls = 0;
    mutable int weightedCalls = 0;

protected:
    void postProcessMatch(QString *match) const override
    {
        // Appending to a null string would turn "no match" into "!". postProcessHooks checks that
        // a null match reaches the caller still null.
        if (!match->isNull())
            match->append(QLatin1Char('!'));
    }
    void postProcessMatches(QStringList *matchList) const override
    {
        ++listCalls;
        matchList->append(QStringLiteral("<end>"));
    }
    void postProcessMatches(TuoCompletionMatches *matches) const override
    {
        ++weightedCalls;
        // The entry goes to the front, yet postProcessHooks expects "<end>" as the last text of
        // list(false). Entries lie in the opposite direction to the texts made from them in
        // insertion order.
        matches->prepend(TuoCompletionMatchEntry { 0, QStringLiteral("<end>") });
    }
};

QString longText(qsizetype length, char16_t unit = u'a')
{
    return QString(length, QChar(unit));
}
} // namespace

// Qt Test runs the private slots in the order of their declaration here, not of their bodies
// below: itemsChangedOncePerCall is defined last but runs before zoneOutlivesStaticReference. A
// slot with a _data partner runs once per row, with init() and cleanup() around each row.
class tst_TuoCompletion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every test starts from the same locale, whatever the machine's, and leaves the one it found.
    void init() { QLocale::setDefault(QLocale::c()); }
    // It runs also when a failed QCOMPARE has returned early from the test, so tests that set
    // en_US, de_DE or sv_SE needn't restore anything themselves.
    void cleanup() { QLocale::setDefault(m_startLocale); }

    void defaults();
    void properties();
    void settersChangeOnlyTheirValue();

    // Items
    void addItem();
    void itemsInTreeOrder_data();
    void itemsInTreeOrder();
    void weightedItems_data();
    void weightedItems();
    void weightsAreIgnoredOutsideWeightedOrder();
    void setItemsRoundTripsWeights();
    void removeItem();
    void clear();

    // Completion
    void makeCompletion_data();
    void makeCompletion();
    void emptyString_data();
    void emptyString();
    void manualRepeatsWithMatches();
    void manualWithEmptyRequest();
    void weightedAutomaticFollowsHeaviest_data();
    void weightedAutomaticFollowsHeaviest();
    void ignoreCase_data();
    void ignoreCase();

    // Queries
    void allMatchesInEachOrder_data();
    void allMatchesInEachOrder();
    void allMatchesOfLastRequest();
    void allWeightedMatches();
    void queriesChangeNothing();
    void substringCompletion_data();
    void substringCompletion();
    void substringCompletionOnEmptyObject();
    void sorterFunction();
    void postProcessHooks();

    // Reusing a collection must give what a fresh one gives
    void reusedMatchesSeeLaterChanges();
    void reusedMatchesFollowLocale();
    void reusedWeightedMatchesKeepEntryOrder();

    // Rotation
    void rotation_data();
    void rotation();
    void rotationRefills();
    void rotationWithSingleMatch();
    void rotationWithNothing();
    void rotationPostProcessing();
    void rotationKeepsListAfterWeightedAdd();

    // Notifications of item changes
    void itemsChangedOncePerCall_data();
    void itemsChangedOncePerCall();

    // Faults mended (zoneOutlivesStaticReference drops the static allocator: it stays last)
    void codeUnitZeroIsRefused();
    void veryLongItem();
    void deepNestingOnSmallStack();
    void zoneOutlivesStaticReference();

private:
    const QLocale m_startLocale; // the default before the first test
};

void tst_TuoCompletion::defaults()
{
    TuoCompletion completion;
    QCOMPARE(completion.parent(), nullptr);
    QCOMPARE(completion.completionMode(), TuoCompletion::ModeDropdownList);
    QCOMPARE(completion.order(), TuoCompletion::Insertion);
    QVERIFY(!completion.ignoreCase());
    QVERIFY(completion.soundsEnabled());
    QVERIFY(completion.shouldAutoSuggest());
    QVERIFY(!completion.hasMultipleMatches());
    QVERIFY(completion.isEmpty());
    QCOMPARE(completion.items(), QStringList());
    QVERIFY(completion.lastMatch().isNull());
    QCOMPARE(completion.allMatches(), QStringList());
    // The numbers matter to makeCompletion_data, which passes modes as int and takes 0 and 7 as
    // values just outside the named range of 1 to 6.
    QCOMPARE(int(TuoCompletion::ModeNone), 1);
    QCOMPARE(int(TuoCompletion::ModeDropdownListAutomatic), 6);
    QCOMPARE(int(TuoCompletion::Sorted), 0);
    QCOMPARE(int(TuoCompletion::Weighted), 2);
}

void tst_TuoCompletion::properties()
{
    TuoCompletion completion;
    const QMetaObject *meta = completion.metaObject();
    const QMetaEnum orderEnum = QMetaEnum::fromType<TuoCompletion::CompOrder>();
    QCOMPARE(orderEnum.valueToKey(TuoCompletion::Weighted), "Weighted");
    QCOMPARE(QMetaType::fromType<TuoCompletion::CompOrder>().name(), "TuoCompletion::CompOrder");
    // indexOfProperty() answers -1 for an unknown name and property(-1) is an invalid
    // QMetaProperty, so a renamed property fails at isValid(), with its name in the message.
    for (const char *name : { "order", "ignoreCase", "items" }) {
        const QMetaProperty property = meta->property(meta->indexOfProperty(name));
        QVERIFY2(property.isValid(), name);
        QVERIFY(property.isReadable() && property.isWritable() && property.isStored());
        QVERIFY(property.isDesignable() && property.isScriptable());
    }

    // setProperty() returns true only for a declared property that takes the value. For an
    // undeclared name it would create a dynamic property and return false, so the QVERIFY also
    // guards the property's name.
    QVERIFY(completion.setProperty("order", QVariant::fromValue(TuoCompletion::Sorted)));
    QCOMPARE(completion.order(), TuoCompletion::Sorted);
    QVERIFY(completion.setProperty("ignoreCase", true));
    QVERIFY(completion.ignoreCase());
    // The order is Sorted by now, hence the items given as b, a read back as a, b.
    QVERIFY(completion.setProperty("items", list({ "b", "a" })));
    QCOMPARE(completion.property("items").toStringList(), list({ "a", "b" }));
    QCOMPARE(completion.property("order").value<TuoCompletion::CompOrder>(), TuoCompletion::Sorted);

    // The slots are reachable by name, as other Qt code calls them.
    QString result;
    QVERIFY(QMetaObject::invokeMethod(
        &completion, "makeCompletion", Q_RETURN_ARG(QString, result), Q_ARG(QString, s("a"))));
    QCOMPARE(result, s("a"));
    // The two typed arguments pick the addItem overload with a weight. The weight 3 leaves no
    // trace in items(), because the order is still Sorted.
    QVERIFY(QMetaObject::invokeMethod(&completion, "addItem", Q_ARG(QString, s("c")), Q_ARG(uint, 3)));
    QVERIFY(QMetaObject::invokeMethod(&completion, "removeItem", Q_ARG(QString, s("a"))));
    QCOMPARE(completion.items(), list({ "b", "c" }));
}

void tst_TuoCompletion::settersChangeOnlyTheirValue()
{
    TuoCompletion completion;
    completion.setItems(list({ "xyz", "xyw" }));
    completion.setSoundsEnabled(false);
    completion.setShouldAutoSuggest(false);
    QVERIFY(!completion.soundsEnabled());
    QVERIFY(!completion.shouldAutoSuggest());
    // Neither flag may influence completion: with both switched off, the default dropdown mode
    // still completes to the first whole item and lists both matches.
    QCOMPARE(completion.makeCompletion(s("x")), s("xyz"));
    QCOMPARE(completion.allMatches(), list({ "xyz", "xyw" }));
    QCOMPARE(completion.completionMode(), TuoCompletion::ModeDropdownList);
    completion.setCompletionMode(TuoCompletion::ModeAutomatic);
    QCOMPARE(completion.completionMode(), TuoCompletion::ModeAutomatic);
    // setCompletionMode and setIgnoreCase leave the running rotation alone.
    completion.setIgnoreCase(true);
    // A list emptied and filled again would start over with "xyz", as the short automatic rows of
    // rotation_data show. Getting "xyw" means that both the list and the position in it survived
    // the two setters.
    QCOMPARE(completion.nextMatch(), s("xyw"));
}

void tst_TuoCompletion::addItem()
{
    TuoCompletion completion;
    // Null and empty texts are ignored by both addItem overloads and by insertItems, so the object
    // must still count as empty after these three calls.
    completion.addItem(QString());
    completion.addItem(QString(), 5);
    completion.insertItems({ QString(), s("") });
    QVERIFY(completion.isEmpty());
    completion.addItem(s("one"));
    completion.addItem(s("two"), 9);
    // "one" is there already. Inserting it again neither doubles it nor moves it behind "three".
    completion.insertItems(list({ "three", "one" }));
    QVERIFY(!completion.isEmpty());
    QCOMPARE(completion.items(), list({ "one", "two", "three" }));
}

void tst_TuoCompletion::itemsInTreeOrder_data()
{
    QTest::addColumn<Order>("order");
    QTest::addColumn<QStringList>("items");
    const QStringList added = list({ "xyz", "b", "xy", "a" });
    // Items sharing a start share a branch, and branches keep the order in which they were begun.
    // "xyz" began the x branch, so "xy", though added after "b", is listed there, and before "xyz"
    // because it ends earlier on the same path.
    QTest::newRow("insertion") << TuoCompletion::Insertion << list({ "xy", "xyz", "b", "a" });
    // The tree is in code-unit order; the sorter does not apply to items().
    QTest::newRow("sorted") << TuoCompletion::Sorted << list({ "a", "b", "xy", "xyz" });
    // In weighted order items() appends a colon and the weight to each text. Here each item was
    // inserted once without a weight, which counts 1.
    QTest::newRow("weighted") << TuoCompletion::Weighted << list({ "xy:1", "xyz:1", "b:1", "a:1" });
}

void tst_TuoCompletion::itemsInTreeOrder()
{
    QFETCH(Order, order);
    QFETCH(QStringList, items);
    TuoCompletion completion;
    completion.setOrder(order);
    // A sorter that reverses the list would show at once if items() used it: the sorted row would
    // read xyz, xy, b, a.
    completion.setSorterFunction([](QStringList &list) { std::reverse(list.begin(), list.end()); });
    completion.insertItems(list({ "xyz", "b", "xy", "a" }));
    QCOMPARE(completion.items(), items);
}

void tst_TuoCompletion::weightedItems_data()
{
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("weight") << list({ "name:7" }) << list({ "name:7" });
    QTest::newRow("no colon") << list({ "name" }) << list({ "name:1" });
    // A weight of 0 is raised to 1, so "a:0" and "a:1" add up to 1 + 1 = 2.
    QTest::newRow("weights 0 and 1 count 1") << list({ "a:0", "a:1" }) << list({ "a:2" });
    // Repeated insertion adds to the weight instead of replacing it: 3 + 4, and 1 for the entry
    // without a number, make 8.
    QTest::newRow("weights add up") << list({ "a:3", "a:4", "a" }) << list({ "a:8" });
    // A colon at the very start doesn't separate, since no text would be left before it. The whole
    // ":7" is the item, with weight 1, and is written back as ":7:1".
    QTest::newRow("colon at index 0") << list({ ":7" }) << list({ ":7:1" });
    // What follows the last colon is cut off even when it isn't a number; the weight is then 1. So
    // "name:x" becomes the item "name", not "name:x".
    QTest::newRow("no number") << list({ "name:x" }) << list({ "name:1" });
    // The split is at the last colon: the text is "a:b" and the weight 7. Splitting at the first
    // would take "b:7" for the number.
    QTest::newRow("last colon counts") << list({ "a:b:7" }) << list({ "a:b:7" });
    // The only colon stands after "http" and no number follows, so the rest is cut off and just
    // "http" remains as the item. Texts with colons of their own need addItem() with a weight in
    // this order.
    QTest::newRow("url") << list({ "http://example.org" }) << list({ "http:1" });
    // 4294967296 is 2 to the power of 32, one more than 32 unsigned bits hold. It counts as no
    // number, giving weight 1; the next row has the largest value that still fits.
    QTest::newRow("beyond 32 bits") << list({ "big:4294967296" }) << list({ "big:1" });
    QTest::newRow("largest weight") << list({ "big:4294967295" }) << list({ "big:4294967295" });
    QTest::newRow("negative") << list({ "neg:-3" }) << list({ "neg:1" });
    // The lone ":" has its colon at index 0, so it is itself the item, written as "::1". The empty
    // string is skipped. "x:" has nothing after the colon and becomes "x" with weight 1.
    QTest::newRow("empty text") << list({ ":", "", "x:" }) << list({ "::1", "x:1" });
}

void tst_TuoCompletion::weightedItems()
{
    QFETCH(QStringList, input);
    QFETCH(QStringList, items);
    TuoCompletion completion;
    completion.setOrder(TuoCompletion::Weighted);
    completion.insertItems(input);
    QCOMPARE(completion.items(), items);
}

void tst_TuoCompletion::weightsAreIgnoredOutsideWeightedOrder()
{
    TuoCompletion completion;
    // Outside weighted order a colon is ordinary text, so the item is the full "name:7".
    completion.insertItems(list({ "name:7" }));
    completion.addItem(s("other"), 9);
    completion.addItem(s("other"), 9);
    QCOMPARE(completion.items(), list({ "name:7", "other" }));
    // Each insertion counted 1.
    completion.setOrder(TuoCompletion::Weighted);
    // The switch of order keeps the items and shows the counts gathered before it. "other" came
    // twice with weight 9 but has 2, not 18, and "name:7" keeps its own colon in front of the
    // appended weight.
    QCOMPARE(completion.items(), list({ "name:7:1", "other:2" }));
}

void tst_TuoCompletion::setItemsRoundTripsWeights()
{
    TuoCompletion completion;
    completion.setOrder(TuoCompletion::Weighted);
    completion.addItem(s("xyz"), 1);
    completion.addItem(s("xyz"), 1);
    completion.addItem(s("abc"), 40);
    // addItem() takes its text literally, colon included. items() writes "url:x:3", and setItems()
    // splits that at the last colon, which yields the same text and weight again.
    completion.addItem(s("url:x"), 3);
    const QStringList items = completion.items();
    QCOMPARE(items, list({ "xyz:2", "abc:40", "url:x:3" }));
    completion.setItems(items);
    QCOMPARE(completion.items(), items);
}

void tst_TuoCompletion::removeItem()
{
    TuoCompletion completion;
    completion.setItems(list({ "xy", "xyz", "Ab" }));
    completion.makeCompletion(s("x"));
    // Neither removal may hit anything: "ab" differs from "Ab" in case, and "x" is only the start
    // of two items, not an item itself.
    completion.removeItem(s("ab"));
    completion.removeItem(s("x"));
    QCOMPARE(completion.items(), list({ "xy", "xyz", "Ab" }));
    // Every removal ends the search, also one that removed nothing.
    QCOMPARE(completion.allMatches(), QStringList());
    QVERIFY(completion.nextMatch().isNull());

    completion.setOrder(TuoCompletion::Weighted);
    completion.addItem(s("xy"), 5);
    // "xy" lies on the path to "xyz", so removing it must take away its end but not the units
    // below it. The weight goes with it: 1 from setItems() and 5 from the line above.
    completion.removeItem(s("xy"));
    QCOMPARE(completion.items(), list({ "xyz:1", "Ab:1" }));
    // Added again, it starts afresh.
    completion.addItem(s("xy"));
    QCOMPARE(completion.items(), list({ "xy:1", "xyz:1", "Ab:1" }));
    // The longer item goes first this time and must leave "xy" in place. The last removals then
    // take the tree down to nothing, which isEmpty() has to notice.
    completion.removeItem(s("xyz"));
    completion.removeItem(s("xy"));
    completion.removeItem(s("Ab"));
    QVERIFY(completion.isEmpty());
}

void tst_TuoCompletion::clear()
{
    TuoCompletion completion;
    completion.setItems(list({ "xyz", "xyw" }));
    QCOMPARE(completion.makeCompletion(s("x")), s("xyz"));
    // clear() must forget the last request along with the items; otherwise allMatches() or
    // nextMatch() would still answer for "x". The object then takes new items as a fresh one
    // would.
    completion.clear();
    QVERIFY(completion.isEmpty());
    QCOMPARE(completion.allMatches(), QStringList());
    QVERIFY(completion.nextMatch().isNull());
    completion.setItems(list({ "q" }));
    QCOMPARE(completion.makeCompletion(s("q")), s("q"));
}

void tst_TuoCompletion::makeCompletion_data()
{
    QTest::addColumn<QStringList>("items");
    // Modes travel as int, not as the enum, so that rows can hold values without a name.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("signalLog");
    // An empty list means that the row doesn't test rotation. Otherwise the first entry is the
    // completion itself and the others are what repeated nextMatch() calls give.
    QTest::addColumn<QStringList>("rotation");

    const QStringList xyzXyw = list({ "xyz", "xyw" });
    // Automatic mode runs down to the first whole item, "xyz", although "xyw" matches too. The
    // other match is announced by multipleMatches, which comes before match.
    QTest::newRow("automatic") << xyzXyw << int(TuoCompletion::ModeAutomatic) << s("x") << s("xyz")
                               << list({ "multiple", "match:xyz" }) << QStringList();
    // Short automatic stops where the matches part: "xyz" and "xyw" share "xy", which is returned
    // though it is no item.
    QTest::newRow("short automatic") << xyzXyw << int(TuoCompletion::ModeShortAutomatic) << s("x") << s("xy")
                                     << list({ "multiple", "match:xy" }) << QStringList();
    QTest::newRow("manual") << xyzXyw << int(TuoCompletion::ModeManual) << s("x") << s("xy")
                            << list({ "multiple", "match:xy" }) << QStringList();
    QTest::newRow("dropdown") << xyzXyw << int(TuoCompletion::ModeDropdownList) << s("x") << s("xyz")
                              << list({ "multiple", "match:xyz" }) << xyzXyw;
    QTest::newRow("dropdown automatic") << xyzXyw << int(TuoCompletion::ModeDropdownListAutomatic) << s("x")
                                        << s("xyz") << list({ "multiple", "match:xyz" }) << xyzXyw;
    // ModeNone returns null and sends nothing at all, unlike a failed search in the other modes,
    // which sends match with a null string.
    QTest::newRow("none") << xyzXyw << int(TuoCompletion::ModeNone) << s("x") << QString() << QStringList()
                          << QStringList();
    // Values the enum can hold without naming them.
    QTest::newRow("unknown mode 0") << xyzXyw << 0 << s("x") << s("xy") << list({ "multiple", "match:xy" })
                                    << QStringList();
    QTest::newRow("unknown mode 7") << xyzXyw << 7 << s("x") << s("xy") << list({ "multiple", "match:xy" })
                                    << QStringList();
    // "xy" was added second but ends on the path to "xyz", so automatic mode meets it first and
    // stops there.
    QTest::newRow("end node first") << list({ "xyz", "xy" }) << int(TuoCompletion::ModeAutomatic) << s("x")
                                    << s("xy") << list({ "multiple", "match:xy" }) << QStringList();
    QTest::newRow("automatic, shortest on first path")
        << list({ "abcd", "abx", "abcde", "abc" }) << int(TuoCompletion::ModeAutomatic) << s("a") << s("abc")
        << list({ "multiple", "match:abc" }) << QStringList();
    // With one candidate, even the short mode goes on to the end of the item, and multipleMatches
    // is not sent.
    QTest::newRow("single item") << list({ "xyz", "q" }) << int(TuoCompletion::ModeShortAutomatic) << s("x")
                                 << s("xyz") << list({ "match:xyz" }) << QStringList();
    QTest::newRow("single item, dropdown") << list({ "xyz", "q" }) << int(TuoCompletion::ModeDropdownList)
                                           << s("x") << s("xyz") << list({ "match:xyz" }) << list({ "xyz" });
    // Typing a complete item that no other item continues is a plain single match: the text itself
    // comes back, without multipleMatches.
    QTest::newRow("typed whole item") << xyzXyw << int(TuoCompletion::ModeShortAutomatic) << s("xyz")
                                      << s("xyz") << list({ "match:xyz" }) << QStringList();
    QTest::newRow("no match") << xyzXyw << int(TuoCompletion::ModeShortAutomatic) << s("xq") << QString()
                              << list({ "match:" }) << QStringList();
    QTest::newRow("no match, dropdown") << xyzXyw << int(TuoCompletion::ModeDropdownList) << s("q")
                                        << QString() << list({ "match:" }) << QStringList();
    QTest::newRow("longer than any item") << xyzXyw << int(TuoCompletion::ModeAutomatic) << s("xyzz")
                                          << QString() << list({ "match:" }) << QStringList();
    QTest::newRow("case-sensitive") << xyzXyw << int(TuoCompletion::ModeDropdownList) << s("X") << QString()
                                    << list({ "match:" }) << QStringList();
}

void tst_TuoCompletion::makeCompletion()
{
    QFETCH(QStringList, items);
    QFETCH(int, mode);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QFETCH(QStringList, signalLog);
    QFETCH(QStringList, rotation);

    TuoCompletion completion;
    completion.setItems(items);
    completion.setCompletionMode(Mode(mode));
    SignalLog log(&completion);
    // The log is connected after setItems() and setCompletionMode(), so what it holds comes from
    // this call alone.
    const QString completed = completion.makeCompletion(typed);
    QCOMPARE(completed, result);
    // QCOMPARE treats a null and an empty QString as equal, so whether the result is null needs a
    // comparison of its own.
    QCOMPARE(completed.isNull(), result.isNull());
    QCOMPARE(log.events, signalLog);
    // ModeNone sends no match signal, and first() on an empty list would fail an assertion.
    if (log.nulls.size() == 1)
        QCOMPARE(log.nulls.first(), result.isNull());
    QCOMPARE(completion.hasMultipleMatches(), signalLog.contains(s("multiple")));
    // allMatches() asks for the request that was just completed, in every mode but ModeNone.
    if (mode != TuoCompletion::ModeNone)
        QCOMPARE(completion.allMatches(), completion.allMatches(typed));
    else
        QCOMPARE(completion.allMatches(), QStringList());
    if (!rotation.isEmpty()) {
        // The completion counts as step 0, so the loop begins at 1 and asks only for the remaining
        // entries.
        QStringList rotated { completed };
        for (int i = 1; i < rotation.size(); ++i)
            rotated << completion.nextMatch();
        QCOMPARE(rotated, rotation);
    }
}

void tst_TuoCompletion::emptyString_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("result");
    QTest::newRow("no items") << QStringList() << int(TuoCompletion::ModeShortAutomatic) << QString();
    QTest::newRow("one item") << list({ "xyz" }) << int(TuoCompletion::ModeShortAutomatic) << s("xyz");
    // An empty request still yields the common start of all items in this mode, "xy" here, though
    // emptyString() expects no match signal for it.
    QTest::newRow("common start") << list({ "xyz", "xyw" }) << int(TuoCompletion::ModeShortAutomatic)
                                  << s("xy");
    QTest::newRow("automatic descends")
        << list({ "xyz", "xyw" }) << int(TuoCompletion::ModeAutomatic) << s("xyz");
    // In dropdown mode an empty request gives null even when there is a single item that would be
    // the only answer.
    QTest::newRow("dropdown collects nothing")
        << list({ "xyz" }) << int(TuoCompletion::ModeDropdownList) << QString();
}

void tst_TuoCompletion::emptyString()
{
    QFETCH(QStringList, items);
    QFETCH(int, mode);
    QFETCH(QString, result);
    TuoCompletion completion;
    completion.setItems(items);
    completion.setCompletionMode(Mode(mode));
    QSignalSpy matchSpy(&completion, &TuoCompletion::match);
    QCOMPARE(completion.makeCompletion(QString()), result);
    // A null request and an empty one must behave alike; the spy below confirms that neither sends
    // match.
    QCOMPARE(completion.makeCompletion(s("")), result);
    QCOMPARE(matchSpy.count(), 0);
    // An empty start finds nothing here, in contrast to substringCompletion(), where an empty
    // string lists all items.
    QCOMPARE(completion.allMatches(QString()), QStringList());
}

void tst_TuoCompletion::manualRepeatsWithMatches()
{
    TuoCompletion completion;
    completion.setCompletionMode(TuoCompletion::ModeManual);
    completion.setItems(list({ "xyz", "xyw" }));
    SignalLog log(&completion);
    QCOMPARE(completion.makeCompletion(s("x")), s("xy"));
    QCOMPARE(log.take(), list({ "multiple", "match:xy" }));

    // The same request a second time in manual mode doesn't complete again: it returns null and
    // sends the full list through matches, without a match signal. hasMultipleMatches() stays
    // true.
    const QString second = completion.makeCompletion(s("x"));
    QVERIFY(second.isNull());
    QCOMPARE(log.take(), list({ "matches:xyz,xyw" }));
    QVERIFY(completion.hasMultipleMatches());
    // The repeated call filled the rotation list.
    QCOMPARE(completion.nextMatch(), s("xyw"));
    // Throws away the "match:xyw" that nextMatch() has just sent, so that it doesn't show up in
    // the next comparison.
    log.take();

    // A one-argument addItem ends the search, so the next call completes again.
    completion.addItem(s("xyv"));
    // Without the reset, this third call with "x" would count as another repetition and return
    // null. "xyv" also shares the start "xy", so the completion is the same as at first.
    QCOMPARE(completion.makeCompletion(s("x")), s("xy"));
    QCOMPARE(log.take(), list({ "multiple", "match:xy" }));
    QVERIFY(completion.makeCompletion(s("x")).isNull());
    QCOMPARE(log.take(), list({ "matches:xyz,xyw,xyv" }));
    // Another string completes as usual.
    QCOMPARE(completion.makeCompletion(s("xyz")), s("xyz"));
    QCOMPARE(log.take(), list({ "match:xyz" }));
}

void tst_TuoCompletion::manualWithEmptyRequest()
{
    TuoCompletion completion;
    completion.setCompletionMode(TuoCompletion::ModeManual);
    completion.setItems(list({ "xyz" }));
    QSignalSpy matchesSpy(&completion, &TuoCompletion::matches);
    QSignalSpy matchSpy(&completion, &TuoCompletion::match);
    // An empty request on an object that was never asked anything behaves like a repeated one:
    // null comes back and matches is sent once, with an empty list, although "xyz" exists. match
    // stays silent.
    QVERIFY(completion.makeCompletion(s("")).isNull());
    QCOMPARE(matchesSpy.count(), 1);
    QCOMPARE(matchesSpy.at(0).at(0).toStringList(), QStringList());
    QCOMPARE(matchSpy.count(), 0);
}

void tst_TuoCompletion::weightedAutomaticFollowsHeaviest_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("result");
    // In weighted order, automatic mode takes the heavier branch where paths part instead of the
    // earlier one: 5 for "xb" beats 3 for "xa".
    QTest::newRow("heavier second") << list({ "xa:3", "xb:5" }) << s("xb");
    QTest::newRow("earliest of equals") << list({ "xa:5", "xb:5" }) << s("xa");
    // The end of "x", with weight 2, competes with the branch that goes on to y. That branch holds
    // an item of weight 3, so the walk goes on, and then picks "xyz" with 3 over "xyw" with 1.
    QTest::newRow("end node lighter") << list({ "x:2", "xyz:3", "xyw:1" }) << s("xyz");
    // The end of "xy" weighs 9, more than the 3 and 4 below it, so the walk stops there instead of
    // going on to a longer item.
    QTest::newRow("end node heaviest") << list({ "xy:9", "xyz:3", "xyw:4" }) << s("xy");
    // The choice falls at the second letter: the b branch totals only 1 + 1 = 2, and e has 3.
    QTest::newRow("deep") << list({ "abc:1", "abd:1", "aef:3" }) << s("aef");
}

void tst_TuoCompletion::weightedAutomaticFollowsHeaviest()
{
    QFETCH(QStringList, items);
    QFETCH(QString, result);
    TuoCompletion completion;
    completion.setOrder(TuoCompletion::Weighted);
    completion.setCompletionMode(TuoCompletion::ModeAutomatic);
    completion.insertItems(items);
    // The request is the first letter of the first item, so the items of a row must all begin with
    // the same letter.
    QCOMPARE(completion.makeCompletion(items.first().left(1)), result);
}

void tst_TuoCompletion::ignoreCase_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("matches");
    QTest::newRow("other case") << list({ "Hello" }) << s("he") << list({ "Hello" });
    // At a typed letter, the branch in the typed case is followed before the other one, whatever
    // the order of insertion.
    QTest::newRow("typed case first") << list({ "Hello", "hello" }) << s("h") << list({ "hello", "Hello" });
    // The typed "Ab" decides level by level. First A, with b before B, gives "Ab", "AB"; then a,
    // again with b before B, gives "ab", "aB".
    QTest::newRow("level by level") << list({ "aB", "ab", "Ab", "AB" }) << s("Ab")
                                    << list({ "Ab", "AB", "ab", "aB" });
    // A digit has no second case, so its branch must be walked once only, or both items would be
    // listed twice. Beyond the typed part, case has no say and insertion order holds.
    QTest::newRow("not a letter") << list({ "1a", "1A" }) << s("1") << list({ "1a", "1A" });
    QTest::newRow("non-ASCII") << list({ "\xc3\x84rger", "\xc3\xa4rgern" }) << s("\xc3\xa4r")
                               << list({ "\xc3\xa4rgern", "\xc3\x84rger" });
    QTest::newRow("no match") << list({ "Hello" }) << s("hx") << QStringList();
}

void tst_TuoCompletion::ignoreCase()
{
    QFETCH(QStringList, items);
    QFETCH(QString, typed);
    QFETCH(QStringList, matches);
    TuoCompletion completion;
    completion.setIgnoreCase(true);
    completion.setItems(items);
    QCOMPARE(completion.allMatches(typed), matches);
    // value(0) gives a null string for the row without matches, where first() would fail an
    // assertion.
    QCOMPARE(completion.makeCompletion(typed), matches.value(0));
    QCOMPARE(completion.hasMultipleMatches(), matches.size() > 1);
    // Prefix completion stays case-sensitive.
    completion.setCompletionMode(TuoCompletion::ModeAutomatic);
    // Automatic mode ignores the setting: "he" with the item "Hello" gives null now, though
    // dropdown mode found it just before. The result is null exactly when no item starts with the
    // text as typed.
    const bool typedCaseExists = std::any_of(
        items.cbegin(), items.cend(), [&](const QString &item) { return item.startsWith(typed); });
    QCOMPARE(completion.makeCompletion(typed).isNull(), !typedCaseExists);
}

// Equal weights come out in reverse tree order, so "xc" precedes "xb" in both weighted rows. In
// the last row 4000000000 read as a 32-bit int is 4000000000 - 4294967296 = -294967296, which
// places "xa" behind the weight 2.
void tst_TuoCompletion::allMatchesInEachOrder_data()
{
    QTest::addColumn<Order>("order");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("matches");
    const QStringList items = list({ "xb", "xB", "xa", "xc", "xab" });
    // "xab" was added last but shares the branch begun by "xa", so it comes before "xc".
    QTest::newRow("insertion") << TuoCompletion::Insertion << items
                               << list({ "xb", "xB", "xa", "xab", "xc" });
    QTest::newRow("sorted") << TuoCompletion::Sorted << items << list({ "xa", "xab", "xb", "xB", "xc" });
    QTest::newRow("weighted") << TuoCompletion::Weighted << list({ "xb:2", "xB", "xa:7", "xc:2", "xab:3" })
                              << list({ "xa", "xab", "xc", "xb", "xB" });
    // Weights far apart (and one beyond what an int holds, which entries compare as negative).
    QTest::newRow("weighted, weights far apart")
        << TuoCompletion::Weighted << list({ "xb:70000", "xB:2", "xa:4000000000", "xc:70000", "xab:3" })
        << list({ "xc", "xb", "xab", "xB", "xa" });
}

void tst_TuoCompletion::allMatchesInEachOrder()
{
    QFETCH(Order, order);
    QFETCH(QStringList, items);
    QFETCH(QStringList, matches);
    // init() has set the C locale, which would sort "xB" before "xb" by code units. The sorted row
    // expects the en_US order, with the lower-case letter first.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    TuoCompletion completion;
    completion.setOrder(order);
    completion.setItems(items);
    QCOMPARE(completion.allMatches(s("x")), matches);
    QCOMPARE(completion.makeCompletion(s("x")), matches.first());
    QCOMPARE(completion.allMatches(), matches);
    QCOMPARE(completion.allMatches(s("xz")), QStringList());
    QCOMPARE(completion.allWeightedMatches().list(), matches);
}

void tst_TuoCompletion::allMatchesOfLastRequest()
{
    TuoCompletion completion;
    completion.setItems(list({ "ab", "ac", "b" }));
    completion.setCompletionMode(TuoCompletion::ModeShortAutomatic);
    QCOMPARE(completion.makeCompletion(s("a")), s("a"));
    QCOMPARE(completion.allMatches(), list({ "ab", "ac" }));
    // A request passed as an argument answers for itself only; the next call without one still
    // speaks of "a".
    QCOMPARE(completion.allMatches(s("b")), list({ "b" }));
    QCOMPARE(completion.allMatches(), list({ "ab", "ac" }));
    completion.setCompletionMode(TuoCompletion::ModeNone);
    // In ModeNone the call doesn't even record its text, so allMatches() goes on answering for "a"
    // and not for "b".
    completion.makeCompletion(s("b"));
    QCOMPARE(completion.allMatches(), list({ "ab", "ac" }));
}

void tst_TuoCompletion::allWeightedMatches()
{
    TuoCompletion completion;
    completion.setOrder(TuoCompletion::Weighted);
    completion.insertItems(list({ "xa:3", "xb:5", "xc", "y:4" }));
    const TuoCompletionMatches matches = completion.allWeightedMatches(s("x"));
    QVERIFY(matches.sorting());
    // The cast compares the stored entries as a plain list, before list() puts them in order. They
    // lie in tree order with their weights; list() then gives the heaviest first.
    QCOMPARE(
        static_cast<const Entries &>(matches), (Entries { { 3, s("xa") }, { 5, s("xb") }, { 1, s("xc") } }));
    QCOMPARE(matches.list(), list({ "xb", "xa", "xc" }));

    completion.setOrder(TuoCompletion::Insertion);
    completion.setItems(list({ "xb", "xa" }));
    const TuoCompletionMatches plain = completion.allWeightedMatches(s("x"));
    QVERIFY(plain.sorting());
    // In insertion order the entries are stored back to front with weight 1 each, and list() turns
    // them round again: stored as xa, xb, they come out as the inserted xb, xa.
    QCOMPARE(static_cast<const Entries &>(plain), (Entries { { 1, s("xa") }, { 1, s("xb") } }));
    QCOMPARE(plain.list(), list({ "xb", "xa" }));

    completion.setOrder(TuoCompletion::Sorted);
    const TuoCompletionMatches sorted = completion.allWeightedMatches(s("x"));
    // In sorted order the entries are in their final order already, so the collection doesn't sort
    // and list() returns them as they lie.
    QVERIFY(!sorted.sorting());
    QCOMPARE(sorted.list(), list({ "xa", "xb" }));
    QVERIFY(completion.allWeightedMatches(s("q")).isEmpty());
}

void tst_TuoCompletion::queriesChangeNothing()
{
    TuoCompletion completion;
    completion.setItems(list({ "xyz", "xyw", "xyv", "q" }));
    QCOMPARE(completion.makeCompletion(s("x")), s("xyz"));
    QCOMPARE(completion.nextMatch(), s("xyw"));
    // The log is attached after the search and the first step, so any event in it could come only
    // from the queries below.
    SignalLog log(&completion);
    completion.allMatches(s("q"));
    completion.allMatches();
    completion.allWeightedMatches(s("q"));
    completion.allWeightedMatches();
    completion.substringCompletion(s("y"));
    completion.items();
    QCOMPARE(log.events, QStringList());
    // The current match is "xyw" and lastMatch() is the one before it. The next step goes to
    // "xyv", so no query has moved the position or replaced the list with the matches of "q".
    QCOMPARE(completion.lastMatch(), s("xyz"));
    QCOMPARE(completion.nextMatch(), s("xyv"));
}

// The weighted row runs as follows: yellow weighs 5 and world 2, while Hello and apple tie at 1.
// Their tree order is Hello, apple, so the tie comes out as apple, Hello.
void tst_TuoCompletion::substringCompletion_data()
{
    QTest::addColumn<Order>("order");
    QTest::addColumn<bool>("customSorter");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("result");
    const QStringList words = list({ "world", "Hello", "yellow", "apple" });
    QTest::newRow("case-insensitive")
        << TuoCompletion::Insertion << false << words << s("LL") << list({ "Hello", "yellow" });
    QTest::newRow("empty string lists all")
        << TuoCompletion::Insertion << false << words << QString() << words;
    QTest::newRow("nothing contains it")
        << TuoCompletion::Insertion << false << words << s("zz") << QStringList();
    QTest::newRow("sorted") << TuoCompletion::Sorted << false << words << s("l")
                            << list({ "apple", "Hello", "world", "yellow" });
    // The custom sorter compares code units downwards. Upper-case H is below all the lower-case
    // letters, so "Hello" comes last.
    QTest::newRow("sorted, custom sorter")
        << TuoCompletion::Sorted << true << words << s("l") << list({ "yellow", "world", "apple", "Hello" });
    // Equal weights come out in the reverse of their tree order.
    QTest::newRow("weighted") << TuoCompletion::Weighted << false
                              << list({ "world:2", "Hello", "yellow:5", "apple" }) << s("L")
                              << list({ "yellow", "world", "apple", "Hello" });
    QTest::newRow("whole item") << TuoCompletion::Insertion << false << words << s("APPLE")
                                << list({ "apple" });
    // Code units outside ASCII that fold to ASCII ones (the Kelvin sign, the long s), at the start,
    // middle and end of items, next to a surrogate pair; a needle longer than some items.
    const QStringList folding { QString::fromUtf16(u"\u212Aelvin"), s("kelp"),
        QString::fromUtf16(u"\U0001F600kel"), s("Ke"), QString::fromUtf16(u"mi\u017Fs"), s("Æther") };
    // "KEL" must find the item with the Kelvin sign, as that folds to k, and the one behind the
    // surrogate pair. "Ke" is shorter than the needle and mustn't be read past its end.
    QTest::newRow("folding beyond ASCII") << TuoCompletion::Insertion << false << folding << s("KEL")
                                          << list({ "\u212Aelvin", "kelp", "\U0001F600kel" });
    // The long s folds to s, so together with the s after it, it matches "SS".
    QTest::newRow("long s") << TuoCompletion::Insertion << false << folding << s("SS")
                            << list({ "mi\u017Fs" });
    QTest::newRow("needle beyond ASCII")
        << TuoCompletion::Insertion << false << folding << QString::fromUtf16(u"æT") << list({ "Æther" });
}

void tst_TuoCompletion::substringCompletion()
{
    QFETCH(Order, order);
    QFETCH(bool, customSorter);
    QFETCH(QStringList, items);
    QFETCH(QString, typed);
    QFETCH(QStringList, result);
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    MarkingCompletion completion;
    completion.setOrder(order);
    // Substring search disregards case by itself: rows such as "LL" finding "Hello" must pass with
    // this setting off.
    completion.setIgnoreCase(false);
    if (customSorter) {
        completion.setSorterFunction(
            [](QStringList &list) { std::sort(list.begin(), list.end(), std::greater<QString>()); });
    }
    completion.insertItems(items);
    QStringList expected = result;
    // The list hook adds its mark once per call, also to an empty result, as the row with "zz"
    // shows.
    expected << QStringLiteral("<end>");
    QCOMPARE(completion.substringCompletion(typed), expected);
    QCOMPARE(completion.listCalls, 1);
}

void tst_TuoCompletion::substringCompletionOnEmptyObject()
{
    MarkingCompletion completion;
    QCOMPARE(completion.substringCompletion(s("a")), QStringList());
    QCOMPARE(completion.substringCompletion(QString()), QStringList());
    // An object without items returns before the hook, so not even the "<end>" mark appears.
    QCOMPARE(completion.listCalls, 0);
}

void tst_TuoCompletion::sorterFunction()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    TuoCompletion completion;
    completion.setOrder(TuoCompletion::Sorted);
    completion.setItems(list({ "b", "C", "a" }));
    QCOMPARE(completion.allMatches(s("a")), list({ "a" }));
    QCOMPARE(completion.substringCompletion(QString()), list({ "a", "b", "C" }));
    completion.setSorterFunction([](QStringList &list) { std::sort(list.begin(), list.end()); });
    // std::sort compares code units, where C comes before a. In the en_US order above it came
    // last.
    QCOMPARE(completion.substringCompletion(QString()), list({ "C", "a", "b" }));
    // An empty function brings back the locale's order instead of leaving the lists unsorted.
    completion.setSorterFunction({});
    QCOMPARE(completion.substringCompletion(QString()), list({ "a", "b", "C" }));
    // The rotation list sees a replaced sorter at once.
    completion.setItems(list({ "xb", "xc", "xa" }));
    QCOMPARE(completion.makeCompletion(s("x")), s("xa"));
    completion.setSorterFunction(
        [](QStringList &list) { std::sort(list.begin(), list.end(), std::greater<QString>()); });
    // The position is kept as a place, not as an item. "xa" was first; the new sorter makes the
    // list xc, xb, xa, and the step from the first place to the second gives "xb".
    QCOMPARE(completion.nextMatch(), s("xb"));
    QCOMPARE(completion.nextMatch(), s("xa"));
}

void tst_TuoCompletion::postProcessHooks()
{
    MarkingCompletion completion;
    completion.setItems(list({ "xyz", "xyw" }));
    QCOMPARE(completion.allMatches(s("x")), list({ "xyz", "xyw", "<end>" }));
    // The same query again must not find the mark of the first call in the list: the hook's change
    // belongs to the returned list, not to anything kept for reuse.
    QCOMPARE(completion.allMatches(s("x")), list({ "xyz", "xyw", "<end>" }));
    QCOMPARE(completion.allMatches(s("")), list({ "<end>" }));
    QCOMPARE(completion.listCalls, 3);
    const TuoCompletionMatches weighted = completion.allWeightedMatches(s("x"));
    QCOMPARE(weighted.list(false), list({ "xyz", "xyw", "<end>" }));
    QCOMPARE(completion.weightedCalls, 1);

    SignalLog log(&completion);
    QCOMPARE(completion.makeCompletion(s("x")), s("xyz!"));
    QCOMPARE(log.take(), list({ "multiple", "match:xyz!" }));
    // The "!" goes only to the match that is returned and signalled. The lists show the items
    // without it.
    QCOMPARE(completion.allMatches(), list({ "xyz", "xyw", "<end>" }));
    completion.setCompletionMode(TuoCompletion::ModeManual);
    // "x" was the last request already, so after the switch to manual mode this call counts as its
    // repetition and sends the list.
    completion.makeCompletion(s("x"));
    QCOMPARE(log.take(), list({ "matches:xyz,xyw,<end>" }));
    // A match that is null stays null.
    QVERIFY(completion.makeCompletion(s("q")).isNull());
}

void tst_TuoCompletion::reusedMatchesSeeLaterChanges()
{
    TuoCompletion completion;
    completion.setItems(list({ "xyz", "xyw" }));
    completion.makeCompletion(s("x"));
    // Adding with a weight keeps the rotation, but later lists know the new item.
    completion.addItem(s("xyv"), 0);
    QCOMPARE(completion.allMatches(), list({ "xyz", "xyw", "xyv" }));
    completion.insertItems(list({ "xa" }));
    QCOMPARE(completion.allMatches(), list({ "xyz", "xyw", "xyv", "xa" }));
    QCOMPARE(completion.allWeightedMatches().list(), list({ "xyz", "xyw", "xyv", "xa" }));
    // "X" matches nothing while case counts. Turning on ignoreCase must change the answer for this
    // same recorded request, without another makeCompletion().
    completion.makeCompletion(s("X"));
    QCOMPARE(completion.allMatches(), QStringList());
    completion.setIgnoreCase(true);
    QCOMPARE(completion.allMatches(), list({ "xyz", "xyw", "xyv", "xa" }));
    completion.setOrder(TuoCompletion::Sorted);
    QCOMPARE(completion.allMatches(s("x")), list({ "xa", "xyv", "xyw", "xyz" }));
    completion.setSorterFunction(
        [](QStringList &list) { std::sort(list.begin(), list.end(), std::greater<QString>()); });
    QCOMPARE(completion.allMatches(s("x")), list({ "xyz", "xyw", "xyv", "xa" }));
    // A sorter that answers differently each time is asked each time.
    int calls = 0;
    // The sorter puts its call number in front and drops the last entry, so the list keeps its
    // length. makeCompletion() uses call 1, and the two queries must then show "2" and "3" instead
    // of an earlier result.
    completion.setSorterFunction([&calls](QStringList &list) {
        list.prepend(QString::number(++calls));
        list.removeLast();
    });
    completion.makeCompletion(s("x"));
    QCOMPARE(completion.allMatches(s("x")).first(), s("2"));
    QCOMPARE(completion.allMatches(s("x")).first(), s("3"));
}

void tst_TuoCompletion::reusedMatchesFollowLocale()
{
    // German sorts ä with a, before z; Swedish places it after z. Changing the default locale
    // between two identical queries must therefore turn the list round.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    TuoCompletion completion;
    completion.setOrder(TuoCompletion::Sorted);
    completion.setItems(list({ "xz", "x\xc3\xa4" }));
    QCOMPARE(completion.makeCompletion(s("x")), s("x\xc3\xa4"));
    QCOMPARE(completion.allMatches(), list({ "x\xc3\xa4", "xz" }));
    QLocale::setDefault(QLocale(QStringLiteral("sv_SE")));
    QCOMPARE(completion.allMatches(), list({ "xz", "x\xc3\xa4" }));
    // The rotation follows the new locale too: from the first place in xz, xä the step gives "xä".
    // With the German list it would have given "xz".
    QCOMPARE(completion.nextMatch(), s("x\xc3\xa4"));
}

void tst_TuoCompletion::reusedWeightedMatchesKeepEntryOrder()
{
    TuoCompletion completion;
    completion.setOrder(TuoCompletion::Weighted);
    completion.insertItems(list({ "xa:3", "xb:5", "xc:1" }));
    const Entries appended { { 3, s("xa") }, { 5, s("xb") }, { 1, s("xc") } };
    QCOMPARE(completion.makeCompletion(s("x")), s("xb"));
    // The rotation list has been ordered by now; a query still sees the order of appending.
    QCOMPARE(static_cast<const Entries &>(completion.allWeightedMatches()), appended);
    QCOMPARE(completion.allMatches(), list({ "xb", "xa", "xc" }));
    QCOMPARE(static_cast<const Entries &>(completion.allWeightedMatches(s("x"))), appended);
}

void tst_TuoCompletion::rotation_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("completed");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("lastMatches");
    // The list is xyz, xyw, xyv and starts at "xyz". Three steps forward give xyw, xyv and, past
    // the end, xyz again; the step back wraps to "xyv". lastMatches trails by one step and starts
    // with the completion.
    QTest::newRow("dropdown, forwards")
        << int(TuoCompletion::ModeDropdownList) << s("xyz") << list({ "next", "next", "next", "previous" })
        << list({ "xyw", "xyv", "xyz", "xyv" }) << list({ "xyz", "xyw", "xyv", "xyz" });
    QTest::newRow("dropdown, backwards")
        << int(TuoCompletion::ModeDropdownList) << s("xyz") << list({ "previous", "previous", "next" })
        << list({ "xyv", "xyw", "xyv" }) << list({ "xyz", "xyv", "xyw" });
    // The completion "xy" is no item and no list exists yet. The first step fills it and lands on
    // its first entry, not its second; going back from there wraps to the last.
    QTest::newRow("short automatic refills")
        << int(TuoCompletion::ModeShortAutomatic) << s("xy") << list({ "next", "previous", "previous" })
        << list({ "xyz", "xyv", "xyw" }) << list({ "xy", "xyz", "xyv" });
    QTest::newRow("short automatic refills backwards")
        << int(TuoCompletion::ModeShortAutomatic) << s("xy") << list({ "previous", "previous", "next" })
        << list({ "xyv", "xyw", "xyv" }) << list({ "xy", "xyv", "xyw" });
}

void tst_TuoCompletion::rotation()
{
    QFETCH(int, mode);
    QFETCH(QString, completed);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, lastMatches);
    TuoCompletion completion;
    completion.setCompletionMode(Mode(mode));
    completion.setItems(list({ "xyz", "xyw", "xyv" }));
    QCOMPARE(completion.makeCompletion(s("x")), completed);
    QSignalSpy matchSpy(&completion, &TuoCompletion::match);
    for (int i = 0; i < steps.size(); ++i) {
        const QString result = steps.at(i) == s("next") ? completion.nextMatch() : completion.previousMatch();
        QCOMPARE(result, expected.at(i));
        // Taking the signal out leaves the spy empty for the next step, so each step has to send
        // its own match.
        QCOMPARE(matchSpy.takeFirst().at(0).toString(), result);
        QCOMPARE(completion.lastMatch(), lastMatches.at(i));
    }
}

void tst_TuoCompletion::rotationRefills()
{
    TuoCompletion completion;
    completion.setItems(list({ "xyz", "xyw", "xyv" }));
    completion.makeCompletion(s("x"));
    // Changing the order empties the rotation list; the next step refills it from the same request.
    completion.setOrder(TuoCompletion::Sorted);
    // The refilled list is xyv, xyw, xyz. A step back on a fresh list starts at its end, "xyz",
    // then reaches "xyw"; two steps forward give "xyz" and wrap to "xyv".
    QCOMPARE(completion.previousMatch(), s("xyz"));
    QCOMPARE(completion.previousMatch(), s("xyw"));
    QCOMPARE(completion.nextMatch(), s("xyz"));
    QCOMPARE(completion.nextMatch(), s("xyv"));
}

void tst_TuoCompletion::rotationWithSingleMatch()
{
    TuoCompletion completion;
    completion.setItems(list({ "xyz", "q" }));
    QCOMPARE(completion.makeCompletion(s("x")), s("xyz"));
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(completion.nextMatch(), s("xyz"));
        QCOMPARE(completion.previousMatch(), s("xyz"));
    }
}

void tst_TuoCompletion::rotationWithNothing()
{
    TuoCompletion completion;
    QSignalSpy matchSpy(&completion, &TuoCompletion::match);
    QVERIFY(completion.nextMatch().isNull());
    QVERIFY(completion.previousMatch().isNull());
    // Steps that find nothing still send match, with a null string, once per call.
    QCOMPARE(matchSpy.count(), 2);
    QVERIFY(matchSpy.at(0).at(0).toString().isNull());

    completion.setItems(list({ "xyz" }));
    completion.makeCompletion(s("q"));
    QVERIFY(completion.nextMatch().isNull());
    completion.makeCompletion(s("x"));
    // The search for "x" had succeeded, so only clear() can make the following steps come back
    // null.
    completion.clear();
    matchSpy.clear();
    QVERIFY(completion.nextMatch().isNull());
    QVERIFY(completion.previousMatch().isNull());
    QCOMPARE(matchSpy.count(), 2);
    QVERIFY(matchSpy.at(1).at(0).toString().isNull());
}

void tst_TuoCompletion::rotationPostProcessing()
{
    MarkingCompletion completion;
    completion.setItems(list({ "xyz", "xyw" }));
    QCOMPARE(completion.makeCompletion(s("x")), s("xyz!"));
    QSignalSpy matchSpy(&completion, &TuoCompletion::match);
    QCOMPARE(completion.nextMatch(), s("xyw!"));
    QCOMPARE(matchSpy.at(0).at(0).toString(), s("xyw!"));
    // lastMatch() holds the item itself, without the "!" that the hook added to the match sent
    // out.
    QCOMPARE(completion.lastMatch(), s("xyz"));
    QCOMPARE(completion.nextMatch(), s("xyz!"));
    QCOMPARE(completion.lastMatch(), s("xyw"));
    QCOMPARE(completion.previousMatch(), s("xyw!"));
    QCOMPARE(completion.lastMatch(), s("xyz"));
}

void tst_TuoCompletion::rotationKeepsListAfterWeightedAdd()
{
    TuoCompletion completion;
    completion.setItems(list({ "xyz", "xyw" }));
    completion.makeCompletion(s("x"));
    completion.addItem(s("xyv"), 1);
    completion.insertItems(list({ "xyu" }));
    // The running rotation has just the two items it was filled with, so the second step is back
    // at "xyz". Neither addItem() with a weight nor insertItems() ends a search, unlike addItem()
    // without a weight.
    QCOMPARE(completion.nextMatch(), s("xyw"));
    QCOMPARE(completion.nextMatch(), s("xyz"));
    // A new search sees them.
    completion.makeCompletion(s("x"));
    // The new list is xyz, xyw, xyv, xyu. One step back from its start reaches the item added
    // last.
    QCOMPARE(completion.previousMatch(), s("xyu"));
}

void tst_TuoCompletion::codeUnitZeroIsRefused()
{
    // The length has to be given: without it, fromUtf16() stops at the first zero and the string
    // would be just "xy".
    const QString withZero = QString::fromUtf16(u"xy\0z", 4);
    const QString endMark = QString::fromUtf16(u"xy\0", 3);
    TuoCompletion completion;
    completion.addItem(withZero);
    completion.addItem(withZero, 3);
    completion.insertItems({ withZero, QString::fromUtf16(u"\0", 1) });
    QVERIFY(completion.isEmpty());
    completion.setOrder(TuoCompletion::Weighted);
    // The text before the colon still contains the zero, so splitting off the weight 5 must not
    // let the item through.
    completion.insertItems({ QString::fromUtf16(u"a\0:5", 4) });
    QVERIFY(completion.isEmpty());

    completion.setOrder(TuoCompletion::Insertion);
    completion.setItems(list({ "xy", "xyz" }));
    // The text is "xy" with a zero behind it. It must not be taken for "xy", and its removal must
    // leave both items alone.
    completion.removeItem(endMark);
    QCOMPARE(completion.items(), list({ "xy", "xyz" }));

    // A typed text with the code unit 0 matches nothing, in every mode and with any case setting.
    for (const bool caseless : { false, true }) {
        completion.setIgnoreCase(caseless);
        // ModeNone is left out: it returns null for any request, so it would prove nothing.
        for (const Mode mode : { TuoCompletion::ModeAutomatic, TuoCompletion::ModeShortAutomatic,
                 TuoCompletion::ModeManual, TuoCompletion::ModeDropdownList }) {
            completion.setCompletionMode(mode);
            QVERIFY(completion.makeCompletion(endMark).isNull());
            QCOMPARE(completion.allMatches(), QStringList());
        }
        QCOMPARE(completion.allMatches(endMark), QStringList());
        QCOMPARE(completion.allMatches(QString::fromUtf16(u"x\0", 2)), QStringList());
        QVERIFY(completion.allWeightedMatches(endMark).isEmpty());
        QCOMPARE(completion.substringCompletion(QString::fromUtf16(u"\0", 1)), QStringList());
        QVERIFY(completion.nextMatch().isNull());
    }
}

void tst_TuoCompletion::veryLongItem()
{
    const QString item = longText(1000000);
    // Both items share their first 999999 units and part only at the last one, so the tree is one
    // long chain with a fork at its end.
    const QString other = longText(999999) + QLatin1Char('b');
    TuoCompletion completion;
    completion.setIgnoreCase(true);
    completion.addItem(item);
    completion.addItem(other);
    QCOMPARE(completion.makeCompletion(s("a")), item);
    QCOMPARE(completion.allMatches(), (QStringList { item, other }));
    // A long typed string takes the caseless walk one level per code unit.
    QCOMPARE(completion.allMatches(longText(999999, u'A')), (QStringList { item, other }));
    completion.setCompletionMode(TuoCompletion::ModeAutomatic);
    QCOMPARE(completion.makeCompletion(s("a")), item);
    QCOMPARE(completion.items(), (QStringList { item, other }));
    QCOMPARE(completion.substringCompletion(s("B")), QStringList { other });
    // Only the last unit belongs to this item alone; the chain before it must stay for the other.
    completion.removeItem(item);
    QCOMPARE(completion.items(), QStringList { other });
    completion.addItem(item);
    completion.clear();
    QVERIFY(completion.isEmpty());
    completion.addItem(item);
    completion.setOrder(TuoCompletion::Weighted);
    completion.addItem(other, 7);
    // The item of a's counts 1 from its insertion and the other has 7, so weighted automatic mode
    // takes the other branch at the very end of the chain.
    QCOMPARE(completion.makeCompletion(s("a")), other);
    // Destroying the object destroys the long chain as well.
}

void tst_TuoCompletion::deepNestingOnSmallStack()
{
    // A walk that recursed once per level would overflow this stack after a few thousand levels.
    constexpr int depth = 10000;
    bool done = false;
    QStringList failures;
    // QVERIFY inside the worker would only return from the lambda, so failures are collected here
    // and compared in the test's own thread.
    auto check = [&failures](bool ok, const char *what) {
        if (!ok)
            failures << QString::fromLatin1(what);
    };
    // The worker uses done and failures by reference and without a lock. That holds because the
    // test thread doesn't touch them between start() and the return of wait().
    QScopedPointer<QThread> thread(QThread::create([&] {
        auto completion = std::make_unique<TuoCompletion>();
        QStringList items;
        for (int i = 1; i <= depth; ++i)
            items << longText(i);
        completion->setItems(items);
        check(completion->items().size() == depth, "items");
        const QStringList matches = completion->allMatches(s("a"));
        check(matches.size() == depth && matches.first() == items.first() && matches.last() == items.last(),
            "allMatches");
        completion->setIgnoreCase(true);
        check(completion->allMatches(s("A")).size() == depth, "caseless allMatches");
        check(completion->makeCompletion(s("a")) == s("a"), "makeCompletion");
        check(completion->nextMatch() == s("aa"), "nextMatch");
        check(completion->substringCompletion(longText(depth)) == QStringList { items.last() },
            "substringCompletion");
        completion->setCompletionMode(TuoCompletion::ModeShortAutomatic);
        // Two items match, of 9999 and 10000 letters. Their common start is the typed text itself.
        check(completion->makeCompletion(longText(depth - 1)) == longText(depth - 1), "prefix completion");
        completion->removeItem(items.last());
        completion->removeItem(items.first());
        check(completion->items().size() == depth - 2, "removeItem");
        // Filling the object twice covers both ways of taking the deep tree down on this stack:
        // clear() here and the destructor through reset() below.
        completion->setItems(items);
        completion->clear();
        check(completion->isEmpty(), "clear");
        completion->setItems(items);
        completion.reset();
        // Set as the last step, so the test can tell a worker that ran to its end from one that
        // left early without noting a failure.
        done = true;
    }));
    // The size must be set before start(), as it has no effect on a running thread.
    thread->setStackSize(1024 * 1024);
    thread->start();
    QVERIFY(thread->wait());
    QVERIFY(done);
    QCOMPARE(failures, QStringList());
}

// Must stay the last test: it lets the process-wide zone go.
void tst_TuoCompletion::zoneOutlivesStaticReference()
{
    // A weak pointer watches the allocator without keeping it alive, so isNull() tells whether the
    // last owner has gone.
    const QWeakPointer<TuoZoneAllocator> zone = TuoCompTreeNode::m_alloc;
    auto completion = std::make_unique<TuoCompletion>();
    completion->setItems(list({ "one", "two" }));
    // As at process exit: the static reference goes first, the completion object keeps the zone.
    TuoCompTreeNode::m_alloc.reset();
    QVERIFY(!zone.isNull());
    // Replacing the items frees and allocates nodes, which must still work with only the
    // completion object's own reference left.
    completion->setItems(list({ "three", "thirty", "four" }));
    QCOMPARE(completion->makeCompletion(s("th")), s("three"));
    completion->removeItem(s("three"));
    QCOMPARE(completion->items(), list({ "thirty", "four" }));
    completion.reset();
    // The completion object was the last owner, so the allocator must go with it. Any other object
    // still holding a reference at this point would make the check fail.
    QVERIFY(zone.isNull());
}

void tst_TuoCompletion::itemsChangedOncePerCall_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("expected");

    for (int order : { int(TuoCompletion::Insertion), int(TuoCompletion::Weighted) }) {
        // The prefix keeps the row names apart, as the loop adds the same rows for both orders.
        const QByteArray o = order == TuoCompletion::Weighted ? "weighted " : "";
        QTest::newRow(QByteArray(o + "addItem").constData()) << order << s("addItem new") << 1;
        QTest::newRow(QByteArray(o + "addItem empty").constData()) << order << s("addItem empty") << 0;
        QTest::newRow(QByteArray(o + "insertItems").constData()) << order << s("insertItems") << 1;
        QTest::newRow(QByteArray(o + "insertItems into an empty object").constData())
            << order << s("insertItems after clear") << 1;
        QTest::newRow(QByteArray(o + "insertItems none valid").constData())
            << order << s("insertItems invalid") << 0;
        QTest::newRow(QByteArray(o + "setItems").constData()) << order << s("setItems") << 1;
        QTest::newRow(QByteArray(o + "removeItem").constData()) << order << s("removeItem apple") << 1;
        QTest::newRow(QByteArray(o + "removeItem absent").constData()) << order << s("removeItem pear") << 0;
        QTest::newRow(QByteArray(o + "clear").constData()) << order << s("clear") << 1;
        QTest::newRow(QByteArray(o + "clear empty").constData()) << order << s("clear twice") << 0;
        QTest::newRow(QByteArray(o + "query").constData()) << order << s("makeCompletion") << 0;
    }
}

void tst_TuoCompletion::itemsChangedOncePerCall()
{
    QFETCH(int, order);
    QFETCH(QString, call);
    QFETCH(int, expected);
    TuoCompletion completion;
    completion.setOrder(TuoCompletion::CompOrder(order));
    completion.setItems(list({ "apple", "apricot" }));
    // This preparation happens before the spy is attached, so its signal isn't counted. "clear
    // twice" then measures only the second clear(), on an object that is already empty.
    if (call == QLatin1String("clear twice") || call == QLatin1String("insertItems after clear"))
        completion.clear();
    // The text in call picks the action. "removeItem " is 11 characters long, so mid(11) leaves
    // the item's name. A text that fits no branch ends in makeCompletion(), so a misspelt row
    // would silently test a query.
    QSignalSpy spy(&completion, &TuoCompletion::itemsChanged);
    if (call == QLatin1String("addItem new"))
        completion.addItem(s("banana"));
    else if (call == QLatin1String("addItem empty"))
        completion.addItem(QString());
    else if (call.startsWith(QLatin1String("insertItems")) && !call.endsWith(QLatin1String("invalid")))
        completion.insertItems(list({ "cherry", "date", "elder" }));
    else if (call == QLatin1String("insertItems invalid"))
        completion.insertItems(QStringList { QString(), QString(QChar(0)) });
    else if (call == QLatin1String("setItems"))
        completion.setItems(list({ "fig", "grape" }));
    else if (call.startsWith(QLatin1String("removeItem ")))
        completion.removeItem(call.mid(11));
    else if (call.startsWith(QLatin1String("clear")))
        completion.clear();
    else
        completion.makeCompletion(s("ap"));
    QCOMPARE(spy.count(), expected);
}

// The tests need an event loop's application object but no windows, so this main creates a
// QCoreApplication. The .moc include after it supplies the meta-object code for the Q_OBJECT class
// defined in this source file.
QTEST_GUILESS_MAIN(tst_TuoCompletion)
#include "tst_tuocompletion.moc"
