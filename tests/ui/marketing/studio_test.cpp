// The studio as the More tab opens it: the real screen by route, its three tabs in order with the
// first one shown, and each tab reached by its button.
#include <QToolButton>

#include "core/widgets/navigator.h"
#include "features/home/controllers/destination.h"
#include "features/home/screens/home_screen.h"
#include "features/marketing/screens/ai_promo_generator.h"
#include "features/marketing/screens/marketing_corner_screen.h"
#include "features/marketing/screens/promo_post_generator.h"
#include "features/marketing/screens/vcard_generator.h"
#include "marketing_fixture.h"

TEST(MarketingCorner, TheMoreTabOpensTheStudioOnItsFirstTab)
{
    ScreenHarness h;
    h.show(new HomeScreen(h.scope()));
    h.settle();
    h.click("navRail_more"); // the rail, at this width
    h.settle();
    h.click("menu_marketingCorner");
    h.settle();
    auto* studio = qobject_cast<MarketingCornerScreen*>(h.top());
    ASSERT_TRUE(studio) << "opened " << h.top()->metaObject()->className();

    const QStringList labels = {"Business Card", "Promo Posts", "AI Post"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(h.find<QToolButton>(QStringLiteral("studioTab%1").arg(i))->text(), labels[i]);
    EXPECT_EQ(studio->currentTab(), 0);
    EXPECT_TRUE(h.find<QToolButton>("studioTab0")->isChecked());
    EXPECT_TRUE(studio->cardTab()->isVisible());

    h.click("studioTab2");
    EXPECT_EQ(studio->currentTab(), 2);
    EXPECT_TRUE(studio->aiTab()->isVisible());
    EXPECT_FALSE(studio->cardTab()->isVisible());
    h.click("studioTab1");
    EXPECT_TRUE(studio->postTab()->isVisible());
    EXPECT_FALSE(h.find<QToolButton>("studioTab2")->isChecked());

    h.navigator().pop();
    h.settle();
    EXPECT_TRUE(qobject_cast<HomeScreen*>(h.top())) << "it returns to the home screen";
}
