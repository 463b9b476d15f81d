// The desktop printing plug-in driven through its print dialog, printing to a PDF file (the one
// printer every machine has): the file is the document itself, byte for byte, so its text reads
// back; it replaces an earlier file only once it is whole; every page reaches the printer, under
// the job's name and on the document's own page size.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include "../../unit/pdf/bill_fixture.h"
#include "../../unit/pdf/pdf_probe.h"
#include "core/settings/installation_settings.h"
#include "core/utils/app_exception.h"
#include "printing/dialog_pdf_printing.h"
#include "services/pdf_service.h"
#include "file_size_limit.h"
#include "open_dialog.h"
#include "private_print_service.h"
#include "test_env.h"

namespace {

// Points the dialog's print-to-file choice at `path`.
void printTo(QPrintDialog* dialog, const QString& path)
{
    // "filename" is the print dialog's line edit for print-to-file output. A fatal failure here
    // returns only from this helper.
    auto* fileName = dialog->findChild<QLineEdit*>("filename");
    ASSERT_NE(fileName, nullptr);
    fileName->setText(path);
}

QByteArray read(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty bytes, which never equal a generated document.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Prints `pdf` through the dialog to the file at `path`; the outcome the plug-in answered.
PlatformOutcome printToFile(DialogPdfPrinting& printing, const QByteArray& pdf, const QString& path)
{
    // Answers arrive through the callback, so they are stored in an optional and waited for. A
    // missing dialog or a timeout becomes a failed outcome with a reason, which the caller's
    // ASSERT then prints.
    std::optional<PlatformOutcome> answer;
    printing.printPdf(pdf, "Document", [&](PlatformOutcome o) { answer = o; });
    QPrintDialog* dialog = openDialog<QPrintDialog>();
    if (!dialog) return PlatformOutcome::failed("no print dialog");
    printTo(dialog, path);
    dialog->accept();
    if (!TestEnv::waitUntil([&] { return answer.has_value(); })) return PlatformOutcome::failed("no answer");
    return *answer;
}

// Three ledger rows: an opening of 500, a sale of 1180, and a payment in of 800.25 with no payment
// mode. Running balance: 500 + 1180 = 1680 Dr after the sale, then 1680 − 800.25 = 879.75 Dr after
// the payment, matching the statement phrases.
QList<QVariantMap> statementRows()
{
    return {{{"ledger_type", "opening_balance"}, {"date", "Opening"}, {"amount", 500.0}, {"payment_type", "out"}},
            {{"ledger_type", "transaction"}, {"transaction_type", "sale"}, {"total_amount", 1180.0},
             {"bill_number", "QU/2526/7"}, {"date", "2026-03-01T10:00:00.000"}},
            {{"ledger_type", "payment"}, {"payment_type", "in"}, {"amount", 800.25}, {"payment_mode", QVariant()},
             {"date", "2026-03-05T10:00:00.000"}}};
}

} // namespace

TEST(DialogPdfPrinting, APrintedFileIsTheDocumentItselfAndGivesBackItsText)
{
    struct Case {
        const char* what;
        QByteArray pdf;
        QStringList phrases;
    };
    BillFixture bill;
    BillFixture note;
    // The same fixture marked as a sale return prints under the "CREDIT NOTE" heading.
    note.bill.transactionType = TransactionType::saleReturn;
    const InstallationSettings installation;
    const QList<Case> cases{
        {"bill", PdfService::generateReceipt(bill.items, bill.profile, bill.lines, bill.party, bill.bill).result(),
         {"TAX INVOICE", "Invoice No: QU/2526/7", "SHREE TRADERS", "GSTIN: 27AAACR4837R1ZP", "ANAND STORES",
          "GSTIN: 27ABCDE1234F1Z5", "1 1006 BASMATI RICE 5KG 2 BAG 95.00 190.00",
          "2 1512 SUNFLOWER OIL 1 LTR 810.00 810.00", "Taxable Amount 1000.00", "NET AMOUNT Rs. 1180.00"}},
        {"credit note", PdfService::generateReceipt(note.items, note.profile, note.lines, note.party, note.bill).result(),
         {"CREDIT NOTE", "Invoice No: QU/2526/7", "GSTIN: 27AAACR4837R1ZP", "ANAND STORES",
          "GSTIN: 27ABCDE1234F1Z5", "BASMATI RICE 5KG", "Total Tax 180.00", "NET AMOUNT Rs. 1180.00"}},
        {"statement", PdfService::generatePartyLedger(bill.profile, statementRows(), "Asha Stores", installation).result(),
         {"PARTY LEDGER", "SHREE TRADERS", "GSTIN : 27AAACR4837R1ZP", "Party: ASHA STORES",
          "01-03-26 SALE QU/2526/7 1180.00 - 1680.00 Dr", "05-03-26 PAYMENT - - 800.25 879.75 Dr"}},
    };
    // Each case prints to its own temporary folder through a new plug-in, so no earlier file or
    // state carries over.
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString out = dir.filePath("printed.pdf");
        DialogPdfPrinting printing;
        const PlatformOutcome outcome = printToFile(printing, c.pdf, out);
        ASSERT_TRUE(outcome.isDone()) << c.what << ": " << qPrintable(outcome.error);
        const QByteArray printed = read(out);
        EXPECT_TRUE(printed == c.pdf) << c.what << ": the file is " << printed.size() << " bytes, the document "
                                      << c.pdf.size();
        const PdfProbe probe(printed);
        // flat gives the probe's text in a form where each whole phrase below can be matched with
        // contains.
        const QString text = PdfProbe::flat(probe.text());
        for (const QString& phrase : c.phrases)
            EXPECT_TRUE(text.contains(phrase)) << c.what << ": " << qPrintable(phrase) << "\n" << qPrintable(text);
        // No page is a picture: the file holds no more images than the document itself draws.
        EXPECT_EQ(probe.images(), PdfProbe(c.pdf).images()) << c.what;
        // Hidden entries are listed too, so a leftover partial or temporary file would also fail
        // this check.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"printed.pdf"})
            << c.what << ": nothing but the file is left beside it";
    }
}

TEST(DialogPdfPrinting, AFileThatCannotBeWrittenWholeLeavesTheEarlierOneAndSaysSo)
{
    BillFixture f;
    f.setLineCount(60);
    const QByteArray pdf = PdfService::generateReceipt(f.items, f.profile, f.lines, f.party, f.bill).result();
    // The document must exceed the 8 KB limit for the write to be cut short.
    ASSERT_GT(pdf.size(), 8192);
    QTemporaryDir dir;
    const QString out = dir.filePath("Bill_QU-2526-7.pdf");
    QFile earlier(out);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    // This earlier file stands at the target name and must survive the failed print.
    earlier.write("%PDF-1.4 the bill printed yesterday");
    earlier.close();

    DialogPdfPrinting printing;
    PlatformOutcome outcome;
    {
        // The disk fills up after 8 KB.
        FileSizeLimit full(8192);
        // The limit applies only inside this block, so the checks below run without it.
        outcome = printToFile(printing, pdf, out);
    }
    EXPECT_TRUE(outcome.isFailed());
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_EQ(read(out), "%PDF-1.4 the bill printed yesterday") << "the earlier file is left as it was";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Bill_QU-2526-7.pdf"})
        << "no part of the new file is left behind";

    // A folder standing at the file's name is not replaced either.
    const QString folder = dir.filePath("Bill.pdf");
    // A folder with content sits at the target path, so the print cannot replace it with a file.
    ASSERT_TRUE(QDir().mkpath(folder + "/inside"));
    outcome = printToFile(printing, pdf, folder);
    EXPECT_TRUE(outcome.isFailed());
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_TRUE(QFileInfo(folder + "/inside").isDir());
}

TEST(DialogPdfPrinting, APrinterIsHandedTheDocumentItselfWithTheDialogsChoices)
{
    PrivatePrintService service;
    // The private print service must be running for the dialog to offer its queue; its log is
    // printed on failure.
    ASSERT_TRUE(service.started()) << PrivatePrintService::kScheduler << " did not start:\n" << qPrintable(service.log());
    // addQueue returns the path where the queue's output is captured; an empty path means adding
    // the queue failed.
    const QString captured = service.addQueue("Counter");
    ASSERT_FALSE(captured.isEmpty()) << qPrintable(service.log());
    BillFixture f;
    const QByteArray pdf = PdfService::generateReceipt(f.items, f.profile, f.lines, f.party, f.bill).result();

    DialogPdfPrinting printing; // the system's print queue
    std::optional<PlatformOutcome> answer;
    printing.printPdf(pdf, "Bill_QU-2526-7.pdf", [&](PlatformOutcome o) { answer = o; });
    QPrintDialog* dialog = openDialog<QPrintDialog>();
    ASSERT_NE(dialog, nullptr);
    // "printers" and "copies" are the dialog's own printer list and copy count, set here as a user
    // would.
    auto* printers = dialog->findChild<QComboBox*>("printers");
    ASSERT_NE(printers, nullptr);
    const int counter = printers->findText("Counter");
    ASSERT_GE(counter, 0) << "the dialog offers the service's printer";
    printers->setCurrentIndex(counter);
    auto* copies = dialog->findChild<QSpinBox*>("copies");
    ASSERT_NE(copies, nullptr);
    copies->setValue(2);
    dialog->accept();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->isDone()) << qPrintable(answer->error);

    // The printer's device is handed the document as it is: its own bytes, text and all.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return QFile::exists(captured + ".job"); })) << qPrintable(service.log());
    const QByteArray printed = read(captured);
    EXPECT_TRUE(printed == pdf) << "the printer got " << printed.size() << " bytes, the document is " << pdf.size();
    const QString text = PdfProbe::flat(PdfProbe(printed).text());
    for (const char* phrase : {"Invoice No: QU/2526/7", "GSTIN: 27AAACR4837R1ZP", "ANAND STORES", "NET AMOUNT Rs. 1180.00"})
        EXPECT_TRUE(text.contains(phrase)) << phrase;
    // The job file's first three lines hold the job title, the copy count, and an options line
    // that must name a media size.
    const QStringList job = QString::fromUtf8(read(captured + ".job")).split('\n');
    ASSERT_GE(job.size(), 3);
    EXPECT_EQ(job[0], "Bill_QU-2526-7.pdf") << "the job's title";
    EXPECT_EQ(job[1], "2") << "the copies chosen in the dialog";
    EXPECT_TRUE(job[2].contains("media=")) << qPrintable(job[2]);
}

TEST(DialogPdfPrinting, APrinterThatRefusesTheJobIsAFailureWithItsReason)
{
    PrivatePrintService service;
    ASSERT_TRUE(service.started()) << qPrintable(service.log());
    // The queue is added with false, and the test expects it to refuse the job.
    const QString captured = service.addQueue("Closed", false);
    ASSERT_FALSE(captured.isEmpty()) << qPrintable(service.log());
    BillFixture f;
    const QByteArray pdf = PdfService::generateReceipt(f.items, f.profile, f.lines, f.party, f.bill).result();
    DialogPdfPrinting printing;
    std::optional<PlatformOutcome> answer;
    printing.printPdf(pdf, "Bill", [&](PlatformOutcome o) { answer = o; });
    QPrintDialog* dialog = openDialog<QPrintDialog>();
    ASSERT_NE(dialog, nullptr);
    auto* printers = dialog->findChild<QComboBox*>("printers");
    ASSERT_NE(printers, nullptr);
    ASSERT_GE(printers->findText("Closed"), 0);
    printers->setCurrentIndex(printers->findText("Closed"));
    dialog->accept();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->isFailed());
    // The failure's reason must name the refusing printer, and nothing may be captured.
    EXPECT_TRUE(answer->error.contains("Closed")) << qPrintable(answer->error);
    EXPECT_FALSE(QFile::exists(captured));
}

TEST(DialogPdfPrinting, PrintsEveryPageOnceTheUserConfirms)
{
    BillFixture f;
    // Sixty lines make a two-page receipt.
    f.setLineCount(60);
    const QByteArray pdf = PdfService::generateReceipt(f.items, f.profile, f.lines, f.party, f.bill).result();
    QTemporaryDir dir;
    const QString out = dir.filePath("printed.pdf");

    DialogPdfPrinting printing;
    std::optional<PlatformOutcome::Status> answer;
    printing.printPdf(pdf, "Receipt_QU/2526/7.pdf", [&](PlatformOutcome o) { answer = o.status; });
    QPrintDialog* dialog = openDialog<QPrintDialog>();
    ASSERT_NE(dialog, nullptr);
    // Before the dialog is accepted, no answer has been sent.
    EXPECT_FALSE(answer.has_value()) << "no answer before the user decides";
    // The dialog's document name keeps the slashes, unlike the file names made by the preview
    // screen.
    EXPECT_EQ(dialog->printer()->docName(), "Receipt_QU/2526/7.pdf") << "the job name as given";
    printTo(dialog, out);
    dialog->accept();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, PlatformOutcome::Status::Done);

    QPdfDocument printed;
    ASSERT_EQ(printed.load(out), QPdfDocument::Error::None);
    EXPECT_EQ(printed.pageCount(), 2);
    // About 595 by 842 points, that is A4 portrait, within 2 points.
    EXPECT_NEAR(printed.pagePointSize(0).width(), 595, 2);
    EXPECT_NEAR(printed.pagePointSize(0).height(), 842, 2);
    // The pages carry the document, not blank paper.
    for (int page = 0; page < 2; ++page) {
        // Each page is rendered at about half size; a pixel counts as dark if it is drawn (alpha
        // above 0) with gray below 100. More than 500 such pixels rule out a blank page.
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
    // The dialog proposes the roll receipt's own page width before the user picks anything.
    const QSizeF proposed = dialog->printer()->pageLayout().pageSize().size(QPageSize::Point);
    EXPECT_NEAR(proposed.width(), 164.41, 1.5);
    printTo(dialog, dir.filePath("roll.pdf"));
    dialog->accept();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, PlatformOutcome::Status::Done);
    QPdfDocument printed;
    ASSERT_EQ(printed.load(dir.filePath("roll.pdf")), QPdfDocument::Error::None);
    // The file is the receipt itself: one page, on the roll's own width.
    EXPECT_EQ(printed.pageCount(), 1);
    // The printed file is one page at the same width as the receipt.
    EXPECT_NEAR(printed.pagePointSize(0).width(), 164.41, 1.5);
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
    // Rejecting the dialog answers Cancelled and writes no file at the chosen path.
    dialog->reject();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, PlatformOutcome::Status::Cancelled);
    EXPECT_FALSE(QFile::exists(dir.filePath("never.pdf")));

    bool called = false;
    // Broken bytes throw at the call itself, and the callback is never run.
    EXPECT_THROW(printing.printPdf("not a pdf", "Document", [&](PlatformOutcome) { called = true; }), AppException);
    EXPECT_FALSE(called);
    // Queued events are processed first, so a dialog opened on a later turn would be visible to
    // the check below.
    ASSERT_TRUE(TestEnv::runQueued()); // a dialog opened on a later turn would show now
    for (QWidget* w : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(qobject_cast<QPrintDialog*>(w) && w->isVisible()) << "no dialog for a broken document";
    }
}
