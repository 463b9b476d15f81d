// See whatsapp_service.h.
#include "whatsapp_service.h"

#include "companion_promise.h"
#include "headless_notification_service.h"
#include "pdf_service.h"
#include "platform/share.h"
#include "report_hand_over.h"

WhatsAppService::WhatsAppService(Share* share) : _share(share) {}

QFuture<void> WhatsAppService::shareReceipt(const QList<Item>& items, const std::optional<BusinessProfile>& profile,
                                            const QList<QVariantMap>& lines, const Party& party,
                                            const TransactionRecord& bill) const
{
    CompanionPromise<void> promise;
    try {
        if (!_share) throw AppException(QStringLiteral("Sharing is not available on this system"));
        // The document comes back finished (see PdfService); result() rethrows its failure.
        const QByteArray document = PdfService::generateReceipt(items, profile, lines, party, bill).result();
        ReportHandOver::shareTemporary(*_share, document, HeadlessNotificationService::documentFileName(bill),
                                       [](const PlatformOutcome&) {});
        promise.resolve();
    } catch (const AppException& e) {
        promise.fail(e);
    }
    return promise.future();
}
