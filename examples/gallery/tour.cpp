// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tour.h"

#include "gallery.h"

#include <tuocombobox.h>
#include <tuocompletionbox.h>
#include <tuohistorycombobox.h>
#include <tuolineedit.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCollator>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <algorithm>

namespace {
// Long enough for a slow machine under a sanitizer; a step that needs it has failed anyway.
constexpr int stepTimeoutMs = 5000;
// The interval at which waitForStep() asks again whether a step is ready. With a limit of 5000 ms
// and 20 ms between polls, a step gets 251 checks: one straight after its action and 250 more
// before it counts as not reached.
constexpr int pollMs = 20;
// Lets the last repaints and geometry changes land before the picture is taken.
constexpr int settleMs = 120;

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Shortens a popup's list for a description. A null box gives an empty list. Beyond n rows the
// result has n + 1 strings, the last being "...": with n = 4, six rows give four texts and the
// dots, while four rows come back unchanged.
QStringList firstRows(TuoCompletionBox *box, int n)
{
    QStringList rows = box ? box->items() : QStringList();
    if (rows.size() > n) {
        rows = rows.mid(0, n);
        rows.append(QStringLiteral("..."));
    }
    return rows;
}

// The result starts with a space because the descriptions place it directly behind the quoted text
// ("%1%2"). Without a selection it is empty and the sentence closes up.
QString suggestion(const QLineEdit *edit)
{
    return edit->hasSelectedText() ? QStringLiteral(" (the added \"%1\" selected)").arg(edit->selectedText())
                                   : QString();
}

// The topmost open popup if it is a menu, so this is the submenu once one is open. It is null when
// no popup is open, and also when the popup is something other than a menu.
QMenu *activeMenu()
{
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

// By name, not by its text: the tour runs in every language the library speaks.
bool isAutomaticEntry(const QAction *action)
{
    return action && action->objectName() == QLatin1String("completion-mode-automatic");
}

// The entries' texts without their mnemonics and shortcuts, for the manifest.
QJsonArray entryTexts(const QMenu *menu)
{
    QJsonArray texts;
    const QList<QAction *> actions = menu ? menu->actions() : QList<QAction *>();
    for (const QAction *action : actions) {
        if (!action->isSeparator()) {
            // Menu texts may carry the shortcut behind a tab; only the part before it is kept, so
            // "&Copy\tCtrl+C" becomes "&Copy" here and "Copy" after the next line.
            QString text = action->text().section(QLatin1Char('\t'), 0, 0);
            // A doubled ampersand stands for a literal one and must survive the removal of the
            // mnemonic markers. It is parked as \x01 first: "Save && &Quit" becomes "Save \x01
            // &Quit", then "Save \x01 Quit", and the next line turns it into "Save & Quit".
            text.replace(QLatin1String("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
            texts.append(text.replace(QLatin1Char('\x01'), QLatin1Char('&')));
        }
    }
    return texts;
}
} // namespace

// Only builds the list of steps; nothing is typed or shown until start(). The steps hold plain
// pointers to the window's widgets, so those must exist now and outlive the tour.
GalleryTour::GalleryTour(GalleryWindow *window, const QString &directory, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_dir(directory)
{
    // The order of these calls is the order of the run and of the numbers in the file names. Steps
    // build on what earlier ones leave behind: many begin with Escape to close the previous
    // section's popup, and the log section comes last because it needs a log long enough to
    // scroll.
    addStartSteps();
    addModeSteps();
    addPickerSteps();
    addSqueezedSteps();
    addWeightedSteps();
    addSortedSteps();
    addComboSteps();
    addHistorySteps();
    addEmailSteps();
    addExtrasSteps();
    addInputSteps();
    addSourcesSteps();
    addRankedSteps();
    addFinalSteps();
}

GalleryTour::~GalleryTour() = default;

bool GalleryTour::prepare(QString *error)
{
    // Creates the directory with any missing parents, and also succeeds when it already exists.
    // This has to happen before start(), which writes its first image there.
    if (!m_dir.mkpath(QStringLiteral("."))) {
        *error = QStringLiteral("cannot create %1").arg(m_dir.absolutePath());
        return false;
    }
    // Made absolute so that the printed paths hold whatever directory the reader is in.
    m_dir.setPath(m_dir.absolutePath());
    return m_window->addLogFile(m_dir.filePath(QStringLiteral("signals.log")), error);
}

// Registers a step without running it. The action runs once, then ready is polled until it returns
// true or time runs out, so it may be called many times. The description is asked for once, after
// the screenshot, even when the step failed; it must therefore cope with a popup that never
// opened. The name becomes part of the file name.
void GalleryTour::step(const QString &name, const QString &expectation, std::function<void()> action,
    std::function<bool()> ready, std::function<QString()> describe)
{
    m_steps.append({ name, expectation, std::move(action), std::move(ready), std::move(describe) });
}

// Key events enter where the window system delivers them, so shortcut overrides, the popup's event
// filter and the routing to an open menu all take part, as with a keyboard.
QWindow *GalleryTour::keyWindow() const
{
    // Asked anew for each key, since the previous one may have opened or closed a popup. With
    // nested menus this is the innermost one. A popup without a native window falls through to the
    // main window, whose own handle exists only once it has been shown; keys can thus be sent only
    // after start() has shown it.
    if (QWidget *popup = QApplication::activePopupWidget()) {
        if (popup->windowHandle()) {
            return popup->windowHandle();
        }
    }
    return m_window->windowHandle();
}

void GalleryTour::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(keyWindow(), key, modifiers);
}

// Sends one click per character, finding the target window each time because the first letters may
// already open a popup. Characters outside Latin-1 become 0 in toLatin1(), so the texts of the
// steps have to stay within it.
void GalleryTour::type(const QString &text)
{
    for (const QChar c : text) {
        QTest::keyClick(keyWindow(), c.toLatin1());
    }
}

void GalleryTour::focus(QWidget *widget)
{
    // With this reason a line edit does not select its contents, as it would when reached by Tab.
    // Typed text is then inserted at the cursor, which is why steps that replace a field's text
    // press Ctrl+A first.
    widget->setFocus(Qt::OtherFocusReason);
}

// Computes the room for text from the style's own metrics rather than from pixels on screen, and
// returns the placeholders that need more. Hidden fields are skipped, so the answer means
// something only once the window is visible.
QStringList GalleryTour::clippedPlaceholders() const
{
    QStringList clipped;
    const QList<QLineEdit *> edits = m_window->findChildren<QLineEdit *>();
    for (const QLineEdit *edit : edits) {
        if (edit->placeholderText().isEmpty() || !edit->isVisible()) {
            continue;
        }
        // What QLineEdit leaves for text: its contents less the frame, text margins, its own two-pixel
        // margins and the clear button's room.
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth
            = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        const QRect contents = edit->style()
                                   ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                                   .marginsRemoved(edit->textMargins());
        // For contents 200 wide and 24 high this leaves 196 pixels, and 172 with a clear button,
        // whose room is taken to be as wide as the contents are high. A placeholder exactly as
        // wide as the room still counts as whole.
        int room = contents.width() - 4;
        if (edit->isClearButtonEnabled()) {
            room -= contents.height();
        }
        if (edit->fontMetrics().horizontalAdvance(edit->placeholderText()) > room) {
            clipped.append(edit->placeholderText());
        }
    }
    return clipped;
}

bool GalleryTour::popupShown(TuoCompletionBox *box)
{
    // A null box counts as not shown, so the checks can pass on the result of completionBox(false)
    // untested. A visible popup without rows does not count either.
    return box && box->isVisible() && box->count() > 0;
}

int GalleryTour::rowsOf(TuoCompletionBox *box)
{
    return box ? box->count() : 0;
}

void GalleryTour::addStartSteps()
{
    // This step has no action; it waits for the layout to settle. If it times out, the description
    // names the placeholders that are still cut off.
    step(
        QStringLiteral("window"), QStringLiteral("the window is shown, every placeholder whole"), [] {},
        [this] { return m_window->isVisible() && clippedPlaceholders().isEmpty(); },
        [this]() -> QString {
            const QStringList clipped = clippedPlaceholders();
            return QStringLiteral("the gallery as it opens: a field per completion mode, the item count, the "
                                  "other widgets and the empty signal log")
                + (clipped.isEmpty() ? QString()
                                     : QStringLiteral(" (placeholders clipped: %1)")
                                           .arg(clipped.join(QStringLiteral("; "))));
        });
}

void GalleryTour::addModeSteps()
{
    GalleryWindow *w = m_window;
    TuoLineEdit *dropdown = w->modeField(TuoCompletion::ModeDropdownList);

    step(
        QStringLiteral("dropdown-popup"), QStringLiteral("the popup of the Dropdown List field is shown"),
        [this, dropdown] {
            // Key events go to a window, which hands them to its focus widget, so the field must
            // have the focus before the first letter is sent.
            focus(dropdown);
            type(QStringLiteral("comp"));
        },
        [dropdown] { return popupShown(dropdown->completionBox(false)); },
        [dropdown] {
            TuoCompletionBox *box = dropdown->completionBox(false);
            return QStringLiteral("Dropdown List: typing \"comp\" opens the popup with %1 matches: %2")
                .arg(rowsOf(box))
                .arg(firstRows(box, 4).join(QStringLiteral(", ")));
        });

    step(
        QStringLiteral("dropdown-walk"), QStringLiteral("the third row is current and shown in the field"),
        [this] {
            // Rows count from 0 and the popup opens with none current: the check expects the first
            // Down to land on row 0 and the third on row 2. It also compares the field's text with
            // that row, so moving the highlight alone is not enough.
            key(Qt::Key_Down);
            key(Qt::Key_Down);
            key(Qt::Key_Down);
        },
        [dropdown] {
            TuoCompletionBox *box = dropdown->completionBox(false);
            return popupShown(box) && box->currentRow() == 2 && box->currentItem()
                && dropdown->text() == box->currentItem()->text();
        },
        [dropdown] {
            return QStringLiteral("Down three times walks the popup; the field shows the current row, %1")
                .arg(quoted(dropdown->text()));
        });

    step(
        QStringLiteral("dropdown-return"), QStringLiteral("Return closed the popup and kept the row's text"),
        [this] { key(Qt::Key_Return); }, [dropdown] { return !popupShown(dropdown->completionBox(false)); },
        [dropdown] {
            return QStringLiteral("Return takes %1 and closes the popup (returnKeyPressed in the log)")
                .arg(quoted(dropdown->text()));
        });

    step(
        QStringLiteral("dropdown-substring"), QStringLiteral("the popup lists words that contain \"ture\""),
        [this] {
            // Selects the row's text left by the previous step so that "ture" replaces it. Typing
            // may open the ordinary prefix popup before Ctrl+T is pressed, so a visible popup
            // alone proves nothing here.
            key(Qt::Key_A, Qt::ControlModifier);
            type(QStringLiteral("ture"));
            key(Qt::Key_T, Qt::ControlModifier);
        },
        [dropdown] {
            TuoCompletionBox *box = dropdown->completionBox(false);
            // Words that merely start with the text would be the prefix popup's as well.
            const QStringList rows = box ? box->items() : QStringList();
            // "creature" would satisfy both conditions and "tureen" only the first: each row must
            // contain the text, and at least one must have it somewhere other than at the start.
            return popupShown(box) && std::all_of(rows.cbegin(), rows.cend(), [](const QString &row) {
                return row.contains(QLatin1String("ture"));
            }) && std::any_of(rows.cbegin(), rows.cend(), [](const QString &row) {
                return !row.startsWith(QLatin1String("ture"));
            });
        },
        [dropdown] {
            TuoCompletionBox *box = dropdown->completionBox(false);
            return QStringLiteral("Ctrl+T lists the %1 words that contain \"ture\": %2 "
                                  "(substringCompletion in the log)")
                .arg(rowsOf(box))
                .arg(firstRows(box, 4).join(QStringLiteral(", ")));
        });

    TuoLineEdit *automatic = w->modeField(TuoCompletion::ModeAutomatic);
    step(
        QStringLiteral("automatic"), QStringLiteral("the Automatic field completed \"compl\" inline"),
        [this, automatic] {
            // Pressed while the previous field still has the focus, so that its popup closes
            // before the next one is used.
            key(Qt::Key_Escape);
            focus(automatic);
            type(QStringLiteral("compl"));
        },
        [automatic] {
            // "compl" has five letters, so a longer text with a selection means that something was
            // added behind what was typed.
            return automatic->text().startsWith(QLatin1String("compl")) && automatic->text().size() > 5
                && automatic->hasSelectedText();
        },
        [automatic] {
            return QStringLiteral("Automatic: typing \"compl\" completes inline to %1%2")
                .arg(quoted(automatic->text()), suggestion(automatic));
        });

    // Steps are registered long before they run, so the text to compare with cannot be captured by
    // value here. The action stores it when it runs; the check and the description share the same
    // string.
    const auto rotatedFrom = std::make_shared<QString>();
    step(
        QStringLiteral("automatic-rotate"),
        QStringLiteral("Ctrl+Down replaced the completion by the next match"),
        [this, automatic, rotatedFrom] {
            *rotatedFrom = automatic->text();
            // The rotation starts at the match on show: the first press keeps it, the second moves on.
            key(Qt::Key_Down, Qt::ControlModifier);
            key(Qt::Key_Down, Qt::ControlModifier);
        },
        [automatic, rotatedFrom] {
            return automatic->text() != *rotatedFrom && automatic->text().startsWith(QLatin1String("compl"));
        },
        [automatic, rotatedFrom] {
            return QStringLiteral(
                "Ctrl+Down, Ctrl+Down rotate from %1 to the next match, %2 (textRotation in "
                "the log)")
                .arg(quoted(*rotatedFrom), quoted(automatic->text()));
        });

    TuoLineEdit *shortAutomatic = w->modeField(TuoCompletion::ModeShortAutomatic);
    step(
        QStringLiteral("short-automatic"),
        QStringLiteral("the Short Automatic field completed \"interro\" to the common part"),
        [this, shortAutomatic] {
            focus(shortAutomatic);
            type(QStringLiteral("interro"));
        },
        [shortAutomatic] {
            // Seven letters were typed, so an eighth shows that the common part was filled in. No
            // selection is required here, unlike in the Automatic step; the description mentions
            // one only if it is there.
            return shortAutomatic->text().startsWith(QLatin1String("interro"))
                && shortAutomatic->text().size() > 7;
        },
        [shortAutomatic] {
            return QStringLiteral("Short Automatic: \"interro\" completes only as far as all matches agree, "
                                  "to %1%2")
                .arg(quoted(shortAutomatic->text()), suggestion(shortAutomatic));
        });

    TuoLineEdit *manual = w->modeField(TuoCompletion::ModeManual);
    step(
        QStringLiteral("manual-typed"),
        QStringLiteral("the Manual field holds \"obliv\" as typed, without popup"),
        [this, manual] {
            focus(manual);
            type(QStringLiteral("obliv"));
            key(Qt::Key_E, Qt::ControlModifier);
        },
        [manual] {
            // This checks that something did not happen, so it can hold on the very first poll. A
            // popup that came up during the settling time would still appear in the screenshot,
            // but would not fail the step.
            return manual->text() == QLatin1String("obliv") && !popupShown(manual->completionBox(false));
        },
        [] {
            return QStringLiteral("Manual: typing \"obliv\" completes nothing; the first Ctrl+E asks for the "
                                  "completion, which this mode shows only as a list (completion in the log)");
        });

    // Depends on the previous step's Ctrl+E: this is the second press on the unchanged "obliv".
    // Another key or a new text in between would make it a first press again.
    step(
        QStringLiteral("manual-list"), QStringLiteral("Ctrl+E a second time listed the matches in the popup"),
        [this] { key(Qt::Key_E, Qt::ControlModifier); },
        [manual] { return popupShown(manual->completionBox(false)); },
        [manual] {
            TuoCompletionBox *box = manual->completionBox(false);
            return QStringLiteral(
                "Ctrl+E again on the same text lists the %1 matches in the popup: %2 (matches "
                "in the log)")
                .arg(rowsOf(box))
                .arg(firstRows(box, 4).join(QStringLiteral(", ")));
        });

    TuoLineEdit *both = w->modeField(TuoCompletion::ModeDropdownListAutomatic);
    step(
        QStringLiteral("dropdown-automatic"),
        QStringLiteral("the Dropdown List & Automatic field shows the popup and an inline completion"),
        [this, both] {
            key(Qt::Key_Escape);
            focus(both);
            type(QStringLiteral("quar"));
        },
        [both] { return popupShown(both->completionBox(false)) && both->hasSelectedText(); },
        [both] {
            TuoCompletionBox *box = both->completionBox(false);
            return QStringLiteral(
                "Dropdown List & Automatic: \"quar\" opens the popup (%1 rows) and completes "
                "inline to %2%3")
                .arg(rowsOf(box))
                .arg(quoted(both->text()), suggestion(both));
        });

    TuoLineEdit *none = w->modeField(TuoCompletion::ModeNone);
    step(
        QStringLiteral("none"), QStringLiteral("the None field holds exactly what was typed"),
        [this, both, none] {
            key(Qt::Key_Escape);
            // The popup may outlive the first Escape, so a second is sent only if it is still
            // open. Both come before the focus moves, while the keys still reach the field that
            // owns the popup.
            if (popupShown(both->completionBox(false))) {
                key(Qt::Key_Escape);
            }
            focus(none);
            type(QStringLiteral("comp"));
        },
        [none] {
            // The last condition covers popups of other widgets too, such as one left open by an
            // earlier step.
            return none->text() == QLatin1String("comp") && !popupShown(none->completionBox(false))
                && !QApplication::activePopupWidget();
        },
        [] { return QStringLiteral("None: \"comp\" stays as typed, without completion or popup"); });
}

void GalleryTour::addPickerSteps()
{
    TuoLineEdit *picker = m_window->pickerField();
    // Shared by the menu steps: the first stores the open context menu, the next compares against
    // it to tell the submenu from its parent. The QPointer turns null when the menu is deleted, so
    // later steps do not touch a dead object.
    const auto menuAt = std::make_shared<QPointer<QMenu>>();

    step(
        QStringLiteral("picker-menu"), QStringLiteral("the context menu of the last mode field is open"),
        [this, picker] {
            focus(picker);
            // What the Menu key delivers: xcb turns the key into this event before widgets see it.
            const QPoint at(picker->width() / 4, picker->height() / 2);
            // Posted rather than sent, so the action returns before the menu opens. A handler that
            // ran the menu in its own event loop would otherwise hold up the tour before its
            // polling began. The event queue takes ownership of the event.
            QCoreApplication::postEvent(
                picker, new QContextMenuEvent(QContextMenuEvent::Keyboard, at, picker->mapToGlobal(at)));
        },
        [menuAt] {
            *menuAt = activeMenu();
            return menuAt->data() && menuAt->data()->isVisible();
        },
        [] {
            return QStringLiteral(
                "the context menu of \"Your pick\", opened with the Menu key: the line edit's "
                "entries, \"Clear\" and \"Text Completion\" (aboutToShowContextMenu in the log)");
        });

    step(
        QStringLiteral("picker-submenu"),
        QStringLiteral("the Text Completion submenu is open with Automatic highlighted"),
        [this, menuAt] {
            QMenu *menu = menuAt->data();
            // Going up from no selection starts at the last entry, the short way to the submenu.
            // The walk stops at the first entry that has a submenu, and after 20 presses at the
            // latest; without a menu no Up is sent.
            for (int i = 0; menu && i < 20; ++i) {
                if (menu->activeAction() && menu->activeAction()->menu()) {
                    break;
                }
                key(Qt::Key_Up);
            }
            key(Qt::Key_Right);
            // Looks before each Down. It stops when no menu is open, when the submenu did not open
            // and the parent is still on top, or when the wanted entry is highlighted. The limit
            // of ten keeps a submenu without that entry from looping forever; the check below then
            // fails the step.
            for (int i = 0; i < 10; ++i) {
                QMenu *sub = activeMenu();
                if (!sub || sub == menu || isAutomaticEntry(sub->activeAction())) {
                    break;
                }
                key(Qt::Key_Down);
            }
        },
        [menuAt] {
            QMenu *sub = activeMenu();
            return sub && sub != menuAt->data() && isAutomaticEntry(sub->activeAction());
        },
        [] {
            return QStringLiteral("Up and Right open \"Text Completion\": the six modes, the current one "
                                  "checked; Down moves to \"Automatic\"");
        });

    step(
        QStringLiteral("picker-chosen"), QStringLiteral("Return chose Automatic and closed the menus"),
        [this] { key(Qt::Key_Return); },
        [picker] {
            // Closed menus alone would also be the result of Escape, so the mode must have changed
            // as well.
            return !QApplication::activePopupWidget()
                && picker->completionMode() == TuoCompletion::ModeAutomatic;
        },
        [this] {
            return QStringLiteral("Return picks \"Automatic\"; the label reads %1 (completionModeChanged in "
                                  "the log)")
                .arg(quoted(m_window->pickerModeLabel()->text()));
        });

    step(
        QStringLiteral("picker-typing"), QStringLiteral("the field now completes inline"),
        [this] { type(QStringLiteral("keyb")); },
        [picker] { return picker->text().startsWith(QLatin1String("keyb")) && picker->text().size() > 4; },
        [picker] {
            return QStringLiteral("in its new mode the field completes \"keyb\" inline to %1%2")
                .arg(quoted(picker->text()), suggestion(picker));
        });
}

void GalleryTour::addSqueezedSteps()
{
    TuoLineEdit *squeezed = m_window->squeezedField();
    step(
        QStringLiteral("squeezed-tooltip"), QStringLiteral("the tool tip of the squeezed path is shown"),
        [squeezed] {
            // An eighth of the width and half the height is a point well inside the field. The
            // event stands in for a resting mouse pointer; sendEvent() handles it before returning
            // and does not take ownership, so it can live on the stack.
            const QPoint at(squeezed->width() / 8, squeezed->height() / 2);
            QHelpEvent help(QEvent::ToolTip, at, squeezed->mapToGlobal(at));
            QCoreApplication::sendEvent(squeezed, &help);
        },
        [] { return QToolTip::isVisible(); },
        [squeezed] {
            return QStringLiteral("the read-only path shows as %1; its tool tip holds the full path")
                .arg(quoted(squeezed->text()));
        });
}

void GalleryTour::addWeightedSteps()
{
    TuoLineEdit *weighted = m_window->weightedField();
    step(
        QStringLiteral("weighted"), QStringLiteral("the popup of the Weighted field is shown"),
        [this, weighted] {
            // The tool tip is a window of its own and would be painted into this screenshot too if
            // it were still visible.
            QToolTip::hideText();
            focus(weighted);
            type(QStringLiteral("th"));
        },
        [weighted] { return popupShown(weighted->completionBox(false)); },
        [weighted] {
            return QStringLiteral("Weighted: \"th\" lists the sample text's words by frequency: %1")
                .arg(firstRows(weighted->completionBox(false), 6).join(QStringLiteral(", ")));
        });
}

void GalleryTour::addSortedSteps()
{
    TuoLineEdit *sorted = m_window->sortedField();
    step(
        QStringLiteral("sorted"), QStringLiteral("the Sorted field lists its matches in collation order"),
        [this, sorted] {
            key(Qt::Key_Escape);
            focus(sorted);
            type(QStringLiteral("ital"));
        },
        [sorted] {
            TuoCompletionBox *box = sorted->completionBox(false);
            const QStringList rows = box ? box->items() : QStringList();
            // Plain code point order puts every capital first: Italian, Italy, italic. An English
            // collation gives Italian, italic, Italy. Requiring both a capitalised and a
            // lower-case row keeps the order check from passing on a list where the two could not
            // differ.
            const QCollator collator { QLocale() };
            // Capitalised and lower-case words among one another, as the locale orders them.
            return popupShown(box)
                && std::is_sorted(rows.cbegin(), rows.cend(),
                    [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; })
                && std::any_of(
                    rows.cbegin(), rows.cend(), [](const QString &row) { return row.at(0).isUpper(); })
                && std::any_of(
                    rows.cbegin(), rows.cend(), [](const QString &row) { return row.at(0).isLower(); });
        },
        [sorted] {
            return QStringLiteral(
                "Sorted, ignoring case: \"ital\" lists the words as the locale orders them: %1")
                .arg(firstRows(sorted->completionBox(false), 8).join(QStringLiteral(", ")));
        });
}

void GalleryTour::addComboSteps()
{
    TuoComboBox *urls = m_window->urlCombo();
    step(
        QStringLiteral("url-popup"), QStringLiteral("the URL combo box shows its completion popup"),
        [this, urls] {
            key(Qt::Key_Escape);
            focus(urls);
            type(QStringLiteral("https://doc"));
        },
        [urls] { return popupShown(urls->completionBox(false)); },
        [urls] {
            return QStringLiteral("URL combo box: \"https://doc\" lists %1")
                .arg(firstRows(urls->completionBox(false), 4).join(QStringLiteral(", ")));
        });

    step(
        QStringLiteral("url-chosen"), QStringLiteral("Down and Return chose a URL item"),
        [this] {
            // Down makes a row of the completion popup current and Return accepts it. The check
            // wants the popup closed and a valid index, since currentIndex() is -1 when no item is
            // current.
            key(Qt::Key_Down);
            key(Qt::Key_Return);
        },
        [urls] { return !popupShown(urls->completionBox(false)) && urls->currentIndex() >= 0; },
        [urls] {
            return QStringLiteral("Down and Return choose %1, an item of the combo box (returnPressed and "
                                  "textActivated in the log)")
                .arg(quoted(urls->currentText()));
        });

    // This is the combo box's own list, not the completion popup, so the check looks at view()
    // instead of completionBox().
    step(
        QStringLiteral("url-list"), QStringLiteral("F4 opened the combo box's list"),
        [this] { key(Qt::Key_F4); }, [urls] { return urls->view()->isVisible(); },
        [urls] {
            return QStringLiteral("F4 opens the combo box's own list of %1 URL items").arg(urls->count());
        });
}

void GalleryTour::addHistorySteps()
{
    TuoHistoryComboBox *history = m_window->historyCombo();
    const QStringList entries = { QStringLiteral("completion modes"), QStringLiteral("completion popup"),
        QStringLiteral("history walk") };

    step(
        QStringLiteral("history-added"),
        QStringLiteral("three entries were added to the history with Return"),
        [this, history, entries] {
            key(Qt::Key_Escape);
            focus(history);
            // Ctrl+A makes each text replace the one before; without it the second entry would be
            // typed onto the first.
            for (const QString &entry : entries) {
                key(Qt::Key_A, Qt::ControlModifier);
                type(entry);
                key(Qt::Key_Return);
            }
        },
        [history, entries] {
            const QStringList items = history->historyItems();
            // The newest entry comes first, so the expected order is the reverse of the typing
            // order: "history walk", "completion popup", "completion modes". Only the first three
            // are compared, so older entries may follow.
            return items.size() >= 3
                && items.mid(0, 3) == QStringList({ entries[2], entries[1], entries[0] });
        },
        [history] {
            return QStringLiteral(
                "History: three texts entered with Return are the history now, newest first: "
                "%1 (returnPressed and textActivated in the log)")
                .arg(history->historyItems().join(QStringLiteral(", ")));
        });

    step(
        QStringLiteral("history-list"), QStringLiteral("F4 opened the history list"),
        [this] { key(Qt::Key_F4); }, [history] { return history->view()->isVisible(); },
        [] { return QStringLiteral("F4 opens the history list, newest entry first"); });

    step(
        QStringLiteral("history-walk"), QStringLiteral("Up twice walked back to the oldest entry"),
        [this] {
            // Closes the list opened by F4, so that the Up keys walk the history in the field
            // instead of moving the list's highlight. Two presses have to end on entries[0], the
            // third item of the history.
            key(Qt::Key_Escape);
            key(Qt::Key_Up);
            key(Qt::Key_Up);
        },
        [history, entries] { return history->currentText() == entries[0]; },
        [history] {
            return QStringLiteral("Up, Up walks back through the history to %1")
                .arg(quoted(history->currentText()));
        });

    step(
        QStringLiteral("history-complete"), QStringLiteral("the history completes \"comp\" in a popup"),
        [this] {
            key(Qt::Key_A, Qt::ControlModifier);
            type(QStringLiteral("comp"));
        },
        [history] { return popupShown(history->completionBox(false)); },
        [history] {
            return QStringLiteral("typing \"comp\" completes from the history: %1")
                .arg(firstRows(history->completionBox(false), 4).join(QStringLiteral(", ")));
        });
}

void GalleryTour::addEmailSteps()
{
    QLineEdit *email = m_window->emailField();
    QLabel *state = m_window->emailStateLabel();
    const struct
    {
        const char *name;
        const char *typed;
        const char *state;
    } stages[] = {
        { "email-intermediate", "ann.smith@", "Intermediate" },
        { "email-acceptable", "example.org", "Acceptable" },
        { "email-invalid", " x", "Invalid" },
    };
    bool first = true;
    for (const auto &stage : stages) {
        const QString typed = QString::fromLatin1(stage.typed);
        const QString expected = QString::fromLatin1(stage.state);
        step(
            QString::fromLatin1(stage.name), QStringLiteral("the validator's state reads %1").arg(expected),
            [this, email, typed, first] {
                // The flag is captured by value, so it is true only in the first stage's action.
                // The later stages leave the focus and the cursor alone and simply go on typing.
                if (first) {
                    key(Qt::Key_Escape);
                    focus(email);
                }
                type(typed);
            },
            [state, expected] { return state->text() == expected; },
            [email, state] {
                return QStringLiteral("E-mail: %1 is %2").arg(quoted(email->text()), state->text());
            });
        first = false;
    }
}

void GalleryTour::addFinalSteps()
{
    QPlainTextEdit *log = m_window->logView();
    step(
        QStringLiteral("log"), QStringLiteral("the log, scrolled back to its first line"),
        [this, log] {
            focus(log);
            key(Qt::Key_Home, Qt::ControlModifier);
        },
        [log] {
            // A scroll bar at 0 proves nothing while the log fits its view, so there must also be
            // something to scroll.
            return log->blockCount() > 1 && log->verticalScrollBar()->maximum() > 0
                && log->verticalScrollBar()->value() == 0;
        },
        [this] {
            return QStringLiteral(
                "the signal log, scrolled back to its start with Ctrl+Home: %1 lines in all")
                .arg(m_window->logLines().size());
        });
}

void GalleryTour::start()
{
    // Installed before the window is shown and kept until finish(), so that the windows appearing
    // during the steps are recorded in the order they are shown.
    qApp->installEventFilter(this);
    m_window->resize(1180, 860);
    m_window->move(20, 20);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    // Runs the event loop until the window is active, as keyboard focus depends on that. A timeout
    // is recorded as a failure, but the tour goes on so that its screenshots can show what
    // happened.
    if (!QTest::qWaitForWindowActive(m_window, stepTimeoutMs)) {
        m_failures.append(QStringLiteral("the window never became active"));
    }

    // The reference for "blank": an empty main window of the same size and style.
    QMainWindow empty;
    empty.resize(m_window->size());
    const QString emptyPath = m_dir.filePath(QStringLiteral("empty-window.png"));
    // grab() renders the window without showing it, so it takes no focus and the event filter does
    // not record it.
    empty.grab().toImage().save(emptyPath, "PNG");
    QTextStream(stdout) << emptyPath
                        << ": not a step: an empty main window of the same size, against which the tour test "
                           "tells a blank screenshot"
                        << Qt::endl;

    QTimer::singleShot(0, this, &GalleryTour::runNextStep);
}

bool GalleryTour::eventFilter(QObject *watched, QEvent *event)
{
    // Popups are windows of their own: remember the order they appear in, to paint them the same way.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->isWindow() && widget != m_window) {
            // Removing the window first moves one that is shown again to the end and keeps the
            // list free of duplicates. A reopened popup is then painted on top, as it appears on
            // screen.
            m_shownWindows.removeAll(QPointer<QWidget>(widget));
            m_shownWindows.append(widget);
        }
    }
    // The filter only watches; the event goes on to its receiver.
    return QObject::eventFilter(watched, event);
}

void GalleryTour::runNextStep()
{
    // The index moves before the step runs, so it has to stand one before the step that is due.
    // Past the last step, or when the window is gone, the tour ends.
    ++m_current;
    if (m_current >= m_steps.size() || !m_window) {
        finish();
        return;
    }
    m_steps[m_current].action();
    waitForStep(0);
}

void GalleryTour::waitForStep(int waitedMs)
{
    // Readiness is tested before the limit, so a step that gets there on the last poll still
    // counts. The waited time is the sum of the poll intervals, not a clock reading, so a slow
    // check stretches the real limit. A step out of time is captured at once, without the settling
    // delay.
    if (m_steps[m_current].ready()) {
        QTimer::singleShot(settleMs, this, [this] { capture(true); });
    } else if (waitedMs >= stepTimeoutMs) {
        capture(false);
    } else {
        QTimer::singleShot(pollMs, this, [this, waitedMs] { waitForStep(waitedMs + pollMs); });
    }
}

// Composes the picture from the widgets instead of reading the screen: first the main window, then
// the visible recorded windows in the order they were shown. Windows of other programs cannot get
// into it. The popups' rectangles are returned in the main window's logical coordinates.
QImage GalleryTour::screenshot(QList<QRect> *popups) const
{
    const qreal ratio = m_window->devicePixelRatioF();
    // Sized in device pixels: a window of 1180 by 860 at a ratio of 2 gives 2360 by 1720. Setting
    // the ratio on the image lets the painter below keep using logical coordinates. A new QImage
    // is uninitialised, hence the fill.
    QImage image(m_window->size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(m_window->palette().color(QPalette::Window));
    QPainter painter(&image);
    painter.drawPixmap(0, 0, m_window->grab());
    const QRect bounds(QPoint(0, 0), m_window->size());
    const QPoint origin = m_window->mapToGlobal(QPoint(0, 0));
    for (const QPointer<QWidget> &window : m_shownWindows) {
        // A deleted popup leaves a null pointer in the list, and a closed one stays there hidden;
        // both are passed over.
        if (!window || !window->isVisible()) {
            continue;
        }
        // Turns the screen position into one relative to the window: with the window's contents at
        // (20, 20), a popup at (120, 220) is painted at (100, 200).
        const QRect rect(window->mapToGlobal(QPoint(0, 0)) - origin, window->size());
        painter.drawPixmap(rect.topLeft(), window->grab());
        if (rect.intersects(bounds)) {
            // Only the part inside the picture is recorded. In a window of 1180 by 860, a popup at
            // (1100, 800) sized 200 by 100 is entered as 80 by 60; one wholly outside is not
            // entered.
            popups->append(rect.intersected(bounds));
        }
    }
    return image;
}

// Ends a step whether or not it was reached: saves the picture, prints it, adds it to the manifest
// and schedules the next step. A failure is noted without stopping the tour.
void GalleryTour::capture(bool reached)
{
    const Step &current = m_steps.at(m_current);
    // Numbers start at 1 and are padded to two digits, so the first step gives "01-window.png" and
    // the files sort in the order of the run.
    const QString file
        = QStringLiteral("%1-%2.png").arg(m_current + 1, 2, 10, QLatin1Char('0')).arg(current.name);
    const QString path = m_dir.filePath(file);
    QList<QRect> popups;
    const QImage image = screenshot(&popups);
    const bool saved = image.save(path, "PNG");
    const QString description = current.describe();

    QTextStream out(stdout);
    out << path << ": " << description << Qt::endl;
    if (!reached) {
        const QString failure = QStringLiteral("%1: not reached: %2").arg(file, current.expectation);
        QTextStream(stderr) << "gallery tour: " << failure << Qt::endl;
        m_failures.append(failure);
    }
    if (!saved) {
        const QString failure = QStringLiteral("%1: cannot write %2").arg(file, path);
        QTextStream(stderr) << "gallery tour: " << failure << Qt::endl;
        m_failures.append(failure);
    }

    QJsonArray rects;
    for (const QRect &rect : std::as_const(popups)) {
        rects.append(QJsonArray({ rect.x(), rect.y(), rect.width(), rect.height() }));
    }
    // What the open menus say, so that the tour test can tell whether they speak one language.
    QJsonArray menus;
    // Menus appear in the order they were shown, so a parent's entries precede those of its
    // submenu. The cast gives null for deleted windows and for popups that are not menus.
    for (const QPointer<QWidget> &window : std::as_const(m_shownWindows)) {
        if (auto *menu = qobject_cast<QMenu *>(window.data()); menu && menu->isVisible()) {
            menus.append(entryTexts(menu));
        }
    }
    m_manifestSteps.append(QJsonObject({
        { QStringLiteral("file"), file },
        { QStringLiteral("description"), description },
        { QStringLiteral("expectation"), current.expectation },
        { QStringLiteral("reached"), reached },
        { QStringLiteral("popups"), rects },
        { QStringLiteral("menus"), menus },
    }));
    // Goes through the event loop rather than calling directly: pending events are handled between
    // steps, and the call stack does not grow with their number.
    QTimer::singleShot(0, this, &GalleryTour::runNextStep);
}

void GalleryTour::finish()
{
    qApp->removeEventFilter(this);
    // The window may be gone when the tour ends early; the manifest is still written, with a size
    // of 0 and a ratio of 1.
    QJsonObject window({
        { QStringLiteral("width"), m_window ? m_window->width() : 0 },
        { QStringLiteral("height"), m_window ? m_window->height() : 0 },
        { QStringLiteral("devicePixelRatio"), m_window ? m_window->devicePixelRatioF() : 1.0 },
    });
    // File names are entered without their directory, so the manifest stays valid when the whole
    // directory is moved.
    QJsonObject manifest({
        { QStringLiteral("platform"), QGuiApplication::platformName() },
        { QStringLiteral("platformNote"), m_platformNote },
        { QStringLiteral("window"), window },
        { QStringLiteral("emptyWindow"), QStringLiteral("empty-window.png") },
        { QStringLiteral("log"), QStringLiteral("signals.log") },
        { QStringLiteral("steps"), m_manifestSteps },
        { QStringLiteral("failures"), QJsonArray::fromStringList(m_failures) },
    });
    QFile file(m_dir.filePath(QStringLiteral("tour.json")));
    // Nothing is written if opening fails. A failure noted here comes too late for the manifest
    // itself, but still counts in the summary and the exit code below.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(QJsonDocument(manifest).toJson()) < 0) {
        m_failures.append(QStringLiteral("cannot write %1").arg(file.fileName()));
    }
    file.close();

    QTextStream out(stdout);
    out << m_dir.filePath(QStringLiteral("signals.log"))
        << ": the signals the widgets emitted during the tour" << Qt::endl;
    out << file.fileName() << ": the list of screenshots, for the tour test" << Qt::endl;
    if (m_failures.isEmpty()) {
        out << "Tour complete: " << m_steps.size() << " screenshots in " << m_dir.path() << Qt::endl;
    } else {
        QTextStream(stderr) << "Tour finished with " << m_failures.size() << " failed step(s)." << Qt::endl;
    }
    // Comes last because main() connects this signal to QCoreApplication::exit: the value becomes
    // the program's exit code, 0 only when no failure was recorded.
    Q_EMIT finished(m_failures.isEmpty() ? 0 : 1);
}
