// The navigator: results come back to the caller that pushed, going back (by key or by the app
// bar's back button) gives an empty result, a replace of the whole stack settles every waiting
// caller and removes the old screens, the root is never popped, a screen shown keeps the focus it gave one of its fields, and routes build
// registered screens with their arguments.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QPointer>

#include <gtest/gtest.h>

#include "core/async/guarded.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/navigator.h"
#include "core/widgets/route_registry.h"
#include "core/widgets/screen.h"
#include "screen_harness.h"

namespace {

// A Screen subclass that adds nothing, so the tests that use it see only what the base Screen does
// when it finishes with a result or is taken off by going back.
class ResultScreen : public Screen {
public:
    using Screen::Screen;
};

// A screen whose field has the focus when it is shown.
class FieldScreen : public Screen {
public:
    // The button comes before the field in the layout, so the field is not the first widget to
    // take focus in widget order; the focus test passes only if the screen's own default focus
    // decides.
    explicit FieldScreen(AppScope& scope) : Screen(scope)
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QPushButton(QStringLiteral("Before")));
        field = new QLineEdit;
        layout->addWidget(field);
        setDefaultFocus(field);
    }
    // Kept as a member so a test can compare the application's focus widget with this field.
    QLineEdit* field = nullptr;
};

// Registers the route that RoutesBuildRegisteredScreensWithTheirArguments pushes by name; the
// builder reads "text" from the arguments, and a missing key yields an empty label text, since
// QVariantMap::value gives an invalid QVariant.
const RouteRegistration testRoutes([](RouteRegistry& r) {
    r.add(QStringLiteral("/kit_test_label"), [](AppScope&, const QVariantMap& args) -> QWidget* {
        auto* label = new QLabel(args.value(QStringLiteral("text")).toString());
        // The object name is how the test finds the built label among the navigator's widgets.
        label->setObjectName(QStringLiteral("routedLabel"));
        return label;
    });
});

} // namespace

TEST(Navigator, APushedScreenHandsItsResultToTheCallerThatWaits)
{
    ScreenHarness h;
    auto* root = new QWidget;
    h.show(root);
    auto* screen = new ResultScreen(h.scope());
    // The push returns a future that stays pending until the screen finishes or is taken off; the
    // stack is then the root plus this screen, hence depth 2.
    QFuture<QVariant> result = h.push(screen);
    EXPECT_EQ(h.navigator().depth(), 2);
    EXPECT_EQ(h.top(), screen);

    QVariant delivered;
    bool called = false;
    // The root is the context object for the callbacks; the error callback is empty because
    // finishing a screen is expected to settle with a value.
    onSettled(result, root, [&](const QVariant& v) { called = true; delivered = v; }, [](const AppError&) {});
    // A QPointer turns null when the screen is deleted, so the test can check deletion without
    // touching a dangling pointer.
    QPointer<ResultScreen> gone(screen);
    screen->finish(QVariantMap{{"saved", true}});
    EXPECT_FALSE(called) << "delivery is never synchronous";
    // Delivery and deletion wait for the event loop, so nothing is checked until settle has run
    // it.
    h.settle();
    ASSERT_TRUE(called);
    EXPECT_EQ(delivered.toMap().value("saved"), true);
    EXPECT_EQ(h.top(), root);
    EXPECT_TRUE(gone.isNull()) << "a popped screen is deleted";
}

TEST(Navigator, GoingBackGivesAnEmptyResultAndTheRootStays)
{
    ScreenHarness h;
    auto* root = new QWidget;
    h.show(root);
    QFuture<QVariant> result = h.push(new ResultScreen(h.scope()));
    // Alt+Left goes back; the future then settles with an invalid QVariant, which is the empty
    // result.
    h.key("", Qt::Key_Left, Qt::AltModifier);
    EXPECT_FALSE(TestEnv::await(result).isValid());
    // With only the root left both pops are no-ops, including the one that passes a result, so the
    // depth stays 1.
    h.navigator().pop();
    h.navigator().pop(QStringLiteral("ignored"));
    EXPECT_EQ(h.navigator().depth(), 1);
    EXPECT_EQ(h.top(), root);
}

TEST(Navigator, TheAppBarsBackButtonTakesItsOwnScreenOffAndShowsOnlyAboveTheRoot)
{
    ScreenHarness h;
    // The app bar right on the screen, and one inside a part of the screen.
    auto* root = new ResultScreen(h.scope());
    (new QVBoxLayout(root))->addWidget(new AppBar(QStringLiteral("Root")));
    h.show(root);
    auto* screen = new ResultScreen(h.scope());
    auto* part = new QWidget;
    (new QVBoxLayout(part))->addWidget(new AppBar(QStringLiteral("Pushed")));
    (new QVBoxLayout(screen))->addWidget(part);
    QFuture<QVariant> result = h.push(screen);
    h.settle();
    // isVisibleTo(root) asks whether the button would be shown relative to its screen, not whether
    // the window happens to be on screen.
    EXPECT_FALSE(root->findChild<QToolButton*>("backButton")->isVisibleTo(root)) << "the root has no way back";
    auto* back = screen->findChild<QToolButton*>("backButton");
    ASSERT_TRUE(back->isVisible());
    QPointer<ResultScreen> gone(screen);
    // Top changes right after the click, but the popped screen is only gone after the later
    // settle.
    QTest::mouseClick(back, Qt::LeftButton);
    ASSERT_EQ(h.top(), root) << "the back button takes its own screen off";
    EXPECT_FALSE(TestEnv::await(result).isValid()) << "an empty result";
    h.settle();
    EXPECT_TRUE(gone.isNull());
}

TEST(Navigator, ReplacingTheStackSettlesEveryWaitingCallerAndRemovesTheOldScreens)
{
    ScreenHarness h;
    h.show(new QWidget);
    // QPointers because replaceAll deletes both screens; the test reads them only through these.
    QPointer<QWidget> first = new ResultScreen(h.scope());
    QPointer<QWidget> second = new ResultScreen(h.scope());
    QFuture<QVariant> a = h.push(first);
    QFuture<QVariant> b = h.push(second);
    auto* fresh = new QLabel("signed out");
    // Both futures, the inner one and the outer one, settle with the empty result, and the stack
    // holds only the new widget.
    h.navigator().replaceAll(fresh);
    EXPECT_FALSE(TestEnv::await(a).isValid());
    EXPECT_FALSE(TestEnv::await(b).isValid());
    h.settle();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(h.navigator().screens(), QList<QWidget*>{fresh});
}

TEST(Navigator, RoutesBuildRegisteredScreensWithTheirArguments)
{
    ScreenHarness h;
    h.show(new QWidget);
    h.navigator().pushNamed("/kit_test_label", {{"text", "from a route"}});
    ASSERT_NE(h.find<QLabel>("routedLabel"), nullptr);
    EXPECT_EQ(h.find<QLabel>("routedLabel")->text(), "from a route");
    QWidget* routed = h.top();

    // An unknown route throws AppException before anything is pushed, so the top stays the routed
    // label.
    EXPECT_THROW(h.navigator().pushNamed("/no_such_route"), AppException);
    EXPECT_EQ(h.top(), routed) << "an unknown route changes nothing";
}

TEST(Navigator, AScreenShownKeepsTheFocusItGaveItsField)
{
    ScreenHarness h;
    auto* root = new FieldScreen(h.scope());
    h.show(root);
    h.settle();
    auto* top = new FieldScreen(h.scope());
    h.push(top);
    h.settle();
    EXPECT_EQ(QApplication::focusWidget(), top->field);
    // After the pop the focus goes back to somewhere inside the root screen, not necessarily its
    // field.
    h.navigator().pop();
    h.settle();
    EXPECT_TRUE(root->isAncestorOf(QApplication::focusWidget())) << "back on the screen below";
    auto* plain = new QLabel(QStringLiteral("no focus of its own"));
    // No settle before the check: a widget without a default focus takes the focus at once when
    // pushed.
    h.push(plain);
    EXPECT_EQ(QApplication::focusWidget(), plain) << "a screen without one takes the focus itself";
}

TEST(Navigator, AScreenPreparedAheadGoesToTheRouteItWasMadeForOnlyAndOnce)
{
    ScreenHarness h;
    h.show(new QWidget);
    QPointer<QWidget> prepared = new QLabel("built unseen");
    h.navigator().keepPrepared("/signin", prepared);
    EXPECT_EQ(h.navigator().takePrepared("/signin"), prepared.data());
    EXPECT_EQ(h.navigator().takePrepared("/signin"), nullptr) << "taken once, then it is the caller's";
    // A taken screen belongs to the caller, so the test deletes it.
    delete prepared.data();

    prepared = new QLabel("built for a way not taken");
    h.navigator().keepPrepared("/signin", prepared);
    // Asking for a different route returns null and deletes the waiting screen right away; no
    // settle is needed before the QPointer reads null.
    EXPECT_EQ(h.navigator().takePrepared("/home"), nullptr);
    EXPECT_TRUE(prepared.isNull()) << "a screen prepared for another route is dropped";

    prepared = new QLabel("left over");
    h.navigator().keepPrepared("/signin", prepared);
    QPointer<QWidget> replacing = new QLabel("prepared again");
    // Keeping a second screen for the same route deletes the first one.
    h.navigator().keepPrepared("/signin", replacing);
    EXPECT_TRUE(prepared.isNull()) << "a second preparation replaces the first";
    EXPECT_EQ(h.navigator().takePrepared("/signin"), replacing.data());
    delete replacing.data();
}
