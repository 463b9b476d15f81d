// The despatch dates and the attachment on the checkout's rules: the days a date may take and
// what its button reads, a file attached, replaced, or refused with the reason when it cannot be
// copied, and the camera's photo written for the copy.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "checkout_fixture.h"
#include "core/utils/app_exception.h"
#include "features/billing/screens/photo_capture_sheet.h"

namespace {
// A supplier is added so that each purchase checkout these tests open finds a party on its side.
class CheckoutDespatch : public CheckoutFixture {
protected:
    void SetUp() override { addParty(QStringLiteral("mill"), QStringLiteral("Mill Supplies"), PartyType::supplier); }
};
} // namespace

TEST_F(CheckoutDespatch, DatesRunFromTwoThousandToTodayAndReadAsDayAndMonth)
{
    CheckoutController& c = openKind(TransactionType::purchase);
    // With no e-way bill date set, the button reads the placeholder "Date".
    EXPECT_EQ(CheckoutController::despatchDateText(c.despatch().ewayBillDate), "Date");
    struct Case {
        QDate day;
        bool taken;
    };
    // The day after the fixture's fixed today, the last day of 1999 and a null date are refused.
    // The first day of 2000, today and an earlier March day are taken. The last taken case, 5
    // March, is left set for the check after the loop.
    for (const Case& k : {Case{QDate(2026, 3, 16), false}, Case{QDate(1999, 12, 31), false}, Case{QDate(), false},
             Case{QDate(2000, 1, 1), true}, Case{QDate(2026, 3, 15), true}, Case{QDate(2026, 3, 5), true}}) {
        SCOPED_TRACE(k.day.toString(Qt::ISODate).toStdString());
        // The ack date is kept before each case so a refused day can be shown to leave it as it
        // was.
        const std::optional<QDateTime> before = c.despatch().ackDate;
        EXPECT_EQ(c.setAckDate(k.day), k.taken);
        EXPECT_EQ(c.setEwayBillDate(k.day), k.taken);
        if (k.taken) {
            // A taken day is stored at midnight of that day.
            EXPECT_EQ(c.despatch().ackDate, QDateTime(k.day, QTime(0, 0)));
        } else {
            EXPECT_EQ(c.despatch().ackDate, before) << "a day outside the range changes nothing";
        }
    }
    // Day and month are shown with leading zeros, so 5 March reads "05/03".
    EXPECT_EQ(CheckoutController::despatchDateText(c.despatch().ewayBillDate), "05/03");
}

TEST_F(CheckoutDespatch, AnAttachedFileIsACopyAndAFailedCopyChangesNothing)
{
    CheckoutController& c = openKind(TransactionType::purchase);
    QStringList failures;
    // Every text the controller reports through its failed signal is collected here.
    QObject::connect(&c, &ScreenController::failed, [&](const QString& text) { failures << text; });
    // The test starts from a bill attached in the cloud, with a URL and no local path.
    c.setAttachment(std::nullopt, QStringLiteral("https://files.example/old.pdf"));
    EXPECT_EQ(c.attachmentText(), "Bill Attached (Cloud)");

    // A source that does not exist cannot be copied. attachFile returns false, reports one failure
    // that names the path, and keeps the cloud URL.
    EXPECT_FALSE(c.attachFile(QDir(h.folder()).filePath("missing.pdf")));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0], "Error picking attachment: No such file: " + QDir(h.folder()).filePath("missing.pdf"));
    EXPECT_EQ(c.attachmentUrl(), QStringLiteral("https://files.example/old.pdf")) << "nothing changed";

    // The upper-case extension checks that the copy keeps the source's suffix exactly as written.
    const QString source = QDir(h.folder()).filePath("scan.JPG");
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("jpeg bytes");
    file.close();
    // A readable file replaces the cloud URL with a copy at a new path that holds the same bytes.
    ASSERT_TRUE(c.attachFile(source));
    ASSERT_TRUE(c.attachmentPath());
    EXPECT_FALSE(c.attachmentUrl()) << "the cloud copy is dropped";
    EXPECT_NE(*c.attachmentPath(), source);
    EXPECT_TRUE(c.attachmentPath()->endsWith(".JPG"));
    QFile copy(*c.attachmentPath());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "jpeg bytes");
    // The text names the copy's file name, not the source's.
    EXPECT_EQ(c.attachmentText(), "Bill Attached: " + QFileInfo(*c.attachmentPath()).fileName());
}

TEST_F(CheckoutDespatch, APhotoIsWrittenAsAJpegOfQualityEighty)
{
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(QColor(200, 180, 120));
    // writePhoto returns the path of a ".jpg" file in the system temp folder.
    const QString path = PhotoCaptureSheet::writePhoto(photo);
    EXPECT_TRUE(path.endsWith(".jpg"));
    // Both sides are made absolute so the folder comparison does not depend on how the temp path
    // is spelled.
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.read().size(), QSize(640, 480));
    // The same picture at the default quality is larger: the quality was lowered to 80.
    QBuffer full;
    full.open(QIODevice::WriteOnly);
    photo.save(&full, "jpg", 100);
    EXPECT_LT(QFileInfo(path).size(), full.size());
    // The photo is removed so runs leave nothing in the temp folder.
    QFile::remove(path);
    // A null image cannot be written, and writePhoto throws AppException instead of returning a
    // path.
    EXPECT_THROW(PhotoCaptureSheet::writePhoto(QImage()), AppException);
}
