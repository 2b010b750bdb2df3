// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOCOMBOBOX_P_H
#define TUOCOMBOBOX_P_H

#include "tuocombobox.h"

#include <QList>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>

class TuoLineEdit;

// Polymorphic so that subclasses of the combo box can extend it (see TuoHistoryComboBoxPrivate).
class TuoComboBoxPrivate
{
    Q_DECLARE_PUBLIC(TuoComboBox)

public:
    TuoComboBoxPrivate() = default;
    virtual ~TuoComboBoxPrivate();

    void disconnectLineEdits();

    // Set by the combo box's constructor once its own part exists.
    TuoComboBox *q_ptr = nullptr;
    // Cleared as soon as the line edit is destroyed or dropped by setEditable(false), so that no
    // forwarding operation reaches a line edit that is gone.
    TuoLineEdit *completionLineEdit = nullptr;
    bool trapReturnKey = false;
    QPointer<QMenu> contextMenu;
    // One per line edit ever installed: one dropped through QComboBox::setEditable() may still be
    // waiting for its deferred deletion.
    QList<QMetaObject::Connection> lineEditDestroyedConnections;

private:
    Q_DISABLE_COPY(TuoComboBoxPrivate)
};

#endif // TUOCOMBOBOX_P_H
