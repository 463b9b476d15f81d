// The snack bar's action: a message may carry one (a "Retry", say) for as long as it is asked to
// show; pressing it hides the message and runs the action once; a plain message that replaces it
// takes the action away.
#include <QElapsedTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "core/widgets/snack_bar.h"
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
    EXPECT_GE(shown.elapsed(), 300 * 95 / 100) << "a timer ends at most a twentieth early";
}
