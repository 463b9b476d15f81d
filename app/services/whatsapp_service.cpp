// See whatsapp_service.h.
#include "whatsapp_service.h"

#include <memory>

#include "companion_promise.h"
#include "headless_notification_service.h"
#include "pdf_service.h"
#include "pdf_temp_file.h"
#include "platform/share.h"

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
        std::shared_ptr<PdfTempFile> file = PdfTempFile::write(document, HeadlessNotificationService::documentFileName(bill));
        _share->shareFiles({file->path()}, QString(), [file](PlatformOutcome) mutable { file.reset(); });
        promise.resolve();
    } catch (const AppException& e) {
        promise.fail(e);
    }
    return promise.future();
}
