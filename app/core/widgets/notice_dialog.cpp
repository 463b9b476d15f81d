/*
 * Builds a notice dialog: an icon tinted in the negative tone, a title, a message and one default
 * OK button. show() creates the dialog over the parent's window, takes the future of its
 * settle-once close signal and opens it without blocking. Any way the dialog finishes settles that
 * future, and the dialog then deletes itself.
 */
#include "notice_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialog_text.h"
#include "dialog_title.h"
#include "themed_icon.h"
#include "tone.h"

NoticeDialog::NoticeDialog(
    QWidget* parent, const QString& title, const QString& message, const QString& okText, AppIcons::Name icon)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("noticeDialog"));
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(300);
    auto* layout = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    auto* mark = new QLabel(this);
    mark->setObjectName(QStringLiteral("dialogIcon"));
    const QColor error = ToneColor::of(Tone::Negative, QApplication::palette());
    // The icon is tinted in the negative tone whichever icon is asked for, with the colour taken
    // from the application palette.
    mark->setPixmap(AppIcons::icon(icon, error).pixmap(24, 24));
    head->addWidget(mark);
    head->addWidget(new DialogTitle(title, this), 1);
    layout->addLayout(head);
    layout->addWidget(DialogText::message(this, message));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    _ok = new QPushButton(okText, this);
    _ok->setObjectName(QStringLiteral("okButton"));
    _ok->setDefault(true);
    buttons->addWidget(_ok);
    layout->addLayout(buttons);
    connect(_ok, &QPushButton::clicked, this, &QDialog::accept);
    // finished comes on accept and on reject (Escape, the window's close), so the future settles
    // either way.
    connect(this, &QDialog::finished, this, [this] { _closed.resolve(); });
    _ok->setFocus();
}

QFuture<void> NoticeDialog::show(
    QWidget* parent, const QString& title, const QString& message, const QString& okText, AppIcons::Name icon)
{
    // The dialog sits over the parent's top-level window, not the parent itself; a null parent
    // gives a dialog with no parent.
    auto* dialog = new NoticeDialog(parent ? parent->window() : nullptr, title, message, okText, icon);
    QFuture<void> closed = dialog->_closed.future();
    // The future is taken before open(), which returns at once.
    dialog->open();
    return closed;
}
