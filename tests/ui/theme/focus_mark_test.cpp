// A page that opens with the focus on its first row (so the keyboard starts there) draws that row
// like the others: nothing looks chosen before the user does anything. Once the focus moves by the
// keyboard, the row that takes it is marked. Read from the pixels of About, Support, Data import
// and the reports hub, in both themes.
#include <QAbstractButton>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include "features/reports/screens/reports_hub_screen.h"
#include "features/settings/screens/about_app_screen.h"
#include "features/settings/screens/data_import_screen.h"
#include "features/settings/screens/support_screen.h"
#include "screen_harness.h"

namespace {

struct Page {
    const char* name;
    std::function<QWidget*(ScreenHarness&)> open;
    const char* first;
    const char* second;
    const char* third;
};

const Page kPages[] = {
    {"about", [](ScreenHarness& h) -> QWidget* { return new AboutAppScreen(h.scope()); }, "termsTile", "privacyTile",
        "agreementTile"},
    {"support", [](ScreenHarness& h) -> QWidget* { return new SupportScreen(h.scope()); }, "whatsAppTile", "emailTile",
        "callTile"},
    {"data import", [](ScreenHarness& h) -> QWidget* { return new DataImportScreen(h.scope()); }, "importItemsCard",
        "importPartiesCard", nullptr},
    {"reports hub", [](ScreenHarness& h) -> QWidget* { return new ReportsHubScreen(h.scope()); }, "stockSummaryCard",
        "analyticsCard", "agingCard"},
};

// A row as the window draws it.
QImage drawn(QWidget* row)
{
    const QImage window = row->window()->grab().toImage();
    return window.copy(QRect(row->mapTo(row->window(), QPoint(0, 0)), row->size()));
}

// Where the two rows are drawn differently, outside their own marks and texts: along the top edge
// and the band just inside it, and down the middle of the free space before the trailing mark.
int differing(const QImage& a, const QImage& b)
{
    int n = 0;
    const int w = std::min(a.width(), b.width());
    for (int y : {0, 1, 2, 4})
        for (int x = w / 3; x < 2 * w / 3; ++x)
            if (a.pixelColor(x, y) != b.pixelColor(x, y)) ++n;
    return n;
}

} // namespace

TEST(FocusMark, TheFirstRowOfAPageIsDrawnLikeTheOthersUntilTheKeyboardMovesTheFocus)
{
    for (bool dark : {false, true}) {
        for (const Page& page : kPages) {
            SCOPED_TRACE(std::string(page.name) + (dark ? " dark" : " light"));
            ScreenHarness h(HarnessOptions{ScreenHarness::kTablet, dark});
            h.show(page.open(h));
            auto* first = h.find<QAbstractButton>(QLatin1String(page.first));
            auto* second = h.find<QAbstractButton>(QLatin1String(page.second));
            ASSERT_TRUE(first && second);
            ASSERT_TRUE(TestEnv::waitUntil([&] { return first->hasFocus(); }, 5000)) << "the page gives its first row the focus";
            h.settle();
            EXPECT_EQ(differing(drawn(first), drawn(second)), 0) << "the first row is drawn as if chosen";

            // Tab from the first row: the focus moves on and is marked.
            QTest::keyClick(first, Qt::Key_Tab);
            h.settle();
            ASSERT_TRUE(second->hasFocus());
            if (page.third) {
                auto* third = h.find<QAbstractButton>(QLatin1String(page.third));
                EXPECT_GT(differing(drawn(second), drawn(third)), 20) << "the row the keyboard moved to is not marked";
            } else {
                EXPECT_GT(differing(drawn(second), drawn(first)), 20) << "the row the keyboard moved to is not marked";
            }
        }
    }
}

// A page's title and its content start at one margin: on a phone, the title of About, Support,
// Data import and the reports hub begins where the page's first row begins.
TEST(PageMargin, TitleAndContentStartAtOneMargin)
{
    const struct {
        const char* name;
        std::function<QWidget*(ScreenHarness&)> open;
        const char* firstRow;
    } pages[] = {
        {"about", kPages[0].open, "legalCard"},
        {"support", kPages[1].open, "whatsAppTile"},
        {"data import", kPages[2].open, "importItemsCard"},
        {"reports hub", kPages[3].open, "stockSummaryCard"},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        ScreenHarness h(HarnessOptions{ScreenHarness::kPhone});
        h.show(page.open(h));
        h.settle();
        auto* title = h.find<QWidget>("appBarTitle");
        auto* row = h.find<QWidget>(QLatin1String(page.firstRow));
        ASSERT_TRUE(title && row);
        const int titleLeft = title->mapTo(&h.window(), QPoint(0, 0)).x();
        const int rowLeft = row->mapTo(&h.window(), QPoint(0, 0)).x();
        EXPECT_NEAR(titleLeft, rowLeft, 1) << "title at " << titleLeft << ", content at " << rowLeft;
    }
}
