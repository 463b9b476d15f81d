/*
 * Forwards sending to the notification service and sharing to the share service. Both services,
 * and the client the notification service is built on, are made for each instance in the
 * constructor.
 */
#include "companion_bill_delivery.h"

#include "core/app_scope.h"
#include "platform/platform_services.h"
#include "services/companion_client.h"
#include "services/headless_notification_service.h"
#include "services/whatsapp_service.h"

// Members are initialised in declaration order, so _client already exists when the notification
// service is built from it.
CompanionBillDelivery::CompanionBillDelivery(AppScope& scope)
    : _client(std::make_unique<CompanionClient>(CompanionClient::setupFrom(scope.installation(), scope.services())))
    , _notifications(std::make_unique<HeadlessNotificationService>(*_client))
    , _share(std::make_unique<WhatsAppService>(scope.services().share))
{
}

// Defaulted here, where the three service types are complete, because unique_ptr needs the
// complete types to delete them.
CompanionBillDelivery::~CompanionBillDelivery() = default;

QFuture<std::optional<NotDelivered>> CompanionBillDelivery::sendBill(
    const Party& party, const QByteArray& pdfBytes, const TransactionRecord& bill)
{
    return _notifications->deliverBill(party, pdfBytes, bill);
}

QFuture<void> CompanionBillDelivery::shareReceipt(const QList<Item>& items,
    const std::optional<BusinessProfile>& profile, const QList<QVariantMap>& lines, const Party& party,
    const TransactionRecord& bill)
{
    return _share->shareReceipt(items, profile, lines, party, bill);
}
