// The rows of chips (the item list's categories, the history's filters, the studio's card
// templates) on a phone: no desktop scroll bar under them, the end where more chips follow says
// so, and pressing that end brings the rest in, in a left-to-right and a right-to-left language.
// On a desktop window where the chips fit, no end hint shows.
#include <QAbstractButton>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "core/database/database_helper.h"
#include "features/inventory/screens/item_list_screen.h"
#include "features/marketing/screens/marketing_corner_screen.h"
#include "features/reports/screens/transactions_list_screen.h"
#include "models/business_profile.h"
#include "providers/business_provider.h"
#include "record_builder.h"
#include "screen_harness.h"

namespace {

struct ChipRowCase {
    const char* name;
    const char* rowName;
    std::function<QWidget*(ScreenHarness&)> open;
};

const ChipRowCase kRows[] = {
    {"item categories", "categoryChips",
        [](ScreenHarness& h) -> QWidget* {
            const char* names[] = {"Grocery", "Personal Care", "Stationery", "Beverages", "Household Cleaning",
                "Dairy Products", "Frozen Foods", "Spices & Masala"};
            int n = 0;
            for (const char* name : names)
                h.db().insertCategory({{"id", QStringLiteral("c%1").arg(n++)}, {"name", QString::fromUtf8(name)}});
            return new ItemListScreen(h.scope());
        }},
    {"history filters", "chipScroller", [](ScreenHarness& h) -> QWidget* { return new TransactionsListScreen(h.scope()); }},
    {"card templates", "templateStrip",
        [](ScreenHarness& h) -> QWidget* {
            h.scope().businessProvider().loadBusinesses();
            auto* studio = new MarketingCornerScreen(h.scope());
            studio->showTab(0);
            return studio;
        }},
};

// Scroll bars of the row that a user would see (a bar that is shown and has room).
int visibleBars(QScrollArea* row)
{
    int n = 0;
    for (QScrollBar* bar : row->findChildren<QScrollBar*>())
        if (bar->isVisibleTo(row->window()) && bar->width() > 0 && bar->height() > 0) ++n;
    return n;
}

// Every chip of the row that lies whole inside what the row shows.
bool shownWhole(QScrollArea* row, QWidget* chip)
{
    const QRect at(chip->mapTo(row->viewport(), QPoint(0, 0)), chip->size());
    return row->viewport()->rect().contains(at);
}

QList<QAbstractButton*> chipsOf(QScrollArea* row)
{
    return row->widget()->findChildren<QAbstractButton*>();
}

} // namespace

TEST(ChipRows, OnAPhoneNoScrollBarAndTheEndWithMoreChipsBringsThemIn)
{
    for (const char* language : {"en", "ur"}) {
        const bool rtl = QLatin1String(language) == QLatin1String("ur");
        for (const ChipRowCase& c : kRows) {
            SCOPED_TRACE(std::string(c.name) + " " + language);
            ScreenHarness h(HarnessOptions{ScreenHarness::kPhone, false, QLatin1String(language)});
            h.show(c.open(h));
            auto* row = h.find<QScrollArea>(QLatin1String(c.rowName));
            ASSERT_TRUE(row);
            ASSERT_TRUE(TestEnv::waitUntil([&] { return row->isVisible() && chipsOf(row).size() >= 5; }, 5000));
            h.settle();
            EXPECT_EQ(visibleBars(row), 0) << "a desktop scroll bar under the chips";
            int tallest = 0;
            for (QAbstractButton* chip : chipsOf(row)) tallest = std::max(tallest, chip->height());
            EXPECT_LE(row->height(), tallest + 16) << "room kept for a bar that is not there";

            // The row starts at its reading start; more chips follow at its reading end.
            auto* after = h.find<QAbstractButton>(rtl ? "chipsBefore" : "chipsAfter");
            auto* before = h.find<QAbstractButton>(rtl ? "chipsAfter" : "chipsBefore");
            ASSERT_TRUE(after && before);
            EXPECT_TRUE(after->isVisible()) << "nothing tells that more chips follow";
            EXPECT_FALSE(before->isVisible());
            // The row fades into the page's own colour at that end (not into a dark band).
            const QImage drawn = h.window().grab().toImage();
            const QPoint outer = after->mapTo(&h.window(), QPoint(rtl ? 0 : after->width() - 1, 1));
            const QColor edge = drawn.pixelColor(outer);
            const QColor page = h.window().palette().color(QPalette::Window);
            EXPECT_LE(std::abs(edge.red() - page.red()) + std::abs(edge.green() - page.green()) + std::abs(edge.blue() - page.blue()), 24)
                << edge.name().toStdString() << " where the page is " << page.name().toStdString();
            const QList<QAbstractButton*> chips = chipsOf(row);
            QAbstractButton* last = chips.first();
            for (QAbstractButton* chip : chips)
                if (rtl ? chip->x() < last->x() : chip->x() > last->x()) last = chip;
            EXPECT_FALSE(shownWhole(row, last));

            for (int presses = 0; presses < 20 && after->isVisible(); ++presses) {
                after->click();
                h.settle();
            }
            EXPECT_FALSE(after->isVisible()) << "the end hint stays at the end of the row";
            EXPECT_TRUE(before->isVisible()) << "the chips passed are not marked";
            EXPECT_TRUE(shownWhole(row, last)) << "the last chip is not brought in whole";
        }
    }
}

TEST(ChipRows, OnADesktopChipsThatFitShowNoEndHint)
{
    ScreenHarness h(HarnessOptions{ScreenHarness::kDesktop});
    h.show(new TransactionsListScreen(h.scope()));
    auto* row = h.find<QScrollArea>("chipScroller");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return row->isVisible(); }, 5000));
    h.settle();
    EXPECT_EQ(visibleBars(row), 0);
    EXPECT_FALSE(h.find<QAbstractButton>("chipsAfter")->isVisible());
    EXPECT_FALSE(h.find<QAbstractButton>("chipsBefore")->isVisible());
}
