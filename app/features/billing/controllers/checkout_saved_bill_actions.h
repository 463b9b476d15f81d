// CheckoutSavedBillActions: what the checkout does with its bill once the form is complete. It
// writes the form's bill as one unit (a new bill one saveTransaction with its lines and payment,
// an edit one editTransaction) and keeps what was written as the saved bill; after a save it
// starts the live push to the cloud and, with auto-send on, the delivery of the bill, neither
// waited for; and it runs the success dialog's actions on the saved bill: thermal and A4 print,
// share and send, each document built off the event loop (services/document_hand_over.h).
// A delivery once started is kept alive until it has answered, even when the
// checkout has closed. Part of CheckoutController, which owns it, checks the bill before it is
// written (the invariants in checkout_controller.h) and tells the views through its signals.
#pragma once

#include <QFuture>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

#include "bill_figures.h"
#include "features/billing/checkout_args.h"
#include "models/business_profile.h"
#include "models/item.h"
#include "models/party.h"
#include "models/transaction_record.h"
#include "services/document_hand_over.h"

class BillDelivery;
class ScreenController;
struct CheckoutForm;
struct CheckoutPaymentDraft;

class CheckoutSavedBillActions {
public:
    // What the last successful save wrote, for the success dialog and its actions.
    struct SavedBill {
        TransactionRecord bill;
        QList<QVariantMap> lines;
        std::optional<QVariantMap> payment;
        Party party;
    };

    CheckoutSavedBillActions(ScreenController& host, const CheckoutArgs& args, std::shared_ptr<BillDelivery> delivery);

    // Writes the form's bill (its party chosen, its cart not empty) under the number, with the
    // figures the payment dialog showed and the amount received now, and keeps it as the saved
    // bill. A store failure throws and leaves the saved bill as it was.
    void write(const CheckoutForm& form, const QString& number, const BillFigures& figures,
        const CheckoutPaymentDraft& draft, double received);
    const std::optional<SavedBill>& savedBill() const { return _saved; }
    // The live push and, when autoSend, the delivery of the saved bill's A4 document. A delivery
    // that fails is handed to the report set here ("Bill saved, not sent: " and why), which may
    // be called after the checkout has closed.
    void afterSave(bool autoSend, const QList<Item>& items, const std::optional<BusinessProfile>& profile);
    void setNotSentReport(std::function<void(const QString& message)> report) { _notSent = std::move(report); }

    bool canPrint() const;
    // A document of the saved bill is being built off the event loop for print, share or send.
    bool isPreparing() const { return _documents.isRunning(); }
    bool canDeliver() const { return _delivery != nullptr; }
    void print(bool thermal, const QList<Item>& items, const std::optional<BusinessProfile>& profile);
    void share(const QList<Item>& items, const std::optional<BusinessProfile>& profile);
    void send(const QList<Item>& items, const std::optional<BusinessProfile>& profile);

private:
    TransactionRecord _buildBill(const CheckoutForm& form, const QString& id, const QString& number,
        const BillFigures& f, const CheckoutPaymentDraft& draft, double received) const;
    static QList<QVariantMap> _buildLines(const QList<CartItem>& cart, const QString& billId);
    template <typename T> void _keepDeliveryUntil(const QFuture<T>& future);
    // The A4 document (or the roll receipt) of a saved bill; runs on a pool thread.
    static QByteArray _document(bool thermal, const QList<Item>& items, const std::optional<BusinessProfile>& profile,
        const SavedBill& s);

    ScreenController& _host;
    const CheckoutArgs _args;
    const TransactionType _type;
    std::shared_ptr<BillDelivery> _delivery;
    std::optional<SavedBill> _saved;
    std::function<void(const QString&)> _notSent;
    DocumentHandOver _documents;
};
