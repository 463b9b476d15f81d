// The dialog that sets the quantity of one cart line: a number above 0 is taken; anything else
// keeps the dialog open. Opens with open().
#pragma once

#include <QDialog>
#include <QPointer>

#include "features/billing/controllers/checkout_controller.h"

class Form;
class NumberField;

class QuantityDialog : public QDialog {
    Q_OBJECT
public:
    QuantityDialog(QWidget* parent, CheckoutController& controller, int line, const AppLocalizations& texts);
    static QuantityDialog* open(QWidget* parent, CheckoutController& controller, int line);

private:
    QPointer<CheckoutController> _controller;
    int _line;
    Form* _form = nullptr;
    NumberField* _quantity = nullptr;
};
