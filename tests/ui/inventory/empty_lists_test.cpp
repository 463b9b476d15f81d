// A list with nothing in it says so instead of leaving a blank area: the item list of a business
// without items, a category without items of its own, the parties tab without customers or
// without suppliers. Each message is read from the window as drawn: the notice shows, says its
// text, and its text is painted (its area is not one flat colour).
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include "core/database/database_helper.h"
#include "core/widgets/card_list_view.h"
#include "features/inventory/screens/item_list_screen.h"
#include "features/parties/screens/party_list_screen.h"
#include "record_builder.h"
#include "screen_harness.h"
#include "stock_records.h"

namespace {

// The label as the window draws it holds more than one colour: its text is painted.
bool painted(QLabel* label)
{
    const QImage window = label->window()->grab().toImage();
    const QImage area = window.copy(QRect(label->mapTo(label->window(), QPoint(0, 0)), label->size()));
    const QRgb first = area.pixel(0, 0);
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            if (area.pixel(x, y) != first) return true;
    return false;
}

struct EmptyCase {
    const char* name;
    std::function<QWidget*(ScreenHarness&)> open;
    std::function<bool(ScreenHarness&, QWidget*)> ready;
    const char* notice;
    const char* text;
};

template <typename S>
bool readIn(ScreenHarness&, QWidget* screen)
{
    return !static_cast<S*>(screen)->controller().isLoading();
}

const EmptyCase kCases[] = {
    {"a business without items", [](ScreenHarness& h) -> QWidget* { return new ItemListScreen(h.scope()); },
        readIn<ItemListScreen>, "noItemsNotice", "No items or sub-categories"},
    // At the top with categories but no items, and inside a category that has none of its own.
    {"categories but no items",
        [](ScreenHarness& h) -> QWidget* {
            h.db().insertCategory(StockRecords::category("cat-frozen", "Frozen Foods"));
            return new ItemListScreen(h.scope());
        },
        readIn<ItemListScreen>, "noItemsNotice", "No items in this category."},
    {"a category without items",
        [](ScreenHarness& h) -> QWidget* {
            StockRecords::seedShop(h.db());
            h.db().insertCategory(StockRecords::category("cat-frozen", "Frozen Foods"));
            return new ItemListScreen(h.scope());
        },
        [](ScreenHarness&, QWidget* screen) {
            auto* s = static_cast<ItemListScreen*>(screen);
            if (s->controller().isLoading()) return false;
            if (s->controller().atTop())
                s->controller().openCategory(Category::fromMap(StockRecords::category("cat-frozen", "Frozen Foods")));
            return !s->controller().atTop() && !s->controller().isLoading();
        },
        "noItemsNotice", "No items in this category."},
    {"no parties", [](ScreenHarness& h) -> QWidget* { return new PartyListScreen(h.scope()); }, readIn<PartyListScreen>,
        "noOneFound", "No one found"},
    {"customers but no supplier",
        [](ScreenHarness& h) -> QWidget* {
            h.db().insertParty(Records::party("c-ravi", "Ravi Kumar"));
            return new PartyListScreen(h.scope());
        },
        [](ScreenHarness&, QWidget* screen) {
            auto* s = static_cast<PartyListScreen*>(screen);
            if (s->controller().isLoading()) return false;
            if (s->controller().type() != PartyType::supplier) s->controller().setType(PartyType::supplier);
            return true;
        },
        "noOneFound", "No one found"},
};

} // namespace

TEST(EmptyLists, AListWithNothingInItShowsItsMessage)
{
    for (QSize size : {ScreenHarness::kPhone, ScreenHarness::kDesktop}) {
        for (const EmptyCase& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.width()));
            ScreenHarness h(HarnessOptions{size});
            QWidget* screen = h.show(c.open(h));
            ASSERT_TRUE(TestEnv::waitUntil([&] { return c.ready(h, screen); }, 5000));
            h.settle();
            auto* notice = h.find<QWidget>(QLatin1String(c.notice));
            ASSERT_TRUE(notice);
            EXPECT_TRUE(notice->isVisible()) << "a blank area where the message belongs";
            auto* text = notice->findChild<QLabel*>(QLatin1String(c.notice) + QStringLiteral("Text"));
            ASSERT_TRUE(text);
            EXPECT_EQ(text->text(), QLatin1String(c.text));
            EXPECT_TRUE(text->isVisible());
            EXPECT_TRUE(painted(text));
        }
    }
}

// The list comes back once there is something to list.
TEST(EmptyLists, TheMessageGoesWhenItemsCome)
{
    ScreenHarness h(HarnessOptions{ScreenHarness::kPhone});
    auto* screen = static_cast<ItemListScreen*>(h.show(new ItemListScreen(h.scope())));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !screen->controller().isLoading(); }, 5000));
    EXPECT_TRUE(h.find<QWidget>("noItemsNotice")->isVisible());
    StockRecords::seedShop(h.db());
    screen->controller().load();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !screen->controller().isLoading() && screen->controller().shownCount() > 0; }, 5000));
    h.settle();
    EXPECT_FALSE(h.find<QWidget>("noItemsNotice")->isVisible());
    EXPECT_TRUE(screen->list()->isVisible());
}
