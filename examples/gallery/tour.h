// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef GALLERY_TOUR_H
#define GALLERY_TOUR_H

#include <QDir>
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>

#include <functional>

class GalleryWindow;
class QImage;
class QWidget;
class QWindow;
class TuoCompletionBox;

// The scripted tour: drives the gallery with key events sent through the window system's entry point
// (as a keyboard would), and after each step writes a PNG of the window with its open popups.
// Alongside the screenshots it writes the reference image of an empty window, the signal log and a
// manifest (tour.json) that the tour test reads.
class GalleryTour : public QObject
{
    Q_OBJECT

public:
    GalleryTour(GalleryWindow *window, const QString &directory, QObject *parent = nullptr);
    ~GalleryTour() override;

    // Creates the directory and the signal log; false with @p error set on failure.
    bool prepare(QString *error);
    // Shows the window and runs the steps one by one; finished() follows the last one.
    void start();

    // How the gallery came to run where it runs, for the manifest.
    void setPlatformNote(const QString &note) { m_platformNote = note; }

Q_SIGNALS:
    // 0 when every step reached the state its screenshot is meant to show, 1 otherwise.
    void finished(int exitCode);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Step
    {
        QString name;
        QString expectation;
        std::function<void()> action;
        std::function<bool()> ready;
        std::function<QString()> describe;
    };

    // Adds a step: @p action runs, then the tour waits until @p ready holds (@p expectation says
    // what that means) and writes the screenshot, described by @p describe.
    void step(const QString &name, const QString &expectation, std::function<void()> action,
        std::function<bool()> ready, std::function<QString()> describe);

    // One function per section of the gallery.
    void addStartSteps();
    void addModeSteps();
    void addPickerSteps();
    void addSqueezedSteps();
    void addWeightedSteps();
    void addSortedSteps();
    void addComboSteps();
    void addHistorySteps();
    void addEmailSteps();
    void addExtrasSteps(); // in tour_extras.cpp
    void addInputSteps(); // in tour_input.cpp
    void addSourcesSteps(); // in tour_sources.cpp
    void addRankedSteps(); // in tour_ranked.cpp
    void addFinalSteps();

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void type(const QString &text);
    void focus(QWidget *widget);
    QWindow *keyWindow() const;
    static bool popupShown(TuoCompletionBox *box);
    // The placeholders of the window's fields that do not fit in them.
    QStringList clippedPlaceholders() const;
    static int rowsOf(TuoCompletionBox *box);

    void runNextStep();
    void waitForStep(int waitedMs);
    void capture(bool reached);
    QImage screenshot(QList<QRect> *popups) const;
    void finish();

    QPointer<GalleryWindow> m_window;
    QDir m_dir;
    QString m_platformNote;
    QList<Step> m_steps;
    int m_current = -1;
    QList<QPointer<QWidget>> m_shownWindows;
    QJsonArray m_manifestSteps;
    QStringList m_failures;
};

#endif // GALLERY_TOUR_H
