// The title of the kit's app bar in every language of the catalogue: the label is as tall as the
// line needs, so the marks above and below the letters of the Indic scripts are not cut off.
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "core/widgets/app_bar.h"
#include "core/widgets/screen.h"
#include "generated/app_localizations.h"
#include "screen_harness.h"

namespace {

class Page : public Screen {
public:
    using Screen::Screen;
};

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

// The back arrow takes the title's colour, also when a page colours its bar (the party ledger's
// white on teal), and points the way the layout reads.
TEST(AppBarBack, IsDrawnInTheTitlesColourAndPointsBackInBothDirections)
{
    ScreenHarness h{HarnessOptions{ScreenHarness::kDesktop}};
    h.show(new QWidget);
    const QColor teal(0x00, 0x69, 0x5C);
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        auto* screen = new Page(h.scope());
        screen->setLayoutDirection(direction);
        auto* layout = new QVBoxLayout(screen);
        auto* bar = new AppBar(QStringLiteral("Ledger"), screen);
        bar->setStyleSheet(QStringLiteral("QWidget#appBar { background-color: %1; } QLabel#appBarTitle { color: white; }")
                               .arg(teal.name()));
        layout->addWidget(bar);
        layout->addStretch(1);
        h.push(screen);
        h.settle();
        auto* back = bar->findChild<QToolButton*>("backButton");
        ASSERT_TRUE(back->isVisible());
        const QImage image = bar->grab(back->geometry()).toImage();
        // Where the arrow's light ink lies on the teal (red 0): its head is the end with the most.
        int whiteLeft = 0, whiteRight = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 128) (x < image.width() / 2 ? whiteLeft : whiteRight)++;
            }
        ASSERT_GT(whiteLeft + whiteRight, 15) << "the arrow is drawn in the title's white";
        if (direction == Qt::LeftToRight) EXPECT_GT(whiteLeft, whiteRight) << "the head points left";
        else EXPECT_GT(whiteRight, whiteLeft) << "the head points right in a right-to-left layout";
    }
}

namespace {

// A screen laid out the way every page with a bar starts.
class BarPage : public Screen {
public:
    using Screen::page;
    explicit BarPage(AppScope& scope) : Screen(scope)
    {
        bar = startPage(QStringLiteral("Ledger"));
        page()->addWidget(new QLabel(QStringLiteral("body"), this), 1);
    }
    void retranslate() override { backTextSeen = bar->findChild<QToolButton*>("backButton")->toolTip(); }
    AppBar* bar = nullptr;
    QString backTextSeen; // the back button's text when retranslate() ran
};

} // namespace

// The kit's page start: the bar on top of a column without margins, and the back button speaking
// the screen's language from the start and after every change, before the screen's own texts.
TEST(AppBarBack, SpeaksTheScreensLanguageOnAPageStartedByTheKit)
{
    ScreenHarness h{HarnessOptions{ScreenHarness::kPhone}};
    h.show(new QWidget);
    auto* screen = new BarPage(h.scope());
    h.push(screen);
    h.settle();
    QLayout* column = screen->layout();
    ASSERT_EQ(column, screen->page());
    EXPECT_EQ(column->contentsMargins(), QMargins());
    EXPECT_EQ(column->spacing(), 0);
    EXPECT_EQ(column->itemAt(0)->widget(), screen->bar);
    auto* back = screen->bar->findChild<QToolButton*>("backButton");
    EXPECT_EQ(back->toolTip(), "Back");
    const struct {
        const char* code;
        const char* back;
    } languages[] = {{"hi", "वापस"}, {"ur", "واپس"}, {"ta", "பின்செல்"}, {"en", "Back"}};
    for (const auto& l : languages) {
        h.setLanguage(l.code);
        EXPECT_EQ(back->toolTip(), QString::fromUtf8(l.back)) << l.code;
        EXPECT_EQ(back->accessibleName(), QString::fromUtf8(l.back)) << l.code;
        EXPECT_EQ(screen->backTextSeen, QString::fromUtf8(l.back)) << l.code << ": translated before the screen's own texts";
    }
}

// The bar's buttons draw their focus ring only when the keyboard brought the focus: a screen or the
// window gives its first control the focus as it opens, and the first icon of the bar must not
// look chosen then.
TEST(AppBarFocus, TheRingShowsOnlyForFocusThatCameFromTheKeyboard)
{
    ScreenHarness h{HarnessOptions{ScreenHarness::kDesktop}};
    h.show(new QWidget);
    auto* screen = new BarPage(h.scope());
    QToolButton* share = screen->bar->addAction(QStringLiteral("shareAction"), QStringLiteral("Share"));
    auto* elsewhere = new QLineEdit(screen);
    screen->page()->addWidget(elsewhere);
    h.push(screen);
    h.settle();
    const QImage plain = share->grab().toImage();

    for (const Qt::FocusReason given : {Qt::ActiveWindowFocusReason, Qt::OtherFocusReason, Qt::MouseFocusReason}) {
        elsewhere->setFocus();
        share->setFocus(given);
        h.settle();
        ASSERT_TRUE(share->hasFocus());
        EXPECT_EQ(share->grab().toImage(), plain) << "reason " << int(given) << ": no ring when nobody chose it";
    }

    elsewhere->setFocus();
    share->setFocus(Qt::TabFocusReason);
    h.settle();
    EXPECT_NE(share->grab().toImage(), plain) << "Tab shows where the focus is";
    elsewhere->setFocus(Qt::TabFocusReason);
    h.settle();
    EXPECT_EQ(share->grab().toImage(), plain) << "the ring goes with the focus";
}
