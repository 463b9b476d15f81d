// Screens of the reports area for the screenshot tool.
#include <QPdfDocument>

#include "../unit/pdf/bill_fixture.h"
#include "features/reports/screens/pdf_preview_screen.h"
#include "gallery.h"
#include "screen_harness.h"
#include "services/pdf_service.h"

namespace {

// The documents' bill with lines that add up to its subtotal: 2 x (100 - 5) + 860 = 1050, less the
// bill's discount of 50 is the taxable 1000, and 18 % GST makes the total of 1180.
BillFixture sampleBill()
{
    BillFixture f;
    f.lines[1] = BillFixture::line("i2", 1, 860);
    return f;
}

const GalleryRegistration a4Preview({
    QStringLiteral("pdf_preview_a4"),
    [](ScreenHarness& h) -> QWidget* {
        const BillFixture f = sampleBill();
        const QByteArray pdf = PdfService::generateReceipt(f.items, f.profile, f.lines, f.party, f.bill).result();
        return new PdfPreviewScreen(h.scope(), pdf, QStringLiteral("Receipt_") + f.bill.billNumber + QStringLiteral(".pdf"));
    },
    [](ScreenHarness& h) {
        auto* screen = qobject_cast<PdfPreviewScreen*>(h.top());
        return screen && screen->document()->status() == QPdfDocument::Status::Ready;
    },
});

const GalleryRegistration thermalPreview({
    QStringLiteral("pdf_preview_thermal"),
    [](ScreenHarness& h) -> QWidget* {
        const BillFixture f = sampleBill();
        const QByteArray pdf = PdfService::generateThermalReceipt(f.items, f.profile, f.lines, f.party, f.bill).result();
        return new PdfPreviewScreen(h.scope(), pdf, QStringLiteral("Thermal_") + f.bill.billNumber + QStringLiteral(".pdf"));
    },
    [](ScreenHarness& h) {
        auto* screen = qobject_cast<PdfPreviewScreen*>(h.top());
        return screen && screen->document()->status() == QPdfDocument::Status::Ready;
    },
});

} // namespace
