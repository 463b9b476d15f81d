// See whatsapp_service.h.
#include "whatsapp_service.h"

#include <QCoreApplication>

#include "companion_promise.h"
#include "core/async/guarded.h"
#include "document_hand_over.h"
#include "headless_notification_service.h"
#include "pdf_service.h"
#include "platform/share.h"
#include "report_hand_over.h"

WhatsAppService::WhatsAppService(Share* share) : _share(share) {}

QFuture<void> WhatsAppService::shareReceipt(const QList<Item>& items, const std::optional<BusinessProfile>& profile,
                                            const QList<QVariantMap>& lines, const Party& party,
                                            const TransactionRecord& bill) const
{
    if (!_share) return failedFuture<void>(QStringLiteral("Sharing is not available on this system"));
    CompanionPromise<void> promise;
    // Built on a pool thread; handed to the share sheet on the event loop (the sheet lives as long
    // as the program: the hand-over is guarded by the application, not by the caller).
    const QFuture<QByteArray> document = DocumentHandOver::build(
        [items, profile, lines, party, bill] { return PdfService::generateReceipt(items, profile, lines, party, bill).result(); });
    Share* share = _share;
    const QString fileName = HeadlessNotificationService::documentFileName(bill);
    onSettled(
        document, QCoreApplication::instance(),
        [promise, share, fileName](const QByteArray& pdf) {
            try {
                ReportHandOver::shareTemporary(*share, pdf, fileName, [](const PlatformOutcome&) {});
                promise.resolve();
            } catch (...) {
                promise.reject(std::current_exception());
            }
        },
        [promise](const AppError& error) { promise.reject(error.toException()); });
    return promise.future();
}
