// The admin's consent to a bill discount above 10 %: the admin PIN of the installation, typed
// hidden. Verify with the right PIN closes it and hands the PIN on; a wrong one says "Invalid
// PIN!" and keeps the dialog open with what was typed; Cancel goes back to the payment dialog.
// Five wrong PINs in a row refuse every PIN for a minute, and the dialog says so (AdminPinGate).
// Opens with open().
#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>

#include "features/billing/controllers/checkout_controller.h"

class QLabel;
class QLineEdit;

class AdminApprovalDialog : public QDialog {
    Q_OBJECT
public:
    using Approved = std::function<void(const QString& pin)>;

    AdminApprovalDialog(
        QWidget* parent, CheckoutController& controller, Approved approved, const AppLocalizations& texts);
    static AdminApprovalDialog* open(QWidget* parent, CheckoutController& controller, Approved approved);

private:
    void _verify();

    QPointer<CheckoutController> _controller;
    Approved _approved;
    AppLocalizations _texts;
    QLineEdit* _pin = nullptr;
    QLabel* _error = nullptr;
};
