/*
 * Builds the admin-PIN dialog that ends salesman mode and answers through a future. ask() parents
 * it to the caller's window and opens it without blocking. Verify and Return in the field both run
 * _verify, which accepts only when the supplied check approves the typed text; otherwise it calls
 * the wrong-PIN callback and keeps the dialog open. Cancel rejects, finished turns the result into
 * true only for Accepted, and WA_DeleteOnClose frees the dialog afterwards.
 */
#include "salesman_pin_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/widgets/dialog_fit.h"
#include "core/widgets/dialog_text.h"
#include "core/widgets/dialog_title.h"

SalesmanPinDialog::SalesmanPinDialog(
    QWidget* parent, std::function<bool(const QString&)> check, std::function<void()> onWrongPin)
    : QDialog(parent), _check(std::move(check)), _onWrongPin(std::move(onWrongPin))
{
    setObjectName(QStringLiteral("salesmanPinDialog"));
    setWindowTitle(QStringLiteral("Exit Salesman Mode"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new DialogTitle(QStringLiteral("Exit Salesman Mode"), this));
    auto* label = new QLabel(QStringLiteral("Enter Admin PIN"), this);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    _field = new QLineEdit(this);
    _field->setObjectName(QStringLiteral("adminPinField"));
    _field->setEchoMode(QLineEdit::Password);
    // These hints ask on-screen keyboards for digits only, and tell them not to suggest or learn
    // the PIN.
    _field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    _field->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    _field->setAccessibleName(QStringLiteral("Enter Admin PIN"));
    label->setBuddy(_field);
    layout->addWidget(_field);
    // The kit's button row and fit: the row keeps inside the dialog's margins, and the dialog
    // inside the window, so "Verify" never runs over the edge.
    layout->addLayout(DialogText::buttons(this, QStringLiteral("Cancel"), "pinCancelButton", &_cancel,
        QStringLiteral("Verify"), "pinVerifyButton", &_verifyButton));
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_verifyButton, &QPushButton::clicked, this, &SalesmanPinDialog::_verify);
    // Return in the field verifies too, so a keyboard user never has to reach the button.
    connect(_field, &QLineEdit::returnPressed, this, &SalesmanPinDialog::_verify);
    // Every close other than accept, which includes Cancel and Esc, resolves false.
    connect(this, &QDialog::finished, this, [this](int result) { _answer.resolve(result == QDialog::Accepted); });
    // Tab moves from the field to Cancel and then to Verify.
    setTabOrder(_field, _cancel);
    setTabOrder(_cancel, _verifyButton);
    // Fitting runs last, once every child is in the layout.
    DialogFit::toWindow(this, parent);
    _field->setFocus();
}

QFuture<bool> SalesmanPinDialog::ask(
    QWidget* parent, std::function<bool(const QString&)> check, std::function<void()> onWrongPin)
{
    auto* dialog = new SalesmanPinDialog(parent ? parent->window() : nullptr, std::move(check), std::move(onWrongPin));
    QFuture<bool> answer = dialog->_answer.future();
    dialog->open();
    return answer;
}

void SalesmanPinDialog::_verify()
{
    // With no check set, the PIN is never accepted and the wrong-PIN path runs instead.
    if (_check && _check(_field->text())) {
        accept();
        return;
    }
    // The text is left as typed so it can be corrected. Focus goes back to the field so typing can
    // continue after a click on Verify.
    if (_onWrongPin) _onWrongPin();
    _field->setFocus();
}
