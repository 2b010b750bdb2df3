// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// TuoLineEdit: completion core, popup integration, squeezed text, clipboard and mouse rules.
#include <tuocombobox.h>
#include <tuocompletion.h>
#include <tuocompletionbox.h>
#include <tuohistorycombobox.h>
#include <tuolineedit.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "widgettesthelpers.h"

namespace {

// Opens the protected operations to the tests.
class LineEdit : public TuoLineEdit
{
public:
    using TuoLineEdit::makeCompletion;
    using TuoLineEdit::setCompletedText;
    using TuoLineEdit::setUserSelection;
    using TuoLineEdit::TuoLineEdit;
};

const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz");

using TestHelpers::looksLikeSuggestion;

int textWidth(const QWidget &w, const QString &s)
{
    return QFontMetrics(w.font()).boundingRect(s).width();
}

// The widget width whose room for text is exactly one pixel more than @p display needs.
int widthFitting(const QWidget &w, const QString &display)
{
    const int frame = w.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    return textWidth(w, display) + 1 + 2 * frame + 2;
}

// Points the shared configuration at a file holding @p content for the life of the object.
class ScopedConfiguration
{
public:
    explicit ScopedConfiguration(const QByteArray &content)
        : saved(qgetenv("XDG_CONFIG_HOME"))
    {
        QFile file(dir.filePath(QStringLiteral("tuoglobals")));
        valid = dir.isValid() && file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    }
    ~ScopedConfiguration() { qputenv("XDG_CONFIG_HOME", saved); }
    bool isValid() const { return valid; }

private:
    Q_DISABLE_COPY(ScopedConfiguration)
    QTemporaryDir dir;
    QByteArray saved;
    bool valid = false;
};

} // namespace

class TestTuoLineEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void defaults();
    void modeSetsAutoSuggest_data();
    void modeSetsAutoSuggest();
    void refusedAuthorisationForcesModeNone();
    void restrictedFromConstruction_data();
    void restrictedFromConstruction();
    void leavingDropdownModeHidesPopup();

    void setCompletedTextSelectsSuggestion();
    void setCompletedTextWithoutAutoSuggestDoesNothing();
    void completionRequestKeepsUserText();
    void inlineCompletionByMode_data();
    void inlineCompletionByMode();
    void rotateTextIgnoresOtherTypes();
    void setUrlShowsDisplayString();
    void clearButtonUsedSize_data();
    void clearButtonUsedSize();

    void completionBoxCreation();
    void secondCompletionBoxIgnored();
    void destroyedExternalBoxIsForgotten();
    void makeCompletionWithoutMatchEmptiesPopup();
    void nothingToShowCreatesNoPopup_data();
    void nothingToShowCreatesNoPopup();
    void refreshKeepsCurrentRow();
    void rowChangeShowsRowText();
    void activatedRowIsReported();
    void dropdownAutomaticInline_data();
    void dropdownAutomaticInline();
    void cancelRestoresTypedText();
    void cancelRemovesSuggestion();
    void matchesSignalFillsPopup();
    void pendingDeletionWaitsForPopup_data();
    void pendingDeletionWaitsForPopup();
    void tabWithSingleRowCompletes();

    void squeezeExample();
    void squeezedCopy_data();
    void squeezedCopy();
    void squeezedSelectionClipboard();
    void squeezeFittingTextShownWhole();
    void squeezeTooNarrowShownWhole();
    void squeezeFollowsResizeAndReadOnly();
    void squeezedTextOnEditableField();
    void squeezeLongText_data();
    void squeezeLongText();
    void squeezingEnabledOnReadOnlyField();
    void unsqueezedSetTextDropsOldFullText();
    void squeezedFieldTakesTextSetThroughBaseClass_data();
    void squeezedFieldTakesTextSetThroughBaseClass();

    void tripleClickSelectsAll();
    void middleClickReplacesSelection();

private:
    std::unique_ptr<QWidget> window;
    LineEdit *le = nullptr;
    TuoCompletion *comp = nullptr;
    void showWindow();
    // Shows the window with the alphabet squeezed into a read-only field; returns what it should show.
    QString showSqueezedAlphabet();
};

void TestTuoLineEdit::init()
{
    window = std::make_unique<QWidget>();
    le = new LineEdit(window.get());
    le->setGeometry(10, 10, 300, 30);
    window->resize(400, 100);
    comp = le->completionObject();
}

void TestTuoLineEdit::cleanup()
{
    window.reset();
    le = nullptr;
    comp = nullptr;
}

void TestTuoLineEdit::showWindow()
{
    TestHelpers::showAndFocus(window.get(), le);
}

QString TestTuoLineEdit::showSqueezedAlphabet()
{
    showWindow();
    const QString display = QStringLiteral("abcdef...uvwxyz");
    le->resize(widthFitting(*le, display), 30);
    le->setReadOnly(true);
    le->setSqueezedText(alphabet);
    return display;
}

void TestTuoLineEdit::defaults()
{
    TuoLineEdit fresh(QStringLiteral("initial"));
    QCOMPARE(fresh.text(), QStringLiteral("initial"));
    QVERIFY(fresh.userText().isEmpty()); // the constructor's text is not the user's
    QCOMPARE(fresh.completionMode(), TuoCompletion::ModeDropdownList);
    QVERIFY(!fresh.autoSuggest());
    QVERIFY(!fresh.trapReturnKey());
    QVERIFY(fresh.urlDropsEnabled());
    QVERIFY(!fresh.isSqueezedTextEnabled());
    QVERIFY(!fresh.completionBox(false));
    QVERIFY(!fresh.compObj());
    QCOMPARE(fresh.contextMenuPolicy(), Qt::DefaultContextMenu);
    QCOMPARE(fresh.originalText(), QStringLiteral("initial"));

    QCOMPARE(fresh.metaObject()->className(), "TuoLineEdit");
    QCOMPARE(fresh.qt_metacast("TuoCompletionBase"),
        static_cast<void *>(static_cast<TuoCompletionBase *>(&fresh)));
    QCOMPARE(fresh.property("trapEnterKeyEvent"), QVariant(false));
    QVERIFY(fresh.setProperty("trapEnterKeyEvent", true));
    QVERIFY(fresh.trapReturnKey());
    QVERIFY(fresh.setProperty("squeezedTextEnabled", true));
    QVERIFY(fresh.isSqueezedTextEnabled());
}

void TestTuoLineEdit::modeSetsAutoSuggest_data()
{
    QTest::addColumn<QLineEdit::EchoMode>("echo");
    QTest::addColumn<TuoCompletion::CompletionMode>("mode");
    QTest::addColumn<TuoCompletion::CompletionMode>("stored");
    QTest::addColumn<bool>("autoSuggest");

    const auto normal = QLineEdit::Normal;
    QTest::newRow("none") << normal << TuoCompletion::ModeNone << TuoCompletion::ModeNone << false;
    QTest::newRow("automatic") << normal << TuoCompletion::ModeAutomatic << TuoCompletion::ModeAutomatic
                               << true;
    QTest::newRow("short automatic") << normal << TuoCompletion::ModeShortAutomatic
                                     << TuoCompletion::ModeShortAutomatic << true;
    QTest::newRow("manual") << normal << TuoCompletion::ModeManual << TuoCompletion::ModeManual << false;
    QTest::newRow("dropdown") << normal << TuoCompletion::ModeDropdownList << TuoCompletion::ModeDropdownList
                              << false;
    QTest::newRow("dropdown automatic") << normal << TuoCompletion::ModeDropdownListAutomatic
                                        << TuoCompletion::ModeDropdownListAutomatic << true;
    QTest::newRow("password automatic")
        << QLineEdit::Password << TuoCompletion::ModeAutomatic << TuoCompletion::ModeNone << false;
    QTest::newRow("password dropdown")
        << QLineEdit::Password << TuoCompletion::ModeDropdownList << TuoCompletion::ModeNone << false;
    QTest::newRow("no echo") << QLineEdit::NoEcho << TuoCompletion::ModeShortAutomatic
                             << TuoCompletion::ModeNone << false;
}

void TestTuoLineEdit::modeSetsAutoSuggest()
{
    QFETCH(QLineEdit::EchoMode, echo);
    QFETCH(TuoCompletion::CompletionMode, mode);
    QFETCH(TuoCompletion::CompletionMode, stored);
    QFETCH(bool, autoSuggest);

    le->setEchoMode(echo);
    le->setCompletionMode(
        TuoCompletion::ModeAutomatic == mode ? TuoCompletion::ModeManual : TuoCompletion::ModeAutomatic);
    le->setCompletionMode(mode);
    QCOMPARE(le->completionMode(), stored);
    QCOMPARE(le->autoSuggest(), autoSuggest);
    if (stored != TuoCompletion::ModeNone) {
        QCOMPARE(comp->completionMode(), stored);
    }
}

void TestTuoLineEdit::refusedAuthorisationForcesModeNone()
{
    QTemporaryDir config;
    QVERIFY(config.isValid());
    QFile file(config.filePath(QStringLiteral("tuoglobals")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Action Restrictions]\nlineedit_text_completion=false\n");
    file.close();

    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    le->setCompletionMode(TuoCompletion::ModeAutomatic);
    const TuoCompletion::CompletionMode refused = le->completionMode();
    const bool refusedAutoSuggest = le->autoSuggest();
    std::unique_ptr<QMenu> menu(le->createStandardContextMenu());
    qputenv("XDG_CONFIG_HOME", saved);

    QCOMPARE(refused, TuoCompletion::ModeNone);
    QVERIFY(!refusedAutoSuggest);
    for (QAction *action : menu->actions()) {
        QVERIFY2(!action->menu(), "no completion-mode submenu without authorisation");
    }

    // The answer is asked again at every call.
    le->setCompletionMode(TuoCompletion::ModeAutomatic);
    QCOMPARE(le->completionMode(), TuoCompletion::ModeAutomatic);
}

void TestTuoLineEdit::restrictedFromConstruction_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<bool>("restricted");

    for (const char *widget : { "line edit", "combo box", "combo box made editable", "history combo box" }) {
        QTest::addRow("%s, restricted", widget) << QString::fromLatin1(widget) << true;
        QTest::addRow("%s, allowed", widget) << QString::fromLatin1(widget) << false;
    }
}

// Nothing in these widgets ever sets a completion mode: the restriction must hold all the same.
void TestTuoLineEdit::restrictedFromConstruction()
{
    QFETCH(QString, widget);
    QFETCH(bool, restricted);
    const TuoCompletion::CompletionMode expected
        = restricted ? TuoCompletion::ModeNone : TuoCompletion::ModeDropdownList;

    const ScopedConfiguration config(QByteArray("[Action Restrictions]\nlineedit_text_completion=")
        + (restricted ? "false" : "true") + "\n");
    QVERIFY(config.isValid());
    QWidget top;
    top.resize(400, 100);
    TuoCompletionBase *base = nullptr;
    QWidget *focus = nullptr;
    TuoLineEdit *edit = nullptr;
    if (widget == QLatin1String("line edit")) {
        edit = new TuoLineEdit(&top);
        base = edit;
        focus = edit;
    } else {
        TuoComboBox *combo = nullptr;
        if (widget == QLatin1String("history combo box")) {
            combo = new TuoHistoryComboBox(&top);
        } else if (widget == QLatin1String("combo box")) {
            combo = new TuoComboBox(true, &top);
        } else {
            combo = new TuoComboBox(&top);
            QCOMPARE(combo->completionMode(), expected);
            combo->setCompletionMode(TuoCompletion::ModeAutomatic);
            QCOMPARE(combo->completionMode(), restricted ? expected : TuoCompletion::ModeAutomatic);
            combo->setCompletionMode(TuoCompletion::ModeDropdownList);
            combo->setEditable(true);
        }
        base = combo;
        focus = combo;
        edit = qobject_cast<TuoLineEdit *>(combo->lineEdit());
    }
    QVERIFY(edit);
    QCOMPARE(base->completionMode(), expected);
    QCOMPARE(edit->completionMode(), expected);
    base->completionObject()->setItems({ QStringLiteral("apple"), QStringLiteral("apricot") });

    focus->setGeometry(10, 10, 300, 30);
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    top.activateWindow();
    focus->setFocus();
    QTRY_VERIFY(focus->hasFocus());

    QTest::keyClicks(focus, QStringLiteral("ap"));
    TuoCompletionBox *box = edit->completionBox(false);
    if (!restricted) {
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible());
        QCOMPARE(box->count(), 2);
    } else {
        // The completion, rotation and substring keys as well.
        for (const QKeyCombination key :
            { Qt::CTRL | Qt::Key_E, Qt::CTRL | Qt::Key_Down, Qt::CTRL | Qt::Key_Up, Qt::CTRL | Qt::Key_T }) {
            QTest::keyClick(focus, key.key(), key.keyboardModifiers());
        }
        QCOMPARE(edit->text(), QStringLiteral("ap"));
        QVERIFY(!edit->hasSelectedText());
        QVERIFY(!box || !box->isVisible());
    }

    std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    const QList<QAction *> actions = menu->actions();
    const bool modeMenu = std::any_of(actions.cbegin(), actions.cend(), [](QAction *a) { return a->menu(); });
    QCOMPARE(modeMenu, !restricted);
}

void TestTuoLineEdit::leavingDropdownModeHidesPopup()
{
    showWindow();
    comp->setItems({ QStringLiteral("abc"), QStringLiteral("abd") });
    le->setCompletionMode(TuoCompletion::ModeDropdownListAutomatic);
    le->setCompletedItems({ QStringLiteral("abc"), QStringLiteral("abd") }, false);
    TuoCompletionBox *box = le->completionBox(false);
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());

    le->setCompletionMode(TuoCompletion::ModeDropdownListAutomatic);
    QVERIFY(box->isVisible()); // same mode: nothing to leave
    le->setCompletionMode(TuoCompletion::ModeAutomatic);
    QVERIFY(!box->isVisible());
}

void TestTuoLineEdit::setCompletedTextSelectsSuggestion()
{
    le->setCompletionMode(TuoCompletion::ModeAutomatic);
    le->setText(QStringLiteral("abc"));
    le->setCompletedText(QStringLiteral("abcdef"), true);
    QCOMPARE(le->text(), QStringLiteral("abcdef"));
    QCOMPARE(le->selectedText(), QStringLiteral("def"));
    QCOMPARE(le->selectionStart(), 3);
    QCOMPARE(le->cursorPosition(), 3);
    QVERIFY(looksLikeSuggestion(*le));

    // The text it already shows: only the selection becomes the user's.
    le->setCompletedText(QStringLiteral("abcdef"), true);
    QCOMPARE(le->text(), QStringLiteral("abcdef"));
    QCOMPARE(le->selectedText(), QStringLiteral("def"));
    QVERIFY(!looksLikeSuggestion(*le));
    QCOMPARE(le->palette().color(QPalette::Active, QPalette::Highlight),
        QApplication::palette().color(QPalette::Active, QPalette::Highlight));

    // Unmarked: the whole text is replaced, nothing selected.
    le->setCompletedText(QStringLiteral("xyz"), false);
    QCOMPARE(le->text(), QStringLiteral("xyz"));
    QVERIFY(!le->hasSelectedText());
}

void TestTuoLineEdit::setCompletedTextWithoutAutoSuggestDoesNothing()
{
    le->setCompletionMode(TuoCompletion::ModeManual);
    le->setText(QStringLiteral("abc"));
    const QPalette before = le->palette();
    QSignalSpy changed(le, &QLineEdit::textChanged);
    le->setCompletedText(QStringLiteral("abcdef"), true);
    le->setCompletedText(QStringLiteral("abcdef"));
    QCOMPARE(le->text(), QStringLiteral("abc"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(le->palette(), before);
}

void TestTuoLineEdit::completionRequestKeepsUserText()
{
    comp->setItems({ QStringLiteral("abcdef") });
    le->setCompletionMode(TuoCompletion::ModeAutomatic);
    le->setText(QStringLiteral("ab"));
    QCOMPARE(le->userText(), QStringLiteral("ab"));

    QSignalSpy requests(le, &TuoLineEdit::completion);
    le->doCompletion(QStringLiteral("ab"));
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).at(0).toString(), QStringLiteral("ab"));
    QCOMPARE(le->text(), QStringLiteral("abcdef"));
    QCOMPARE(le->selectedText(), QStringLiteral("cdef"));
    QCOMPARE(le->userText(), QStringLiteral("ab"));

    // A selection the user makes turns the suggestion into typed text, announced as an edit.
    QSignalSpy edited(le, &QLineEdit::textEdited);
    le->setSelection(0, 2);
    QCOMPARE(le->userText(), QStringLiteral("abcdef"));
    QVERIFY(le->isModified());
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(0).toString(), QStringLiteral("abcdef"));
}

void TestTuoLineEdit::inlineCompletionByMode_data()
{
    QTest::addColumn<TuoCompletion::CompletionMode>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");

    // Items xyz and xyw: the automatic mode descends to a whole item, the short one stops where they part.
    QTest::newRow("automatic") << TuoCompletion::ModeAutomatic << QStringLiteral("xyz")
                               << QStringLiteral("yz");
    QTest::newRow("short automatic") << TuoCompletion::ModeShortAutomatic << QStringLiteral("xy")
                                     << QStringLiteral("y");
    QTest::newRow("manual shows nothing inline")
        << TuoCompletion::ModeManual << QStringLiteral("x") << QString();
    QTest::newRow("none") << TuoCompletion::ModeNone << QStringLiteral("x") << QString();
}

void TestTuoLineEdit::inlineCompletionByMode()
{
    QFETCH(TuoCompletion::CompletionMode, mode);
    QFETCH(QString, text);
    QFETCH(QString, selected);

    comp->setItems({ QStringLiteral("xyz"), QStringLiteral("xyw") });
    le->setCompletionMode(mode);
    le->setText(QStringLiteral("x"));
    le->makeCompletion(QStringLiteral("x"));
    QCOMPARE(le->text(), text);
    QCOMPARE(le->selectedText(), selected);
    QVERIFY(!le->completionBox(false));
}

void TestTuoLineEdit::rotateTextIgnoresOtherTypes()
{
    comp->setItems({ QStringLiteral("xa"), QStringLiteral("xb") });
    le->setCompletionMode(TuoCompletion::ModeShortAutomatic);
    le->setText(QStringLiteral("x"));
    le->makeCompletion(QStringLiteral("x"));
    QCOMPARE(le->text(), QStringLiteral("x")); // the items part right after x

    le->rotateText(TuoCompletionBase::CompletionKey);
    le->rotateText(TuoCompletionBase::SubstringCompletionKey);
    QCOMPARE(le->text(), QStringLiteral("x"));

    le->rotateText(TuoCompletionBase::NextMatchKey);
    QCOMPARE(le->text(), QStringLiteral("xa"));
    le->rotateText(TuoCompletionBase::NextMatchKey);
    QCOMPARE(le->text(), QStringLiteral("xb"));
    le->rotateText(TuoCompletionBase::PreviousMatchKey);
    QCOMPARE(le->text(), QStringLiteral("xa"));

    // Rotating to the text already shown changes nothing.
    comp->setItems({ QStringLiteral("xa") });
    comp->makeCompletion(QStringLiteral("x"));
    QSignalSpy changed(le, &QLineEdit::textChanged);
    le->rotateText(TuoCompletionBase::NextMatchKey);
    QCOMPARE(changed.count(), 0);

    le->setCompletionObject(nullptr, true);
    le->rotateText(TuoCompletionBase::NextMatchKey); // no object: nothing, and no crash
    QCOMPARE(le->text(), QStringLiteral("xa"));
}

void TestTuoLineEdit::setUrlShowsDisplayString()
{
    le->setUrl(QUrl(QStringLiteral("https://user:secret@example.org/path")));
    QCOMPARE(le->text(), QStringLiteral("https://user@example.org/path"));
}

void TestTuoLineEdit::clearButtonUsedSize_data()
{
    QTest::addColumn<bool>("clearButton");
    QTest::addColumn<int>("height");
    QTest::addColumn<QSize>("expected");

    QTest::newRow("33 pixels") << true << 33 << QSize(22, 18);
    QTest::newRow("34 pixels") << true << 34 << QSize(38, 34);
    QTest::newRow("without clear button") << false << 33 << QSize(-1, -1);
}

void TestTuoLineEdit::clearButtonUsedSize()
{
    QFETCH(bool, clearButton);
    QFETCH(int, height);
    QFETCH(QSize, expected);

    le->setClearButtonEnabled(clearButton);
    le->setFixedHeight(height);
    QCOMPARE(le->height(), height);
    QCOMPARE(le->clearButtonUsedSize(), expected);
}

void TestTuoLineEdit::completionBoxCreation()
{
    QFont font = le->font();
    font.setPointSize(font.pointSize() + 3);
    le->setFont(font);

    QVERIFY(!le->completionBox(false));
    TuoCompletionBox *box = le->completionBox(true);
    QVERIFY(box);
    QCOMPARE(box->objectName(), QStringLiteral("completion box"));
    QCOMPARE(box->font(), le->font());
    QCOMPARE(box->parent(), le);
    QCOMPARE(le->completionBox(false), box);
    QCOMPARE(le->completionBox(true), box);
}

void TestTuoLineEdit::secondCompletionBoxIgnored()
{
    auto *first = new TuoCompletionBox(le);
    auto *second = new TuoCompletionBox(le);
    le->setCompletionBox(first);
    le->setCompletionBox(second);
    QCOMPARE(le->completionBox(false), first);

    // The second popup is not connected: its rows do not reach the line edit.
    second->setItems({ QStringLiteral("second") });
    second->setCurrentRow(0);
    QVERIFY(le->text().isEmpty());
    first->setItems({ QStringLiteral("first") });
    first->setCurrentRow(0);
    QCOMPARE(le->text(), QStringLiteral("first"));
}

void TestTuoLineEdit::destroyedExternalBoxIsForgotten()
{
    auto box = std::make_unique<TuoCompletionBox>(nullptr);
    le->setCompletionBox(box.get());
    QCOMPARE(le->completionBox(false), box.get());
    box.reset();
    QVERIFY(!le->completionBox(false));

    // Completion goes on with a popup of its own instead of a dangling one.
    comp->setItems({ QStringLiteral("abc"), QStringLiteral("abd") });
    le->makeCompletion(QStringLiteral("ab"));
    QVERIFY(le->completionBox(false));
    QCOMPARE(
        le->completionBox(false)->items(), QStringList({ QStringLiteral("abc"), QStringLiteral("abd") }));
}

void TestTuoLineEdit::makeCompletionWithoutMatchEmptiesPopup()
{
    showWindow();
    comp->setItems({ QStringLiteral("apple"), QStringLiteral("apricot"), QStringLiteral("banana") });
    le->setText(QStringLiteral("ap"));
    le->makeCompletion(QStringLiteral("ap"));
    TuoCompletionBox *box = le->completionBox(false);
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->items(), QStringList({ QStringLiteral("apple"), QStringLiteral("apricot") }));

    le->makeCompletion(QStringLiteral("apz"));
    QVERIFY(!box->isVisible());
    QCOMPARE(box->count(), 0);

    // Hidden already: still emptied.
    box->setItems({ QStringLiteral("stale") });
    le->makeCompletion(QStringLiteral("zzz"));
    QCOMPARE(box->count(), 0);
}

void TestTuoLineEdit::nothingToShowCreatesNoPopup_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::newRow("empty list") << QStringList();
    QTest::newRow("only the typed text") << QStringList({ QStringLiteral("abc") });
}

void TestTuoLineEdit::nothingToShowCreatesNoPopup()
{
    QFETCH(QStringList, items);
    le->setText(QStringLiteral("abc"));
    le->setCompletedItems(items, true);
    QVERIFY(!le->completionBox(false));

    // A shown popup is hidden by the same call.
    showWindow();
    le->setCompletedItems({ QStringLiteral("abcd"), QStringLiteral("abce") }, true);
    TuoCompletionBox *box = le->completionBox(false);
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->cancelledText(), QStringLiteral("abc"));
    le->setCompletedItems(items, true);
    QVERIFY(!box->isVisible());
}

void TestTuoLineEdit::refreshKeepsCurrentRow()
{
    showWindow();
    le->setText(QStringLiteral("ab"));
    le->setCompletedItems({ QStringLiteral("abc"), QStringLiteral("abd"), QStringLiteral("abe") }, true);
    TuoCompletionBox *box = le->completionBox(false);
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->currentRow(), -1);
    box->setCurrentRow(1);
    QCOMPARE(le->text(), QStringLiteral("abd"));

    QSignalSpy changed(le, &QLineEdit::textChanged);
    QSignalSpy rowChanged(box, &QListWidget::currentTextChanged);
    le->setCompletedItems({ QStringLiteral("abd"), QStringLiteral("abz") }, true);
    QVERIFY(box->isVisible());
    QCOMPARE(box->items(), QStringList({ QStringLiteral("abd"), QStringLiteral("abz") }));
    QCOMPARE(box->currentRow(), 0); // followed its text to another row
    QCOMPARE(box->currentItem()->text(), QStringLiteral("abd"));
    QCOMPARE(rowChanged.count(), 0);

    le->setCompletedItems({ QStringLiteral("abx"), QStringLiteral("aby") }, true);
    QCOMPARE(box->currentRow(), -1);
    QCOMPARE(le->text(), QStringLiteral("abd"));
    QCOMPARE(changed.count(), 0);
}

void TestTuoLineEdit::rowChangeShowsRowText()
{
    auto *box = le->completionBox(true);
    box->setItems({ QStringLiteral("first"), QString(), QStringLiteral("third") });
    le->setText(QStringLiteral("typed"));
    le->setModified(false);
    le->setSelection(0, 2);

    box->setCurrentRow(0);
    QCOMPARE(le->text(), QStringLiteral("first"));
    QVERIFY(le->isModified());
    QVERIFY(!le->hasSelectedText());
    QCOMPARE(le->cursorPosition(), 5);

    le->setModified(false);
    box->setCurrentRow(1); // an empty row changes nothing
    QCOMPARE(le->text(), QStringLiteral("first"));
    QVERIFY(!le->isModified());
}

void TestTuoLineEdit::activatedRowIsReported()
{
    auto *box = le->completionBox(true);
    box->setItems({ QStringLiteral("chosen") });
    QSignalSpy activated(le, &TuoLineEdit::completionBoxActivated);
    QSignalSpy edited(le, &QLineEdit::textEdited);
    Q_EMIT box->textActivated(QStringLiteral("chosen"));
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0).at(0).toString(), QStringLiteral("chosen"));
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(0).toString(), QStringLiteral("chosen"));

    // Without signal handling a popup stays unconnected.
    LineEdit plain;
    plain.setHandleSignals(false);
    auto *quiet = plain.completionBox(true);
    QSignalSpy quietActivated(&plain, &TuoLineEdit::completionBoxActivated);
    quiet->setItems({ QStringLiteral("row") });
    quiet->setCurrentRow(0);
    Q_EMIT quiet->textActivated(QStringLiteral("row"));
    QVERIFY(plain.text().isEmpty());
    QCOMPARE(quietActivated.count(), 0);
}

void TestTuoLineEdit::dropdownAutomaticInline_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");

    QTest::newRow("typed text inside the first entry")
        << QStringLiteral("xfoobar") << QStringLiteral("foobar") << QStringLiteral("bar");
    QTest::newRow("other case: whole first entry")
        << QStringLiteral("xFOObar") << QStringLiteral("xFOObar") << QStringLiteral("Obar");
}

void TestTuoLineEdit::dropdownAutomaticInline()
{
    QFETCH(QString, first);
    QFETCH(QString, text);
    QFETCH(QString, selected);

    showWindow();
    le->setCompletionMode(TuoCompletion::ModeDropdownListAutomatic);
    le->setText(QStringLiteral("foo"));
    le->setCompletedItems({ first, QStringLiteral("foo2") }, true);
    QCOMPARE(le->text(), text);
    QCOMPARE(le->selectedText(), selected);
    QCOMPARE(le->cursorPosition(), 3);
    QVERIFY(looksLikeSuggestion(*le));
    QTRY_VERIFY(le->completionBox(false)->isVisible());
    QCOMPARE(le->completionBox(false)->items(), QStringList({ first, QStringLiteral("foo2") }));

    // The argument can turn the inline part off.
    le->setText(QStringLiteral("foo"));
    le->completionBox(false)->hide();
    le->setCompletedItems({ first }, false);
    QCOMPARE(le->text(), QStringLiteral("foo"));
}

void TestTuoLineEdit::cancelRestoresTypedText()
{
    showWindow();
    comp->setItems({ QStringLiteral("abc1"), QStringLiteral("abc2"), QStringLiteral("abd") });
    QTest::keyClicks(le, QStringLiteral("ab"));
    TuoCompletionBox *box = le->completionBox(false);
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    QTest::keyClick(le, Qt::Key_Down);
    QCOMPARE(le->text(), QStringLiteral("abc1"));

    le->setModified(false);
    QTest::keyClick(le, Qt::Key_Escape);
    QCOMPARE(le->text(), QStringLiteral("ab"));
    QVERIFY(!le->isModified());
    QVERIFY(!box->isVisible());

    // The modified state is kept in the other direction too.
    QTest::keyClick(le, Qt::Key_C);
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->items(), QStringList({ QStringLiteral("abc1"), QStringLiteral("abc2") }));
    QTest::keyClick(le, Qt::Key_Down);
    le->setModified(true);
    QTest::keyClick(le, Qt::Key_Escape);
    QCOMPARE(le->text(), QStringLiteral("abc"));
    QVERIFY(le->isModified());
}

void TestTuoLineEdit::cancelRemovesSuggestion()
{
    showWindow();
    comp->setItems({ QStringLiteral("abcdef"), QStringLiteral("abxyz") });
    le->setCompletionMode(TuoCompletion::ModeDropdownListAutomatic);
    QTest::keyClicks(le, QStringLiteral("abc"));
    QCOMPARE(le->text(), QStringLiteral("abcdef"));
    QCOMPARE(le->selectedText(), QStringLiteral("def"));
    TuoCompletionBox *box = le->completionBox(false);
    QTRY_VERIFY(box->isVisible());

    le->setModified(false);
    QTest::keyClick(le, Qt::Key_Escape);
    QCOMPARE(le->text(), QStringLiteral("abc"));
    QCOMPARE(le->cursorPosition(), 3);
    QVERIFY(!le->hasSelectedText());
    QVERIFY(!le->isModified());
    QVERIFY(le->autoSuggest());

    // A selection of the user's own is only deselected.
    le->setText(QStringLiteral("abcdef"));
    le->setSelection(1, 2);
    box->setCancelledText(QStringLiteral("ignored"));
    box->setItems({ QStringLiteral("abcdef"), QStringLiteral("abxyz") });
    box->popup();
    QTRY_VERIFY(box->isVisible());
    QTest::keyClick(le, Qt::Key_Escape);
    QCOMPARE(le->text(), QStringLiteral("abcdef"));
    QVERIFY(!le->hasSelectedText());
}

void TestTuoLineEdit::matchesSignalFillsPopup()
{
    showWindow();
    le->setCompletionMode(TuoCompletion::ModeManual);
    comp->setItems({ QStringLiteral("xyz"), QStringLiteral("xyw") });
    le->setText(QStringLiteral("x"));
    comp->makeCompletion(QStringLiteral("x"));
    QVERIFY(!le->completionBox(false));
    comp->makeCompletion(QStringLiteral("x")); // the repeated manual request lists the matches
    TuoCompletionBox *box = le->completionBox(false);
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->items(), QStringList({ QStringLiteral("xyz"), QStringLiteral("xyw") }));

    // A replaced object's signal no longer reaches the line edit.
    box->hide();
    TuoCompletion other;
    le->setCompletionObject(&other, true);
    comp = nullptr; // owned, and deleted by the replacement
    other.setCompletionMode(TuoCompletion::ModeManual);
    other.setItems({ QStringLiteral("xa"), QStringLiteral("xb") });
    le->setHandleSignals(false);
    le->setCompletionObject(&other, false);
    other.makeCompletion(QStringLiteral("x"));
    other.makeCompletion(QStringLiteral("x"));
    QVERIFY(!box->isVisible());
    le->setCompletionObject(nullptr, true);
}

void TestTuoLineEdit::tabWithSingleRowCompletes()
{
    showWindow();
    comp->setItems({ QStringLiteral("alpha"), QStringLiteral("beta") });
    QSignalSpy requests(le, &TuoLineEdit::completion);
    QTest::keyClicks(le, QStringLiteral("al"));
    TuoCompletionBox *box = le->completionBox(false);
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->count(), 1);
    requests.clear();

    QTest::keyClick(le, Qt::Key_Tab);
    QCOMPARE(le->text(), QStringLiteral("alpha"));
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).at(0).toString(), QStringLiteral("alpha"));
    QVERIFY(le->hasFocus());
}

void TestTuoLineEdit::pendingDeletionWaitsForPopup_data()
{
    QTest::addColumn<bool>("popupDeleted");
    QTest::newRow("line edit") << false;
    QTest::newRow("popup") << true;
}

void TestTuoLineEdit::pendingDeletionWaitsForPopup()
{
    // A deletion posted from inside a nested event loop that has ended may run wherever posted events
    // are delivered; showing the popup from the line edit's key handling must not be such a place.
    QFETCH(bool, popupDeleted);
    showWindow();
    comp->setItems({ QStringLiteral("apple"), QStringLiteral("apricot") });
    QObject *doomed = popupDeleted ? static_cast<QObject *>(le->completionBox()) : le;
    const QPointer<QObject> guard = doomed;
    QEventLoop nested;
    QTimer::singleShot(0, &nested, [&nested, doomed] {
        doomed->deleteLater();
        nested.quit();
    });
    nested.exec();
    QVERIFY(guard);
    QTest::keyPress(le, Qt::Key_A);
    QVERIFY(guard);
    if (!popupDeleted) {
        TuoCompletionBox *box = le->completionBox(false);
        QVERIFY(box && box->isVisible());
    }
    QTest::keyRelease(le, Qt::Key_A);
    QTRY_VERIFY(!guard);
}

void TestTuoLineEdit::squeezeExample()
{
    const QString display = QStringLiteral("abcdef...uvwxyz");
    le->resize(widthFitting(*le, display), 30);
    le->setReadOnly(true);
    le->setSqueezedTextEnabled(true);
    le->setText(alphabet);

    QCOMPARE(le->text(), display);
    QCOMPARE(le->originalText(), alphabet);
    QCOMPARE(le->toolTip(), alphabet);
    QCOMPARE(le->cursorPosition(), 0);
    QCOMPARE(le->userText(), display); // the display is what the base line edit holds

    // Changed past setText(): the text shown is the text from then on.
    le->insert(QStringLiteral("!"));
    QCOMPARE(le->originalText(), QStringLiteral("!") + display);
    le->setReadOnly(false);
    QCOMPARE(le->text(), QStringLiteral("!") + display);
}

void TestTuoLineEdit::squeezedCopy_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("copied");

    QTest::newRow("across the dots") << 4 << 7 << QStringLiteral("efghijklmnopqrstuv");
    QTest::newRow("one dot") << 7 << 1 << QStringLiteral("ghijklmnopqrst");
    QTest::newRow("head only") << 0 << 4 << QStringLiteral("abcd");
    QTest::newRow("tail only") << 10 << 3 << QStringLiteral("vwx");
    QTest::newRow("all of it") << 0 << 15 << alphabet;
}

void TestTuoLineEdit::squeezedCopy()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, copied);

    showWindow();
    le->resize(widthFitting(*le, QStringLiteral("abcdef...uvwxyz")), 30);
    le->setReadOnly(true);
    le->setSqueezedText(alphabet);
    QCOMPARE(le->text(), QStringLiteral("abcdef...uvwxyz"));

    QApplication::clipboard()->clear();
    le->setSelection(start, length);
    le->copy();
    QCOMPARE(QApplication::clipboard()->text(), copied);

    // The copy shortcut takes the same path.
    QApplication::clipboard()->clear();
    QTest::keyClick(le, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), copied);
}

void TestTuoLineEdit::squeezedSelectionClipboard()
{
    if (!QApplication::clipboard()->supportsSelection()) {
        QSKIP("the platform has no selection clipboard");
    }
    showWindow();
    le->resize(widthFitting(*le, QStringLiteral("abcdef...uvwxyz")), 30);
    le->setReadOnly(true);
    le->setSqueezedText(alphabet);
    le->setSelection(4, 7);

    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), le->mapToGlobal(QPointF(5, 5)),
        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(le, &release);
    QCOMPARE(QApplication::clipboard()->text(QClipboard::Selection), QStringLiteral("efghijklmnopqrstuv"));
}

void TestTuoLineEdit::squeezeFittingTextShownWhole()
{
    le->resize(400, 30);
    le->setToolTip(QStringLiteral("old tip"));
    le->setReadOnly(true);
    le->setSqueezedText(QStringLiteral("short"));
    QCOMPARE(le->text(), QStringLiteral("short"));
    QCOMPARE(le->originalText(), QStringLiteral("short"));
    QVERIFY(le->toolTip().isEmpty());
}

void TestTuoLineEdit::squeezeTooNarrowShownWhole()
{
    // Room for four characters a side only: the text is shown whole, scrolled to its start.
    le->resize(widthFitting(*le, QStringLiteral("abcd...wxyz")), 30);
    le->setReadOnly(true);
    le->setSqueezedText(alphabet);
    QCOMPARE(le->text(), alphabet);
    QCOMPARE(le->toolTip(), alphabet);
    QCOMPARE(le->cursorPosition(), 0);

    QApplication::clipboard()->clear();
    le->setSelection(2, 3);
    le->copy(); // nothing squeezed: the base line edit's copy
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("cde"));
}

void TestTuoLineEdit::squeezeFollowsResizeAndReadOnly()
{
    showWindow();
    const QPalette::ColorRole editableRole = le->backgroundRole();
    QVERIFY(editableRole != QPalette::Window);
    le->resize(400, 30);
    le->setSqueezedTextEnabled(true);
    le->setText(alphabet);
    le->setReadOnly(true);
    QCOMPARE(le->backgroundRole(), QPalette::Window);
    QCOMPARE(le->text(), alphabet); // fits

    le->resize(widthFitting(*le, QStringLiteral("abcdefg...tuvwxyz")), 30);
    QTRY_COMPARE(le->text(), QStringLiteral("abcdefg...tuvwxyz"));
    le->resize(widthFitting(*le, QStringLiteral("abcdef...uvwxyz")), 30);
    QTRY_COMPARE(le->text(), QStringLiteral("abcdef...uvwxyz"));
    le->resize(400, 30);
    QTRY_COMPARE(le->text(), alphabet);
    QVERIFY(le->toolTip().isEmpty());
    le->resize(widthFitting(*le, QStringLiteral("abcdef...uvwxyz")), 30);
    QTRY_COMPARE(le->text(), QStringLiteral("abcdef...uvwxyz"));

    // Disabling squeezing alone keeps the full text for the way back.
    le->setSqueezedTextEnabled(false);
    QCOMPARE(le->originalText(), QStringLiteral("abcdef...uvwxyz"));
    le->setReadOnly(false);
    QCOMPARE(le->text(), alphabet);
    QCOMPARE(le->backgroundRole(), editableRole);
    QCOMPARE(le->originalText(), alphabet);
}

void TestTuoLineEdit::squeezedTextOnEditableField()
{
    le->resize(widthFitting(*le, QStringLiteral("abcdef...uvwxyz")), 30);
    le->setSqueezedText(alphabet);
    QVERIFY(le->isSqueezedTextEnabled());
    QCOMPARE(le->text(), alphabet);
    le->setReadOnly(true);
    QCOMPARE(le->text(), QStringLiteral("abcdef...uvwxyz"));
    QCOMPARE(le->originalText(), alphabet);
}

void TestTuoLineEdit::squeezeLongText_data()
{
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("room");
    // Zero-width spaces between two wide words: the estimate keeps thousands of characters, and the
    // kept length must come down to a few without measuring each length on the way.
    const QString wide(10, QLatin1Char('W'));
    QTest::newRow("wide ends") << wide + QString(20000, QChar(0x200B)) + wide << wide + wide;
    // Narrow ends around a wide middle: the estimate keeps too few, and the kept length must grow.
    const QString narrow(30, QLatin1Char('i'));
    QTest::newRow("narrow ends") << narrow + QString(200, QLatin1Char('W')) + narrow
                                 << QString(40, QLatin1Char('i')) + QStringLiteral("...");
}

void TestTuoLineEdit::squeezeLongText()
{
    QFETCH(QString, full);
    QFETCH(QString, room);
    const int frame = le->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    le->resize(textWidth(*le, room) * 9 / 10 + 2 * frame + 2, 30);
    le->setReadOnly(true);
    QElapsedTimer timer;
    timer.start();
    le->setSqueezedText(full);
    const qint64 elapsed = timer.elapsed();

    QCOMPARE(le->originalText(), full);
    const QString shown = le->text();
    const int head = int(shown.indexOf(QStringLiteral("...")));
    QVERIFY(head > 4);
    QCOMPARE(shown, full.left(head) + QStringLiteral("...") + full.right(head));
    // The squeezed text fits, one more character a side does not.
    const int available = le->width() - 2 * frame - 2;
    QVERIFY(textWidth(*le, shown) <= available);
    QVERIFY(textWidth(*le, full.left(head + 1) + QStringLiteral("...") + full.right(head + 1)) >= available);
    QVERIFY2(elapsed < 1000, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
}

void TestTuoLineEdit::squeezingEnabledOnReadOnlyField()
{
    showWindow();
    le->resize(400, 30);
    le->setText(alphabet);
    le->setReadOnly(true);
    le->setSqueezedTextEnabled(true);
    QCOMPARE(le->originalText(), alphabet);
    QCOMPARE(le->text(), alphabet); // squeezed from the next resize on
    const QString display = QStringLiteral("abcdef...uvwxyz");
    le->resize(widthFitting(*le, display), 30);
    QTRY_COMPARE(le->text(), display);
    QCOMPARE(le->originalText(), alphabet);
    le->setReadOnly(false);
    QCOMPARE(le->text(), alphabet);
}

void TestTuoLineEdit::unsqueezedSetTextDropsOldFullText()
{
    // Squeezing switched off while read-only, then a new text: the old full text must not come back.
    const QString display = showSqueezedAlphabet();
    QCOMPARE(le->text(), display);

    le->setSqueezedTextEnabled(false);
    le->setText(QStringLiteral("hello"));
    QCOMPARE(le->text(), QStringLiteral("hello"));
    QCOMPARE(le->originalText(), QStringLiteral("hello"));

    QApplication::clipboard()->clear();
    le->setSelection(1, 3);
    le->copy();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ell"));

    le->resize(widthFitting(*le, display) + 10, 30);
    QCoreApplication::processEvents();
    QCOMPARE(le->text(), QStringLiteral("hello"));
    le->setReadOnly(false);
    QCOMPARE(le->text(), QStringLiteral("hello"));
}

void TestTuoLineEdit::squeezedFieldTakesTextSetThroughBaseClass_data()
{
    QTest::addColumn<bool>("squeezing");
    QTest::addColumn<QString>("newText");
    QTest::newRow("squeezing, another long text") << true << QStringLiteral("0123456789ABCDEFGHIJKLMNOP");
    QTest::newRow("squeezing, cleared") << true << QString();
    QTest::newRow("squeezing switched off, another text") << false << QStringLiteral("hello");
    QTest::newRow("squeezing switched off, cleared") << false << QString();
}

// QComboBox and any code holding a QLineEdit pointer set the text through QLineEdit, past our setText():
// the full text kept from before must not come back.
void TestTuoLineEdit::squeezedFieldTakesTextSetThroughBaseClass()
{
    QFETCH(bool, squeezing);
    QFETCH(QString, newText);
    const QString display = showSqueezedAlphabet();
    QCOMPARE(le->text(), display);
    le->setSqueezedTextEnabled(squeezing);

    QLineEdit *base = le;
    if (newText.isEmpty()) {
        base->clear();
    } else {
        base->setText(newText);
    }
    QCOMPARE(le->originalText(), newText);

    le->resize(widthFitting(*le, display) + 1, 30);
    QCoreApplication::processEvents();
    const QString shown = le->text();
    if (squeezing && !newText.isEmpty()) {
        const int head = int(shown.indexOf(QStringLiteral("...")));
        QVERIFY2(head > 4, qPrintable(shown));
        QCOMPARE(shown, newText.left(head) + QStringLiteral("...") + newText.right(head));
    } else {
        QCOMPARE(shown, newText);
    }
    QCOMPARE(le->originalText(), squeezing ? newText : shown);

    QApplication::clipboard()->clear();
    le->selectAll();
    le->copy();
    QCOMPARE(QApplication::clipboard()->text(), newText);
    le->setReadOnly(false);
    QCOMPARE(le->text(), newText);
}

void TestTuoLineEdit::tripleClickSelectsAll()
{
    showWindow();
    le->setText(QStringLiteral("hello wide world"));
    const QPoint inHello(textWidth(*le, QStringLiteral("he")) + 4, le->height() / 2);
    const QPoint farRight(le->width() - 5, le->height() / 2);

    QTest::mouseDClick(le, Qt::LeftButton, Qt::NoModifier, inHello);
    QCOMPARE(le->selectedText(), QStringLiteral("hello"));
    // Far from the double click, where the base line edit would just place the cursor.
    QTest::mousePress(le, Qt::LeftButton, Qt::NoModifier, farRight);
    QCOMPARE(le->selectedText(), QStringLiteral("hello wide world"));
    QTest::mouseRelease(le, Qt::LeftButton, Qt::NoModifier, farRight);
    QCOMPARE(le->selectedText(), QStringLiteral("hello wide world"));

    // After the interval a press is an ordinary one.
    QTest::mouseDClick(le, Qt::LeftButton, Qt::NoModifier, inHello);
    bool intervalOver = false;
    QTimer::singleShot(
        QApplication::doubleClickInterval() + 50, this, [&intervalOver] { intervalOver = true; });
    QTRY_VERIFY(intervalOver);
    QTest::mouseClick(le, Qt::LeftButton, Qt::NoModifier, farRight);
    QVERIFY(!le->hasSelectedText());
    QCOMPARE(le->cursorPosition(), le->text().length());
}

void TestTuoLineEdit::middleClickReplacesSelection()
{
    if (!QApplication::clipboard()->supportsSelection()) {
        QSKIP("the platform has no selection clipboard");
    }
    showWindow();
    le->setText(QStringLiteral("hello world"));
    le->setSelection(6, 5);
    QApplication::clipboard()->setText(QStringLiteral("there"), QClipboard::Selection);
    const QPoint end(le->width() - 5, le->height() / 2);
    QTest::mouseClick(le, Qt::MiddleButton, Qt::NoModifier, end);
    QCOMPARE(le->text(), QStringLiteral("hello there"));

    // Read-only: nothing is deleted.
    le->setText(QStringLiteral("hello world"));
    le->setReadOnly(true);
    le->setSelection(6, 5);
    QApplication::clipboard()->setText(QStringLiteral("there"), QClipboard::Selection);
    QTest::mouseClick(le, Qt::MiddleButton, Qt::NoModifier, end);
    QCOMPARE(le->text(), QStringLiteral("hello world"));
}

QTEST_MAIN(TestTuoLineEdit)
#include "tst_tuolineedit.moc"
