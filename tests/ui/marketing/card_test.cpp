// The business card: the five texture painters and each style's texture by pixels at chosen
// points, the card's size at the share's pixel ratio, the contact lines, the logo and its
// stand-ins, the QR code decoded back to its exact chat address, and the tab's share with its
// busy guard, its text and its failure.
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

#include "features/marketing/controllers/vcard_controller.h"
#include "features/marketing/screens/marketing_corner_screen.h"
#include "features/marketing/screens/vcard_generator.h"
#include "features/marketing/widgets/card_qr.h"
#include "features/marketing/widgets/studio_text.h"
#include "features/marketing/widgets/texture_painters.h"
#include "features/marketing/widgets/vcard_preview.h"
#include "marketing_fixture.h"
#include "qr_text.h"

using namespace MarketingFixture;

namespace {

// kW is the card's logical width in every render. kH is the preview's own height, so the marks and
// the share size follow it.
constexpr double kW = 360;
constexpr double kH = VCardPreview::kHeight;

// A transparent image of the card's logical size at the given ratio; at ratio 3 it is 1080 pixels
// wide. Painters draw in logical units, and any pixel they leave alone reads alpha 0.
QImage canvas(double ratio = 3)
{
    QImage image(QSize(int(kW * ratio), int(kH * ratio)), QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

// The text of the QR code on a card drawn without a logo, empty when none is read. The code's
// white box (50 × 50 under the 50-wide business mark, inset 24) leaves it a quiet zone of only
// three units, so the box is read on a white margin of its own, as a phone held to the card
// frames it.
QString decodeQr(const QImage& card)
{
    // A PNG decoded from a share comes back with ratio 1. In that case the ratio is recovered from
    // the height, since the card is always kH units high.
    const double ratio = card.devicePixelRatio() > 1 ? card.devicePixelRatio() : card.height() / kH;
    const double width = card.width() / ratio;
    // The QR box in logical units is 50 × 50. Its left edge is at width − 24 − 50 (286 for 360),
    // and its top is at 24 + 50 + 12 = 86. At ratio 3 this becomes (858, 258), 150 pixels square.
    const QRect box = QRectF((width - 24 - 50) * ratio, (24 + 50 + 12) * ratio, 50 * ratio, 50 * ratio).toAlignedRect();
    // Adds 40 white pixels on each side, giving the reader the quiet zone the card itself lacks.
    QImage framed(box.size() + QSize(80, 80), QImage::Format_RGB32);
    framed.fill(Qt::white);
    QImage source = card;
    // With ratio 1, the source rectangle below is read in raw pixels, matching `box`.
    source.setDevicePixelRatio(1);
    QPainter(&framed).drawImage(QPoint(40, 40), source, box);
    return qrText(framed).value_or(QString());
}

struct Mark {
    double x, y;
    // A negative alpha marks a hairline, which is checked only for being touched and for its
    // colour.
    int alpha; // expected alpha at the point (0: untouched)
};

} // namespace

TEST(TexturePainters, EachDrawsItsShapeInItsColourAndLeavesTheRestClear)
{
    const QColor red(0xE5, 0x39, 0x35);
    struct Case {
        const char* name;
        std::unique_ptr<TexturePainter> painter;
        QList<Mark> marks;
    };
    // For the pattern, the lines start at x = 0 and 20 and cross 25 and 45 at mid-height; 35 lies
    // between them and 5 before the first. For the stripes, b = 40 and 70 give centres at 20 and
    // 50; 35 falls in the gap, and 5 lies past the stripe from b = 10, which spans −15 to −5.
    Case cases[] = {
        // Lines from (x, 0) to (x + 50, h) every 20: at mid-height they cross x + 25.
        {"pattern", std::make_unique<PatternPainter>(red), {{25, 110, 255}, {45, 110, 255}, {35, 110, 0}, {5, 110, 0}}},
        // Lines every 15 both ways; between them nothing.
        {"grid", std::make_unique<GridPainter>(red), {{15, 7, -1}, {7, 30, -1}, {7, 7, 0}, {352, 212, 0}}},
        // The wave: 0.7h at the left, 0.8h at the middle, 0.85h at the right, filled below.
        {"wave", std::make_unique<WavePainter>(red), {{2, 0.75 * kH, 255}, {180, 0.9 * kH, 255}, {358, 0.9 * kH, 255},
                                                      {180, 0.7 * kH, 0}, {2, 0.6 * kH, 0}}},
        // Squares at (0.7w, −20)–(+100, 80) and (0.85w, 40)–(+50, 90); a disc of 40 at (20, 0.8h).
        {"geometric", std::make_unique<GeometricPainter>(red), {{0.7 * kW + 10, 10, 255}, {0.85 * kW + 25, 85, 255}, {20, 0.8 * kH, 255},
                                                                {0.7 * kW - 5, 10, 0}, {66, 0.8 * kH, 0}, {180, 150, 0}}},
        // Stripes 10 wide from (b, −10) to (b − 40, h + 10), b = −50, −20, 10, …: at mid-height x = b − 20.
        {"stripe", std::make_unique<StripePainter>(red), {{20, 110, 255}, {50, 110, 255}, {35, 110, 0}, {5, 110, 0}}},
    };
    for (Case& c : cases) {
        QImage image = canvas();
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            c.painter->paint(p, QSizeF(kW, kH));
        }
        // Each painter keeps the colour it was given in its public `color` field.
        EXPECT_EQ(c.painter->color, red) << c.name;
        for (const Mark& m : c.marks) {
            const QColor got = at(image, m.x, m.y);
            if (m.alpha == 0) {
                EXPECT_EQ(got.alpha(), 0) << c.name << " at " << m.x << "," << m.y;
            } else if (m.alpha < 0) { // a hairline: touched, in the colour
                EXPECT_GT(got.alpha(), 0) << c.name << " at " << m.x << "," << m.y;
                // Antialiasing lowers a hairline's alpha, so only its RGB is compared with red,
                // with a wider tolerance of 6.
                EXPECT_TRUE(near(QColor(got.red(), got.green(), got.blue()), red, 6)) << c.name << " " << describe(got);
            } else {
                EXPECT_TRUE(near(got, red)) << c.name << " at " << m.x << "," << m.y << ": " << describe(got);
            }
        }
    }
}

// All templates' texture layers are drawn over one another on each of two images. Any randomness
// or state carried between calls would make the two images differ.
TEST(TexturePainters, DrawTheSameEveryTime)
{
    QImage first = canvas();
    QImage second = canvas();
    for (QImage* image : {&first, &second}) {
        QPainter p(image);
        p.setRenderHint(QPainter::Antialiasing);
        for (const VCardTemplate& t : VCardTemplate::all()) VCardPreview::paintTextureLayer(p, QSizeF(kW, kH), t);
    }
    EXPECT_EQ(first, second);
}

TEST(VCardTextures, EachStyleHasTheTextureOfItsPositionAndGlassHasNone)
{
    // Some textures use the application's text colour, so the harness is created for its fonts and
    // palette even though no screen is shown.
    ScreenHarness h; // the application's fonts and palette
    // Alphas: white at 5 % is 13, at 10 % 26; the text colour at 8 % 20; accents at 20 % 51, at 50 % 128.
    const QList<QList<Mark>> marks = {
        {{kW - 40, 40, 13}, {40, kH - 60, 13}, {40, kH - 20, 0}, {180, 110, 0}},      // classicTeal: disc, ring, hollow
        {{25, 110, 20}, {35, 110, 0}},                                              // royalGold: PatternPainter
        {{kW - 2, 100, 128}, {kW - 8, 100, 0}},                                      // minimalistSlate: right bar
        {{50, 50, 51}, {kW - 60, kH - 10, 13}, {250, 60, 0}},                         // creativePulse: glow, star
        {{55 + 34, kH - 55, 26}, {250, 60, 0}},                                      // ecoFriendly: flower petal
        {{15, 7, -1}, {7, 7, 0}},                                                    // industrialPower: GridPainter
        {{180, 0.95 * kH, 51}, {180, 0.5 * kH, 0}},                                  // fashionStyle: WavePainter
        {{0.7 * kW + 10, 10, 13}, {20, 0.8 * kH, 13}, {180, 110, 0}},                 // professionalService: GeometricPainter
        {{20, 110, 13}, {35, 110, 0}},                                               // boldImpact: StripePainter
        {},                                                                          // midnightGlass: none
    };
    for (const VCardTemplate& t : VCardTemplate::all()) {
        QImage image = canvas();
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            VCardPreview::paintTextureLayer(p, QSizeF(kW, kH), t);
        }
        // The mark lists are indexed by each style's position, so their order must match
        // VCardTemplate::all(). Glass's empty list is instead checked below by comparing the whole
        // image with a blank canvas.
        const int position = VCardTemplate::position(t.style);
        for (const Mark& m : marks[position]) {
            const int alpha = at(image, m.x, m.y).alpha();
            if (m.alpha < 0)
                EXPECT_GT(alpha, 0) << t.label.toStdString() << " at " << m.x << "," << m.y;
            else
                EXPECT_NEAR(alpha, m.alpha, 4) << t.label.toStdString() << " at " << m.x << "," << m.y;
        }
        if (t.style == VCardStyle::midnightGlass) {
            QImage clear = canvas();
            EXPECT_EQ(image, clear) << "Glassmorphism has no texture";
        }
    }
}

TEST(VCardTemplates, TenStylesInOrderEachWithTwoColoursDrawnAsAGradient)
{
    ScreenHarness h;
    const QStringList labels = {"Modern Teal", "Royal Gold", "Minimalist", "Creative", "Eco Green",
                                "Industrial", "Fashion", "Agencies", "Bold Impact", "Glassmorphism"};
    ASSERT_EQ(VCardTemplate::all().size(), 10);
    for (int i = 0; i < 10; ++i) {
        const VCardTemplate& t = VCardTemplate::all().at(i);
        EXPECT_EQ(VCardTemplate::position(t.style), i);
        EXPECT_EQ(t.label, labels[i]);
        EXPECT_EQ(t.colors.size(), 2) << t.label.toStdString();
    }
    // The glass colours carry alpha (0xCC and 0xB3), so the gradient check below also blends
    // alpha.
    EXPECT_EQ(VCardTemplate::of(VCardStyle::midnightGlass).colors.first(), QColor::fromRgba(0xCC1A237E));
    EXPECT_EQ(VCardTemplate::of(VCardStyle::midnightGlass).accentColor, QColor::fromRgba(0xB3FFFFFF));

    // Along the left edge, below the name and above the contact lines, only the background shows:
    // the gradient runs from the top-left corner (first colour) to the bottom-right (second).
    BusinessProfile profile = shreeTraders();
    for (VCardStyle style : {VCardStyle::classicTeal, VCardStyle::midnightGlass}) {
        const VCardTemplate& t = VCardTemplate::of(style);
        const QImage card = VCardPreview::render(profile, t, kW, 3).convertToFormat(QImage::Format_ARGB32);
        for (const QPointF& point : {QPointF(6, 60), QPointF(10, 100)}) {
            // `share` is the point's projection onto the diagonal from the top-left to the
            // bottom-right, as a fraction of that diagonal. It is 0 at the top-left corner and 1
            // at the bottom-right. Both sample points lie near the left edge, so they sit close to
            // the first colour.
            const double share = (point.x() * kW + point.y() * kH) / (kW * kW + kH * kH);
            const QColor a = t.colors[0], b = t.colors[1];
            // Each channel is blended linearly from the first colour to the second by `share` and
            // rounded. A tolerance of 4 allows for the gradient's own rounding.
            auto mix = [share](int x, int y) { return int(std::lround(x + (y - x) * share)); };
            const QColor expected(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()), mix(a.alpha(), b.alpha()));
            EXPECT_TRUE(near(at(card, point.x(), point.y()), expected, 4))
                << t.label.toStdString() << " at " << point.x() << "," << point.y() << ": " << describe(at(card, point.x(), point.y()))
                << " not " << describe(expected);
        }
    }
}

TEST(VCardPreviewTest, TheSharedCardIs660PixelsHighWithRoundedCornersInEveryStyle)
{
    ScreenHarness h;
    for (const VCardTemplate& t : VCardTemplate::all()) {
        // At ratio 3, the 360-unit width gives 1080 pixels. The height must come out at 660.
        const QImage card = VCardPreview::render(shreeTraders(), t, kW, 3.0);
        EXPECT_EQ(card.height(), 660) << t.label.toStdString();
        EXPECT_EQ(card.width(), 1080) << t.label.toStdString();
        // The two opposite corner pixels lie outside the rounded corners and must stay fully
        // transparent.
        EXPECT_EQ(card.pixelColor(0, 0).alpha(), 0) << "corner outside the radius";
        EXPECT_EQ(card.pixelColor(card.width() - 1, card.height() - 1).alpha(), 0);
        EXPECT_EQ(card, VCardPreview::render(shreeTraders(), t, kW, 3.0)) << "drawn the same each time";
    }
}

TEST(VCardPreviewTest, TheGstLineOnlyWithGstOnAndAGstin)
{
    ScreenHarness h;
    BusinessProfile p = shreeTraders();
    const struct {
        bool on;
        const char* gstin;
        std::optional<QString> line;
    } cases[] = {{false, "07AAACS1234K1Z5", std::nullopt}, {true, "", std::nullopt}, {true, "07AAACS1234K1Z5", "GST: 07AAACS1234K1Z5"}};
    // The reference card is drawn before any case changes the profile. Every case without a GST
    // line must match it pixel for pixel.
    const QImage without = VCardPreview::render(p, VCardTemplate::all().first(), kW, 1);
    for (const auto& c : cases) {
        p.isGstEnabled = c.on;
        p.gstin = QString::fromLatin1(c.gstin);
        EXPECT_EQ(VCardController::gstLine(p), c.line) << c.on << c.gstin;
        const QImage card = VCardPreview::render(p, VCardTemplate::all().first(), kW, 1);
        // The GST line shows only when GST is on and a GSTIN is given; the empty GSTIN case shows
        // none. A card differs from the reference exactly when gstLine returns a line.
        EXPECT_EQ(card == without, !c.line) << "the card changes only when the line shows";
    }
}

TEST(VCardPreviewTest, LongTextsKeepTheirLineLimits)
{
    ScreenHarness h;
    const QFont font = StudioText::font(11);
    const double line = QFontMetricsF(font).height();
    const QString address = QStringLiteral("Shop 4, First Floor, Sadar Bazaar Main Road, Near the Old Clock Tower, Opposite the "
                                           "Post Office, Karol Bagh, New Delhi 110005");
    // StudioText::height caps the wrapped height at the line limit. The long address at 200 units
    // wide is exactly two lines with a limit of 2, and one line with a limit of 1.
    EXPECT_DOUBLE_EQ(StudioText::height(address, font, 200, 2), 2 * line) << "the address wraps to two lines and no more";
    EXPECT_DOUBLE_EQ(StudioText::height(address, font, 200, 1), line) << "a one-line row stays one line";
    EXPECT_DOUBLE_EQ(StudioText::height(QStringLiteral("9876543210"), font, 200, 2), line);
}

TEST(VCardQr, TheChatAddressKeepsTheWholeGreetingAndDecodesBackExactly)
{
    ScreenHarness h;
    BusinessProfile p = shreeTraders();
    EXPECT_EQ(VCardController::qrAddress(p), "https://wa.me/919876543210?text=Hello%20Shree%20Traders");
    const QStringList names = {QStringLiteral("Shree Traders"), QStringLiteral("A&B Stores"), QStringLiteral("Shop #1"),
                               QStringLiteral("100% Pure"), QStringLiteral("C++ Mart"), QStringLiteral("Why? Not=Yes"),
                               QString::fromUtf8("श्री स्वीट्स")};
    for (const QString& name : names) {
        p.name = name;
        const QString address = VCardController::qrAddress(p);
        EXPECT_TRUE(address.startsWith("https://wa.me/919876543210?text=Hello%20")) << address.toStdString();
        // StrictMode parsing rejects malformed encoding. Exactly one "text" value equal to the
        // whole greeting shows that &, #, %, +, ? and = in the name were escaped. Unescaped, they
        // would split or cut the query.
        const QUrlQuery query(QUrl(address, QUrl::StrictMode));
        EXPECT_EQ(query.allQueryItemValues("text", QUrl::FullyDecoded), QStringList{QStringLiteral("Hello ") + name})
            << "one parameter holding the whole greeting for " << name.toStdString();
        // What a phone's camera reads off the shared image.
        const QImage card = VCardPreview::render(p, VCardTemplate::of(VCardStyle::boldImpact), kW, 3);
        // Reads the QR code back from the rendered card at ratio 3 and requires it to match the
        // address character for character.
        EXPECT_EQ(decodeQr(card), address) << name.toStdString();
    }
}

TEST(VCardQr, ATextTooLongForAnyVersionGivesTheErrorMarkInstead)
{
    ScreenHarness h;
    // A short address fits, so the failure below comes from the length alone.
    EXPECT_TRUE(CardQr::encode(QStringLiteral("https://wa.me/1?text=Hello%20x")).has_value());
    BusinessProfile p = shreeTraders();
    // 3000 characters in the name make the address longer than the largest QR version can hold in
    // byte mode. encode() therefore returns no value.
    p.name = QString(3000, QLatin1Char('x'));
    EXPECT_FALSE(CardQr::encode(VCardController::qrAddress(p)).has_value());
    const QImage card = VCardPreview::render(p, VCardTemplate::of(VCardStyle::minimalistSlate), kW, 3);
    EXPECT_TRUE(decodeQr(card).isEmpty());
    // The error mark is drawn in red in the middle of the white QR box (its top at 24 + 50 + 12).
    bool red = false;
    // Searches a 16 × 16 unit square around the centre of the QR box, in half-unit steps, for any
    // strongly red pixel.
    for (double dx = -8; dx <= 8; dx += 0.5)
        for (double dy = -8; dy <= 8; dy += 0.5) {
            const QColor c = at(card, kW - 24 - 25 + dx, 24 + 50 + 12 + 25 + dy);
            red = red || (c.red() > 180 && c.green() < 120 && c.blue() < 120);
        }
    EXPECT_TRUE(red);
}

TEST(VCardLogo, TheLogoFileItsStandInAndNoLogo)
{
    ScreenHarness h;
    const QString logoFile = QDir(h.folder()).filePath("logo.png");
    QImage green(QSize(40, 40), QImage::Format_RGB32);
    green.fill(QColor(0x2E, 0x7D, 0x32));
    ASSERT_TRUE(green.save(logoFile));
    const VCardTemplate& t = VCardTemplate::of(VCardStyle::royalGold);
    // The logo column's box: 70 × 70 at the top right of the content, inset 24.
    const QPointF boxCentre(kW - 24 - 35, 24 + 35);
    const QPointF boxCorner(kW - 24 - 70 + 5, 24 + 5);

    BusinessProfile p = shreeTraders();
    p.logoPath = logoFile;
    QImage card = VCardPreview::render(p, t, kW, 3);
    EXPECT_TRUE(near(at(card, boxCentre.x(), boxCentre.y()), green.pixelColor(0, 0))) << "the logo, scaled into the box";
    EXPECT_TRUE(near(at(card, boxCorner.x(), boxCorner.y()), Qt::white)) << "on its white box";

    // A logo path whose file does not exist keeps the white box. The business mark is drawn in the
    // centre instead of the logo.
    p.logoPath = QDir(h.folder()).filePath("missing.png");
    card = VCardPreview::render(p, t, kW, 3);
    EXPECT_TRUE(near(at(card, boxCorner.x(), boxCorner.y()), Qt::white)) << "the box stays";
    EXPECT_FALSE(near(at(card, boxCentre.x(), boxCentre.y()), green.pixelColor(0, 0)));
    bool mark = false; // the business mark in the template's first colour
    for (double x = boxCentre.x() - 20; x <= boxCentre.x() + 20; x += 0.5)
        mark = mark || near(at(card, x, boxCentre.y() + 8), t.colors.first(), 10);
    EXPECT_TRUE(mark);

    // With no logo path at all, the logo column has no white box, so the corner point is not
    // white.
    p.logoPath.reset();
    card = VCardPreview::render(p, t, kW, 3);
    EXPECT_FALSE(near(at(card, boxCorner.x(), boxCorner.y()), Qt::white)) << "no box without a logo";
}

class CardTabTest : public ::testing::Test {
protected:
    void SetUp() override { makeActive(h, shreeTraders()); }
    VCardGenerator* open()
    {
        auto* screen = new MarketingCornerScreen(h.scope());
        h.show(screen);
        h.settle();
        return screen->cardTab();
    }
    ScreenHarness h;
};

TEST_F(CardTabTest, ATileSelectsItsStyleAndTheCardFollows)
{
    VCardGenerator* tab = open();
    // A new tab starts on the first style, with only tile 0 checked.
    EXPECT_EQ(tab->controller().selectedStyle(), VCardStyle::classicTeal);
    EXPECT_TRUE(h.find<QToolButton>("templateTile0")->isChecked());
    const QImage teal = tab->preview()->capture(1);
    h.click("templateTile5");
    EXPECT_EQ(tab->controller().selectedStyle(), VCardStyle::industrialPower);
    EXPECT_TRUE(h.find<QToolButton>("templateTile5")->isChecked());
    EXPECT_FALSE(h.find<QToolButton>("templateTile0")->isChecked());
    const QImage industrial = tab->preview()->capture(1);
    EXPECT_NE(teal, industrial);
    // The preview's capture at ratio 1 must equal a direct render of the same style at the
    // preview's own width. The preview therefore draws nothing of its own on top.
    EXPECT_EQ(industrial, VCardPreview::render(shreeTraders(), VCardTemplate::of(VCardStyle::industrialPower), tab->preview()->width(), 1));
}

TEST_F(CardTabTest, SharingWritesTheCardAndHandsItOnWithItsTextOnceAtATime)
{
    open();
    auto* share = h.find<QPushButton>("shareCardButton");
    ASSERT_TRUE(share);
    EXPECT_EQ(share->text(), "SHARE BUSINESS CARD");
    h.click("shareCardButton");
    ASSERT_EQ(h.share.files.size(), 1);
    EXPECT_EQ(h.share.files[0].fileNames, QStringList{"business_card.png"});
    EXPECT_EQ(h.share.files[0].text, "Check out our digital business card! - Shree Traders");
    // The shared file's first content is PNG data. Its height of 660 shows it was written at ratio
    // 3, whatever the screen's ratio is.
    const QImage shared = QImage::fromData(h.share.files[0].contents.value(0), "PNG");
    EXPECT_EQ(shared.height(), 660);
    EXPECT_EQ(decodeQr(shared), "https://wa.me/919876543210?text=Hello%20Shree%20Traders");
    // Until the share reports back through done, the button stays disabled and shows
    // "Generating...". The click below therefore adds no second share.
    EXPECT_EQ(share->text(), "Generating...");
    EXPECT_FALSE(share->isEnabled());
    share->click(); // disabled: nothing happens
    EXPECT_EQ(h.share.files.size(), 1);

    // Reporting success through the share's done callback restores the button's text and enables
    // it again.
    h.share.files[0].done(PlatformOutcome::done());
    EXPECT_EQ(share->text(), "SHARE BUSINESS CARD");
    EXPECT_TRUE(share->isEnabled());
    h.click("shareCardButton");
    EXPECT_EQ(h.share.files.size(), 2) << "a second share once the first has ended";
    const QImage again = QImage::fromData(h.share.files[1].contents.value(0), "PNG");
    EXPECT_EQ(again.size(), shared.size());
    // The second share writes the card again rather than reusing the first file; the two decode to
    // the same address.
    EXPECT_EQ(decodeQr(again), decodeQr(shared)) << "the card written afresh";
}

TEST_F(CardTabTest, AFailedShareSaysWhyAndFreesTheButton)
{
    open();
    h.click("shareCardButton");
    ASSERT_EQ(h.share.files.size(), 1);
    // A failed outcome's message is shown after the "Error sharing card: " prefix, and the button
    // is freed.
    h.share.files[0].done(PlatformOutcome::failed("No application can take the image"));
    h.settle();
    EXPECT_EQ(h.snack(), "Error sharing card: No application can take the image");
    EXPECT_TRUE(h.find<QPushButton>("shareCardButton")->isEnabled());

    // failWith makes the share call itself fail, not only its outcome. The snack must still start
    // with the same prefix, and the button must be enabled again.
    h.share.failWith = "share sheet unavailable";
    h.click("shareCardButton");
    h.settle();
    EXPECT_TRUE(h.snack().startsWith("Error sharing card: ")) << h.snack().toStdString();
    EXPECT_TRUE(h.find<QPushButton>("shareCardButton")->isEnabled());
}

TEST(CardTab, TheShareTextWithoutABusinessAndTheTabWithoutOne)
{
    // With no business, the share text falls back to the name "My Business".
    EXPECT_EQ(VCardController::shareText(std::nullopt), "Check out our digital business card! - My Business");
    // A harness with no business seeded. The card tab shows its notice and hides the share button.
    ScreenHarness empty(HarnessOptions{.seedBusiness = false});
    auto* screen = new MarketingCornerScreen(empty.scope());
    empty.show(screen);
    empty.settle();
    auto* notice = empty.find<QLabel>("cardNoBusiness");
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), "Please set up your business profile first.");
    EXPECT_FALSE(empty.find<QPushButton>("shareCardButton")->isVisible());
}


TEST_F(CardTabTest, TheCardFollowsTheActiveBusiness)
{
    VCardGenerator* tab = open();
    BusinessProfile other = shreeTraders();
    other.id = QStringLiteral("biz-2");
    other.name = QStringLiteral("Gupta Medicals");
    other.phone = QStringLiteral("919000011111");
    // The second business is saved and then made active. The preview must redraw for it with the
    // default style still selected.
    h.db().saveBusinessProfile(other.toMap());
    h.scope().businessProvider().switchBusiness(other.id);
    h.settle();
    EXPECT_EQ(tab->preview()->capture(1), VCardPreview::render(other, VCardTemplate::of(VCardStyle::classicTeal), tab->preview()->width(), 1));
    h.click("shareCardButton");
    ASSERT_EQ(h.share.files.size(), 1);
    // Both the share text and the QR address take the new business's name and phone.
    EXPECT_EQ(h.share.files[0].text, "Check out our digital business card! - Gupta Medicals");
    EXPECT_EQ(decodeQr(QImage::fromData(h.share.files[0].contents.value(0), "PNG")),
              "https://wa.me/919000011111?text=Hello%20Gupta%20Medicals");
}
