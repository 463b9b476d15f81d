// Barcodes read from pictures drawn by zxing-cpp's writer, the way the camera scanner reads its
// frames: the common 1-D shop codes and QR codes, on a plain image and inside a larger grey colour
// frame, turned on its side; pictures with no code give nothing. The scanner reads one frame at a
// time and drops frames that arrive meanwhile.
#include <QTransform>
#include <QVideoFrame>

#include <gtest/gtest.h>

#include "barcode_images.h"
#include "features/inventory/controllers/barcode_scanner.h"
#include "services/barcode_reader.h"
#include "test_env.h"

TEST(BarcodeReader, ReadsTheCommonFormatsOnPlainAndCameraLikePictures)
{
    struct Case {
        const char* value;
        ZXing::BarcodeFormat format;
        const char* formatName;
    };
    const Case cases[] = {
        {"8901030865275", ZXing::BarcodeFormat::EAN13, "EAN-13"},
        {"ITEM-00042/B", ZXing::BarcodeFormat::Code128, "Code128"},
        {"036000291452", ZXing::BarcodeFormat::UPCA, "UPC-A"},
        {"96385074", ZXing::BarcodeFormat::EAN8, "EAN-8"},
        {"https://example.test/i/42", ZXing::BarcodeFormat::QRCode, "QRCode"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.formatName);
        // QR codes are drawn square at 200 by 200, the 1-D codes wide at 400 by 160.
        const bool square = k.format == ZXing::BarcodeFormat::QRCode;
        const QImage code = BarcodeImages::draw(QLatin1String(k.value), k.format, square ? 200 : 400, square ? 200 : 160);
        // Each code is read three ways: plain, inside a larger grey frame, and in that frame
        // turned 90 degrees.
        for (const QImage& picture : {code, BarcodeImages::inScene(code),
                 BarcodeImages::inScene(code).transformed(QTransform().rotate(90))}) {
            const QList<DetectedBarcode> found = BarcodeReader::read(picture);
            // Exactly one code must be found, never duplicates of the same code.
            ASSERT_EQ(found.size(), 1);
            EXPECT_EQ(found.first().value, QLatin1String(k.value));
            EXPECT_EQ(found.first().format, QLatin1String(k.formatName));
        }
    }
    QImage blank(640, 480, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_TRUE(BarcodeReader::read(blank).isEmpty());
    // A null image gives an empty list, just as a blank one does.
    EXPECT_TRUE(BarcodeReader::read(QImage()).isEmpty());
}

TEST(BarcodeScanner, ReadsCameraFramesOneAtATime)
{
    const QImage picture = BarcodeImages::inScene(BarcodeImages::draw("8901030865275", ZXing::BarcodeFormat::EAN13));
    const QVideoFrame frame = BarcodeImages::cameraFrame(picture);
    ASSERT_TRUE(frame.isValid());

    BarcodeScanner scanner;
    QList<QList<DetectedBarcode>> detections;
    QObject::connect(&scanner, &BarcodeScanner::detected, [&](const QList<DetectedBarcode>& d) { detections << d; });
    // takeFrame starts a read that finishes asynchronously, so the scanner is still reading on the
    // next line.
    scanner.takeFrame(frame);
    EXPECT_TRUE(scanner.isReading());
    EXPECT_FALSE(scanner.takeImage(picture)) << "a frame arriving during a read is dropped";
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !detections.isEmpty(); }));
    // The dropped image is not counted: one frame read.
    EXPECT_EQ(scanner.framesRead(), 1);
    ASSERT_EQ(detections.first().size(), 1);
    EXPECT_EQ(detections.first().first().value, "8901030865275");
    EXPECT_FALSE(scanner.isReading());

    QImage blank(320, 240, QImage::Format_RGB32);
    blank.fill(Qt::gray);
    // The earlier read has finished, so this image is taken.
    EXPECT_TRUE(scanner.takeImage(blank));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return detections.size() == 2; }));
    EXPECT_TRUE(detections.last().isEmpty()) << "a frame without a code reports nothing found";

    EXPECT_EQ(BarcodeScanner::chosenValue({}), std::nullopt);
    // Only the first barcode is considered. An empty value there gives nullopt even when a later
    // barcode has one.
    EXPECT_EQ(BarcodeScanner::chosenValue({{QString(), "QRCode"}, {"123", "EAN-8"}}), std::nullopt)
        << "only the first barcode counts";
    EXPECT_EQ(BarcodeScanner::chosenValue({{"123", "EAN-8"}, {QString(), "QRCode"}}), "123");
}
