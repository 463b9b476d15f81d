// The bill delivery of the running program: sending through the companion server's bill delivery
// (HeadlessNotificationService) and sharing through the system share sheet (WhatsAppService),
// over a companion client of its own made from the installation's base address and the
// platform's cloud account.
#pragma once

#include <memory>

#include "bill_delivery.h"

class CompanionClient;
class HeadlessNotificationService;
class WhatsAppService;

class CompanionBillDelivery : public BillDelivery {
public:
    explicit CompanionBillDelivery(AppScope& scope);
    ~CompanionBillDelivery() override;

    QFuture<std::optional<NotDelivered>> sendBill(const Party& party, const QByteArray& pdfBytes,
        const TransactionRecord& bill) override;
    QFuture<void> shareReceipt(const QList<Item>& items, const std::optional<BusinessProfile>& profile,
        const QList<QVariantMap>& lines, const Party& party, const TransactionRecord& bill) override;

private:
    std::unique_ptr<CompanionClient> _client;
    std::unique_ptr<HeadlessNotificationService> _notifications;
    std::unique_ptr<WhatsAppService> _share;
};
