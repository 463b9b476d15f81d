// The desktop printing plug-in driven through its print dialog, printing to a PDF file (the one
// printer every machine has): every page of the document reaches the printer, under the job's
// name and on the document's own page size.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include "../../unit/pdf/bill_fixture.h"
#include "core/utils/app_exception.h"
#include "printing/dialog_pdf_printing.h"
#include "services/pdf_service.h"
#include "open_dialog.h"
#include "test_env.h"

namespace {

// Points the dialog's print-to-file choice at `path`.
void printTo(QPrintDialog* dialog, const QString& path)
{
    auto* fileName = dialog->findChild<QLineEdit*>("filename");
    ASSERT_NE(fileName, nullptr);
    fileName->setText(path);
}

} // namespace

TEST(DialogPdfPrinting, PrintsEveryPageOnceTheUserConfirms)
{
    BillFixture f;
    f.setLineCount(60);
    const QByteArray pdf = PdfService::generateReceipt(f.items, f.profile, f.lines, f.party, f.bill).result();
    QTemporaryDir dir;
    const QString out = dir.filePath("printed.pdf");

    DialogPdfPrinting printing;
    std::optional<PlatformOutcome::Status> answer;
    printing.printPdf(pdf, "Receipt_QU/2526/7.pdf", [&](PlatformOutcome o) { answer = o.status; });
    QPrintDialog* dialog = openDialog<QPrintDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(answer.has_value()) << "no answer before the user decides";
    EXPECT_EQ(dialog->printer()->docName(), "Receipt_QU/2526/7.pdf") << "the job name as given";
    printTo(dialog, out);
    dialog->accept();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, PlatformOutcome::Status::Done);

    QPdfDocument printed;
    ASSERT_EQ(printed.load(out), QPdfDocument::Error::None);
    EXPECT_EQ(printed.pageCount(), 2);
    EXPECT_NEAR(printed.pagePointSize(0).width(), 595, 2);
    EXPECT_NEAR(printed.pagePointSize(0).height(), 842, 2);
    // The pages carry the document, not blank paper.
    for (int page = 0; page < 2; ++page) {
        const QImage image = printed.render(page, QSize(298, 421));
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) dark += qAlpha(image.pixel(x, y)) > 0 && qGray(image.pixel(x, y)) < 100;
        EXPECT_GT(dark, 500) << "page " << page + 1;
    }
}

TEST(DialogPdfPrinting, ARollReceiptIsProposedOnItsOwnPageSize)
{
    BillFixture f;
    const QByteArray pdf = PdfService::generateThermalReceipt(f.items, f.profile, f.lines, f.party, f.bill).result();
    QTemporaryDir dir;
    DialogPdfPrinting printing;
    std::optional<PlatformOutcome::Status> answer;
    printing.printPdf(pdf, "Thermal", [&](PlatformOutcome o) { answer = o.status; });
    QPrintDialog* dialog = openDialog<QPrintDialog>();
    ASSERT_NE(dialog, nullptr);
    const QSizeF proposed = dialog->printer()->pageLayout().pageSize().size(QPageSize::Point);
    EXPECT_NEAR(proposed.width(), 164.41, 1.5);
    printTo(dialog, dir.filePath("roll.pdf"));
    dialog->accept();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, PlatformOutcome::Status::Done);
    QPdfDocument printed;
    ASSERT_EQ(printed.load(dir.filePath("roll.pdf")), QPdfDocument::Error::None);
    // The paper is the user's last word in the dialog; the receipt fits on one sheet of it.
    EXPECT_EQ(printed.pageCount(), 1);
}

TEST(DialogPdfPrinting, CancellingPrintsNothingAndBrokenBytesAreRefused)
{
    BillFixture f;
    const QByteArray pdf = PdfService::generateReceipt(f.items, f.profile, f.lines, f.party, f.bill).result();
    QTemporaryDir dir;
    DialogPdfPrinting printing;
    std::optional<PlatformOutcome::Status> answer;
    printing.printPdf(pdf, "Document", [&](PlatformOutcome o) { answer = o.status; });
    QPrintDialog* dialog = openDialog<QPrintDialog>();
    ASSERT_NE(dialog, nullptr);
    printTo(dialog, dir.filePath("never.pdf"));
    dialog->reject();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, PlatformOutcome::Status::Cancelled);
    EXPECT_FALSE(QFile::exists(dir.filePath("never.pdf")));

    bool called = false;
    EXPECT_THROW(printing.printPdf("not a pdf", "Document", [&](PlatformOutcome) { called = true; }), AppException);
    EXPECT_FALSE(called);
    ASSERT_TRUE(TestEnv::runQueued()); // a dialog opened on a later turn would show now
    for (QWidget* w : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(qobject_cast<QPrintDialog*>(w) && w->isVisible()) << "no dialog for a broken document";
    }
}
