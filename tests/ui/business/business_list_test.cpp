// The business list on the embedded cloud: the active card marked, a tap that switches (snack bar,
// preference, the home screen's title), a tap on the active card that does nothing, a long press
// that opens the profile of the business active then, "Add Business" for an owner only, and a
// business without a name.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QToolButton>

#include "business_world.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/navigator.h"
#include "core/widgets/row_card_delegate.h"
#include "features/business/screens/business_list_screen.h"
#include "features/business/screens/business_profile_screen.h"
#include "features/business/screens/business_setup_screen.h"
#include "features/home/screens/home_screen.h"
#include "services/auth_service.h"

namespace {

// Each test starts with a signed-up owner and two businesses. The first is added through the
// world's local path and is expected active; the second is saved straight into the store.
class BusinessListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        w.signUpOwner("Ravi", "ravi@shop.in");
        w.addLocalBusiness("b1", "Ravi Stores");
        w.h.db().saveBusinessProfile(Records::business("b2", "Ravi Hardware"));
        // init runs after the direct save so that the provider's list holds both businesses.
        w.h.scope().businessProvider().init();
    }
    // The list is pushed above the home screen, so a pop lands on home and its title can be
    // checked.
    BusinessListScreen* openList()
    {
        w.open<HomeScreen>("HomeScreen");
        return w.pushed<BusinessListScreen>("BusinessListScreen");
    }
    CardListView* list() { return w.h.find<CardListView>("businessList"); }
    // Finds a row by its model display text, the business name. Gives -1 when no row matches.
    int rowOf(const QString& name)
    {
        for (int i = 0; i < list()->model()->rowCount(); ++i)
            if (list()->model()->index(i, 0).data().toString() == name) return i;
        return -1;
    }
    // Reads the card the delegate draws for a name's row, which carries the selected mark, badge
    // and trailing icon.
    RowCard cardOf(const QString& name)
    {
        auto* delegate = qobject_cast<RowCardDelegate*>(list()->itemDelegate());
        return delegate->cardAt(list()->model()->index(rowOf(name), 0));
    }
    // The centre of the row's rectangle, in the viewport's coordinates, where the mouse events are
    // sent.
    QPoint centreOf(const QString& name) { return list()->visualRect(list()->model()->index(rowOf(name), 0)).center(); }
    void tap(const QString& name)
    {
        // Mouse events go to the viewport because that is where the item view handles clicks.
        // settle lets the switch, its snack and the redraw finish before checks.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, centreOf(name));
        w.h.settle();
    }

    BusinessWorld w;
};

} // namespace

TEST_F(BusinessListTest, TheActiveCardIsMarkedAndATapSwitchesWithItsMessage)
{
    openList();
    EXPECT_EQ(list()->model()->rowCount(), 2);
    EXPECT_TRUE(cardOf("Ravi Stores").selected);
    EXPECT_TRUE(cardOf("Ravi Stores").titleBold);
    EXPECT_FALSE(cardOf("Ravi Hardware").selected);
    // The badge is the first letter of the name. A nameless business gets "?" instead, as the last
    // test shows.
    EXPECT_EQ(cardOf("Ravi Hardware").badge, "R");
    EXPECT_EQ(cardOf("Ravi Hardware").subtitle, QStringList({"Other"}));
    EXPECT_NE(cardOf("Ravi Stores").trailing, cardOf("Ravi Hardware").trailing) << "a check against an empty circle";

    tap("Ravi Hardware");
    EXPECT_EQ(w.h.snack(), "Switched to Ravi Hardware");
    EXPECT_EQ(w.activeId(), QString("b2"));
    EXPECT_EQ(w.h.prefs.getString("active_business_id", ""), "b2");
    EXPECT_TRUE(cardOf("Ravi Hardware").selected);
    EXPECT_FALSE(cardOf("Ravi Stores").selected);
    EXPECT_TRUE(qobject_cast<BusinessListScreen*>(w.h.top())) << "the list stays open";

    // A tap on the active card neither switches nor speaks.
    QSignalSpy changes(&w.h.scope().businessProvider(), &BusinessProvider::changed);
    tap("Ravi Hardware");
    EXPECT_EQ(changes.count(), 0);

    // Back on the home screen, the dashboard is the newly active business's.
    w.h.navigator().pop();
    w.h.settle();
    EXPECT_EQ(w.h.find<QLabel>("homeTitle")->text(), "Ravi Hardware");
}

TEST_F(BusinessListTest, ALongPressOpensTheProfileOfTheBusinessActiveThen)
{
    openList();
    tap("Ravi Hardware");
    // The press is held without a release until the profile opens, so the opening comes from the
    // press's duration alone.
    QTest::mousePress(list()->viewport(), Qt::LeftButton, {}, centreOf("Ravi Stores"));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<BusinessProfileScreen*>(w.h.top()) != nullptr; }));
    QTest::mouseRelease(list()->viewport(), Qt::LeftButton, {}, centreOf("Ravi Stores"));
    w.h.settle();
    // The card pressed is the first business, yet the profile shows the second, which was made
    // active by the earlier tap.
    EXPECT_EQ(w.edit("businessNameField")->text(), "Ravi Hardware") << "the active business, whichever card";
    EXPECT_EQ(w.activeId(), QString("b2")) << "the release after a long press is no tap";
}

TEST_F(BusinessListTest, AnOwnerAddsABusinessThatReturnsMarkedActive)
{
    openList();
    EXPECT_EQ(w.button("addBusinessButton")->text(), "Add Business");
    w.h.click("addBusinessButton");
    auto* setup = qobject_cast<BusinessSetupScreen*>(w.h.top());
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->findChild<QLabel*>("setupHeading")->text(), "Register your other business");
    EXPECT_TRUE(setup->findChild<QToolButton*>("backButton")->isVisible());
    w.fillSetup("Ravi Pharma");
    w.chooseIndustry("Pharmacy & Medical");
    w.h.click("finishSetupButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<BusinessListScreen*>(w.h.top()) != nullptr; }));
    // The setup screen was popped, leaving the list and home.
    EXPECT_EQ(w.h.navigator().depth(), 2) << "back on the list above the home screen";
    EXPECT_EQ(list()->model()->rowCount(), 3);
    EXPECT_TRUE(cardOf("Ravi Pharma").selected);
    // The chosen industry's category rows are written under the new business's id, five here.
    EXPECT_EQ(w.categoryRows(*w.activeId()).size(), 5);
    EXPECT_EQ(w.categoryRows("b1").size(), 0) << "the categories went to the new business only";
}

TEST_F(BusinessListTest, ATeamMemberIsNotOfferedToAddABusiness)
{
    // The role is stored before the list opens.
    w.h.prefs.setValue(AuthService::kUserRoleKey, "team");
    openList();
    EXPECT_FALSE(w.button("addBusinessButton")->isVisible());
    tap("Ravi Hardware");
    EXPECT_EQ(w.activeId(), QString("b2")) << "switching is still open to a team member";
}

TEST_F(BusinessListTest, ABusinessWithoutANameShowsAQuestionMark)
{
    // A business saved with an empty name, reloaded so the list includes it.
    w.h.db().saveBusinessProfile(Records::business("b3", ""));
    w.h.scope().businessProvider().loadBusinesses();
    openList();
    EXPECT_EQ(cardOf("").badge, "?");
    tap("");
    // The snack joins the prefix with the empty name, leaving the trailing space.
    EXPECT_EQ(w.h.snack(), "Switched to ");
}
