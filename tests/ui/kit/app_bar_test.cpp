// The title of the kit's app bar in every language of the catalogue: the label is as tall as the
// line needs, so the marks above and below the letters of the Indic scripts are not cut off.
#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "core/widgets/app_bar.h"
#include "generated/app_localizations.h"
#include "screen_harness.h"

namespace {

// The colour of most of the image's pixels: the background of a short text on a wide label.
QRgb mostCommonColour(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) best = it.key(), most = it.value();
    return best;
}

// How many pixel rows of the label's picture the text inks.
int inkedRows(QWidget* label)
{
    const QImage image = label->grab().toImage();
    const QRgb background = mostCommonColour(image);
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

} // namespace

TEST(AppBarTitle, ShowsTheWholeHeightOfItsLettersInEveryLanguage)
{
    ScreenHarness h{HarnessOptions{ScreenHarness::kDesktop}};
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new AppBar(QString(), page);
    layout->addWidget(bar);
    // The same text in the same style on a label with room to spare: all of its ink.
    auto* roomy = new QLabel(page);
    roomy->setProperty("appBarTitle", true);
    roomy->setFixedHeight(120);
    layout->addWidget(roomy);
    layout->addStretch(1);
    h.show(page);
    auto* title = bar->findChild<QLabel*>("appBarTitle");
    ASSERT_NE(title, nullptr);
    for (const QString& code : AppLocalizations::supportedLanguageCodes()) {
        const AppLocalizations t = AppLocalizations::lookupAppLocalizations(QLocale(code));
        for (const QString& text : {t.businessProfile(), t.quilloraSettings(), t.financialReports(), t.partyLedger(),
                                    t.inventory(), t.dashboard()}) {
            bar->setTitle(text);
            roomy->setText(text);
            h.settle();
            ASSERT_EQ(roomy->font(), title->font());
            const int whole = inkedRows(roomy);
            ASSERT_GT(whole, 0) << code.toStdString();
            EXPECT_EQ(inkedRows(title), whole) << code.toStdString() << " " << text.toStdString() << ": rows cut off";
        }
    }
}
