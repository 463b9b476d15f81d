// The preview screen driven through its controls: it shows the pages of the bytes it was given,
// hands those bytes to the printing and share facilities under the names the callers rely on, and
// keeps the document as it is whatever the orientation switch says.
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QToolButton>

#include <gtest/gtest.h>

#include "../../unit/pdf/bill_fixture.h"
#include "fake_printing.h"
#include "fake_share.h"
#include "features/reports/screens/pdf_preview_screen.h"
#include "platform/platform_services.h"
#include "services/pdf_service.h"
#include "services/pdf_temp_file.h"
#include "test_env.h"

namespace {

class PdfPreviewScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& platform = PlatformServices::instance();
        _savedPrinting = platform.printing;
        _savedShare = platform.share;
        platform.printing = &printing;
        platform.share = &share;
        BillFixture f;
        a4 = PdfService::generateReceipt(f.items, f.profile, f.lines, f.party, f.bill).result();
        thermal = PdfService::generateThermalReceipt(f.items, f.profile, f.lines, f.party, f.bill).result();
    }
    void TearDown() override
    {
        auto& platform = PlatformServices::instance();
        platform.printing = _savedPrinting;
        platform.share = _savedShare;
    }

    // A screen whose document has finished loading.
    std::unique_ptr<PdfPreviewScreen> open(const QByteArray& bytes, const QString& title)
    {
        auto screen = std::make_unique<PdfPreviewScreen>(bytes, title);
        screen->resize(800, 1000);
        screen->show();
        EXPECT_TRUE(TestEnv::waitUntil([&] { return screen->document()->status() == QPdfDocument::Status::Ready; }));
        return screen;
    }

    static void click(QWidget* screen, const char* name)
    {
        auto* button = screen->findChild<QToolButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    FakePrinting printing;
    FakeShare share;
    QByteArray a4, thermal;

private:
    Printing* _savedPrinting = nullptr;
    Share* _savedShare = nullptr;
};

} // namespace

TEST_F(PdfPreviewScreenTest, ShowsTheTitleAndEveryPageOfTheDocument)
{
    BillFixture f;
    f.setLineCount(60);
    const QByteArray longBill = PdfService::generateReceipt(f.items, f.profile, f.lines, f.party, f.bill).result();
    auto screen = open(longBill, "Receipt_QU/2526/7.pdf");
    EXPECT_EQ(screen->findChild<QLabel*>("titleLabel")->text(), "Receipt_QU/2526/7.pdf");
    auto* view = screen->findChild<QPdfView*>("pdfView");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->document(), screen->document());
    EXPECT_EQ(view->pageMode(), QPdfView::PageMode::MultiPage);
    EXPECT_EQ(screen->document()->pageCount(), 2);
    EXPECT_EQ(screen->pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(screen->pageLayout().orientation(), QPageLayout::Portrait);
}

TEST_F(PdfPreviewScreenTest, TitleBarSharesUnderTheTitleAndTheActionBarAsDocumentPdf)
{
    auto screen = open(a4, "Receipt_QU/2526/7.pdf");
    click(screen.get(), "titleShareButton");
    click(screen.get(), "shareButton");
    ASSERT_EQ(share.files.size(), 2);
    // The title keeps its slashes on screen; as a file name they become "-".
    EXPECT_EQ(share.files[0].fileNames, QStringList{"Receipt_QU-2526-7.pdf"});
    EXPECT_EQ(share.files[1].fileNames, QStringList{"document.pdf"});
    for (const auto& call : share.files) {
        EXPECT_EQ(call.contents.value(0), a4) << "the bytes unchanged";
        const QString path = call.paths.value(0);
        EXPECT_TRUE(path.startsWith(PdfTempFile::privateFolder() + "/")) << qPrintable(path);
        EXPECT_EQ(QFileInfo(QFileInfo(path).path()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0)
            << "only the user can read the folder";
    }
    // The file stays until the share facility answers, then it goes.
    EXPECT_TRUE(QFile::exists(share.files[0].paths[0]));
    share.files[0].done(true);
    EXPECT_FALSE(QFile::exists(share.files[0].paths[0]));
    // An answer after the screen is gone still removes the file.
    screen.reset();
    EXPECT_TRUE(QFile::exists(share.files[1].paths[0]));
    share.files[1].done(false);
    EXPECT_FALSE(QFile::exists(share.files[1].paths[0]));
}

TEST_F(PdfPreviewScreenTest, ABillWithAVeryLongNumberIsSharedUnderAShortenedName)
{
    const QString title = "Receipt_QU/2526/" + QString(300, '9') + ".pdf";
    auto screen = open(a4, title);
    click(screen.get(), "titleShareButton");
    ASSERT_EQ(share.files.size(), 1) << "the share is not refused for the file's name";
    const QString name = share.files[0].fileNames.value(0);
    EXPECT_LE(name.toUtf8().size(), PdfTempFile::kMaxFileNameBytes);
    EXPECT_TRUE(name.startsWith("Receipt_QU-2526-999")) << name.toStdString();
    EXPECT_TRUE(name.endsWith("999.pdf")) << name.toStdString();
    EXPECT_EQ(share.files[0].contents.value(0), a4);
    EXPECT_EQ(screen->findChild<QLabel*>("titleLabel")->text(), title) << "the title keeps the whole number";
    share.files[0].done(true);
}

TEST_F(PdfPreviewScreenTest, PrintHandsTheBytesToThePrinterAsDocument)
{
    auto screen = open(a4, "Receipt_QU/2526/7.pdf");
    click(screen.get(), "printButton");
    ASSERT_EQ(printing.jobs.size(), 1);
    EXPECT_EQ(printing.jobs[0].pdf, a4);
    EXPECT_EQ(printing.jobs[0].jobName, "Document");
}

TEST_F(PdfPreviewScreenTest, PrintAndShareAppearOnlyWhereThePlatformOffersThem)
{
    PlatformServices::instance().printing = nullptr;
    PlatformServices::instance().share = nullptr;
    auto screen = open(a4, "Receipt_1.pdf");
    EXPECT_EQ(screen->findChild<QToolButton*>("printButton"), nullptr);
    EXPECT_EQ(screen->findChild<QToolButton*>("shareButton"), nullptr);
    ASSERT_NE(screen->findChild<QToolButton*>("orientationButton"), nullptr);
    click(screen.get(), "titleShareButton"); // nothing to share with: nothing happens
    EXPECT_TRUE(share.files.isEmpty());
}

TEST_F(PdfPreviewScreenTest, SwitchingTheOrientationLeavesTheDocumentAsItWas)
{
    auto screen = open(a4, "Receipt_1.pdf");
    const QSizeF before = screen->document()->pagePointSize(0);
    click(screen.get(), "orientationButton");
    EXPECT_EQ(screen->pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(screen->pdfBytes(), a4);
    EXPECT_EQ(screen->document()->pageCount(), 1);
    EXPECT_EQ(screen->document()->pagePointSize(0), before);
    click(screen.get(), "shareButton");
    click(screen.get(), "printButton");
    EXPECT_EQ(share.files.value(0).contents.value(0), a4);
    EXPECT_EQ(printing.jobs.value(0).pdf, a4);
    click(screen.get(), "orientationButton");
    EXPECT_EQ(screen->pageLayout().orientation(), QPageLayout::Portrait);
}

TEST_F(PdfPreviewScreenTest, AThermalReceiptShowsOneLongNarrowPage)
{
    BillFixture f;
    f.setLineCount(40);
    thermal = PdfService::generateThermalReceipt(f.items, f.profile, f.lines, f.party, f.bill).result();
    auto screen = open(thermal, "Thermal_QU/2526/7.pdf");
    ASSERT_EQ(screen->document()->pageCount(), 1);
    const QSizeF page = screen->document()->pagePointSize(0);
    EXPECT_NEAR(page.width(), 164.41, 1.0);
    EXPECT_GT(page.height(), 4 * page.width());
    click(screen.get(), "titleShareButton");
    EXPECT_EQ(share.files.value(0).fileNames, QStringList{"Thermal_QU-2526-7.pdf"});
}

TEST_F(PdfPreviewScreenTest, AFailingFacilityIsShownAndTheScreenStaysOpen)
{
    auto screen = open(a4, "Receipt_1.pdf");
    auto* error = screen->findChild<QLabel*>("errorLabel");
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->isHidden());
    share.failWith = "No application can take the file";
    click(screen.get(), "shareButton");
    EXPECT_FALSE(error->isHidden());
    EXPECT_EQ(error->text(), "Exception: No application can take the file");
    printing.failWith = "Printer offline";
    click(screen.get(), "printButton");
    EXPECT_EQ(error->text(), "Exception: Printer offline");
    EXPECT_TRUE(screen->isVisible());
}
