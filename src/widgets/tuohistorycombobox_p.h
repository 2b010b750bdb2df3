// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOHISTORYCOMBOBOX_P_H
#define TUOHISTORYCOMBOBOX_P_H

#include "tuocombobox_p.h"
#include "tuohistorycombobox.h"

#include <QIcon>
#include <QString>
#include <QStringList>

#include <functional>

class QMenu;

class TuoHistoryComboBoxPrivate : public TuoComboBoxPrivate
{
    Q_DECLARE_PUBLIC(TuoHistoryComboBox)

public:
    TuoHistoryComboBoxPrivate() = default;
    ~TuoHistoryComboBoxPrivate() override;

    void init(bool useCompletion);
    void rotateUp();
    void rotateDown();
    void addClearHistoryAction(QMenu *menu);
    void reportTypedTextActivated(const QString &text);
    QIcon iconFor(const QString &item) const;
    void dropFromCompletion(const QString &text);

    QString typedText;
    int rotationIndex = -1;
    bool rotatedPastEnd = false;
    // Wheel turn not yet spent on a step: touchpads deliver a notch in small parts.
    int wheelDelta = 0;
    // Rows being removed by someone else than the history's own functions, noted before they go.
    QStringList removedTexts;
    // Set while the history's own functions change the rows; they keep the completion object in step.
    bool editingHistory = false;
    std::function<QIcon(const QString &)> iconProvider;
};

#endif // TUOHISTORYCOMBOBOX_P_H
