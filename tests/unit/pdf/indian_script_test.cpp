// Party names written in Indian scripts. Extracted text drops the vowel signs of these scripts
// even when they are drawn, so the names are checked by rendering the pages: a name with a vowel
// sign must look different from the same name without it, in the place where the name stands,
// and the face that draws it must be embedded.
#include <gtest/gtest.h>

#include "bill_fixture.h"
#include "pdf_probe.h"
#include "services/pdf_service.h"

namespace {

// The rows in which two renderings of the same page differ; empty when they are alike.
QRect differingArea(const QImage& a, const QImage& b)
{
    QRect area;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            if (ra[x] != rb[x]) area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

// The share of dark pixels in an area.
double ink(const QImage& image, const QRect& area)
{
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) dark += qGray(image.pixel(x, y)) < 128;
    }
    return double(dark) / std::max(1, area.width() * area.height());
}

constexpr double kDpi = 200;
const QString kName = QString::fromUtf8("राम किशोर");   // Ram Kishor
const QString kNoSign = QString::fromUtf8("राम कशोर");  // the same without the vowel sign of कि

} // namespace

TEST(IndianScriptNames, HindiPartyNamePrintsWithItsVowelSignsOnTheA4Document)
{
    BillFixture withSign, withoutSign;
    withSign.party.name = kName;
    withoutSign.party.name = kNoSign;
    PdfProbe a(PdfService::generateReceipt(withSign.items, withSign.profile, withSign.lines, withSign.party,
                                           withSign.bill).result());
    PdfProbe b(PdfService::generateReceipt(withoutSign.items, withoutSign.profile, withoutSign.lines,
                                           withoutSign.party, withoutSign.bill).result());
    ASSERT_EQ(a.pageCount(), 1);
    EXPECT_TRUE(a.fonts().contains("NotoSansDevanagari-Bold")) << qPrintable(a.fonts());

    const QRect diff = differingArea(a.render(0, kDpi), b.render(0, kDpi));
    ASSERT_FALSE(diff.isEmpty()) << "the vowel sign is drawn";
    // Only the buyer and consignee names differ: below the parties header, above the buyer's GSTIN.
    const double scale = kDpi / 72;
    const QRectF header = a.find(0, "(Buyer)");
    const QRectF gstin = a.find(0, "27ABCDE1234F1Z5");
    ASSERT_FALSE(header.isEmpty());
    ASSERT_FALSE(gstin.isEmpty());
    EXPECT_GT(diff.top(), header.bottom() * scale);
    EXPECT_LT(diff.bottom(), gstin.top() * scale);
    // Both names are drawn in ink, at the left of the buyer and the consignee cells.
    EXPECT_GT(ink(a.render(0, kDpi), diff), 0.05);
}

TEST(IndianScriptNames, HindiAndTamilNamesPrintOnTheThermalReceipt)
{
    struct Case {
        QString name;
        QString other;
        const char* font;
    };
    const Case cases[] = {
        {kName, kNoSign, "NotoSansDevanagari-Bold"},
        {QString::fromUtf8("முருகன் கடை"), QString::fromUtf8("முருகன கடை"), "NotoSansTamil-Bold"}, // virama dropped
    };
    for (const Case& c : cases) {
        BillFixture x, y;
        x.party.name = c.name;
        y.party.name = c.other;
        PdfProbe a(PdfService::generateThermalReceipt(x.items, x.profile, x.lines, x.party, x.bill).result());
        PdfProbe b(PdfService::generateThermalReceipt(y.items, y.profile, y.lines, y.party, y.bill).result());
        EXPECT_TRUE(a.fonts().contains(c.font)) << qPrintable(a.fonts());
        const QRect diff = differingArea(a.render(0, kDpi), b.render(0, kDpi));
        ASSERT_FALSE(diff.isEmpty()) << c.font;
        // The difference lies on the customer line (marks of the script may reach a little above
        // and below the Latin letters of "Cust:").
        const QRectF cust = a.find(0, "Cust:");
        ASSERT_FALSE(cust.isEmpty());
        const double s = kDpi / 72;
        EXPECT_GE(diff.top(), (cust.top() - 3) * s) << c.font;
        EXPECT_LE(diff.bottom(), (cust.bottom() + 3) * s) << c.font;
    }
}

namespace {
QStringList* capturedWarnings = nullptr;
void captureWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (capturedWarnings && type == QtWarningMsg) *capturedWarnings << message;
}
} // namespace

TEST(IndianScriptNames, NamesInEveryScriptAreSetInTheirOwnFaceWithoutWarnings)
{
    // Each script's text goes straight to its own face, so the fonts are not tried one after
    // another (which fills the log with a warning per face that lacks the script).
    const QString names[] = {QString::fromUtf8("राम किशोर Traders"), QString::fromUtf8("রহিম স্টোর্স"),
                             QString::fromUtf8("ભાવેશ"), QString::fromUtf8("ਗੁਰਪ੍ਰੀਤ"), QString::fromUtf8("முருகன்"),
                             QString::fromUtf8("వెంకట్"), QString::fromUtf8("ಮಂಜುನಾಥ"), QString::fromUtf8("അനിൽ"),
                             QString::fromUtf8("ସୁରେଶ"), QString::fromUtf8("عمران")};
    QStringList warnings;
    capturedWarnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(captureWarning);
    QString fonts;
    for (const QString& name : names) {
        BillFixture f;
        f.party.name = name;
        fonts += PdfProbe(PdfService::generateReceipt(f.items, f.profile, f.lines, f.party, f.bill).result()).fonts();
    }
    qInstallMessageHandler(previous);
    capturedWarnings = nullptr;
    EXPECT_TRUE(warnings.isEmpty()) << qPrintable(warnings.join('\n'));
    for (const char* face : {"NotoSansDevanagari-Bold", "NotoSansBengali-Bold", "NotoSansGujarati-Bold",
                             "NotoSansGurmukhi-Bold", "NotoSansTamil-Bold", "NotoSansTelugu-Bold",
                             "NotoSansKannada-Bold", "NotoSansMalayalam-Bold", "NotoSansOriya-Bold",
                             "NotoNaskhArabic-Bold"}) {
        EXPECT_TRUE(fonts.contains(face)) << face;
    }
}
