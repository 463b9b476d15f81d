// The dialog after a bill is saved: a check mark, "Bill Successfully Saved!" and the bill number,
// then thermal print, A4 print, share and send, each usable any number of times, and DONE, which
// closes it and the checkout with the result true. Neither Esc nor a click outside closes it.
// Print appears only where the platform can print, share and send only where there is a delivery.
#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;

#include "features/billing/controllers/checkout_controller.h"

class BillSavedDialog : public QDialog {
    Q_OBJECT
public:
    BillSavedDialog(QWidget* parent, CheckoutController& controller, const AppLocalizations& texts);
    static BillSavedDialog* open(QWidget* parent, CheckoutController& controller);

    void reject() override { } // only DONE leaves
    // Says, under the bill number, that the bill's automatic delivery failed and why.
    void showNotSent(const QString& message);

signals:
    void done();

private:
    QPointer<CheckoutController> _controller;
    QLabel* _notSent = nullptr;
};

// The dialog of a save that failed, and DONE: a refusal worded for the user (saysItself: a return
// above what the bill has left, a bill with a return against it) stands alone; any other error's
// text comes with the advice to check the business profile.
class SaveFailedDialog : public QDialog {
    Q_OBJECT
public:
    static SaveFailedDialog* open(
        QWidget* parent, const QString& error, const AppLocalizations& texts, bool saysItself = false);

private:
    SaveFailedDialog(QWidget* parent, const QString& error, const AppLocalizations& texts, bool saysItself);
};
