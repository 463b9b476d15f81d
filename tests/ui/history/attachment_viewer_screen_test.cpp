// The attachment viewer driven through its controls: a local image shown at once and shared, a
// missing file fetched from a loopback server into the private folder (a PDF behind a query
// string, a 404, a name that tries to climb out of the folder, an address that is not http, a
// file over the size limit), the PDF panel's print dialog, and nothing to show.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QBuffer>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include "core/widgets/navigator.h"
#include "core/widgets/state_view.h"
#include "fake_companion_server.h"
#include "features/reports/screens/attachment_viewer_screen.h"
#include "features/reports/widgets/zoomable_image_view.h"
#include "screen_harness.h"
#include "services/attachment_download.h"

namespace {

// Encodes a solid-colour image of w by h pixels as PNG bytes in memory; the server serves the 60
// by 40 default, so a downloaded image reads back at that size.
QByteArray pngBytes(int w = 60, int h = 40)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The tests compare each print job's bytes with these, so a match shows that the file reached the
// printer unchanged.
const QByteArray kPdf = "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";

class AttachmentViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Emptied before every test so a file fetched earlier cannot stand in for a download; the
        // refused-download test relies on this when it expects the folder empty.
        AttachmentDownload::clearFolder();
        // The answer is chosen by path suffix, case-sensitively, so only "bill.PDF" gets the PDF.
        // "huge.pdf" gets a body 1024 bytes over the limit, and anything else, e.g.
        // "/files/scan.jpg", gets a 404.
        server.answer = [this](const FakeCompanionServer::Request& request) {
            const QByteArray path = request.path;
            if (path.endsWith("bill.PDF")) return binary(200, kPdf);
            if (path.endsWith(".png")) return binary(200, pngBytes());
            if (path.endsWith("huge.pdf")) return binary(200, QByteArray(AttachmentDownload::kMaxBytes + 1024, 'x'));
            return binary(404, "not here");
        };
    }
    // Every answer carries a generic content type, so in these tests the viewer cannot learn from
    // the response headers whether a file is an image or a PDF.
    static FakeCompanionServer::Answer binary(int status, const QByteArray& body)
    {
        FakeCompanionServer::Answer a;
        a.status = status;
        a.body = body;
        a.contentType = "application/octet-stream";
        return a;
    }
    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(path); }

    // An absent path or address leaves its key out of the arguments altogether, which is how the
    // screen is opened with nothing to show.
    AttachmentViewerScreen* open(const std::optional<QString>& path, const std::optional<QString>& address,
                                 const QString& billNumber = "QU/2526/15")
    {
        // Each call shows a new blank widget before pushing, so `open` can run several times in
        // one test, as the loops below do.
        h.show(new QWidget);
        h.navigator().pushNamed("AttachmentViewerScreen", [&] {
            QVariantMap args{{"billNumber", billNumber}};
            if (path) args.insert("attachmentPath", *path);
            if (address) args.insert("attachmentUrl", *address);
            return args;
        }());
        auto* screen = qobject_cast<AttachmentViewerScreen*>(h.top());
        EXPECT_NE(screen, nullptr);
        // Returns only once no download is running and the image is no longer loading, so the
        // checks after `open` see the settled outcome, whether success or refusal.
        EXPECT_TRUE(TestEnv::waitUntil([&] {
            using ImageState = AttachmentViewerController::ImageState;
            return !screen->controller().isDownloading() && screen->controller().imageState() != ImageState::Loading;
        }, 30000)); // generous: the oversized answer is slow to stop on a busy machine
        // Lets pending UI updates land, such as the snack bar and state view changes, before the
        // caller inspects the widgets.
        h.settle();
        return screen;
    }
    // A file of these bytes in the test's folder; its path.
    QString localFile(const QString& name, const QByteArray& bytes)
    {
        // Written under the harness folder, not the download folder, so a local file is never
        // mistaken for a fetched copy.
        const QString path = QDir(h.folder()).filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
        out.write(bytes);
        return path;
    }
    StateView::State state() { return h.find<StateView>("stateView")->state(); }
    // `isVisibleTo` asks whether the button would show within the screen, independent of whether
    // the window itself is on screen.
    bool shareShown() { return h.find<QToolButton>("shareButton")->isVisibleTo(h.top()); }

    ScreenHarness h;
    FakeCompanionServer server;
};

} // namespace

TEST_F(AttachmentViewerTest, ALocalImageShowsAtOnceZoomsWithinItsLimitsAndIsShared)
{
    const QString picture = localFile("receipt.png", pngBytes(120, 80));
    // An address is given too, yet the file on disk must win.
    AttachmentViewerScreen* screen = open(picture, url("/files/never.png"));
    EXPECT_TRUE(server.requests.isEmpty()) << "no download for a file that is there";
    EXPECT_EQ(h.find<QLabel>("appBarTitle")->text(), "Bill: QU/2526/15");
    EXPECT_EQ(screen->controller().body(), AttachmentViewerController::Body::Image);
    EXPECT_EQ(state(), StateView::State::Content);
    EXPECT_EQ(screen->controller().image().size(), QSize(120, 80));

    // Twelve steps overshoot the range, so the zoom must clamp at its maximum and the zoom-in
    // button turn off; twenty zoom-out clicks do the same at the minimum.
    for (int i = 0; i < 12; ++i) screen->imageView()->zoomIn();
    EXPECT_DOUBLE_EQ(screen->imageView()->zoom(), ZoomableImageView::kMaxZoom);
    EXPECT_FALSE(h.find<QToolButton>("zoomInButton")->isEnabled());
    for (int i = 0; i < 20; ++i) h.find<QToolButton>("zoomOutButton")->click();
    EXPECT_DOUBLE_EQ(screen->imageView()->zoom(), ZoomableImageView::kMinZoom);

    ASSERT_TRUE(shareShown());
    h.click("shareButton");
    ASSERT_EQ(h.share.files.size(), 1);
    EXPECT_EQ(h.share.files[0].paths, QStringList{picture});
    EXPECT_EQ(h.share.files[0].fileNames, QStringList{"receipt.png"});
    // The platform's failure text is shown to the user as it stands.
    h.share.files[0].done(PlatformOutcome::failed("No app can take it"));
    EXPECT_EQ(h.snack(), "No app can take it");
    // Gone meanwhile: share does nothing.
    QFile::remove(picture);
    h.click("shareButton");
    EXPECT_EQ(h.share.files.size(), 1);
}

TEST_F(AttachmentViewerTest, AMissingFileIsFetchedIntoThePrivateFolderAndAPdfOpensThePrintDialog)
{
    // Never created, so the viewer must fall back to the address.
    const QString gone = QDir(h.folder()).filePath("removed.pdf");
    AttachmentViewerScreen* screen = open(gone, url("/v0/b/bucket/o/bill.PDF?alt=media&token=abc") );
    ASSERT_EQ(server.requests.size(), 1);
    // The query string goes to the server untouched, alongside the path.
    EXPECT_EQ(server.requests[0].query, "alt=media&token=abc");
    EXPECT_FALSE(server.requests[0].header("Authorization").has_value()) << "no credentials are sent";
    // The copy is named after the address's last path segment, with its case kept.
    const QString copy = QDir(AttachmentDownload::folder()).filePath("bill.PDF");
    EXPECT_EQ(screen->controller().localPath(), copy);
    // The private folder must grant neither read access to group or others nor search access to
    // others.
    EXPECT_EQ(QFileInfo(AttachmentDownload::folder()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), 0);
    EXPECT_EQ(screen->controller().body(), AttachmentViewerController::Body::Pdf);
    EXPECT_EQ(h.find<QLabel>("pdfFileName")->text(), "bill.PDF");
    EXPECT_TRUE(shareShown());

    // The file's bytes go to printing under the file's own name as the job name.
    h.click("openPdfButton");
    ASSERT_EQ(h.printing.jobs.size(), 1);
    EXPECT_EQ(h.printing.jobs[0].pdf, kPdf);
    EXPECT_EQ(h.printing.jobs[0].jobName, "bill.PDF");

    // The folder is emptied when the program starts.
    AttachmentDownload::clearFolder();
    EXPECT_FALSE(QFile::exists(copy));
    h.click("openPdfButton"); // the file is gone: nothing happens
    EXPECT_EQ(h.printing.jobs.size(), 1);
}

TEST_F(AttachmentViewerTest, ARefusedDownloadIsShownAndTheBodyFallsBackByKind)
{
    struct Case {
        const char* name;
        QString address;
        QString snack;
        int requests; // the download, then for an image the image itself once more
    };
    // Request counts differ by case: an unhttp address is refused before any request is made, a
    // 404 image is asked for twice, and the oversized file once.
    const QList<Case> cases = {
        {"404 for an image", url("/files/scan.jpg"), "Failed to download attachment: Failed to download file: 404", 2},
        {"404 for a PDF", url("/files/scan.pdf?alt=media"), "Failed to download attachment: Failed to download file: 404", 1},
        {"not http", "file:///etc/passwd.pdf", "Failed to download attachment: Only http and https addresses can be downloaded", 0},
        {"over the size limit", url("/files/huge.pdf"), "Failed to download attachment: The file is larger than 50 MB", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same server serves every case, so its log is cleared on each pass to count only that
        // case's requests.
        server.requests.clear();
        AttachmentViewerScreen* screen = open(std::nullopt, c.address);
        EXPECT_EQ(h.snack(), c.snack);
        EXPECT_EQ(server.requests.size(), c.requests);
        EXPECT_FALSE(screen->controller().localPath().has_value());
        EXPECT_EQ(state(), StateView::State::Error);
        EXPECT_EQ(h.find<QLabel>("stateErrorText")->text(), "Failed to load attachment");
        EXPECT_FALSE(shareShown());
    }
    // Nothing survives the four refusals, not even the part of the oversized file that was
    // received.
    EXPECT_TRUE(QDir(AttachmentDownload::folder()).isEmpty());
}

TEST_F(AttachmentViewerTest, AnImageUrlWithoutALocalPathIsDownloadedAndShown)
{
    AttachmentViewerScreen* screen = open(std::nullopt, url("/files/receipt%20scan.png?alt=media"));
    // The percent escape stays in the saved name as it appears in the address.
    EXPECT_EQ(screen->controller().localPath(), QDir(AttachmentDownload::folder()).filePath("receipt%20scan.png"));
    EXPECT_EQ(screen->controller().body(), AttachmentViewerController::Body::Image);
    EXPECT_EQ(state(), StateView::State::Content);
    EXPECT_EQ(screen->controller().image().size(), QSize(60, 40));
}

TEST_F(AttachmentViewerTest, ANameThatClimbsOutOfTheFolderIsSavedAsAttachment)
{
    // Where a plain join of the decoded name would land, two levels up.
    const QString outside = QDir(AttachmentDownload::folder()).filePath("../evil.png");
    AttachmentViewerScreen* screen = open(std::nullopt, url("/files/..%2F..%2Fevil.png"));
    // The climbing name is replaced by "attachment", keeping the ".png" extension.
    EXPECT_EQ(screen->controller().localPath(), QDir(AttachmentDownload::folder()).filePath("attachment.png"));
    EXPECT_FALSE(QFile::exists(outside));
    // Exactly one file exists, so nothing was written under any other name.
    EXPECT_EQ(QDir(AttachmentDownload::folder()).entryList(QDir::Files), QStringList{"attachment.png"});
}

TEST_F(AttachmentViewerTest, NothingToShowAndAnUndecodableImageFail)
{
    // With neither path nor address the body is Failed and the error state shows.
    AttachmentViewerScreen* screen = open(std::nullopt, std::nullopt);
    EXPECT_EQ(state(), StateView::State::Error);
    EXPECT_EQ(h.find<QLabel>("stateErrorText")->text(), "Failed to load attachment");
    EXPECT_FALSE(shareShown());
    EXPECT_EQ(screen->controller().body(), AttachmentViewerController::Body::Failed);

    // A missing local file and no address: nothing to show and nothing to share.
    open(QDir(h.folder()).filePath("gone.png"), std::nullopt);
    EXPECT_EQ(state(), StateView::State::Error);
    EXPECT_FALSE(shareShown());

    // The file exists but is not an image, so decoding fails while sharing stays available.
    const QString broken = localFile("broken.jpg", "not a picture");
    open(broken, std::nullopt);
    EXPECT_EQ(state(), StateView::State::Error);
    EXPECT_TRUE(shareShown()) << "the file is there and can still be shared";
}

TEST(AttachmentDownloadNames, AreTheUrlsLastSegmentOnlyWhenPlain)
{
    // Plain last segments are kept with their percent escapes. A name with "..", a leading dot, or
    // 300 characters becomes "attachment" plus its extension, and an empty or extensionless
    // climbing name becomes plain "attachment". The space is turned into "%20" by QUrl before
    // naming.
    const QList<std::pair<QString, QString>> cases = {
        {"https://h/o/bill.PDF?alt=media", "bill.PDF"},
        {"https://h/v0/b/x/o/attachments%2Fu%2Fbill.pdf?alt=media", "attachments%2Fu%2Fbill.pdf"},
        {"https://h/files/..%2F..%2Fetc%2Fpasswd", "attachment"},
        {"https://h/files/.hidden.png", "attachment.png"},
        {"https://h/files/a..b.pdf", "attachment.pdf"},
        {"https://h/files/", "attachment"},
        {"https://h/files/name%00.png", "name%00.png"},
        {"https://h/files/sp ace.png", "sp%20ace.png"},
        {"https://h/files/" + QString(300, 'a') + ".pdf", "attachment.pdf"},
    };
    for (const auto& [address, name] : cases) EXPECT_EQ(AttachmentDownload::fileNameFor(QUrl(address)), name) << address.toStdString();
}

// A print job's name is offered as a file name by "Print to File": an attachment whose name holds
// characters other systems forbid goes to the printer under the name made safe, as every other
// document does.
TEST_F(AttachmentViewerTest, APdfGoesToThePrinterUnderASafeFileName)
{
    // ':' and '?' are each replaced by '-' in the job name: "bill:15?.pdf" becomes "bill-15-.pdf".
    const QString local = localFile("bill:15?.pdf", kPdf);
    open(local, std::nullopt);
    h.click("openPdfButton");
    ASSERT_EQ(h.printing.jobs.size(), 1);
    EXPECT_EQ(h.printing.jobs[0].pdf, kPdf);
    EXPECT_EQ(h.printing.jobs[0].jobName, "bill-15-.pdf");
}

// A system with no printer or share facility: the viewer says so in its own words, and nothing
// is handed anywhere.
TEST_F(AttachmentViewerTest, AMissingPrinterOrShareFacilitySaysSo)
{
    const QString local = localFile("bill.pdf", kPdf);
    // No printing or share facility is set on the harness's platform.
    h.platform.printing = nullptr;
    h.platform.share = nullptr;
    open(local, std::nullopt);
    h.click("openPdfButton");
    EXPECT_EQ(h.snack(), "Printing is not available on this system");
    ASSERT_TRUE(shareShown());
    h.click("shareButton");
    EXPECT_EQ(h.snack(), "Sharing is not available on this system");
    // The fakes recorded nothing, so neither request went anywhere.
    EXPECT_TRUE(h.printing.jobs.isEmpty());
    EXPECT_TRUE(h.share.files.isEmpty());
}
