// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT

// Seeded random stress run of the widgets: key, mouse and context-menu events and public API calls on
// line edits, popups and both combo boxes, with widgets and completion objects destroyed at any moment,
// also from inside their own signals and menus (a menu runs its own event loop, so timers drive it).
// After every step it checks what must hold whatever came before. A crash, a sanitizer report, a hang or
// a broken promise prints the seed that replays it.
//
// A run is a series of rounds; round seed N builds a few widgets and takes a fixed number of steps on
// them. Seeds that once failed are kept in seeds.txt next to this file and replayed first.
//
// stress_tuowidgets                      kept seeds, then a few fixed rounds (the ctest form)
// stress_tuowidgets --seconds S          kept seeds, then random rounds until S seconds have passed
// stress_tuowidgets --seed N [--rounds R] rounds N .. N+R-1 only (replays a printed failure)
// Other options: --steps K (steps per round), --seeds FILE, --verbose.
// TUO_STRESS_SEED, TUO_STRESS_ROUNDS and TUO_STRESS_SECONDS stand in for the options.

#include <tuocombobox.h>
#include <tuocompletion.h>
#include <tuocompletionbox.h>
#include <tuoemailvalidator.h>
#include <tuohistorycombobox.h>
#include <tuolineedit.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QInputMethodEvent>
#include <QListWidgetItem>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The two tests cannot share one condition: a preprocessor without __has_feature could not parse
// the call, so it sits in an #if of its own. Either way the rest of the code looks at
// TUO_STRESS_ASAN only.
#define TUO_STRESS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TUO_STRESS_ASAN 1
#endif
#endif

#ifdef TUO_STRESS_ASAN
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
// Not every compiler ships the allocator header; the runtime always has the function.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#ifdef TUO_STRESS_ASAN
// The rounds check for leaks as they go, with or without the suppressions CI hands over: what the system
// libraries Qt loads keep for good is not ours (the same list as .ci/lsan.supp).
extern "C" const char *__lsan_default_suppressions()
{
    // Each line is a pattern that the leak checker looks for in the module, function and source
    // names of a leak's stack; one hit anywhere in the stack drops that leak from the report.
    return "leak:libfontconfig.so\nleak:libxcb\nleak:libX11.so\nleak:libdbus-1.so\nleak:libxkbcommon\n";
}
#endif

namespace {

// ---------------------------------------------------------------------------------------------
// Reporting. A sanitizer or a signal may end the process anywhere, so the seed lives in globals and is
// printed with write(2) only.

std::atomic<quint64> currentSeed { 0 };
// -1 until the first step of the process. run() sets it to the step count while it probes menus
// and tears down, so with 150 steps a report "at step 150" points behind the last step.
std::atomic<int> currentStep { -1 };
// Start of the step being timed, on the clock of nowMs(). 0 means that nothing is being timed and
// the watchdog looks away, as it is between rounds.
std::atomic<qint64> stepStartedMs { 0 };
// Set by the first report. One failure often sets off another, such as an abort after a sanitizer
// report, and only the first names the cause.
std::atomic<bool> reported { false };
// Cleared once by main() before it joins the watchdog, whose loop ends on it.
std::atomic<bool> running { true };

// What the rounds reached, for the summary: a run that never opens a menu proves little.
struct Coverage
{
    // Raised when driveMenu() first finds the menu it waited for. The operations that follow on
    // the same menu come in with attempt -1 and do not add to it.
    long menus = 0;
    // Raised by check() for each visible popup it finds, so two popups open after one step add
    // two.
    long popups = 0;
    // Counts the victims of destroyStep(), including those only marked with deleteLater(). What
    // armDestruction() brings about is not in it.
    long destroyed = 0;
    long destroyedInMenus = 0;
    // Letters after which the field held more text than was typed, that is, how often
    // checkInlineSuggestion() had something to compare.
    long suggestions = 0;
    long steps = 0;
} coverage;

// The steady clock does not jump when the system time is set, so differences between two calls can
// be trusted for deadlines and for the watchdog. The value itself means nothing as a time of day.
qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// May run inside a signal handler, a sanitizer callback or the watchdog thread, with the heap in
// any state. It therefore uses a buffer on the stack and the atomics above, and touches neither Qt
// nor allocated memory.
void reportFailure(const char *what)
{
    // exchange() tests and sets in one go, so when the watchdog and a crashing main thread arrive
    // together just one of them prints.
    if (reported.exchange(true)) {
        return;
    }
    // snprintf() returns the length it wanted, not the length it wrote, and write() below uses
    // that length. The text passed in must therefore stay short enough for the message and two
    // seeds of up to 20 digits to fit.
    char buffer[512];
    const unsigned long long seed = currentSeed.load();
    const int length = std::snprintf(buffer, sizeof buffer,
        "\nwidget stress: %s in round seed %llu at step %d\n"
        "widget stress: replay with: stress_tuowidgets --seed %llu\n",
        what, seed, currentStep.load(), seed);
    if (length > 0) {
        // The result is kept in an unused variable to satisfy compilers that warn when it is
        // ignored; there is nothing left to do when standard error cannot be written.
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, buffer, size_t(length));
    }
}

// Reports, then lets the process die of the same signal, so that the caller still sees a crash and
// not an ordinary exit code.
void onFatalSignal(int signal)
{
    reportFailure(signal == SIGABRT ? "abort" : "fatal signal");
    // The default action has to be back before the signal is raised again; otherwise raise() would
    // lead into this handler once more.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void installReporting()
{
#ifdef TUO_STRESS_ASAN
    // The sanitizer runtime calls this when it is about to end the process after its own report,
    // so the seed comes out below the stack trace.
    __sanitizer_set_death_callback([] { reportFailure("sanitizer report"); });
#else
    // The sanitizers handle these signals themselves and would lose their report under our handler.
    for (int signal : { SIGSEGV, SIGBUS, SIGFPE, SIGILL }) {
        std::signal(signal, onFatalSignal);
    }
#endif
    // Needed in both kinds of build: failed assertions, qFatal() and std::terminate() all end in
    // an abort.
    std::signal(SIGABRT, onFatalSignal);
}

// A step that does not end is a hang: a menu that never closes, a loop that never returns.
void watchdog(qint64 limitMs)
{
    // Runs in its own thread, since the main thread is the one that may be stuck. It looks four
    // times a second, so a hang is noticed about 250 ms late at worst, and main() waits about as
    // long for the thread to end.
    while (running.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        // Read once into a local. If run() reset the value to 0 between the test and the
        // subtraction, the difference would be the whole clock value and look like a hang.
        const qint64 started = stepStartedMs.load();
        if (started && nowMs() - started > limitMs) {
            reportFailure("hang (one step took too long)");
            // _Exit() runs no destructors and no exit handlers, which could block on whatever the
            // stuck main thread holds. Code 3 tells a hang from a broken promise (1) and from bad
            // input (2).
            std::_Exit(3);
        }
    }
}

// Prints the detail first and the seed after it, then ends at once. Unwinding through widgets in
// an unknown state could crash and bury the message; standard error is unbuffered, so _Exit()
// loses none of it.
[[noreturn]] void promiseBroken(const QString &message)
{
    std::fprintf(stderr, "\nwidget stress: broken promise: %s\n", qPrintable(message));
    reportFailure("broken promise");
    std::_Exit(1);
}

// Bytes the program holds now, not what the allocator took from the system. The sanitizer replaces
// malloc(), so glibc's own figures would not show its blocks and its runtime has to be asked.
qint64 heapInUse()
{
#ifdef TUO_STRESS_ASAN
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    // glibc counts large blocks, which it maps one by one, apart from those in its arenas; the sum
    // covers both, so a 100000-character text is seen wherever it landed.
    return qint64(info.uordblks + info.hblkhd);
#endif
}

// ---------------------------------------------------------------------------------------------
// Texts

const char16_t *const vocabulary[] = {
    u"a",
    u"ap",
    u"app",
    u"apple",
    u"apples",
    u"apricot",
    u"b",
    u"ba",
    u"banana",
    u"Banana",
    u"bandana",
    u"cherry",
    u"\u00c4pfel",
    u"\u00e4pfel",
    u"x:1",
    u"a:b:3",
    u"\u65e5\u672c",
    u"\u65e5\u672c\u8a9e",
    u"e\u0301",
    u"\ufb01le",
    u"\u00df",
    u"SS",
    u" ",
    u"a b",
    u"http://host/a path?q=1",
    u"~/dir",
    u"user@example.org",
    u"\u05e9\u05dc\u05d5\u05dd",
    u"\u0645\u0631\u062d\u0628\u0627",
    u"\U0001f600",
};
// Taken from the array, so an added word joins word() by itself. text() also picks the entries 27
// and 28 by position for its right-to-left case: put new words behind those, or adjust the number
// there.
constexpr int vocabularySize = int(sizeof vocabulary / sizeof vocabulary[0]);

// Keys most typing uses: the letters of the vocabulary, so that typed text reaches its items.
const char typedLetters[] = "aaappplebnrcxs :";

// create() turns a number from 0 to 2 into a kind, so a new one also needs that range raised and a
// case in its switch.
enum class Kind { LineEdit, Combo, History };

// One widget under test. Entries whose widget has died stay in the list with a null pointer and
// are passed over. References to entries are held across whole steps, even while a menu's event
// loop runs; that works because the list grows in create() only, which step() calls and then
// returns from at once.
struct Subject
{
    // Shared by up to three subjects. Deleting it takes their widgets along, and all these
    // pointers turn null by themselves.
    QPointer<QWidget> window;
    QPointer<QWidget> widget;
    // Set once in create(). The static casts of widget rest on it, so the two must not be set
    // apart.
    Kind kind = Kind::LineEdit;
    // The history's completion object known to hold exactly its texts; null when calls that may
    // legitimately set them apart (base-class row edits, another completion object) have run.
    QPointer<TuoCompletion> trustedCompletion;
    // Says whether checkHistory() may compare. Cleared before calls that touch only one side, set
    // again by trust() after a call that fills both.
    bool trusted = false;
};

// One round. run() repeats step(), settle() and check(), then calls probeMenus() and teardown().
// Each choice is drawn from gen in turn, so one draw more or less anywhere shifts all later ones:
// after such a change a kept seed still runs but does something else. It is a QObject so that its
// timers end with it.
class Stress : public QObject
{
public:
    Stress(quint64 roundSeed, int stepCount, bool verbosely)
        : gen(roundSeed)
        , steps(stepCount)
        , verbose(verbosely)
    { }

    void run();

    // A window of one pixel in a corner, present in every round, that takes the pointer between them.
    static inline QWidget *parking = nullptr;

private:
    // Randomness
    std::mt19937_64 gen;
    // A number from 0 to n - 1. For n of 1 or less it is 0 and nothing is drawn from gen, so
    // callers may pass the size of an empty list, but must not take the 0 for a valid index then.
    int below(int n) { return n <= 1 ? 0 : int(gen() % quint64(n)); }
    // Draws one number from 0 to 99, so chance(0) never holds and chance(100) always does; both
    // still use up a draw.
    bool chance(int percent) { return below(100) < percent; }
    QString word() { return QString::fromUtf16(vocabulary[below(vocabularySize)]); }
    // Every mode, the inline ones (where typing changes most) more often.
    TuoCompletion::CompletionMode mode()
    {
        // 28 of 100 calls give ModeAutomatic here and 12 ModeShortAutomatic; the other 60 spread
        // evenly over the mode values 1 to 6.
        return chance(40) ? (chance(70) ? TuoCompletion::ModeAutomatic : TuoCompletion::ModeShortAutomatic)
                          : TuoCompletion::CompletionMode(1 + below(6));
    }
    QString text();
    QStringList texts();
    // Draws nothing from gen, so a replay with --verbose takes the same steps. Standard error is
    // unbuffered: the last line printed before a crash names the call that was running.
    void trace(const char *what, int choice)
    {
        if (verbose) {
            std::fprintf(stderr, "  step %d: %s %d\n", currentStep.load(), what, choice);
        }
    }
    // A point in the widget's own coordinates. A widget with no width or height gives 0 there,
    // which lies outside it; events are sent to it all the same.
    QPoint pointIn(const QWidget *widget)
    {
        return QPoint(below(qMax(1, widget->width())), below(qMax(1, widget->height())));
    }

    // Subjects
    Subject *pick();
    void create();
    TuoLineEdit *lineEditOf(const Subject &s) const;
    TuoCompletion *pickCompletion(bool allowNew);
    void distrust(TuoCompletion *completion);
    void trust(Subject &s);

    // Steps
    void step();
    void keyStep(Subject &s);
    void mouseStep(Subject &s);
    void contextMenuStep(Subject &s);
    void driveMenu(int generation, int attempt, int opsLeft);
    void closeMenus();
    void lineEditStep(Subject &s, TuoLineEdit *edit);
    void popupStep(TuoCompletionBox *box);
    void comboStep(Subject &s);
    void historyStep(Subject &s);
    void completionStep(TuoCompletion *completion);
    void destroyStep(bool inMenu);
    void armDestruction();
    void settle();

    // Promises
    void check();
    void checkHistory(Subject &s);
    static QString inlineTypingBase(QWidget *target);
    static void checkInlineSuggestion(TuoLineEdit *edit, const QString &typed);
    static void checkSqueezed(TuoLineEdit *edit);
    void probeMenus();
    void teardown();

    int steps;
    bool verbose;
    // Only ever grows; dead entries cost a test each and keep the others in place.
    std::vector<Subject> subjects;
    // Objects made by pickCompletion() and those whose deletion a line edit was told to leave
    // alone. A widget may still delete one of them, hence the guarded pointers; teardown() deletes
    // what is left.
    QList<QPointer<TuoCompletion>> completions;
    // Number of the menu being driven. It goes up before and after each one, and a driveMenu()
    // timer that carries another number does nothing.
    int menuGeneration = 0;
    // Above 0 while a context-menu event is being delivered, which for a menu with its own event
    // loop means as long as it is open.
    int menuDepth = 0;
    // A fresh directory for each round, removed with it. A history saved in one round can thus not
    // be restored in the next, which would make a seed depend on what ran before.
    QTemporaryDir settingsDir;
};

// Ten special kinds come up once in 24 calls each; the other 14 give one word or two joined ones.
// Most texts stay plain enough to match one another, so that completion has something to find.
QString Stress::text()
{
    switch (below(24)) {
    case 0:
        return QString();
    case 1:
        // Long enough that anything quadratic in the length shows as a hang.
        return chance(50) ? word().repeated(100000 / qMax<qsizetype>(1, word().size()) + 1).left(100000)
                          : QString(100000, QChar(u'a' + below(3)));
    case 2: // lone surrogates, high or low
        // 0xd800 to 0xdfff, the whole surrogate range. Without a partner such a unit is not a
        // character, and the word behind it, when there is one, does not supply it.
        return word() + QChar(char16_t(0xd800 + below(0x800))) + (chance(50) ? word() : QString());
    case 3:
        // A null character in the middle: a conversion that takes the text for a C string would
        // lose the second half.
        return word() + QChar(0) + word();
    case 4: // right to left, with explicit direction marks and overrides
        return (chance(50) ? QStringLiteral("\u202e") : QStringLiteral("\u200f")) + word()
            + QString::fromUtf16(vocabulary[27 + below(2)]);
    case 5: { // a base and a stack of combining marks
        QString s = word();
        // Up to 30 marks as a rule, up to 2000 in one of ten cases, where work done for each mark
        // begins to show.
        const int n = 1 + below(chance(10) ? 2000 : 30);
        for (int i = 0; i < n; ++i) {
            // 0x300 to 0x36f, the block of combining diacritical marks.
            s.append(QChar(char16_t(0x300 + below(0x70))));
        }
        return s;
    }
    case 6: // zero-width runs between words: ends wider than the average
        return word() + QString(1 + below(chance(20) ? 8000 : 200), QChar(0x200b)) + word();
    case 7: { // any code units at all
        QString s;
        const int n = 1 + below(30);
        for (int i = 0; i < n; ++i) {
            // Each unit is any value from 0 to 0xffff, so surrogates, control characters and code
            // points without a character all turn up.
            s.append(QChar(char16_t(gen() & 0xffff)));
        }
        return s;
    }
    case 8:
        return word() + QChar(u"\n\t\r\x7f\x1b"[below(5)]) + word();
    case 9:
        return word() + word() + word();
    default:
        return chance(30) ? word() + word() : word();
    }
}

// Usually 0 to 7 entries, up to 399 in one of 20 lists. Nothing removes duplicates, so with so
// small a vocabulary repeated entries are common, and an empty list is a normal result.
QStringList Stress::texts()
{
    QStringList list;
    const int n = below(chance(5) ? 400 : 8);
    for (int i = 0; i < n; ++i) {
        // Of 100 entries about 45 are one word, 45 two joined and 10 whatever text() makes.
        list.append(chance(90) ? (chance(50) ? word() : word() + word()) : text());
    }
    return list;
}

// Any subject whose widget lives, each with the same chance, or null when none is left. The
// pointer leads into subjects and is good until create() appends.
Subject *Stress::pick()
{
    std::vector<Subject *> alive;
    for (Subject &s : subjects) {
        if (s.widget) {
            alive.push_back(&s);
        }
    }
    return alive.empty() ? nullptr : alive[size_t(below(int(alive.size())))];
}

// The field completion works on, or null: for a dead widget, for a combo box that is not editable,
// and for one that was given a plain QLineEdit, which qobject_cast rejects. Callers have to test
// it each time, since any step may swap the field.
TuoLineEdit *Stress::lineEditOf(const Subject &s) const
{
    if (!s.widget) {
        return nullptr;
    }
    if (s.kind == Kind::LineEdit) {
        return static_cast<TuoLineEdit *>(s.widget.data());
    }
    auto *combo = static_cast<QComboBox *>(s.widget.data());
    return qobject_cast<TuoLineEdit *>(combo->lineEdit());
}

// With allowNew it never returns null: it makes an object when there is none, and in 30 of 100
// calls anyway. Without it, null means that no object is left. New objects go into the list at
// once, so teardown() finds them even if no widget takes them.
TuoCompletion *Stress::pickCompletion(bool allowNew)
{
    // An entry compares equal to null once its object is destroyed. After this line the entries
    // are live and a random pick needs no further test.
    completions.removeAll(nullptr);
    if (allowNew && (completions.isEmpty() || chance(30))) {
        auto *completion = new TuoCompletion;
        completion->setItems(texts());
        completions.append(completion);
        return completion;
    }
    return completions.isEmpty() ? nullptr : completions.at(below(int(completions.size()))).data();
}

// Goes through all subjects because one completion object may serve several history boxes, and a
// change to it sets each of them apart.
void Stress::distrust(TuoCompletion *completion)
{
    for (Subject &s : subjects) {
        if (s.trustedCompletion == completion) {
            s.trusted = false;
        }
    }
}

// To be called right after a call that filled the history and its completion object together.
// Keeping the object as well lets checkHistory() notice when another one is put in its place
// later.
void Stress::trust(Subject &s)
{
    auto *history = static_cast<TuoHistoryComboBox *>(s.widget.data());
    s.trustedCompletion = history->compObj();
    s.trusted = true;
}

// Makes one window with one to three widgets and puts them on the list. This is the one place
// where subjects may be moved in memory, so no reference to an entry may be used after a call.
void Stress::create()
{
    auto *window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose, chance(50));
    auto *layout = new QHBoxLayout(window);
    const int n = 1 + below(3);
    for (int i = 0; i < n; ++i) {
        Subject s;
        s.window = window;
        // The three kinds are equally likely; the number becomes the kind through the order of the
        // enum.
        s.kind = Kind(below(3));
        switch (s.kind) {
        case Kind::LineEdit: {
            // QLineEdit's constructor takes its text past the maximum length; setText() would not.
            auto *edit = new TuoLineEdit(chance(30) ? text().left(32767) : QString(), window);
            if (chance(70)) {
                edit->completionObject()->setItems(texts());
            }
            if (chance(50)) {
                edit->setCompletionMode(mode());
            }
            s.widget = edit;
            break;
        }
        case Kind::Combo: {
            auto *combo = new TuoComboBox(chance(70), window);
            combo->addItems(texts());
            if (combo->isEditable() && chance(60)) {
                combo->completionObject()->setItems(texts());
                combo->setCompletionMode(mode());
            }
            s.widget = combo;
            break;
        }
        case Kind::History: {
            auto *history = new TuoHistoryComboBox(chance(80), window);
            if (chance(50)) {
                history->setCompletionMode(mode());
            }
            s.widget = history;
            // No rows have been edited behind the history's back yet, so checkHistory() can
            // compare from the first step on.
            s.trustedCompletion = history->compObj();
            s.trusted = true;
            break;
        }
        }
        layout->addWidget(s.widget);
        subjects.push_back(s);
    }
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window->resize(150 + below(500), 20 + below(60));
    // Edges and corners of the screen, where the popup has the least room.
    const int x = chance(50) ? below(screen.width()) : (chance(50) ? 0 : screen.width() - window->width());
    // Same split as for x: half of the windows go anywhere, a quarter to the top and a quarter to
    // the bottom. On a screen 1080 high a window of 40 gets 1080 - 40 = 1040, its last row
    // touching the edge.
    const int y = chance(50) ? below(screen.height()) : (chance(50) ? 0 : screen.height() - window->height());
    window->move(x, y);
    window->show();
    // Under a loaded machine the window may come late; the steps do not depend on it.
    (void)QTest::qWaitForWindowExposed(window, 2000);
    // Focus counts only in the active window, so this comes before setFocus().
    window->activateWindow();
    // The last widget made is one of this window's. The wait above ran the event loop, so the
    // guarded pointer is tested and not taken for granted.
    if (QWidget *focus = subjects.back().widget) {
        focus->setFocus();
    }
}

// ---------------------------------------------------------------------------------------------
// Steps

void Stress::step()
{
    Subject *s = pick();
    const auto alive
        = std::count_if(subjects.cbegin(), subjects.cend(), [](const Subject &x) { return x.widget; });
    // With no widget left a window is made without asking; otherwise in 3 of 100 steps as long as
    // fewer than eight live. Seven plus three more makes ten at most. The return matters: s may
    // dangle once subjects has grown.
    if (!s || (alive < 8 && chance(3))) {
        create();
        return;
    }
    // Out of 100 steps 30 send keys, 10 use the mouse, 6 open a context menu, 34 call a widget's
    // functions, 5 a completion object's, 6 a popup's, 5 destroy something and 4 arm a destruction
    // for later.
    const int roll = below(100);
    trace("roll", roll);
    if (roll < 30) {
        keyStep(*s);
    } else if (roll < 40) {
        mouseStep(*s);
    } else if (roll < 46) {
        contextMenuStep(*s);
    } else if (roll < 80) {
        // A line edit goes straight to its own calls. Of 100 history boxes about 25 have their
        // field worked on, 45 get history calls and 30 get calls of the base class, which may set
        // rows and completion apart.
        if (s->kind == Kind::LineEdit || chance(25)) {
            if (TuoLineEdit *edit = lineEditOf(*s)) {
                lineEditStep(*s, edit);
            }
        } else if (s->kind == Kind::History && chance(60)) {
            historyStep(*s);
        } else {
            comboStep(*s);
        }
    } else if (roll < 85) {
        if (TuoCompletion *completion = pickCompletion(true)) {
            completionStep(completion);
        }
    } else if (roll < 91) {
        TuoLineEdit *edit = lineEditOf(*s);
        if (TuoCompletionBox *box = edit ? edit->completionBox(chance(20)) : nullptr) {
            popupStep(box);
        }
    } else if (roll < 96) {
        destroyStep(false);
    } else {
        armDestruction();
    }
}

// Sends typing, input-method events, a bare character or an editing key to the widget, to a combo
// box's field or to an open popup. Any of these events can run a slot from armDestruction(), so
// the receiver may be gone when a call returns.
void Stress::keyStep(Subject &s)
{
    QWidget *target = s.widget;
    if (s.kind != Kind::LineEdit && chance(85)) {
        if (QLineEdit *edit = static_cast<QComboBox *>(target)->lineEdit()) {
            target = edit;
        }
    }
    TuoLineEdit *edit = lineEditOf(s);
    if (edit && chance(15)) {
        if (TuoCompletionBox *box = edit->completionBox(false); box && box->isVisible()) {
            target = box;
        }
    }
    // target itself stays a raw pointer; after an event it may be used only while this guard is
    // not null.
    const QPointer<QWidget> guard = target;
    const int roll = below(100);
    if (verbose) {
        std::fprintf(stderr, "  step %d: key %d into a %s\n", currentStep.load(), roll,
            target->metaObject()->className());
    }
    if (roll < 45) {
        // Mostly the start of a word the completion objects hold, so that typing reaches their items.
        QByteArray letters;
        if (chance(60)) {
            static const char *const words[] = { "apple", "apricot", "banana", "bandana", "cherry", "x:1" };
            if (chance(50)) {
                // Empties the field first, so that the letters are the start of its text and not
                // something in the middle.
                QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(target, Qt::Key_Backspace);
            }
            // One to four letters: "apricot" cut to 3 gives "apr". left() past the end returns the
            // whole word, so "x:1" cut to 4 stays "x:1".
            letters = QByteArray(words[below(6)]).left(1 + below(4));
        } else {
            // Counts down to 0 inclusive, so it gives one to four letters and never an empty
            // string.
            for (int i = below(4); i >= 0; --i) {
                // sizeof counts the closing null character of the literal, which must not be
                // typed; hence the 1 taken off.
                letters.append(typedLetters[below(int(sizeof typedLetters) - 1)]);
            }
        }
        for (int i = 0; i < letters.size() && guard; ++i) {
            const char letter = letters.at(i);
            // Has to be read before the key goes out, because afterwards the field already holds
            // the suggestion. The test below asks for null, not for empty: an empty field is a
            // good start to type from.
            const QString base = inlineTypingBase(target);
            QTest::keyClick(target, letter);
            // The cast needs no check of its own: a base that is not null came from
            // inlineTypingBase(), which returns one for a TuoLineEdit only. With base "ap" and
            // letter "p" the text to find is "app".
            if (guard && !base.isNull()) {
                checkInlineSuggestion(static_cast<TuoLineEdit *>(target), base + QLatin1Char(letter));
            }
        }
    } else if (roll < 56) {
        // An input method composing, then committing or giving up; it only talks to a widget that asks
        // for it (a read-only field does not).
        if (!target->testAttribute(Qt::WA_InputMethodEnabled)) {
            return;
        }
        QInputMethodEvent compose(text().left(6), {});
        QApplication::sendEvent(target, &compose);
        // The composing event alone can end the field's life, so the commit is sent only if it
        // still stands.
        if (guard) {
            QInputMethodEvent commit;
            // The two numbers replace text around the cursor: a start of 0 to 2 characters before
            // it and a length of 0 to 2. An empty string, in 30 of 100 cases, is the input method
            // giving up.
            commit.setCommitString(
                chance(70) ? text().left(chance(5) ? 100000 : 10) : QString(), -below(3), below(3));
            QApplication::sendEvent(target, &commit);
        }
    } else if (roll < 60) {
        // Any character, as an input method would deliver it: the text of one key event.
        const QString typed = chance(50) ? text().left(8) : word();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(target, &press);
        if (guard) {
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, typed);
            QApplication::sendEvent(target, &release);
        }
    } else {
        static const QKeyCombination keys[] = {
            Qt::Key_Backspace,
            Qt::Key_Delete,
            Qt::Key_Left,
            Qt::Key_Right,
            Qt::Key_Home,
            Qt::Key_End,
            Qt::Key_Up,
            Qt::Key_Down,
            Qt::Key_PageUp,
            Qt::Key_PageDown,
            Qt::Key_Return,
            Qt::Key_Enter,
            Qt::Key_Escape,
            Qt::Key_Tab,
            Qt::Key_Backtab,
            Qt::CTRL | Qt::Key_E,
            Qt::CTRL | Qt::Key_T,
            Qt::CTRL | Qt::Key_Up,
            Qt::CTRL | Qt::Key_Down,
            Qt::CTRL | Qt::Key_A,
            Qt::CTRL | Qt::Key_Z,
            Qt::CTRL | Qt::SHIFT | Qt::Key_Z,
            Qt::CTRL | Qt::Key_C,
            Qt::CTRL | Qt::Key_X,
            Qt::CTRL | Qt::Key_V,
            Qt::SHIFT | Qt::Key_Insert,
            Qt::CTRL | Qt::Key_Backspace,
            Qt::CTRL | Qt::Key_Delete,
            Qt::CTRL | Qt::Key_Left,
            Qt::SHIFT | Qt::Key_Left,
            Qt::SHIFT | Qt::Key_End,
            Qt::ALT | Qt::Key_Down,
            Qt::Key_F4,
        };
        // A key is drawn evenly from the list, whose length is computed, so keys can be added
        // without touching this line.
        const QKeyCombination key = keys[below(int(sizeof keys / sizeof keys[0]))];
        if (verbose) {
            std::fprintf(
                stderr, "  step %d: key %s\n", currentStep.load(), qPrintable(QKeySequence(key).toString()));
        }
        // In the other half of the cases the paste takes what an earlier copy or cut left. run()
        // empties the clipboard first, so this too follows from the seed alone.
        if (key == (Qt::CTRL | Qt::Key_V) && chance(50)) {
            QGuiApplication::clipboard()->setText(text());
        }
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
    }
}

// Tries a row of the popup, a row of the combo box's list, the wheel, a drop and last a plain
// click. A branch whose target is not there passes the roll on: 20 clicks a popup row when one is
// open, else turns the wheel over a combo box, and on a lone line edit becomes a drop.
void Stress::mouseStep(Subject &s)
{
    QWidget *target = s.widget;
    auto *combo = s.kind == Kind::LineEdit ? nullptr : static_cast<QComboBox *>(target);
    TuoLineEdit *edit = lineEditOf(s);
    TuoCompletionBox *box = edit ? edit->completionBox(false) : nullptr;
    QAbstractItemView *comboView = combo ? combo->view() : nullptr;

    const int roll = below(100);
    if (box && box->isVisible() && box->count() > 0 && roll < 35) {
        // The count was tested above, since item(0) of an empty list would be null.
        QListWidgetItem *item = box->item(below(box->count()));
        const QPoint at = box->visualItemRect(item).center();
        if (chance(50)) {
            // An item view gets its mouse events through the viewport, and visualItemRect() is in
            // the viewport's coordinates; sent to the box itself the click would miss.
            QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, at);
        } else {
            QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, at);
        }
        return;
    }
    if (comboView && comboView->isVisible() && comboView->model()->rowCount() > 0 && roll < 50) {
        const QModelIndex index = comboView->model()->index(below(comboView->model()->rowCount()), 0);
        QTest::mouseClick(comboView->viewport(), Qt::LeftButton, {}, comboView->visualRect(index).center());
        return;
    }
    if (combo && roll < 60) {
        // Qt counts the wheel in eighths of a degree, and 120 is one notch of a common mouse. 15
        // stands for a fine wheel or touchpad that needs several events for a notch, 0 for an
        // event without movement.
        static const int deltas[] = { 120, -120, 0, 15, -15, 240, -360 };
        const QPoint at = pointIn(combo);
        const bool horizontal = chance(20);
        const int delta = deltas[below(7)];
        const QPoint angle = horizontal ? QPoint(delta, 0) : QPoint(0, delta);
        QWheelEvent wheel(QPointF(at), QPointF(combo->mapToGlobal(at)), QPoint(), angle, Qt::NoButton,
            Qt::NoModifier, Qt::ScrollPhase(below(4)), false);
        QApplication::sendEvent(combo, &wheel);
        return;
    }
    if (roll < 66) {
        // Something dropped onto the field: links or plain text.
        QWidget *field = edit ? static_cast<QWidget *>(edit) : target;
        QMimeData data;
        if (chance(60)) {
            // The first two come from random text and may be empty or invalid, the last has a
            // space in its path.
            data.setUrls({ QUrl(text()), QUrl::fromLocalFile(text()),
                QUrl(QStringLiteral("https://example.org/a b")) });
        } else {
            data.setText(text());
        }
        const QPoint at = pointIn(field);
        const QPointer<QWidget> guard = field;
        // A widget decides on entering whether it takes the data, so a drop without an enter
        // before it would not be what a real drag sends. The data lives on the stack, which is
        // enough as both events are delivered before sendEvent() returns.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(field, &enter);
        // Entering may have destroyed the field. If it lives, the drag ends properly in either
        // branch, with a drop or by leaving.
        if (guard && chance(80)) {
            QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(field, &drop);
        } else if (guard) {
            QDragLeaveEvent leave;
            QApplication::sendEvent(field, &leave);
        }
        return;
    }
    if (chance(30)) {
        // A visible child: the clear button, the combo box's arrow area, an icon.
        const QList<QWidget *> children = target->findChildren<QWidget *>();
        std::vector<QWidget *> visible;
        for (QWidget *child : children) {
            // findChildren() goes down all levels and also finds popups and menus, which are
            // windows of their own; comparing window() leaves those out.
            if (child->isVisible() && child->window() == target->window()) {
                visible.push_back(child);
            }
        }
        if (!visible.empty()) {
            target = visible[size_t(below(int(visible.size())))];
        }
    }
    const QPoint at = pointIn(target);
    switch (below(4)) {
    case 0:
    case 1:
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        break;
    case 2:
        QTest::mouseDClick(target, Qt::LeftButton, {}, at);
        break;
    // On platforms with a mouse selection the middle button pastes it, so this is one more way for
    // text to come in.
    default:
        QTest::mouseClick(target, Qt::MiddleButton, {}, at);
        break;
    }
}

// Opens a context menu and lets timers work it. sendEvent() does not return while the menu runs
// its own event loop, so whatever is to happen in the menu has to be queued before.
void Stress::contextMenuStep(Subject &s)
{
    // One menu at a time. A second one inside the first would raise menuGeneration, silence the
    // timers of the outer menu and leave nobody to close it.
    if (menuDepth > 0) {
        return;
    }
    QWidget *target = s.widget;
    if (s.kind != Kind::LineEdit && chance(40)) {
        if (QLineEdit *edit = static_cast<QComboBox *>(target)->lineEdit()) {
            target = edit;
        }
    }
    // If this gives 5, the timers of this menu carry 5. The second increment below makes it 6, and
    // a timer that fires late finds the numbers unequal and returns.
    const int generation = ++menuGeneration;
    const int ops = 1 + below(4);
    // Before the event, not after it: the timer fires in the menu's own loop, and without it the
    // call below would wait until the watchdog ends the process.
    QTimer::singleShot(0, this, [this, generation, ops]() { driveMenu(generation, 0, ops); });
    const QPoint at = pointIn(target);
    QContextMenuEvent event(
        chance(70) ? QContextMenuEvent::Mouse : QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
    ++menuDepth;
    QApplication::sendEvent(target, &event);
    --menuDepth;
    ++menuGeneration; // timers of this menu that are still pending do nothing now
    // Catches popups that are still open although the event has returned, such as a menu shown
    // without a loop of its own.
    closeMenus();
}

// Does one thing to the open menu and queues itself again with one operation less. attempt counts
// the looks for a menu that has not appeared yet, from 0; -1 marks a call that follows an
// operation.
void Stress::driveMenu(int generation, int attempt, int opsLeft)
{
    if (generation != menuGeneration) {
        return;
    }
    // The topmost popup: with a submenu open it is the submenu, and the operations then go to that
    // one.
    QWidget *popup = QApplication::activePopupWidget();
    QMenu *menu = qobject_cast<QMenu *>(popup);
    if (popup && !menu) {
        // A combo box's list opened over the menu: it goes first.
        popup->close();
        // Closing the list costs an operation, so popups that keep opening cannot make the chain
        // endless.
        QTimer::singleShot(0, this, [=]() { driveMenu(generation, -1, opsLeft - 1); });
        return;
    }
    if (!menu) {
        // A menu may need a turn or two of the event loop to show. A fresh chain looks four times,
        // with attempt 0 to 3, and then gives up: some widgets show no menu at all.
        if (attempt < 3) {
            QTimer::singleShot(0, this, [=]() { driveMenu(generation, attempt + 1, opsLeft); });
        }
        return;
    }
    if (attempt >= 0 && opsLeft > 0) {
        ++coverage.menus;
    }
    // The chain's duty at the end: as long as a menu is open, the sendEvent() in contextMenuStep()
    // cannot return.
    if (opsLeft <= 0) {
        closeMenus();
        return;
    }
    QList<QAction *> actions = menu->actions();
    // A separator has nothing to trigger or click. A menu left without entries gives a null
    // action, which the cases below test for.
    actions.removeIf([](QAction *a) { return a->isSeparator(); });
    QAction *action = actions.isEmpty() ? nullptr : actions.at(below(int(actions.size())));
    // Seven numbers name a case and the rest fall to the default: two of nine operations destroy
    // something, two change a widget, the other five work the menu itself.
    const int choice = below(9);
    trace("menu", choice);
    switch (choice) {
    case 0: {
        static const Qt::Key keys[] = { Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Left, Qt::Key_Home };
        QTest::keyClick(menu, keys[below(5)]);
        break;
    }
    case 1:
        QTest::keyClick(menu, chance(50) ? Qt::Key_Return : Qt::Key_Escape);
        break;
    case 2:
        if (action) {
            // actionGeometry() is in the menu's coordinates, which are those the click needs.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        }
        break;
    case 3:
        if (action) {
            // Entries of an open submenu too: the completion modes.
            if (QMenu *sub = action->menu(); sub && !sub->actions().isEmpty()) {
                action = sub->actions().at(below(int(sub->actions().size())));
            }
            // trigger() runs the action's slots without closing the menu, so the effect comes
            // while the menu is still up, unlike with a real click.
            action->trigger();
        }
        break;
    case 4:
        if (action) {
            QTest::mouseMove(menu, menu->actionGeometry(action).center());
        }
        break;
    case 5:
    case 6:
        // The widget that opened the menu is a possible victim. Its event handler is then still on
        // the stack and has to find out that the object is gone.
        destroyStep(true);
        break;
    default:
        // The application changes widgets while the menu is open.
        if (Subject *s = pick()) {
            if (s->kind == Kind::History && chance(50)) {
                historyStep(*s);
            } else if (s->kind != Kind::LineEdit) {
                comboStep(*s);
            } else if (TuoLineEdit *edit = lineEditOf(*s)) {
                lineEditStep(*s, edit);
            }
        }
        break;
    }
    // The menu may be dead by now, so the lambda takes just the numbers and the next call looks
    // for the popup afresh.
    QTimer::singleShot(0, this, [=]() { driveMenu(generation, -1, opsLeft - 1); });
}

// Closes the topmost popup first, so submenus go before the menus they hang on. The bound of ten
// keeps a popup that will not close, or that opens another, from turning this into an endless
// loop.
void Stress::closeMenus()
{
    for (int i = 0; i < 10; ++i) {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup) {
            return;
        }
        popup->close();
    }
}

// Makes one public call on a line edit, which may also be the field of a combo box; s is not
// needed for it. No results are tested here: check() does that after the step. A new case needs
// the range of choice raised, or the default is no longer reached.
void Stress::lineEditStep(Subject &s, TuoLineEdit *edit)
{
    Q_UNUSED(s)
    const int choice = below(34);
    trace("lineEdit", choice);
    switch (choice) {
    case 0:
    case 1:
        edit->setText(text());
        break;
    case 2:
    case 3:
        edit->setCompletionMode(mode());
        break;
    case 4:
        edit->setCompletionModeDisabled(mode(), chance(50));
        break;
    case 5:
        edit->setCompletionObject(chance(20) ? nullptr : pickCompletion(true), chance(80));
        break;
    case 6:
        if (TuoCompletion *completion = edit->completionObject(chance(80))) {
            completionStep(completion);
        }
        break;
    case 7:
        if (chance(50)) {
            edit->setAutoDeleteCompletionObject(true);
        } else {
            // Whoever stops the widget's deleting the object owns it.
            edit->setAutoDeleteCompletionObject(false);
            // An object from pickCompletion() is on the list already; one the edit made for itself
            // is not and would be left over at the end of the round.
            if (TuoCompletion *completion = edit->compObj();
                completion && !completions.contains(completion)) {
                completions.append(completion);
            }
        }
        break;
    case 8:
        edit->setHandleSignals(chance(70));
        break;
    case 9:
        edit->setEmitSignals(chance(70));
        break;
    case 10:
        edit->setReadOnly(chance(40));
        break;
    case 11:
        edit->setSqueezedTextEnabled(chance(50));
        break;
    case 12:
        edit->setSqueezedText(text());
        break;
    case 13:
        edit->setTrapReturnKey(chance(50));
        break;
    case 14:
        edit->setHighlightMatches(chance(50));
        break;
    case 15:
        // A limit of 1 to 6 is shorter than many words, so that typing, pasting and completion run
        // into it. 32767 is QLineEdit's own default and lifts the limit again.
        edit->setMaxLength(chance(50) ? 1 + below(6) : 32767);
        if (chance(50)) {
            edit->clear();
        }
        break;
    case 16:
        // The values 0 to 3 are the four echo modes. checkSqueezed() and the other checks go on
        // with any of them, inline typing is judged in the normal one only.
        edit->setEchoMode(QLineEdit::EchoMode(below(4)));
        break;
    case 17:
        edit->setCompletedText(text());
        break;
    case 18:
        edit->setCompletedItems(texts(), chance(50));
        break;
    case 19:
        edit->rotateText(TuoCompletionBase::KeyBindingType(below(4)));
        break;
    case 20:
        edit->doCompletion(chance(70) ? word().left(1 + below(3)) : text());
        break;
    case 21:
        edit->setUrl(QUrl(text()));
        break;
    case 22:
        if (!edit->completionBox(false)) {
            edit->setCompletionBox(new TuoCompletionBox(edit));
        }
        break;
    case 23: {
        QMenu *menu = edit->createStandardContextMenu();
        if (chance(50)) {
            delete menu;
        }
        break;
    }
    case 24: {
        static const QKeySequence sequences[]
            = { QKeySequence(Qt::CTRL | Qt::Key_E), QKeySequence(Qt::Key_Tab), QKeySequence(Qt::Key_Down),
                  QKeySequence(Qt::CTRL | Qt::Key_N), QKeySequence() };
        edit->setKeyBinding(TuoCompletionBase::KeyBindingType(below(4)), { sequences[below(5)] });
        break;
    }
    case 25:
        edit->useGlobalKeyBindings();
        break;
    case 26:
        edit->setLayoutDirection(chance(50) ? Qt::RightToLeft : Qt::LeftToRight);
        break;
    case 27: {
        QFont font = edit->font();
        font.setPointSize(4 + below(40));
        edit->setFont(font);
        break;
    }
    case 28:
        if (QWidget *window = edit->window()) {
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            // Half a width off the right edge or up to two pixels below the bottom: on a screen
            // 1920 wide a window of 400 goes to 1720 and hangs out by 200. check() still wants its
            // popup wholly on a screen.
            window->move(chance(50) ? below(screen.width()) : screen.width() - window->width() / 2,
                chance(50) ? below(screen.height()) : screen.height() - window->height() + below(3));
            // Comes after the move, so the size the position was computed from no longer holds and
            // the overhang varies further.
            window->resize(50 + below(800), 20 + below(200));
        }
        break;
    case 29:
        if (QWidget *window = edit->window()) {
            // Hidden windows stay in play: later steps go on calling their widgets, while
            // probeMenus() passes them by.
            window->setVisible(chance(70));
        }
        break;
    case 30:
        edit->setEnabled(chance(80));
        break;
    case 31:
        edit->setClearButtonEnabled(chance(50));
        break;
    case 32:
        // QLineEdit does not delete the validator it had, so a replaced one stays a child until
        // the edit goes and counts towards maxChildren.
        edit->setValidator(chance(50) ? new TuoEmailValidator(edit) : nullptr);
        break;
    default:
        edit->insert(text());
        // The start is a valid position, or 0 in an empty field. The length runs from -3 to 6:
        // negative selects backwards, and both ends may lie outside the text.
        edit->setSelection(below(qMax<qsizetype>(1, edit->text().size())), below(10) - 3);
        edit->setFocus();
        break;
    }
}

void Stress::popupStep(TuoCompletionBox *box)
{
    const int choice = below(16);
    trace("popup", choice);
    switch (choice) {
    case 0:
        box->setItems(texts());
        break;
    case 1:
        // Rows from -1 to 3, so before the start and, in a short list, past the end as well.
        box->insertItems(texts(), below(5) - 1);
        break;
    case 2:
    case 3:
        box->popup();
        break;
    case 4:
    case 5: {
        const QPointer<TuoCompletionBox> guard = box;
        // The promise holds only for a list that had rows before the call and still has as many
        // after it; a slot may have refilled the list on the way.
        const int rows = box->count();
        choice == 4 ? box->down() : box->up();
        // Both wrap: from no row, or the last (first) one, to the first (last) one.
        if (guard && rows > 0 && box->count() == rows
            && (box->currentRow() < 0 || box->currentRow() >= rows)) {
            promiseBroken(QStringLiteral("%1() in a popup of %2 rows left no current row")
                              .arg(QLatin1String(choice == 4 ? "down" : "up"))
                              .arg(rows));
        }
        break;
    }
    case 6:
        box->pageDown();
        break;
    case 7:
        box->pageUp();
        break;
    case 8:
        chance(50) ? box->home() : box->end();
        break;
    case 9:
        box->setVisible(chance(50));
        break;
    case 10:
        box->setCancelledText(text());
        break;
    case 11:
        box->setTabHandling(chance(50));
        break;
    case 12:
        box->setActivateOnSelect(chance(50));
        break;
    case 13:
        box->setHighlightText(text(), TuoCompletionBox::HighlightMode(below(2)));
        break;
    case 14:
        box->resizeAndReposition();
        break;
    default:
        // From -1, which means no row, to count(), one past the last: with 3 rows -1 to 3.
        box->setCurrentRow(below(box->count() + 2) - 1);
        break;
    }
}

// Makes one call that TuoComboBox and its history variant share. Calls that change rows without
// the history's knowledge first give up the comparison in checkHistory(); the others leave it on,
// so after them rows and completion still have to agree.
void Stress::comboStep(Subject &s)
{
    auto *combo = static_cast<TuoComboBox *>(s.widget.data());
    const bool history = s.kind == Kind::History;
    // Row edits through the base class pass the history by: its completion may differ from then on.
    const auto rowsEditedDirectly = [&s, history]() {
        if (history) {
            s.trusted = false;
        }
    };
    const int choice = below(26);
    trace("combo", choice);
    switch (choice) {
    case 0:
    case 1:
        combo->setEditable(chance(60));
        break;
    case 2:
        // Generic code that only knows the base class.
        static_cast<QComboBox *>(combo)->setEditable(chance(50));
        break;
    case 3:
        rowsEditedDirectly();
        combo->addItems(texts());
        break;
    case 4:
        rowsEditedDirectly();
        // From -1 to count(): one before the first row, each position between rows, and the end.
        combo->insertItem(below(combo->count() + 2) - 1, text());
        break;
    case 5:
        rowsEditedDirectly();
        // The range includes count(), a row that does not exist; in an empty combo box it is the
        // only choice.
        combo->removeItem(below(combo->count() + 1));
        break;
    case 6:
        rowsEditedDirectly();
        combo->clear();
        break;
    case 7: {
        // With insert off the call can only choose among the rows there are, so the history stays
        // trusted; with it on, a text not found may become a new row.
        const bool insert = chance(40);
        if (insert) {
            rowsEditedDirectly();
        }
        combo->setCurrentItem(chance(50) && combo->count() ? combo->itemText(below(combo->count())) : text(),
            insert, below(combo->count() + 2) - 1);
        break;
    }
    case 8:
        combo->setCurrentIndex(below(combo->count() + 1) - 1);
        break;
    case 9:
        combo->setEditText(text());
        break;
    case 10:
        combo->setAutoCompletion(chance(50));
        break;
    case 11:
        combo->setTrapReturnKey(chance(50));
        break;
    case 12:
        if (combo->isEditable() || chance(30)) {
            if (chance(70)) {
                combo->setLineEdit(new TuoLineEdit(combo));
            } else {
                // From here on lineEditOf() gives null for this combo box, which lets the steps
                // reach the code for a field without completion until another TuoLineEdit is set.
                combo->setLineEdit(new QLineEdit(combo));
            }
        }
        break;
    case 13:
        combo->setCompletionMode(mode());
        break;
    case 14:
        // On a history box this needs no flag: checkHistory() compares the object with the one
        // trust() remembered and stops when they differ.
        combo->setCompletionObject(chance(20) ? nullptr : pickCompletion(true), chance(80));
        break;
    case 15:
        rowsEditedDirectly();
        combo->addUrl(QUrl(text()));
        break;
    case 16:
        // A limit of 0 in one of eight calls, otherwise 1 to 60. Lowering it drops rows, yet the
        // history stays trusted: its completion object has to lose the same texts.
        combo->setMaxCount(below(8) == 0 ? 0 : 1 + below(60));
        break;
    case 17:
        // The seven values are Qt's insert policies. A history box is left out, since rows the
        // base class inserts by itself would part it from its completion object while it still
        // counts as trusted.
        if (!history) {
            combo->setInsertPolicy(QComboBox::InsertPolicy(below(7)));
        }
        break;
    case 18:
        if (combo->isVisible() && chance(70)) {
            combo->showPopup();
        } else {
            combo->hidePopup();
        }
        break;
    case 19:
        if (TuoCompletionBox *box = combo->completionBox(chance(50))) {
            popupStep(box);
        }
        break;
    case 20:
        combo->rotateText(TuoCompletionBase::KeyBindingType(below(4)));
        break;
    case 21:
        combo->setCompletedItems(texts(), chance(50));
        break;
    case 22:
        combo->setCompletedText(text());
        break;
    case 23:
        if (!history) {
            combo->setDuplicatesEnabled(chance(50));
        }
        break;
    case 24:
        combo->setEnabled(chance(85));
        break;
    default:
        if (TuoCompletion *completion = combo->compObj()) {
            distrust(completion);
            completionStep(completion);
        }
        break;
    }
}

// Calls made for histories. Those that leave the flag alone must keep rows and completion object
// in step by themselves, and checkHistory() holds them to it; the others say outright whether the
// two agree afterwards.
void Stress::historyStep(Subject &s)
{
    auto *history = static_cast<TuoHistoryComboBox *>(s.widget.data());
    const int choice = below(12);
    trace("history", choice);
    switch (choice) {
    case 0:
    case 1:
    case 2:
        history->addToHistory(text());
        break;
    case 3:
        // Mostly a text that is there. The rest asks for a random one, often absent, which must
        // change neither side.
        history->removeFromHistory(
            chance(60) && history->count() ? history->itemText(below(history->count())) : text());
        break;
    case 4:
        // With true the completion object is filled along with the rows, so whatever set them
        // apart before is over.
        history->setHistoryItems(texts(), true);
        trust(s);
        break;
    case 5:
        // The completion object is left as it is on purpose: from now on the two may differ.
        s.trusted = false;
        if (chance(50)) {
            history->setHistoryItems(texts());
        } else {
            history->insertItems(texts());
        }
        break;
    case 6:
        history->clearHistory();
        trust(s);
        break;
    case 7:
        history->reset();
        break;
    case 8:
        // Limits up to 20 are soon reached, so that adding an entry also has to drop one, from the
        // completion object too.
        history->setMaxCount(below(6) == 0 ? 0 : 1 + below(20));
        break;
    case 9:
        if (chance(50)) {
            history->setIconProvider(nullptr);
        } else {
            // Texts of odd length are looked up as icon names, which random text rarely is, and
            // the others get a null icon; the rows have to cope with both.
            history->setIconProvider(
                [](const QString &item) { return item.size() % 2 ? QIcon::fromTheme(item) : QIcon(); });
        }
        break;
    default: {
        // All history boxes of a round share this file, so one may restore what another saved. The
        // object ends with this block, which writes the entries out for the next one to read.
        QSettings settings(settingsDir.filePath(QStringLiteral("history.ini")), QSettings::IniFormat);
        if (chance(50)) {
            history->saveHistory(settings, QStringLiteral("entries"));
        } else if (history->restoreHistory(settings, QStringLiteral("entries"))) {
            // Only a restore that reports success has filled both sides; after a failed one the
            // flag keeps its value.
            trust(s);
        }
        break;
    }
    }
}

// Works on a completion object directly, past any history that uses it.
void Stress::completionStep(TuoCompletion *completion)
{
    // Done first, while the pointer is known to be good: a slot armed for one of the object's
    // signals may delete it during the call below.
    distrust(completion);
    const int choice = below(10);
    trace("completion", choice);
    switch (choice) {
    case 0:
        completion->setItems(texts());
        break;
    case 1:
        completion->insertItems(texts());
        break;
    case 2:
        completion->addItem(text(), uint(below(1000)));
        break;
    case 3:
        completion->removeItem(
            chance(50) && !completion->items().isEmpty() ? completion->items().constFirst() : word());
        break;
    case 4:
        completion->clear();
        break;
    case 5:
        completion->setOrder(TuoCompletion::CompOrder(below(3)));
        break;
    case 6:
        completion->setIgnoreCase(chance(50));
        break;
    case 7:
        completion->makeCompletion(word().left(1 + below(2)));
        break;
    case 8:
        chance(50) ? (void)completion->nextMatch() : (void)completion->previousMatch();
        break;
    default:
        completion->setCompletionMode(TuoCompletion::CompletionMode(1 + below(6)));
        break;
    }
}

// Destroys a window, a widget, a popup or a completion object now or from the event loop. Inside a
// menu this runs in the menu's own event loop, with the menu's owner somewhere up the stack.
void Stress::destroyStep(bool inMenu)
{
    const bool now = chance(inMenu ? 35 : 60);
    QObject *victim = nullptr;
    Subject *s = pick();
    switch (below(5)) {
    case 0:
        // Takes all widgets of the window at once, along with the popups and menus that are their
        // children.
        victim = s ? s->window.data() : nullptr;
        break;
    case 1:
        victim = s ? s->widget.data() : nullptr;
        break;
    case 2: {
        TuoLineEdit *edit = s ? lineEditOf(*s) : nullptr;
        victim = edit ? edit->completionBox(false) : nullptr;
        break;
    }
    case 3: {
        TuoLineEdit *edit = s ? lineEditOf(*s) : nullptr;
        // May be an object that other widgets share or that is also on the completions list; they
        // all have to notice that it is gone.
        victim = edit ? edit->compObj() : nullptr;
        break;
    }
    default:
        // With false, so that nothing is made merely to be destroyed.
        victim = pickCompletion(false);
        break;
    }
    // Not every roll finds a victim, for instance a popup where there is none. The step then does
    // nothing and is not counted.
    if (!victim) {
        return;
    }
    if (verbose) {
        std::fprintf(stderr, "  destroy %s %s%s\n", victim->metaObject()->className(), now ? "now" : "later",
            inMenu ? " (in a menu)" : "");
    }
    ++coverage.destroyed;
    if (inMenu) {
        ++coverage.destroyedInMenus;
    }
    if (now) {
        delete victim;
    } else {
        // The object stays usable until the deferred deletion is carried out, so later steps may
        // still call it; settle() decides when that happens.
        victim->deleteLater();
    }
}

// Arranges for something to be destroyed when a widget or completion object next emits a signal. The
// emitter's own code is still on the stack then; widgets go with deleteLater(), completion objects may
// go at once as an application would do while replacing them.
void Stress::armDestruction()
{
    Subject *s = pick();
    if (!s) {
        return;
    }
    TuoLineEdit *edit = lineEditOf(*s);
    QPointer<QObject> victim;
    switch (below(4)) {
    case 0:
        victim = s->window.data();
        break;
    case 1:
        victim = s->widget.data();
        break;
    case 2:
        victim = edit ? edit->compObj() : nullptr;
        break;
    default:
        victim = edit ? edit->completionBox(false) : nullptr;
        break;
    }
    if (!victim) {
        return;
    }
    // Only a completion object may go at once, and in half of the cases.
    const bool now = qobject_cast<TuoCompletion *>(victim) && chance(50);
    // Captures the guarded pointer by value: the signal may come many steps later, when other code
    // has long deleted the victim.
    const auto destroy = [victim, now]() {
        if (!victim) {
            return;
        }
        if (now) {
            delete victim.data();
        } else {
            victim->deleteLater();
        }
    };
    // The victim, not this object, is the context: when it dies in another way, Qt drops the
    // connection and the emitter is not left with a dead slot.
    QObject *context = victim;
    // Without it the slot would run again at each later signal until the deferred deletion is
    // carried out.
    const auto once = Qt::SingleShotConnection;
    // A lone line edit always comes this way. A combo box does so half the time if its field is a
    // TuoLineEdit, and otherwise uses signals of its own below.
    if (edit && (s->kind == Kind::LineEdit || chance(50))) {
        switch (below(8)) {
        case 0:
            connect(edit, &QLineEdit::textChanged, context, destroy, once);
            break;
        case 1:
            connect(edit, &QLineEdit::textEdited, context, destroy, once);
            break;
        case 2:
            connect(edit, &TuoLineEdit::returnKeyPressed, context, destroy, once);
            break;
        case 3:
            connect(edit, &TuoLineEdit::completion, context, destroy, once);
            break;
        case 4:
            connect(edit, &TuoLineEdit::completionModeChanged, context, destroy, once);
            break;
        case 5:
            connect(edit, &TuoLineEdit::aboutToShowContextMenu, context, destroy, once);
            break;
        case 6:
            connect(edit, &TuoLineEdit::completionBoxActivated, context, destroy, once);
            break;
        default:
            if (TuoCompletionBox *box = edit->completionBox(false)) {
                connect(box, &TuoCompletionBox::userCancelled, context, destroy, once);
            } else {
                connect(edit, &QLineEdit::returnPressed, context, destroy, once);
            }
            break;
        }
    } else if (s->kind != Kind::LineEdit) {
        auto *combo = static_cast<TuoComboBox *>(s->widget.data());
        switch (below(6)) {
        case 0:
            connect(combo, &TuoComboBox::returnPressed, context, destroy, once);
            break;
        case 1:
            connect(combo, &QComboBox::currentIndexChanged, context, destroy, once);
            break;
        case 2:
            connect(combo, &QComboBox::textActivated, context, destroy, once);
            break;
        case 3:
            connect(combo, &QComboBox::editTextChanged, context, destroy, once);
            break;
        case 4:
            connect(combo, &TuoComboBox::aboutToShowContextMenu, context, destroy, once);
            break;
        default:
            if (s->kind == Kind::History) {
                connect(static_cast<TuoHistoryComboBox *>(combo), &TuoHistoryComboBox::cleared, context,
                    destroy, once);
            } else {
                connect(combo, &TuoComboBox::completion, context, destroy, once);
            }
            break;
        }
    }
    if (TuoCompletion *completion = edit ? edit->compObj() : nullptr; completion && chance(30)) {
        // The completion object's own signals: it goes later, the widget may go as well.
        connect(completion, &TuoCompletion::match, victim, [victim]() {
            if (victim) {
                victim->deleteLater();
            }
        });
    }
}

// Lets posted events and due timers run between the step and its check, so that check() sees
// layouts and popups as a user would.
void Stress::settle()
{
    QCoreApplication::processEvents();
    if (chance(3)) {
        // Long enough for short timers: a submenu's, a tool tip's.
        QTest::qWait(30);
    }
    if (chance(30)) {
        // No exec() runs around the steps, and processEvents() alone does not carry out deletions
        // posted from here. Doing it in 30 of 100 steps only lets later steps meet objects that
        // are marked for deletion but still alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// ---------------------------------------------------------------------------------------------
// Promises

constexpr int maxChildren = 40;

// Compares the two sides as sets, so order and repeated texts do not matter. It gives up quietly
// when they need not agree: trust was withdrawn, or the completion object is missing or another
// one.
void Stress::checkHistory(Subject &s)
{
    auto *history = static_cast<TuoHistoryComboBox *>(s.widget.data());
    TuoCompletion *completion = history->compObj();
    if (!s.trusted || !completion || completion != s.trustedCompletion) {
        return;
    }
    QSet<QString> held;
    const bool weighted = completion->order() == TuoCompletion::Weighted;
    const QStringList items = completion->items();
    for (const QString &item : items) {
        // In weighted order an item carries its weight behind a colon. The last colon is the one
        // to cut at, as texts may hold colons themselves: "x:1" with weight 2 is held as "x:1:2"
        // and must give "x:1" again.
        held.insert(weighted ? item.left(item.lastIndexOf(QLatin1Char(':'))) : item);
    }
    QSet<QString> shown;
    const QStringList entries = history->historyItems();
    for (const QString &entry : entries) {
        shown.insert(entry);
    }
    if (held != shown) {
        QStringList onlyHeld = QStringList(held.cbegin(), held.cend());
        QStringList onlyShown = QStringList(shown.cbegin(), shown.cend());
        // Leaves only what the other side lacks, so that a long history does not hide the one text
        // that differs.
        onlyHeld.removeIf([&shown](const QString &t) { return shown.contains(t); });
        onlyShown.removeIf([&held](const QString &t) { return held.contains(t); });
        const auto describe = [](const QStringList &list) {
            QStringList out;
            for (const QString &t : list) {
                QString printable = t.left(40);
                for (QChar &c : printable) {
                    // Control characters and surrogates could garble the terminal or vanish; the
                    // length in the message still tells what was cut or replaced.
                    if (c.unicode() < 0x20 || c.isSurrogate()) {
                        c = QLatin1Char('?');
                    }
                }
                out.append(QLatin1Char('"') + printable + (t.size() > 40 ? QStringLiteral("...") : QString())
                    + QStringLiteral("\" (%1 units)").arg(t.size()));
            }
            return out.join(QStringLiteral(", "));
        };
        promiseBroken(
            QStringLiteral("history combo box (%1 rows, max count %2): completion items differ from "
                           "its texts; only in the completion object: %3; only in the list: %4")
                .arg(history->count())
                .arg(history->maxCount())
                .arg(describe(onlyHeld), describe(onlyShown)));
    }
}

// The text before a letter is typed at the end of a field that completes inline; null where the
// outcome depends on more than the completion (a selection, a validator, an open popup...).
QString Stress::inlineTypingBase(QWidget *target)
{
    // A popup or a combo box as target gives null here and the letter is typed without a check.
    auto *edit = qobject_cast<TuoLineEdit *>(target);
    // Each condition rules out a field where text plus letter is not the expected result: the
    // letter would replace a selection, land before the cursor's end of the text, be refused by a
    // validator or the maximum length, or go to an open popup.
    if (!edit || edit->isReadOnly() || !edit->isEnabled() || edit->echoMode() != QLineEdit::Normal
        || edit->hasSelectedText() || edit->cursorPosition() != edit->text().size() || edit->validator()
        || !edit->compObj() || edit->text().size() >= edit->maxLength()
        || (edit->completionMode() != TuoCompletion::ModeAutomatic
            && edit->completionMode() != TuoCompletion::ModeShortAutomatic)
        || (edit->completionBox(false) && edit->completionBox(false)->isVisible())) {
        return QString();
    }
    return edit->text();
}

// Typed text stands as typed; what completion adds to it is a selected suggestion.
void Stress::checkInlineSuggestion(TuoLineEdit *edit, const QString &typed)
{
    // typed is the text before the key plus the letter. After typing "app" the field may show
    // "apple", but then the selection has to start at 3 and be 2 long, so that the next letter
    // replaces "le".
    const QString now = edit->text();
    // Nothing was added, so there is nothing to judge.
    if (now.size() <= typed.size()) {
        return;
    }
    ++coverage.suggestions;
    if (edit->selectionStart() != typed.size() || edit->selectedText().size() != now.size() - typed.size()) {
        promiseBroken(
            QStringLiteral("typing gave \"%1\" with \"%2\" selected in a line edit of maximum length %3; "
                           "the characters past \"%4\" are not a selected suggestion")
                .arg(now.left(40), edit->selectedText().left(40))
                .arg(edit->maxLength())
                .arg(typed.left(40)));
    }
}

// A squeezed field shows its text or the text's two ends around "..."; originalText() gives the text.
void Stress::checkSqueezed(TuoLineEdit *edit)
{
    // For the text "apricot banana" a field showing "apr...ana" passes: the text starts with
    // "apr", ends with "ana", and its 14 units are more than the 6 shown beside the dots.
    const QString shown = edit->text();
    const QString original = edit->originalText();
    if (shown == original) {
        return;
    }
    const qsizetype dots = shown.indexOf(QStringLiteral("..."));
    // The last condition keeps the two ends from overlapping: the dots must stand for at least one
    // unit.
    const bool squeezedForm = dots >= 0 && original.startsWith(shown.left(dots))
        && original.endsWith(shown.mid(dots + 3)) && original.size() > shown.size() - 3;
    // QLineEdit cuts what it shows at the maximum length.
    const bool cut = shown.size() == edit->maxLength() && original.startsWith(shown);
    if (!squeezedForm && !cut) {
        promiseBroken(
            QStringLiteral("squeezed read-only field shows \"%1\" (%2 units) but its original text is "
                           "\"%3\" (%4 units)")
                .arg(shown.left(30))
                .arg(shown.size())
                .arg(original.left(30))
                .arg(original.size()));
    }
}

// Tests what has to hold after any step, whatever calls came before, and passes over dead widgets.
// The first promise found broken ends the process, so the seed and step it prints belong to the
// step just taken.
void Stress::check()
{
    for (Subject &s : subjects) {
        if (!s.widget) {
            continue;
        }
        const QObjectList &children = s.widget->children();
        // Objects kept by a living parent are no leak to the leak checker, since they go with the
        // parent. Counting children is what finds a menu or popup left behind at each use.
        if (children.size() > maxChildren) {
            promiseBroken(QStringLiteral("%1 holds %2 children")
                              .arg(QLatin1String(s.widget->metaObject()->className()))
                              .arg(children.size()));
        }
        TuoLineEdit *edit = lineEditOf(s);
        // children() covers one level, so the field inside a combo box is counted separately.
        if (edit && s.kind != Kind::LineEdit && edit->children().size() > maxChildren) {
            promiseBroken(
                QStringLiteral("a combo box's line edit holds %1 children").arg(edit->children().size()));
        }
        if (edit && edit->isSqueezedTextEnabled() && edit->isReadOnly()) {
            checkSqueezed(edit);
        }
        // create() cuts the text it hands to the constructor to 32767 for the sake of this check.
        if (edit && edit->text().size() > edit->maxLength()) {
            promiseBroken(QStringLiteral("text of %1 characters in a line edit of maximum length %2")
                              .arg(edit->text().size())
                              .arg(edit->maxLength()));
        }
        if (TuoCompletionBox *box = edit ? edit->completionBox(false) : nullptr; box && box->isVisible()) {
            ++coverage.popups;
            const QRect frame = box->frameGeometry();
            bool inside = false;
            const QList<QScreen *> screens = QGuiApplication::screens();
            for (QScreen *screen : screens) {
                const QRect available = screen->availableGeometry();
                // The whole frame has to lie on one screen; half on each of two does not count.
                // QRect::contains() is false for an empty rectangle, so a popup without size is
                // judged by its top left corner.
                inside = inside || available.contains(frame)
                    || (frame.isEmpty() && available.contains(frame.topLeft()));
            }
            if (!inside) {
                promiseBroken(QStringLiteral("popup at %1,%2 %3x%4 is not on a screen (owner at %5,%6 %7x%8)")
                                  .arg(frame.x())
                                  .arg(frame.y())
                                  .arg(frame.width())
                                  .arg(frame.height())
                                  .arg(edit->mapToGlobal(QPoint()).x())
                                  .arg(edit->mapToGlobal(QPoint()).y())
                                  .arg(edit->width())
                                  .arg(edit->height()));
            }
        }
        if (s.kind == Kind::History) {
            checkHistory(s);
        }
    }
}

// Plays one round: brings shared state to a fixed start, takes the steps, probes menus while
// widgets still live, tears down, and last looks for windows that survived. The order at the end
// matters, since only after teardown() is a remaining window a stray.
void Stress::run()
{
    // The windows that belong to no round, such as the parking window. Whatever is on the list at
    // the end and not in here came from this round.
    const QSet<QWidget *> before = [] {
        const QWidgetList list = QApplication::topLevelWidgets();
        return QSet<QWidget *>(list.cbegin(), list.cend());
    }();
    // A round depends on its seed only: nothing pasted from an earlier one, no click that pairs with an
    // earlier one into a double click, the pointer where every round finds it.
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    QGuiApplication::clipboard()->clear(QClipboard::Selection);
    // Moves the clock of simulated mouse events on by far more than a double-click interval, so
    // that the first click of this round stands alone.
    QTest::lastMouseTimestamp += 100000;
    if (parking) {
        QTest::mouseMove(parking, QPoint(0, 0));
    }
    for (int i = 0; i < steps; ++i) {
        currentStep = i;
        // Restarts the watchdog's time. The limit covers the step together with its settle() and
        // check().
        stepStartedMs = nowMs();
        step();
        ++coverage.steps;
        settle();
        check();
    }
    // From here on no step is running. The new number says so in a report, and probing and
    // teardown share one fresh time limit.
    currentStep = steps;
    stepStartedMs = nowMs();
    probeMenus();
    teardown();
    const QWidgetList after = QApplication::topLevelWidgets();
    for (QWidget *widget : after) {
        if (!before.contains(widget)) {
            promiseBroken(QStringLiteral("a %1 outlives every widget of the round")
                              .arg(QLatin1String(widget->metaObject()->className())));
        }
    }
    // The leak check and the work between rounds are not timed.
    stepStartedMs = 0;
}

// Whatever state the steps left, more menus must not leave more objects behind.
void Stress::probeMenus()
{
    // Opens menus on each visible widget, one unmeasured and then three that must leave the number
    // of children as it was. Unlike the menus of contextMenuStep() these are only closed again, so
    // a difference comes from opening and closing alone.
    for (Subject &s : subjects) {
        // A slot armed earlier may fire on opening the menu and destroy the widget, so it is
        // tested after each one.
        QPointer<QWidget> widget = s.widget;
        if (!widget || !widget->isVisible()) {
            continue;
        }
        const auto openAndClose = [this, &widget]() {
            // Queued before the event, because the menu's loop would otherwise never end.
            QTimer::singleShot(0, this, [this]() { closeMenus(); });
            const QPoint at(widget->width() / 2, widget->height() / 2);
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
            QApplication::sendEvent(widget, &event);
            // A menu closed with deleteLater() is still a child until this runs and would be
            // counted as left behind.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        // One number for the widget and, for an editable combo box, a second for its field, whose
        // menu is a child one level further down. The message prints them as "12/5".
        const auto census = [&widget]() {
            QList<int> counts { int(widget->children().size()) };
            if (auto *combo = qobject_cast<QComboBox *>(widget); combo && combo->lineEdit()) {
                counts.append(int(combo->lineEdit()->children().size()));
            }
            return counts;
        };
        openAndClose(); // what the first menu creates once may stay
        if (!widget) {
            continue;
        }
        const QList<int> before = census();
        for (int i = 0; i < 3 && widget; ++i) {
            openAndClose();
        }
        // The widget may have died in the loop; there is nothing to compare then.
        if (widget && census() != before) {
            const auto show = [](const QList<int> &counts) {
                QStringList out;
                for (int n : counts) {
                    out.append(QString::number(n));
                }
                return out.join(QLatin1Char('/'));
            };
            promiseBroken(
                QStringLiteral("three context menus of a %1 left children behind (%2 before, %3 after)")
                    .arg(QLatin1String(widget->metaObject()->className()), show(before), show(census())));
        }
    }
}

// Frees what the round still holds. Several subjects share a window, but deleting it turns their
// pointers null, and deleting null does nothing; the same goes for completion objects a widget has
// already deleted.
void Stress::teardown()
{
    closeMenus();
    for (Subject &s : subjects) {
        delete s.window.data();
    }
    for (const QPointer<TuoCompletion> &completion : std::as_const(completions)) {
        delete completion.data();
    }
    // Carrying out one deletion can post events or further deletions; a few passes let these drain
    // before run() counts the windows.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// ---------------------------------------------------------------------------------------------
// Driver

struct Run
{
    quint64 seed;
    // The seeds from seed to seed + rounds - 1 are run, one round each.
    int rounds;
};

// Reads lines of a seed and an optional number of rounds, with "#" starting a comment: "12 3 #
// note" stands for the rounds 12, 13 and 14. An unreadable file or a bad line ends the program
// with code 2, so that a damaged list does not pass for a run without failures.
QList<Run> keptSeeds(const QString &path)
{
    QList<Run> runs;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "widget stress: cannot read the kept seeds in %s\n", qPrintable(path));
        std::exit(2);
    }
    while (!file.atEnd()) {
        // Cuts at the first "#", so a comment may also follow the numbers; a line that is only a
        // comment becomes empty and is skipped.
        const QString line = QString::fromUtf8(file.readLine()).section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty()) {
            continue;
        }
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok = false;
        const quint64 seed = fields.at(0).toULongLong(&ok);
        // A missing number means 1. One that is no number becomes 0 and is refused by the test
        // below, so "12 x" is a bad line and not a single round.
        const int rounds = fields.size() > 1 ? fields.at(1).toInt() : 1;
        if (!ok || rounds < 1) {
            std::fprintf(stderr, "widget stress: bad line in %s: %s\n", qPrintable(path), qPrintable(line));
            std::exit(2);
        }
        runs.append({ seed, rounds });
    }
    return runs;
}

// Heap in use after the early rounds: later rounds must not keep adding to it.
constexpr qint64 heapSlack = 96 * 1024 * 1024;

// Runs rounds with rising seeds and returns how many were done. A negative count means no limit
// and a deadline of 0 means none, so one of the two has to be set. heapBase belongs to the caller,
// because the heap is watched over all calls together.
int runRounds(quint64 first, int rounds, qint64 deadlineMs, int steps, bool verbose, qint64 *heapBase)
{
    int done = 0;
    for (quint64 seed = first; rounds < 0 || done < rounds; ++seed) {
        // Looked at between rounds only: a round that has begun is finished, so a timed run lasts
        // a little longer than asked.
        if (deadlineMs && nowMs() >= deadlineMs) {
            break;
        }
        // Set before the round is built, so that a crash in its first moments already carries the
        // right seed.
        currentSeed = seed;
        if (verbose) {
            std::fprintf(stderr, "round %llu\n", static_cast<unsigned long long>(seed));
        }
        // A temporary that is gone at the end of this line, with its lists and directory; the leak
        // check and heap count below must not see them.
        Stress(seed, steps, verbose).run();
#ifdef TUO_STRESS_ASAN
        // This form reports and returns instead of ending the process at exit, which ties a leak
        // to the round that caused it.
        if (__lsan_do_recoverable_leak_check()) {
            promiseBroken(QStringLiteral("memory leaked"));
        }
#endif
        ++done;
        const qint64 heap = heapInUse();
        // -1 means not measured yet. The first round of the process sets the base, when fonts,
        // styles and other things Qt loads once are in memory; with 40 MiB then, a later round
        // fails above 136 MiB.
        if (*heapBase < 0) {
            *heapBase = heap;
        } else if (heap > *heapBase + heapSlack) {
            promiseBroken(
                QStringLiteral("heap in use grew from %1 to %2 bytes over the rounds up to this one")
                    .arg(*heapBase)
                    .arg(heap));
        }
    }
    return done;
}

} // namespace

// Either replays the rounds named by a seed, or runs the kept seeds and then timed or fixed
// rounds. It returns 0 when all went well; a broken promise ends with 1, bad input with 2 and a
// hang with 3.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    installReporting();

    const QStringList args = QCoreApplication::arguments();
    // The command line goes before the environment. An option given last without a value falls
    // back to the environment, and without that the text is empty.
    const auto option = [&args](const char *name, const char *env) -> QString {
        const int at = args.indexOf(QLatin1String(name));
        if (at >= 0 && at + 1 < args.size()) {
            return args.at(at + 1);
        }
        return qEnvironmentVariable(env);
    };
    const QString seedText = option("--seed", "TUO_STRESS_SEED");
    const QString roundsText = option("--rounds", "TUO_STRESS_ROUNDS");
    const double seconds = option("--seconds", "TUO_STRESS_SECONDS").toDouble();
    // 150 steps when nothing is given. Text that is no number becomes 0 and is raised to 1, so a
    // round takes at least one step.
    const int steps = qMax(1,
        option("--steps", "TUO_STRESS_STEPS").isEmpty() ? 150
                                                        : option("--steps", "TUO_STRESS_STEPS").toInt());
    const bool verbose = args.contains(QLatin1String("--verbose"));
    const QString seedsFile = option("--seeds", "TUO_STRESS_SEEDS").isEmpty()
        ? QStringLiteral(TUO_STRESS_KEPT_SEEDS)
        : option("--seeds", "TUO_STRESS_SEEDS");

    QWidget parking;
    parking.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    // bottomRight() is the last pixel inside the rectangle: on a screen of 1920 by 1080 the window
    // covers just the pixel 1919,1079, out of the way of the others.
    parking.setGeometry(QRect(QGuiApplication::primaryScreen()->geometry().bottomRight(), QSize(1, 1)));
    parking.show();
    (void)QTest::qWaitForWindowExposed(&parking);
    // A plain pointer to the window on this stack, which lives until all rounds are done.
    Stress::parking = &parking;

    // 60000 ms for one step, not for a round. Nothing is timed until the first step sets its
    // start, so the thread may begin this early.
    std::thread guard(watchdog, qint64(60000));
    const qint64 started = nowMs();
    qint64 heapBase = -1;
    int rounds = 0;

    // A seed together with a number of seconds does not come here: below it becomes the start of
    // the timed rounds.
    if (!seedText.isEmpty() && seconds <= 0) {
        bool ok = false;
        const quint64 seed = seedText.toULongLong(&ok);
        if (!ok) {
            std::fprintf(stderr, "widget stress: bad seed %s\n", qPrintable(seedText));
            return 2;
        }
        // Without --rounds the text is empty and gives 0, raised to 1. The kept seeds are left
        // out, so a replay reaches the failure directly.
        rounds += runRounds(seed, qMax(1, roundsText.toInt()), 0, steps, verbose, &heapBase);
    } else {
        const QList<Run> kept = keptSeeds(seedsFile);
        for (const Run &run : kept) {
            rounds += runRounds(run.seed, run.rounds, 0, steps, verbose, &heapBase);
        }
        std::fprintf(stderr, "widget stress: %d kept seeds replayed\n", int(kept.size()));
        if (seconds > 0) {
            quint64 base = seedText.isEmpty() ? std::random_device {}() : seedText.toULongLong();
            // Keeps the seeds at nine digits or fewer: 4294967295 becomes 294967295. A given seed
            // is cut in the same way, and the number printed next is the one really used.
            base = base % 1000000000ull;
            std::fprintf(stderr, "widget stress: random rounds from seed %llu for %.0f s\n",
                static_cast<unsigned long long>(base), seconds);
            // The deadline is computed after the kept seeds have run, so they do not use up the
            // time asked for; 1.5 seconds give 1500 ms.
            rounds += runRounds(base, -1, nowMs() + qint64(seconds * 1000), steps, verbose, &heapBase);
        } else {
            // A few fixed rounds, so that the short form covers more than the kept seeds.
            rounds += runRounds(1, 16, 0, steps, verbose, &heapBase);
        }
    }

    // Has to come before join(), which would otherwise wait for a thread that never ends.
    running = false;
    guard.join();
    // Reached only when nothing failed, as each failure ends the process where it is found.
    std::fprintf(stderr,
        "widget stress: %d rounds of %d steps in %.1f s, no fault; %ld menus driven, %ld steps with a popup "
        "shown, %ld inline suggestions, %ld objects destroyed (%ld from inside a menu)\n",
        rounds, steps, double(nowMs() - started) / 1000.0, coverage.menus, coverage.popups,
        coverage.suggestions, coverage.destroyed, coverage.destroyedInMenus);
    return 0;
}
