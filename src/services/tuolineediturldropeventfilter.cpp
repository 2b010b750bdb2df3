// SPDX-FileCopyrightText: 2026 TuoCompletion authors
// SPDX-License-Identifier: MIT
#include "tuolineediturldropeventfilter_p.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

namespace {
// The text a drop of URLs puts into the line edit; null when the data holds no URL.
QString urlText(const QMimeData *mimeData)
{
    if (!mimeData || !mimeData->hasUrls()) {
        return QString();
    }
    QStringList parts;
    const QList<QUrl> urls = mimeData->urls();
    for (const QUrl &url : urls) {
        if (!url.isEmpty()) {
            // toDisplayString never includes the password.
            parts.append(url.toDisplayString());
        }
    }
    return parts.isEmpty() ? QString() : parts.join(QLatin1Char(' '));
}
} // namespace

TuoLineEditUrlDropEventFilter::TuoLineEditUrlDropEventFilter(QObject *parent)
    : QObject(parent)
{ }

TuoLineEditUrlDropEventFilter::~TuoLineEditUrlDropEventFilter() = default;

bool TuoLineEditUrlDropEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
        return QObject::eventFilter(watched, event);
    }
    auto *lineEdit = qobject_cast<QLineEdit *>(watched);
    if (!lineEdit || lineEdit->isReadOnly()) {
        return false;
    }
    // QDragEnterEvent and QDragMoveEvent are drop events too.
    auto *drop = static_cast<QDropEvent *>(event);
    const QString text = urlText(drop->mimeData());
    if (text.isNull()) {
        return false;
    }

    // Taking the URLs as text leaves the source's data alone, so a move is never accepted.
    Qt::DropAction action;
    if (drop->possibleActions() & Qt::CopyAction) {
        action = Qt::CopyAction;
    } else if (drop->possibleActions() & Qt::LinkAction) {
        action = Qt::LinkAction;
    } else {
        drop->ignore();
        return true;
    }
    drop->setDropAction(action);
    drop->accept();
    if (type == QEvent::Drop) {
        // Replacing through the selection keeps the drop undoable and validated like typing.
        lineEdit->selectAll();
        lineEdit->insert(text);
    }
    return true;
}
