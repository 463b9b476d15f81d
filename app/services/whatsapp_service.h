// WhatsAppService: hands a bill's A4 document to the system share sheet, from which the user picks
// WhatsApp or any other application. Nothing goes to the companion server.
//
// The document is written to a private file named "Invoice_<bill number>.pdf" for a sale and
// "Purchase_<bill number>.pdf" for any other kind, made safe for a file name (see PdfTempFile);
// the file stays until the share sheet has answered, even when the caller is gone by then.
#pragma once

#include <QFuture>
#include <QList>
#include <QVariantMap>

#include <optional>

#include "models/business_profile.h"
#include "models/item.h"

class Party;
class Share;
class TransactionRecord;

class WhatsAppService {
public:
    explicit WhatsAppService(Share* share);

    // Builds the document (PdfService::generateReceipt, same arguments) on a pool thread, off the
    // event loop, and hands it to the share sheet on the event loop. Completes once the sheet has the file; fails (AppException) when the document cannot
    // be built or written, or when there is no share sheet.
    QFuture<void> shareReceipt(const QList<Item>& items, const std::optional<BusinessProfile>& profile,
                               const QList<QVariantMap>& lines, const Party& party, const TransactionRecord& bill) const;

private:
    Share* _share;
};
