// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
// The demo gallery: every completion widget completing real words. With a display it opens its
// window; without one, or with --tour DIR, it runs a scripted tour and writes a screenshot per step.
#include "gallery.h"
#include "tour.h"
#include "xserver.h"

#include <tuocompletionbox.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
bool isSet(const char *variable)
{
    const char *value = std::getenv(variable);
    return value && *value;
}

// Rows of the completion popups a little taller than the style's: at its height the descenders of the
// last row touch the popup's frame.
class GalleryStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
        const QWidget *widget) const override
    {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_ItemViewItem && qobject_cast<const TuoCompletionBox *>(widget)) {
            result.rheight() += 4;
        }
        return result;
    }
};

struct Launch
{
    bool tour = false;
    std::string note;
};

// Chooses where to run before the application object exists: the platform plugin is loaded then.
// The tour runs where windows behave as on a desktop: under a private Xvfb with xcb. Qt's offscreen
// platform activates every window it shows, so a popup would take the focus from its field and close.
Launch chooseLaunch(int argc, char **argv, PrivateXServer *xserver)
{
    Launch launch;
    bool help = false;
    bool tourOption = false;
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (!std::strcmp(arg, "-h") || !std::strcmp(arg, "--help") || !std::strcmp(arg, "--help-all")
            || !std::strcmp(arg, "-?")) {
            help = true;
        } else if (!std::strcmp(arg, "--tour") || !std::strncmp(arg, "--tour=", 7)) {
            tourOption = true;
        }
    }
    const bool display = isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
    if (help) {
        if (!display && !isSet("QT_QPA_PLATFORM")) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
        return launch;
    }
    if (display && !tourOption) {
        return launch;
    }

    launch.tour = true;
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && !std::strcmp(platform, "offscreen")) {
        launch.note = "on the offscreen platform, as QT_QPA_PLATFORM asks: popups close as soon as they open";
        return launch;
    }
    const std::string program = PrivateXServer::findProgram();
    std::string error = "Xvfb is missing (Debian package xvfb)";
    if (!program.empty() && xserver->start(program, &error)) {
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::unsetenv("WAYLAND_DISPLAY");
        launch.note
            = "under a private Xvfb server (display " + xserver->display() + ") with the xcb platform";
        return launch;
    }
    if (display) {
        launch.note = error + ": running on your display; keep your hands off it until the tour ends";
        return launch;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    launch.note = error
        + ": falling back to the offscreen platform, where a shown popup takes the focus "
          "from its field and closes, so the screenshots show no popups";
    return launch;
}
} // namespace

int main(int argc, char **argv)
{
    // Declared first so that the server outlives the application's connection to it.
    PrivateXServer xserver;
    const Launch launch = chooseLaunch(argc, argv, &xserver);

#ifdef GALLERY_CATALOG_DIR
    // Run from the build tree, where the library's catalogs are not installed yet: the library looks
    // for them in the data directories, read when the application object is created.
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS",
        QByteArray(GALLERY_CATALOG_DIR) + ':'
            + (dataDirs.isEmpty() ? "/usr/local/share:/usr/share" : dataDirs));
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("gallery"));
    QApplication::setStyle(new GalleryStyle(QApplication::style()->name()));
    // The library installs its own catalogs; Qt's entries in the same menus (Undo, Copy, Select All...)
    // speak the user's language only when the application installs Qt's catalogs too (Debian's
    // qt6-translations-l10n).
    auto *qtCatalog = new QTranslator(&app);
    if (qtCatalog->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qtCatalog);
    }
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Shows every completion widget of TuoCompletion completing real words.\n"
        "\n"
        "With a display (DISPLAY or WAYLAND_DISPLAY) the gallery opens its window. Without one, or with "
        "--tour,\n"
        "it runs a scripted tour instead: it types into each field with real key events, opens and walks\n"
        "popups, rotates matches, opens a context menu and walks the history, and writes a PNG screenshot "
        "of\n"
        "each step, printing each file's path and what it shows.\n"
        "\n"
        "The tour runs under a private Xvfb server with the xcb platform (Debian package xvfb), where "
        "windows\n"
        "behave as on a desktop. Without Xvfb it runs on your display if there is one, else on Qt's "
        "offscreen\n"
        "platform, where popups close as soon as they open (it says so). QT_QPA_PLATFORM=offscreen forces\n"
        "the offscreen platform."));
    parser.addHelpOption();
    const QCommandLineOption tourOption(QStringLiteral("tour"),
        QStringLiteral("Run the tour, writing its screenshots, the signal log "
                       "(signals.log) and a manifest (tour.json) to <dir>. "
                       "Without a display the tour runs anyway, into %1.")
            .arg(QStringLiteral(GALLERY_DEFAULT_TOUR_DIR)),
        QStringLiteral("dir"));
    const QCommandLineOption logOption(QStringLiteral("log"),
        QStringLiteral("Also write the signal log to <file>."), QStringLiteral("file"));
    parser.addOption(tourOption);
    parser.addOption(logOption);
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    const GalleryWords words = GalleryWords::load();
    if (words.words.isEmpty()) {
        err << "gallery: found no words to complete" << Qt::endl;
        return 1;
    }
    GalleryWindow window(words);
    if (parser.isSet(logOption)) {
        QString error;
        if (!window.addLogFile(parser.value(logOption), &error)) {
            err << "gallery: cannot write " << parser.value(logOption) << ": " << error << Qt::endl;
            return 1;
        }
    }

    if (!launch.tour) {
        window.show();
        return app.exec();
    }

    const QString directory
        = parser.isSet(tourOption) ? parser.value(tourOption) : QStringLiteral(GALLERY_DEFAULT_TOUR_DIR);
    GalleryTour tour(&window, directory);
    QString error;
    if (!tour.prepare(&error)) {
        err << "gallery: " << error << Qt::endl;
        return 1;
    }
    const QString note = QString::fromStdString(launch.note);
    tour.setPlatformNote(note);
    if (!parser.isSet(tourOption)) {
        out << "No display: running the tour instead of opening the window." << Qt::endl;
    }
    out << "Gallery tour " << note << "; writing screenshots to " << QDir(directory).absolutePath()
        << Qt::endl;
    QObject::connect(&tour, &GalleryTour::finished, &app, &QCoreApplication::exit);
    QTimer::singleShot(0, &tour, &GalleryTour::start);
    return app.exec();
}
