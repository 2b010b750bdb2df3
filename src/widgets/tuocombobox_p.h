// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#ifndef TUOCOMBOBOX_P_H
#define TUOCOMBOBOX_P_H

#include "tuocombobox.h"

#include <QList>
#include <QMenu>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <optional>

class TuoLineEdit;

// QComboBox hands its keys on to its line edit, and a line edit lets an untrapped Return travel on to
// its parent: a Return delivered to the line edit itself came back through the combo box and was
// handled twice. This filter on the line edit, which the combo box's own hand-on bypasses, routes
// such a Return through the combo box instead, so that it is handled once, as focus would route it.
class TuoComboBoxReturnRedirect : public QObject
{
public:
    TuoComboBoxReturnRedirect(QComboBox *combo, QObject *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QComboBox> combo;
};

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
    // Completion popup settings (tuocombobox_popup.cpp); unset ones keep the line edit's own.
    void applyPopupSettings(TuoLineEdit *edit) const;
    std::optional<TuoLineEdit::PopupMatching> popupMatching;
    std::optional<int> maxVisibleItems;
    std::optional<bool> wrapAround;
    std::optional<int> minimumCompletionLength;
    std::optional<bool> showAllItemsOnFocus;
    std::optional<bool> widenPopupToContents;
    std::optional<bool> entryRemovalEnabled;
    QPointer<QMenu> contextMenu;
    // One per line edit ever installed: one dropped through QComboBox::setEditable() may still be
    // waiting for its deferred deletion.
    QList<QMetaObject::Connection> lineEditDestroyedConnections;

private:
    Q_DISABLE_COPY(TuoComboBoxPrivate)
};

#endif // TUOCOMBOBOX_P_H
