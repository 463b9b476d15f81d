/*
 * Asks for a supplier debit-note number in a window-modal dialog and delivers it through a future.
 * ask parents the dialog to the caller's window, opens it and focuses the number field. _confirm
 * either settles with the number and accepts, or shows an error and keeps the dialog open. Any
 * other ending is caught by the finished handler, which settles with nothing. The dialog deletes
 * itself on close.
 */
#include "debit_note_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/widgets/dialog_title.h"
#include "core/widgets/form_field.h"
#include "core/widgets/snack_bar.h"

DebitNoteDialog::DebitNoteDialog(QWidget* parent, const QString& message, const QString& cancelText)
    : QDialog(parent), _owner(parent)
{
    setObjectName(QStringLiteral("debitNoteDialog"));
    setWindowTitle(QStringLiteral("Purchase Return"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(320);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new DialogTitle(QStringLiteral("Purchase Return"), this));
    auto* text = new QLabel(message, this);
    text->setObjectName(QStringLiteral("dialogMessage"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    layout->addWidget(text);
    _number = new TextField(QStringLiteral("debitNoteField"), QStringLiteral("Supplier Debit Note No."), this);
    layout->addWidget(_number);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(cancelText, this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    auto* confirm = new QPushButton(QStringLiteral("Confirm"), this);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    confirm->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, &DebitNoteDialog::_confirm);
    // Only endings other than accept settle here. An accepted result was already settled by
    // _confirm before it called accept.
    connect(this, &QDialog::finished, this, [this](int result) {
        if (result != QDialog::Accepted) _answer.resolve(std::nullopt);
    });
    setTabOrder(_number->lineEdit(), cancel);
    setTabOrder(cancel, confirm);
}

void DebitNoteDialog::_confirm()
{
    const QString number = _number->text(); // trimmed
    if (number.isEmpty()) {
        // The error shows on the owner window when there is one, otherwise on the dialog itself.
        SnackBar::show(_owner ? _owner : this, QStringLiteral("Please enter Debit Note number"), SnackBar::Kind::Error);
        _number->lineEdit()->setFocus();
        return;
    }
    // Resolving before accept means the answer is ready by the time finished is emitted.
    _answer.resolve(number);
    accept();
}

QFuture<std::optional<QString>> DebitNoteDialog::ask(QWidget* parent, const QString& message, const QString& cancelText)
{
    // A null parent gives a dialog with no owner, so the snack bar then falls back to the dialog.
    auto* dialog = new DebitNoteDialog(parent ? parent->window() : nullptr, message, cancelText);
    // The future is taken before open because the dialog deletes itself once closed.
    QFuture<std::optional<QString>> answer = dialog->_answer.future();
    dialog->open();
    dialog->_number->lineEdit()->setFocus();
    return answer;
}
