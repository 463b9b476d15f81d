/*
 * Builds the PIN dialog for an admin's approval: a hidden PIN field, an error line, and Cancel and
 * Verify buttons, with Return in the field also verifying. _verify asks the controller to check
 * the PIN. A refusal shows the controller's lock message, or the invalid-PIN text, and repeats it
 * through the controller's failed signal. A match accepts the dialog and then hands the PIN to the
 * approved callback.
 */
#include "admin_approval_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/widgets/dialog_fit.h"
#include "core/widgets/dialog_text.h"
#include "core/widgets/dialog_title.h"
#include "core/widgets/kit_texts.h"

AdminApprovalDialog::AdminApprovalDialog(
    QWidget* parent, CheckoutController& controller, Approved approved, const AppLocalizations& texts)
    : QDialog(parent), _controller(&controller), _approved(std::move(approved)), _texts(texts)
{
    setObjectName(QStringLiteral("adminApprovalDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(texts.adminApprovalRequired());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new DialogTitle(texts.adminApprovalRequired(), this, DialogTitle::Wraps));
    layout->addWidget(DialogText::line(this, texts.discountExceedsWarning()));
    auto* label = DialogText::line(this, texts.adminPinLabel());
    _pin = new QLineEdit(this);
    _pin->setObjectName(QStringLiteral("adminPinField"));
    _pin->setEchoMode(QLineEdit::Password);
    // These hints ask the input method for digits and no prediction; they do not limit what can be
    // typed.
    _pin->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    _pin->setAccessibleName(texts.adminPinLabel());
    label->setBuddy(_pin);
    layout->addWidget(label);
    layout->addWidget(_pin);
    _error = DialogText::errorLine(this, "adminPinError");
    layout->addWidget(_error);
    QPushButton* cancel = nullptr;
    QPushButton* verify = nullptr;
    layout->addLayout(DialogText::buttons(
        this, KitTexts::text(KitTexts::Word::Cancel, texts.languageCode()), "cancelApprovalButton", &cancel, texts.verify(), "verifyButton", &verify));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(verify, &QPushButton::clicked, this, &AdminApprovalDialog::_verify);
    connect(_pin, &QLineEdit::returnPressed, this, &AdminApprovalDialog::_verify);
    // Fits the dialog to the parent's window when there is a parent.
    DialogFit::toWindow(this, parent ? parent->window() : nullptr);
    _pin->setFocus();
}

AdminApprovalDialog* AdminApprovalDialog::open(QWidget* parent, CheckoutController& controller, Approved approved)
{
    auto* dialog = new AdminApprovalDialog(parent, controller, std::move(approved), controller.scope().l10n());
    dialog->QDialog::open();
    return dialog;
}

void AdminApprovalDialog::_verify()
{
    if (!_controller) return;
    const QString pin = _pin->text(); // as typed: a blank around it is part of it
    if (!_controller->verifyAdminPin(pin)) {
        // A lock message, when the controller has one, replaces the invalid-PIN text, so the user
        // is told why the PIN was refused.
        const QString why = _controller->adminPinLockMessage().value_or(_texts.invalidPin());
        _error->setText(why);
        _error->show();
        emit _controller->failed(why); // the checkout's snack bar says it too
        return;
    }
    // The callback is copied before accept(), so the call does not use the dialog's members after
    // closing a dialog that is set to delete itself.
    Approved approved = _approved;
    accept();
    if (approved) approved(pin);
}
