// QR codes of the kit: what is drawn reads back (with the barcode reader) as exactly the text, at
// the sizes a screen uses, with the quiet zone white; a text too long for any QR code gives a
// blank square instead of a failure.
#include <gtest/gtest.h>

#include "core/widgets/qr_code_view.h"
#include "qr_text.h"

namespace {

// True when every pixel of the image's outer band, `band` pixels wide, is white.
bool whiteBand(const QImage& image, int band)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool inBand = x < band || y < band || x >= image.width() - band || y >= image.height() - band;
            if (inBand && image.pixel(x, y) != qRgb(255, 255, 255)) return false;
        }
    return true;
}

} // namespace

TEST(QrCode, WhatIsDrawnReadsBackAsTheText)
{
    const QString link = QStringLiteral("2@Xk3v9QmPq7R+/aZ0bLw==,hV8sYt1uQ2nB4=,k9Pz/Lr5mE3=,Jt6oWq0=");
    const struct {
        const char* what;
        QString text;
        int side;
    } cases[] = {
        {"a short text", QStringLiteral("919876543210"), 200},
        {"a link text of the server's kind", link, 200},
        {"the same at twice the size", link, 400},
        {"a long text", QString(link).repeated(8), 200},
        {"text beyond ASCII", QStringLiteral("₹ 250.00 · राम ट्रेडर्स"), 200},
    };
    for (const auto& c : cases) {
        const std::optional<QrCode> code = QrCode::encode(c.text);
        ASSERT_TRUE(code.has_value()) << c.what;
        const QImage image = code->image(c.side);
        EXPECT_EQ(image.size(), QSize(c.side, c.side)) << c.what;
        EXPECT_EQ(qrText(image), c.text) << c.what;
        // The quiet zone is at least four modules of white all round.
        EXPECT_TRUE(whiteBand(image, QrCode::kQuietZone * c.side / (code->width + 2 * QrCode::kQuietZone))) << c.what;
    }
}

TEST(QrCode, ATextTooLongForAnyCodeGivesABlankSquare)
{
    const QString tooLong(3000, QLatin1Char('x'));
    EXPECT_FALSE(QrCode::encode(tooLong).has_value());
    EXPECT_FALSE(QrCode::encode(QString()).has_value());

    QrCodeView view(200);
    view.setText(tooLong);
    EXPECT_FALSE(view.isEncoded());
    EXPECT_TRUE(whiteBand(view.image(), 100)) << "all white";
    EXPECT_EQ(qrText(view.image()), std::nullopt);

    view.setText(QStringLiteral("2@abc,def"));
    EXPECT_TRUE(view.isEncoded());
    EXPECT_EQ(view.size(), QSize(200, 200));
    EXPECT_EQ(qrText(view.image()), QStringLiteral("2@abc,def"));
    view.setText(QString());
    EXPECT_FALSE(view.isEncoded());
}

TEST(QrCodeLevel, TheLevelAskedForSetsTheSizeAndTheCodeStillReads)
{
    const QString text = QStringLiteral("https://wa.me/919876543210?text=Hello%20Shree%20Traders");
    const std::optional<QrCode> low = QrCode::encode(text, QrCode::Level::L);
    const std::optional<QrCode> medium = QrCode::encode(text);
    const std::optional<QrCode> high = QrCode::encode(text, QrCode::Level::H);
    ASSERT_TRUE(low && medium && high);
    EXPECT_EQ(medium->width, QrCode::encode(text, QrCode::Level::M)->width) << "medium unless asked";
    EXPECT_LT(low->width, high->width) << "more correction takes more modules";
    EXPECT_LE(low->width, medium->width);
    for (const QrCode& code : {*low, *high}) EXPECT_EQ(qrText(code.image(400)), text);
}
