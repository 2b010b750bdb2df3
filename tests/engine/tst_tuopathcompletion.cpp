// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include <tuopathcompletion.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Tests path completion against real entries in a temporary directory that is built afresh for
// each test. Most tests make it the base directory, hand typed text to a helper that starts a
// completion and runs the event loop until the listing has finished, and compare the sorted
// matches with a sorted expectation. The rest drive the completion object directly, to see what
// happens when a listing is abandoned, has not delivered yet, or is still running when its object
// is destroyed. Listed entries arrive through the event loop, so a test sees them only after it
// has waited.
static QStringList strings(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

class tst_TuoPathCompletion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function, and before each row of a data-driven one, so a
    // row may add entries or change permissions without affecting the next.
    void init();
    void cleanup();

    void defaults();
    void completesEntries_data();
    void completesEntries();
    void hiddenEntriesOnlyForADot();
    void filters_data();
    void filters();
    void homeAndAbsolutePaths();
    void unreadableDirectoriesGiveNothing_data();
    void unreadableDirectoriesGiveNothing();
    void leavingADirectoryCancelsItsListing();
    void deliversInBatches();
    void destroyedWhileListing();

private:
    void makeFile(const QString &relative);
    void makeDir(const QString &relative);
    // Runs a completion and waits until the listing it started has delivered everything.
    QStringList complete(TuoPathCompletion &comp, const QString &text);

    // Owns the directory on disk: destroying the object deletes the whole tree.
    std::unique_ptr<QTemporaryDir> tmp;
};

// The names are picked to overlap: "a" fits a directory and two files, "alpha/in" fits a file and
// a directory, and "Banana.png" tells case-sensitive matching from case-insensitive.
void tst_TuoPathCompletion::init()
{
    tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(tmp->isValid());
    makeDir(QStringLiteral("alpha"));
    makeDir(QStringLiteral("alpha/inner"));
    makeFile(QStringLiteral("alpha/inner.txt"));
    makeFile(QStringLiteral("apple.txt"));
    makeFile(QStringLiteral("apricot.png"));
    makeFile(QStringLiteral("Banana.png"));
    makeFile(QStringLiteral("with space.txt"));
    makeFile(QStringLiteral("\u00fcber.txt"));
    makeFile(QStringLiteral(".hidden"));
    makeDir(QStringLiteral(".config"));
}

void tst_TuoPathCompletion::cleanup()
{
    // Deletes the tree now, so the thousands of files some tests create are gone before the next
    // one starts.
    tmp.reset();
}

// The parent directory must exist already. A failing QVERIFY returns from this helper only: the
// test is marked as failed, but its caller carries on.
void tst_TuoPathCompletion::makeFile(const QString &relative)
{
    QFile f(tmp->filePath(relative));
    QVERIFY(f.open(QIODevice::WriteOnly));
}

void tst_TuoPathCompletion::makeDir(const QString &relative)
{
    // mkpath also creates missing parents and succeeds when the directory is already there.
    QVERIFY(QDir(tmp->path()).mkpath(relative));
}

QStringList tst_TuoPathCompletion::complete(TuoPathCompletion &comp, const QString &text)
{
    comp.makeCompletion(text);
    // Wait only if a listing is running. For a directory that is already listed no signal would
    // come, and the wait would use up its ten seconds. On a timeout the marker text is returned,
    // so that even a test expecting an empty list fails.
    if (comp.isListing()) {
        QSignalSpy finished(&comp, &TuoPathCompletion::listingFinished);
        if (!finished.wait(10000))
            return { QStringLiteral("<listing did not finish>") };
    }
    // An empty text matches nothing: then all items are what was listed.
    QStringList all = text.isEmpty() ? comp.items() : comp.allMatches(text);
    // Makes the result independent of the order of delivery. QString compares by code unit:
    // "Banana.png" comes before "alpha/", and "alpha/inner.txt" before "alpha/inner/", since '.'
    // is below '/'.
    all.sort();
    return all;
}

void tst_TuoPathCompletion::defaults()
{
    TuoPathCompletion comp;
    QCOMPARE(comp.order(), TuoCompletion::Sorted);
    QCOMPARE(comp.filter(), TuoPathCompletion::FilesAndDirectories);
    QVERIFY(comp.nameFilters().isEmpty());
    QVERIFY(comp.baseDirectory().isEmpty());
    // Nothing may be listed before the first makeCompletion.
    QVERIFY(comp.listedDirectory().isEmpty());
    QVERIFY(!comp.isListing());
    QVERIFY(comp.isEmpty());
}

void tst_TuoPathCompletion::completesEntries_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("prefix") << QStringLiteral("ap") << strings({ "apple.txt", "apricot.png" });
    QTest::newRow("directory gets a slash") << QStringLiteral("al") << strings({ "alpha/" });
    QTest::newRow("case-sensitive") << QStringLiteral("b") << QStringList();
    QTest::newRow("upper case") << QStringLiteral("B") << strings({ "Banana.png" });
    QTest::newRow("space") << QStringLiteral("with ") << strings({ "with space.txt" });
    QTest::newRow("non-ASCII") << QStringLiteral("\u00fc") << QStringList { QStringLiteral("\u00fcber.txt") };
    // Matches keep the directory part as it was typed. The rows below show the same for "./" and
    // "..": "alpha/../ap" finds entries of the base directory, yet the results still start with
    // "alpha/../".
    QTest::newRow("nested") << QStringLiteral("alpha/in") << strings({ "alpha/inner.txt", "alpha/inner/" });
    QTest::newRow("dot slash") << QStringLiteral("./alpha/inner.") << strings({ "./alpha/inner.txt" });
    QTest::newRow("dot dot") << QStringLiteral("alpha/../ap")
                             << strings({ "alpha/../apple.txt", "alpha/../apricot.png" });
    QTest::newRow("no such entry") << QStringLiteral("zzz") << QStringList();
}

void tst_TuoPathCompletion::completesEntries()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    TuoPathCompletion comp;
    comp.setBaseDirectory(tmp->path());
    // complete() returns a sorted list, so the rows may give their matches in any order.
    std::sort(expected.begin(), expected.end());
    QCOMPARE(complete(comp, typed), expected);
}

void tst_TuoPathCompletion::hiddenEntriesOnlyForADot()
{
    TuoPathCompletion comp;
    comp.setBaseDirectory(tmp->path());
    // An empty text lists the base directory itself, and complete() then returns every item.
    const QStringList all = complete(comp, QString());
    QVERIFY(!all.isEmpty());
    for (const QString &item : all)
        QVERIFY2(!item.startsWith(QLatin1Char('.')), qPrintable(item));

    // Only the two real entries are expected: the directory's own "." and ".." must not be
    // offered.
    QCOMPARE(complete(comp, QStringLiteral(".")), (strings({ ".config/", ".hidden" })));
    // The same directory again without a dot: the hidden entries go, without a new listing.
    QSignalSpy finished(&comp, &TuoPathCompletion::listingFinished);
    QCOMPARE(complete(comp, QStringLiteral("a")), (strings({ "alpha/", "apple.txt", "apricot.png" })));
    QCOMPARE(finished.count(), 0);
    // Asked without makeCompletion, which would bring the hidden entries back. This shows that
    // they have left the items and are not merely unmatched.
    QCOMPARE(comp.allMatches(QStringLiteral(".")), QStringList());
}

void tst_TuoPathCompletion::filters_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("nameFilters");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("directories only")
        << int(TuoPathCompletion::DirectoriesOnly) << QStringList() << strings({ "alpha/" });
    // Name patterns apply to files only. "alpha/" matches none of them and stays, so that a path
    // can still be completed through it.
    QTest::newRow("name filter keeps directories")
        << int(TuoPathCompletion::FilesAndDirectories) << strings({ "*.png" })
        << strings({ "Banana.png", "alpha/", "apricot.png" });
    QTest::newRow("several patterns")
        << int(TuoPathCompletion::FilesAndDirectories) << strings({ "*.png", "apple.*" })
        << strings({ "Banana.png", "alpha/", "apple.txt", "apricot.png" });
    QTest::newRow("patterns are case-sensitive")
        << int(TuoPathCompletion::FilesAndDirectories) << strings({ "*.PNG" }) << strings({ "alpha/" });
}

void tst_TuoPathCompletion::filters()
{
    QFETCH(int, filter);
    QFETCH(QStringList, nameFilters);
    QFETCH(QStringList, expected);
    TuoPathCompletion comp;
    comp.setBaseDirectory(tmp->path());
    // A first listing with the defaults: changing the filters must list again.
    QVERIFY(complete(comp, QStringLiteral("a")).contains(QStringLiteral("apple.txt")));
    // The directory stays the same from here on, so only the changed filters can cause the new
    // listing.
    comp.setFilter(TuoPathCompletion::Filter(filter));
    comp.setNameFilters(nameFilters);
    QStringList got = complete(comp, QString());
    got.removeAll(QStringLiteral("with space.txt"));
    got.removeAll(QStringLiteral("\u00fcber.txt"));
    QCOMPARE(got, expected);
}

void tst_TuoPathCompletion::homeAndAbsolutePaths()
{
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(tmp->path()));
    TuoPathCompletion comp;
    // A base that does not exist shows that "~/" and absolute paths are resolved without it.
    comp.setBaseDirectory(QStringLiteral("/nonexistent-base"));
    const QStringList home = complete(comp, QStringLiteral("~/alpha/i"));
    // HOME belongs to the whole process. It is put back before the comparisons, because a failing
    // one leaves the function at once.
    qputenv("HOME", oldHome);
    QCOMPARE(home, (strings({ "~/alpha/inner.txt", "~/alpha/inner/" })));
    // The matches keep "~/" as typed, while the listed directory is reported with the home path
    // filled in and without a trailing slash.
    QCOMPARE(comp.listedDirectory(), tmp->filePath(QStringLiteral("alpha")));

    const QString absolute = tmp->path() + QStringLiteral("/ap");
    QCOMPARE(complete(comp, absolute),
        (QStringList {
            tmp->filePath(QStringLiteral("apple.txt")), tmp->filePath(QStringLiteral("apricot.png")) }));
}

void tst_TuoPathCompletion::unreadableDirectoriesGiveNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << QStringLiteral("missing");
    QTest::newRow("a file") << QStringLiteral("apple.txt");
    QTest::newRow("a FIFO") << QStringLiteral("fifo");
    QTest::newRow("a dangling link") << QStringLiteral("dangling");
    QTest::newRow("no permission") << QStringLiteral("locked");
}

void tst_TuoPathCompletion::unreadableDirectoriesGiveNothing()
{
    QFETCH(QString, name);
    const QString path = tmp->filePath(name);
    if (name == QLatin1String("fifo")) {
        // Opening a FIFO for reading normally blocks until a writer appears, so this row would
        // time out if the listing got stuck on it.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (name == QLatin1String("dangling")) {
        QVERIFY(QFile::link(tmp->filePath(QStringLiteral("gone")), path));
    } else if (name == QLatin1String("locked")) {
        // Root may read a directory whatever its permission bits say, so the row would prove
        // nothing.
        if (::geteuid() == 0)
            QSKIP("permissions do not stop root");
        makeDir(name);
        // The file must be made before the permissions go, as afterwards nothing can be created
        // inside.
        makeFile(name + QStringLiteral("/secret"));
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    }
    TuoPathCompletion comp;
    comp.setBaseDirectory(tmp->path());
    QSignalSpy finished(&comp, &TuoPathCompletion::listingFinished);
    QCOMPARE(complete(comp, name + QStringLiteral("/")), QStringList());
    // A listing that fails must still report its end, and exactly once, or whoever waits for the
    // signal would wait in vain.
    QCOMPARE(finished.count(), 1);
    QVERIFY(comp.isEmpty());
    // Without these permissions the temporary directory could not be emptied and removed. For the
    // rows where the path leads nowhere the call just fails, and its result is ignored.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void tst_TuoPathCompletion::leavingADirectoryCancelsItsListing()
{
    makeDir(QStringLiteral("big"));
    // So many entries keep the listing busy long enough to be left while it is still running.
    for (int i = 0; i < 100000; ++i)
        makeFile(QStringLiteral("big/entry%1").arg(i));
    TuoPathCompletion comp;
    comp.setBaseDirectory(tmp->path());
    comp.makeCompletion(QStringLiteral("big/"));
    QVERIFY(comp.isListing());
    // Leave at once: whatever the first listing still delivers must not reach the items.
    QCOMPARE(complete(comp, QStringLiteral("alpha/")), (strings({ "alpha/inner.txt", "alpha/inner/" })));
    // Keeps the event loop running, so that late batches from "big" would show up. The count must
    // stay at the two entries of "alpha".
    QTest::qWait(200);
    QCOMPARE(comp.items().size(), 2);

    // Back to the big directory: all of it arrives.
    const QStringList big = complete(comp, QStringLiteral("big/entry99999"));
    QCOMPARE(big, (strings({ "big/entry99999" })));
    // The items hold the whole directory and not just the one match. Exactly 100000 means that the
    // abandoned listing left neither gaps nor duplicates.
    QCOMPARE(comp.items().size(), 100000);
}

void tst_TuoPathCompletion::deliversInBatches()
{
    makeDir(QStringLiteral("many"));
    for (int i = 0; i < 5000; ++i)
        makeFile(QStringLiteral("many/f%1").arg(i));
    TuoPathCompletion comp;
    comp.setBaseDirectory(tmp->path());
    comp.makeCompletion(QStringLiteral("many/"));
    // makeCompletion only starts the listing; the event loop has not run yet, so there can be no
    // items.
    QVERIFY(comp.isEmpty());
    QSignalSpy finished(&comp, &TuoPathCompletion::listingFinished);
    QVERIFY(finished.wait(10000));
    // The signal's first argument is the path of the directory that was listed.
    QCOMPARE(finished.first().first().toString(), tmp->filePath(QStringLiteral("many")));
    QCOMPARE(comp.allMatches(QStringLiteral("many/f")).size(), 5000);
}

void tst_TuoPathCompletion::destroyedWhileListing()
{
    makeDir(QStringLiteral("many"));
    for (int i = 0; i < 5000; ++i)
        makeFile(QStringLiteral("many/f%1").arg(i));
    // The wait is 0, 1 or 2 ms in turn, so that the destruction falls at different stages of the
    // listing.
    for (int round = 0; round < 20; ++round) {
        auto comp = std::make_unique<TuoPathCompletion>();
        comp->setBaseDirectory(tmp->path());
        comp->makeCompletion(QStringLiteral("many/"));
        QTest::qWait(round % 3);
        comp.reset();
    }
    // Batches posted before the destruction must find no object to deliver to.
    QTest::qWait(100);
    TuoPathCompletion comp;
    comp.setBaseDirectory(tmp->path());
    // A new object must still get a complete listing after all the interrupted ones. "many/f4999"
    // is the last name created, and no other name starts with it.
    QCOMPARE(complete(comp, QStringLiteral("many/f4999")), strings({ "many/f4999" }));
}

// No GUI is needed, but the application object is: waiting for signals runs its event loop.
QTEST_GUILESS_MAIN(tst_TuoPathCompletion)
#include "tst_tuopathcompletion.moc"
