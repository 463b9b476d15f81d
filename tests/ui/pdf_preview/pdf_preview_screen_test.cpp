// The preview screen driven through its controls in the screen harness: it shows the pages of the
// bytes it was given, hands those bytes to the printing and share facilities under the names the
// callers rely on, keeps the document as it is whatever the orientation switch says, and shows a
// failing facility without closing (a cancel says nothing).
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QScrollBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include "../../unit/pdf/bill_fixture.h"
#include "core/widgets/navigator.h"
#include "features/reports/screens/pdf_preview_screen.h"
#include "screen_harness.h"
#include "services/pdf_service.h"
#include "services/pdf_temp_file.h"

namespace {

// Each test uses a one-page receipt built from the default bill fixture in SetUp. Tests that need
// a longer or thermal document build their own.
class PdfPreviewScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BillFixture f;
        a4 = PdfService::generateReceipt(f.items, f.profile, f.lines, f.party, f.bill).result();
    }

    // A screen pushed over a root, its document loaded.
    PdfPreviewScreen* open(const QByteArray& bytes, const QString& title)
    {
        // Each call shows a fresh blank root, so popping the screen goes back to that root.
        h.show(new QWidget);
        auto* screen = new PdfPreviewScreen(h.scope(), bytes, title);
        h.push(screen);
        // Page counts and sizes are read only after the document reports Ready.
        EXPECT_TRUE(TestEnv::waitUntil([&] { return screen->document()->status() == QPdfDocument::Status::Ready; }));
        return screen;
    }

    ScreenHarness h;
    QByteArray a4;
};

} // namespace

TEST_F(PdfPreviewScreenTest, ShowsTheTitleAndEveryPageOfTheDocument)
{
    BillFixture f;
    // Sixty lines push the receipt onto a second page, giving the expected page count of 2.
    f.setLineCount(60);
    const QByteArray longBill = PdfService::generateReceipt(f.items, f.profile, f.lines, f.party, f.bill).result();
    PdfPreviewScreen* screen = open(longBill, "Receipt_QU/2526/7.pdf");
    EXPECT_EQ(h.find<QLabel>("appBarTitle")->text(), "Receipt_QU/2526/7.pdf");
    auto* view = h.find<QPdfView>("pdfView");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->document(), screen->document());
    // In multi-page mode both pages sit in one scrolling view.
    EXPECT_EQ(view->pageMode(), QPdfView::PageMode::MultiPage);
    EXPECT_EQ(screen->document()->pageCount(), 2);
    // The controller's layout starts as A4 portrait.
    EXPECT_EQ(screen->controller().pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(screen->controller().pageLayout().orientation(), QPageLayout::Portrait);
}

TEST_F(PdfPreviewScreenTest, TitleBarSharesUnderTheTitleAndTheActionBarAsDocumentPdf)
{
    open(a4, "Receipt_QU/2526/7.pdf");
    // The title bar shares under a name made from the title; the action bar's share uses
    // "document.pdf".
    h.click("titleShareButton");
    h.click("shareButton");
    ASSERT_EQ(h.share.files.size(), 2);
    // The title keeps its slashes on screen; as a file name they become "-".
    EXPECT_EQ(h.share.files[0].fileNames, QStringList{"Receipt_QU-2526-7.pdf"});
    EXPECT_EQ(h.share.files[1].fileNames, QStringList{"document.pdf"});
    for (const auto& call : h.share.files) {
        EXPECT_EQ(call.contents.value(0), a4) << "the bytes unchanged";
        const QString path = call.paths.value(0);
        // Each share is written as a file in the private folder before it is handed over.
        EXPECT_TRUE(path.startsWith(PdfTempFile::privateFolder() + "/")) << qPrintable(path);
        // The group and other read bits on the file's folder must both be clear.
        EXPECT_EQ(QFileInfo(QFileInfo(path).path()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0)
            << "only the user can read the folder";
    }
    // The file stays until the share facility answers, then it goes.
    EXPECT_TRUE(QFile::exists(h.share.files[0].paths[0]));
    // The done callback is what removes the file, whatever the outcome.
    h.share.files[0].done(PlatformOutcome::done());
    EXPECT_FALSE(QFile::exists(h.share.files[0].paths[0]));
    // An answer after the screen is gone still removes the file, and reaches no screen.
    h.navigator().pop();
    h.settle();
    EXPECT_TRUE(QFile::exists(h.share.files[1].paths[0]));
    // The late failure still removes the file, and the snack stays empty because the screen has
    // gone.
    h.share.files[1].done(PlatformOutcome::failed("too late"));
    EXPECT_FALSE(QFile::exists(h.share.files[1].paths[0]));
    EXPECT_EQ(h.snack(), "");
}

TEST_F(PdfPreviewScreenTest, ABillWithAVeryLongNumberIsSharedUnderAShortenedName)
{
    // The title is 16 + 300 + 4 = 320 characters, long enough that the file name must be
    // shortened.
    const QString title = "Receipt_QU/2526/" + QString(300, '9') + ".pdf";
    open(a4, title);
    h.click("titleShareButton");
    ASSERT_EQ(h.share.files.size(), 1) << "the share is not refused for the file's name";
    const QString name = h.share.files[0].fileNames.value(0);
    EXPECT_LE(name.toUtf8().size(), PdfTempFile::kMaxFileNameBytes);
    // Both ends survive the shortening: the prefix up to the digits and the ".pdf" ending.
    EXPECT_TRUE(name.startsWith("Receipt_QU-2526-999")) << name.toStdString();
    EXPECT_TRUE(name.endsWith("999.pdf")) << name.toStdString();
    EXPECT_EQ(h.share.files[0].contents.value(0), a4);
    EXPECT_EQ(h.find<QLabel>("appBarTitle")->text(), title) << "the title keeps the whole number";
    // Answering removes the shared file.
    h.share.files[0].done(PlatformOutcome::done());
}

// The job's name is the printer's proposal for "Print to File": the document's own name as a file
// name, so printing one bill never offers to overwrite the file of another.
TEST_F(PdfPreviewScreenTest, PrintHandsTheBytesToThePrinterUnderTheDocumentsOwnFileName)
{
    // The first screen is popped before the second opens; each print adds one job.
    open(a4, "Receipt_QU/2526/7.pdf");
    h.click("printButton");
    h.navigator().pop();
    h.settle();
    open(a4, "Receipt_QU/2526/" + QString(300, '8') + ".pdf");
    h.click("printButton");
    ASSERT_EQ(h.printing.jobs.size(), 2);
    EXPECT_EQ(h.printing.jobs[0].pdf, a4);
    EXPECT_EQ(h.printing.jobs[0].jobName, "Receipt_QU-2526-7.pdf");
    const QString longName = h.printing.jobs[1].jobName;
    EXPECT_LE(longName.toUtf8().size(), PdfTempFile::kMaxFileNameBytes);
    // The long title is shortened for the job name as it is for a share name.
    EXPECT_TRUE(longName.startsWith("Receipt_QU-2526-888") && longName.endsWith("888.pdf")) << longName.toStdString();
}

TEST_F(PdfPreviewScreenTest, PrintAndShareAppearOnlyWhereThePlatformOffersThem)
{
    // Removing both facilities means their buttons are never built. The orientation switch does
    // not depend on them and is still there.
    h.platform.printing = nullptr;
    h.platform.share = nullptr;
    open(a4, "Receipt_1.pdf");
    EXPECT_EQ(h.find<QToolButton>("printButton"), nullptr);
    EXPECT_EQ(h.find<QToolButton>("shareButton"), nullptr);
    ASSERT_NE(h.find<QToolButton>("orientationButton"), nullptr);
    h.click("titleShareButton"); // nothing to share with: nothing happens
    EXPECT_TRUE(h.share.files.isEmpty());
}

TEST_F(PdfPreviewScreenTest, SwitchingTheOrientationLeavesTheDocumentAsItWas)
{
    PdfPreviewScreen* screen = open(a4, "Receipt_1.pdf");
    const QSizeF before = screen->document()->pagePointSize(0);
    // The switch toggles the controller's layout and its own label. The bytes, page count, and
    // page size all stay as they were.
    h.click("orientationButton");
    EXPECT_EQ(screen->controller().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(h.find<QToolButton>("orientationButton")->text(), "Landscape");
    EXPECT_EQ(screen->pdfBytes(), a4);
    EXPECT_EQ(screen->document()->pageCount(), 1);
    EXPECT_EQ(screen->document()->pagePointSize(0), before);
    h.click("shareButton");
    h.click("printButton");
    // value(0) returns an empty default when no call was made, so a missing share or job fails the
    // comparison instead of crashing.
    EXPECT_EQ(h.share.files.value(0).contents.value(0), a4);
    EXPECT_EQ(h.printing.jobs.value(0).pdf, a4);
    // A second click goes back to portrait.
    h.click("orientationButton");
    EXPECT_EQ(screen->controller().pageLayout().orientation(), QPageLayout::Portrait);
}

TEST_F(PdfPreviewScreenTest, AThermalReceiptShowsOneLongNarrowPage)
{
    BillFixture f;
    // Forty lines still fit on the single page of a thermal receipt.
    f.setLineCount(40);
    const QByteArray thermal = PdfService::generateThermalReceipt(f.items, f.profile, f.lines, f.party, f.bill).result();
    PdfPreviewScreen* screen = open(thermal, "Thermal_QU/2526/7.pdf");
    ASSERT_EQ(screen->document()->pageCount(), 1);
    const QSizeF page = screen->document()->pagePointSize(0);
    EXPECT_NEAR(page.width(), 164.41, 1.0);
    // A height over four times the width shows one long narrow page rather than several short
    // ones.
    EXPECT_GT(page.height(), 4 * page.width());
    h.click("titleShareButton");
    EXPECT_EQ(h.share.files.value(0).fileNames, QStringList{"Thermal_QU-2526-7.pdf"});
}

TEST_F(PdfPreviewScreenTest, AThermalReceiptOnAPhoneShowsItsWholeWidthWithoutASidewaysScroll)
{
    BillFixture f;
    const QByteArray thermal = PdfService::generateThermalReceipt(f.items, f.profile, f.lines, f.party, f.bill).result();
    open(thermal, "Thermal_QU/2526/7.pdf");
    auto* view = h.find<QPdfView>("pdfView");
    ASSERT_NE(view, nullptr);
    // On a tablet the roll is drawn at its fixed zoom, well inside the view.
    EXPECT_TRUE(TestEnv::waitUntil([&] { return view->zoomFactor() == 2.0 && view->zoomMode() == QPdfView::ZoomMode::Custom; }));
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);

    // At phone size, a scroll maximum of 0 means the receipt's whole width fits in the view.
    h.window().resize(ScreenHarness::kPhone);
    EXPECT_TRUE(TestEnv::waitUntil([&] { return view->horizontalScrollBar()->maximum() == 0; }))
        << "the amounts at the right edge of the receipt are out of sight";
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());

    // Back at tablet size, the fixed zoom of 2.0 returns.
    h.window().resize(ScreenHarness::kTablet);
    EXPECT_TRUE(TestEnv::waitUntil([&] { return view->zoomMode() == QPdfView::ZoomMode::Custom && view->zoomFactor() == 2.0; }));
}

TEST_F(PdfPreviewScreenTest, AFailingFacilityIsShownACancelIsNotAndTheScreenStaysOpen)
{
    PdfPreviewScreen* screen = open(a4, "Receipt_1.pdf");
    // With failWith set, the share fails without waiting for a done call, and its message becomes
    // the snack.
    h.share.failWith = "No application can take the file";
    h.click("shareButton");
    EXPECT_EQ(h.snack(), "No application can take the file");
    EXPECT_EQ(h.top(), screen);

    // With failWith cleared, print jobs wait for an explicit done call.
    h.printing.failWith.clear();
    h.click("printButton");
    // A cancel leaves the previous snack in place: no new message appears.
    h.printing.jobs[0].done(PlatformOutcome::cancelled());
    h.settle();
    EXPECT_EQ(h.snack(), "No application can take the file") << "a cancel shows nothing new";
    h.click("printButton");
    // A print failure shows its reason while the screen stays on top and visible.
    h.printing.jobs[1].done(PlatformOutcome::failed("Printer offline"));
    EXPECT_EQ(h.snack(), "Printer offline");
    EXPECT_EQ(h.top(), screen);
    EXPECT_TRUE(screen->isVisible());
}

TEST_F(PdfPreviewScreenTest, ALanguageChangeRetranslatesTheOpenScreen)
{
    open(a4, "Receipt_1.pdf");
    EXPECT_EQ(h.find<QToolButton>("printButton")->text(), "Print");
    // Switching the language retranslates the button texts, including the orientation label while
    // it reads portrait.
    h.setLanguage("hi");
    EXPECT_EQ(h.find<QToolButton>("printButton")->text(), QString::fromUtf8("प्रिंट"));
    EXPECT_EQ(h.find<QToolButton>("orientationButton")->text(), QString::fromUtf8("पोर्ट्रेट"));
    EXPECT_EQ(h.find<QLabel>("appBarTitle")->text(), "Receipt_1.pdf") << "the title is the caller's, not translated";
}
