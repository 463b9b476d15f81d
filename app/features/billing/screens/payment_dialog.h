// The payment dialog of the checkout: the bill's gross total, discount, net amount, GST with its
// CGST/SGST or IGST parts, the foreign-currency totals and the final total, drawn again on every
// change; the currency and exchange rate, the bill discount (amount or percentage), automatic
// sending and, for a new bill, the amount received now and the payment mode; for an edit or a
// return against a bill what was already paid instead. Confirm asks for the admin PIN first when
// the discount needs approval, then closes the dialog and saves (CheckoutController::saveBill).
// Opens with open(); Cancel or Esc close it, and what the user set (discount, amount received,
// payment mode) comes back at the next opening until the bill is saved (currency, rate and
// auto-send are the checkout's own).
#pragma once

#include <QDialog>
#include <QPointer>

#include "features/billing/controllers/checkout_controller.h"

class Form;
class MoneyField;
class NumberField;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

class PaymentDialog : public QDialog {
    Q_OBJECT
public:
    PaymentDialog(QWidget* parent, CheckoutController& controller, const CheckoutController::PaymentDraft& draft,
        const AppLocalizations& texts);
    static PaymentDialog* open(
        QWidget* parent, CheckoutController& controller, const CheckoutController::PaymentDraft& draft);

    const CheckoutController::PaymentDraft& draft() const { return _draft; }

private:
    void _setKind(DiscountType kind);
    void _discountEdited();
    void _redraw();
    void _confirm();
    void _refuse(const CheckoutController::TooLarge& tooLarge);
    void _save(const std::optional<QString>& pin);

    QPointer<CheckoutController> _controller;
    CheckoutController::PaymentDraft _draft;
    AppLocalizations _texts;

    QComboBox* _currency = nullptr;
    NumberField* _rate = nullptr;
    QLabel* _gross = nullptr;
    QLabel* _discountLine = nullptr;
    QLabel* _net = nullptr;
    QLabel* _gst = nullptr;
    QLabel* _split = nullptr;
    QLabel* _igst = nullptr;
    QLabel* _foreign = nullptr;
    QLabel* _totalRefusal = nullptr;
    NumberField* _discount = nullptr;
    QPushButton* _flat = nullptr;
    QPushButton* _percent = nullptr;
    QWidget* _approval = nullptr;
    QCheckBox* _autoSend = nullptr;
    QLabel* _autoSendNote = nullptr;
    QLabel* _final = nullptr;
    QLabel* _foreignFinal = nullptr;
    MoneyField* _amount = nullptr;
    QComboBox* _mode = nullptr;
    QLabel* _modeLabel = nullptr;
    QLabel* _remaining = nullptr;
    QWidget* _paidPanel = nullptr;
    QLabel* _alreadyPaid = nullptr;
    QLabel* _paidRemaining = nullptr;
};
