// The dialog that puts an item into the checkout's cart: quantity, rate and a discount per unit as
// an amount or a percentage. Its one check is the checkout's (CheckoutController::
// cartEntryProblem); a refused entry keeps the dialog open with the reason. Opens with open().
#pragma once

#include <QDialog>
#include <QPointer>

#include "features/billing/controllers/checkout_controller.h"

class Form;
class NumberField;
class QLabel;
class QPushButton;

class AddToCartDialog : public QDialog {
    Q_OBJECT
public:
    AddToCartDialog(QWidget* parent, CheckoutController& controller, const Item& item, const AppLocalizations& texts);

    // Opens the dialog over the window of `parent`; it deletes itself when closed.
    static AddToCartDialog* open(QWidget* parent, CheckoutController& controller, const Item& item);

    CheckoutController::CartEntry entry() const;

private:
    void _setKind(DiscountType kind);
    void _add();

    QPointer<CheckoutController> _controller;
    Item _item;
    AppLocalizations _texts;
    DiscountType _kind = DiscountType::flat;
    Form* _form = nullptr;
    NumberField* _quantity = nullptr;
    NumberField* _rate = nullptr;
    NumberField* _discount = nullptr;
    QPushButton* _flat = nullptr;
    QPushButton* _percent = nullptr;
    QLabel* _message = nullptr;
};
