// BillDelivery: how the checkout hands a saved bill to the outside world beyond printing: the
// delivery of its A4 document by the companion server (WhatsApp or e-mail, sent by the server) and
// the share of that document through the system share sheet. CompanionBillDelivery implements it
// on the companion-server client; the checkout only calls it, and tests may give it a fake.
//
// An operation once started runs to its end even when the checkout that started it has closed:
// the checkout keeps the delivery alive (shared ownership) until the answer has come.
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

#include "models/business_profile.h"
#include "models/item.h"
#include "models/party.h"
#include "models/transaction_record.h"
#include "services/headless_notification_service.h"

struct AppScope;

class BillDelivery {
public:
    virtual ~BillDelivery() = default;

    // Sends the document to the party by the companion server. None when the server took it;
    // for any refusal or failure, why the bill was not sent, for the log and in the user's words
    // (the implementation also logs it and never throws).
    virtual QFuture<std::optional<NotDelivered>> sendBill(const Party& party, const QByteArray& pdfBytes,
        const TransactionRecord& bill) = 0;

    // Builds the A4 document from the same arguments as PdfService::generateReceipt and hands it
    // to the share sheet. Fails (AppException) when the document cannot be built or handed over.
    virtual QFuture<void> shareReceipt(const QList<Item>& items, const std::optional<BusinessProfile>& profile,
        const QList<QVariantMap>& lines, const Party& party, const TransactionRecord& bill)
        = 0;

    // The delivery of the running program, made on the scope's settings and platform services;
    // none for a scope without them, and the checkout then offers neither sending nor sharing.
    static std::shared_ptr<BillDelivery> forScope(AppScope& scope);
};
