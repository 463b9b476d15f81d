// The snack bar: a message may carry one action (a "Retry", say) for as long as it is asked to
// show; pressing it hides the message and runs the action once; a plain message that replaces it
// takes the action away. And where the message stands: never over the screen's main button.
#include <QElapsedTimer>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

#include <gtest/gtest.h>

#include "core/widgets/snack_bar.h"
#include "features/billing/screens/checkout_screen.h"
#include "features/home/screens/home_screen.h"
#include "features/inventory/screens/item_list_screen.h"
#include "features/parties/screens/party_list_screen.h"
#include "screen_harness.h"

TEST(SnackBarAction, RunsOnceHidesTheMessageAndGoesWithTheNextMessage)
{
    ScreenHarness h;
    auto* screen = new QWidget();
    h.show(screen);
    int runs = 0;
    SnackBar::show(screen, "Error: the server is away", SnackBar::Kind::Error, 15000, "Retry", [&] { ++runs; });
    h.settle();
    auto* action = h.find<QToolButton>("snackBarAction");
    ASSERT_TRUE(action);
    EXPECT_TRUE(action->isVisible());
    EXPECT_EQ(action->text(), "Retry");
    EXPECT_EQ(h.snack(), "Error: the server is away");

    h.click("snackBarAction");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(h.snack(), "");
    action->click(); // hidden with its message: nothing more runs
    EXPECT_EQ(runs, 1);

    SnackBar::show(screen, "Error: again", SnackBar::Kind::Error, 15000, "Retry", [&] { ++runs; });
    SnackBar::show(screen, "Saved");
    h.settle();
    EXPECT_FALSE(action->isVisible()) << "a plain message has no action";
    action->click();
    EXPECT_EQ(runs, 1);
}

TEST(SnackBarAction, StaysForTheTimeAskedAndNoLonger)
{
    ScreenHarness h;
    auto* screen = new QWidget();
    h.show(screen);
    QElapsedTimer shown;
    shown.start();
    SnackBar::show(screen, "Error: slow", SnackBar::Kind::Error, 300, "Retry", [] {});
    EXPECT_EQ(h.snack(), "Error: slow"); // its time runs only with the event loop
    EXPECT_TRUE(TestEnv::waitUntil([&] { return h.snack().isEmpty(); }));
    // A coarse timer may end a twentieth early, and both clocks count whole milliseconds: one
    // more may be lost between them (284 ms was seen).
    EXPECT_GE(shown.elapsed(), 300 * 95 / 100 - 1) << "a timer ends at most a twentieth early";
}

// A message never covers the screen's main button: on a phone the floating button of the item
// list (at the bottom right, or the bottom left in Urdu) and the checkout's confirm button along
// the bottom stay free while a message shows; the message stands above them.
TEST(SnackBarPlace, NeverCoversTheScreensMainButton)
{
    const struct {
        const char* name;
        const char* language;
        const char* button;
        std::function<QWidget*(ScreenHarness&)> open;
        bool phoneOnly = false; // a bar a wide window does not show
    } cases[] = {
        {"item list", "en", "newItemButton", [](ScreenHarness& h) -> QWidget* { return new ItemListScreen(h.scope()); }},
        {"item list in Urdu", "ur", "newItemButton",
            [](ScreenHarness& h) -> QWidget* { return new ItemListScreen(h.scope()); }},
        {"party list", "en", "newPartyButton", [](ScreenHarness& h) -> QWidget* { return new PartyListScreen(h.scope()); }},
        {"checkout", "en", "confirmBillButton",
            [](ScreenHarness& h) -> QWidget* { return new CheckoutScreen(h.scope(), CheckoutArgs{}); }},
        // The dashboard's new bill button, and on a phone the bottom bar under it.
        {"dashboard", "en", "newBillButton", [](ScreenHarness& h) -> QWidget* { return new HomeScreen(h.scope()); }},
        {"home's bottom bar", "en", "bottomNavigationBar",
            [](ScreenHarness& h) -> QWidget* { return new HomeScreen(h.scope()); }, true},
    };
    for (const auto& c : cases) {
        for (QSize size : {ScreenHarness::kPhone, ScreenHarness::kDesktop}) {
            if (c.phoneOnly && size != ScreenHarness::kPhone) continue;
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(size.width()));
            ScreenHarness h(HarnessOptions{size, false, QLatin1String(c.language)});
            QWidget* screen = h.show(c.open(h));
            auto* button = h.find<QWidget>(QLatin1String(c.button));
            ASSERT_TRUE(button);
            ASSERT_TRUE(TestEnv::waitUntil([&] { return button->isVisible(); }, 5000));
            h.settle();
            SnackBar::show(screen,
                "Error: the bill could not be saved because the store is busy; nothing was written, try again.",
                SnackBar::Kind::Error);
            h.settle();
            auto* bar = h.find<QWidget>("snackBar");
            ASSERT_TRUE(bar && bar->isVisible());
            QWidget& window = h.window();
            const QRect shown(bar->mapTo(&window, QPoint(0, 0)), bar->size());
            const QRect main(button->mapTo(&window, QPoint(0, 0)), button->size());
            EXPECT_FALSE(shown.intersects(main)) << "the message covers the main button";
            EXPECT_TRUE(window.rect().contains(shown)) << "the message left the window";
        }
    }
}

// A message the screen gives while it is still being built (salesman mode switched on as the home
// screen opens) waits for the screen to stand in its window, and then stands above the bottom bar
// that the screen's layout places after it; one message shows, not one per widget it was given to.
TEST(SnackBarPlace, AMessageGivenWhileTheScreenIsBuiltStandsAboveItsBottomBar)
{
    for (const char* language : {"en", "ur"}) {
        SCOPED_TRACE(language);
        ScreenHarness h(HarnessOptions{ScreenHarness::kPhone, false, QLatin1String(language)});
        auto* screen = new HomeScreen(h.scope());
        screen->controller().switchSalesmanModeOn();
        h.show(screen);
        auto* bottom = h.find<QWidget>("bottomNavigationBar");
        ASSERT_TRUE(bottom);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return bottom->isVisible() && !h.snack().isEmpty(); }, 5000));
        h.settle();
        QWidget& window = h.window();
        const QList<QWidget*> bars = window.findChildren<QWidget*>("snackBar");
        ASSERT_EQ(bars.size(), 1);
        QWidget* bar = bars.first();
        ASSERT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->parentWidget(), &window) << "the message belongs to the window, not to the screen";
        const QRect shown(bar->mapTo(&window, QPoint(0, 0)), bar->size());
        const QRect main(bottom->mapTo(&window, QPoint(0, 0)), bottom->size());
        EXPECT_FALSE(shown.intersects(main)) << "the message covers the bottom bar";
        EXPECT_TRUE(window.rect().contains(shown));
    }
}

// In Urdu the message is laid out right to left: its text starts at the right, and its action
// stands at its left end, where the text ends.
TEST(SnackBarPlace, IsMirroredRightToLeft)
{
    for (const char* language : {"en", "ur"}) {
        SCOPED_TRACE(language);
        const bool rtl = QLatin1String(language) == QLatin1String("ur");
        ScreenHarness h(HarnessOptions{ScreenHarness::kPhone, false, QLatin1String(language)});
        auto* screen = new QWidget();
        h.show(screen);
        SnackBar::show(screen, QString::fromUtf8("محفوظ نہیں ہو سکا"), SnackBar::Kind::Error, 15000, "Retry", [] {});
        h.settle();
        auto* bar = h.find<QLabel>("snackBar");
        auto* action = h.find<QToolButton>("snackBarAction");
        ASSERT_TRUE(bar && action && action->isVisible());
        EXPECT_EQ(bar->layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
        const int middle = bar->width() / 2;
        if (rtl) {
            EXPECT_LT(action->geometry().right(), middle) << "the action stands at the left end";
            EXPECT_GT(bar->contentsMargins().left(), 0);
            EXPECT_EQ(bar->contentsMargins().right(), 0);
        } else {
            EXPECT_GT(action->geometry().left(), middle) << "the action stands at the right end";
            EXPECT_GT(bar->contentsMargins().right(), 0);
        }
        // The text starts at the side the language reads from.
        const Qt::Alignment alignment = QStyle::visualAlignment(bar->layoutDirection(), bar->alignment());
        EXPECT_TRUE(alignment & (rtl ? Qt::AlignRight : Qt::AlignLeft));
        EXPECT_EQ(action->layoutDirection(), bar->layoutDirection());
    }
}
