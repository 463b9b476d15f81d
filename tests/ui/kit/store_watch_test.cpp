// A screen follows the saves made anywhere: the store tells every committed write once per turn of
// the event loop; a screen on show reads again at once, one under another screen only once, as it
// comes back, however many saves were made meanwhile.
#include <QWidget>

#include <gtest/gtest.h>

#include "core/database/database_helper.h"
#include "core/database/sqlite_transaction.h"
#include "core/screen_controller.h"
#include "core/widgets/navigator.h"
#include "record_builder.h"
#include "screen_harness.h"

namespace {

class Watching : public ScreenController {
public:
    explicit Watching(AppScope& scope) : ScreenController(scope)
    {
        reloadOnStoreChanges({QLatin1String("items")}, [this] { ++reloads; });
    }
    int reloads = 0;
};

} // namespace

TEST(StoreWatch, AShownScreenReadsAfterEachSaveAHiddenOneOnceWhenItComesBack)
{
    ScreenHarness h;
    auto* page = new QWidget;
    h.show(page);
    Watching c(h.scope());
    c.followView(page);

    h.db().insertItem(Records::item(QStringLiteral("rice"), QStringLiteral("Rice"), 50, 10));
    h.settle();
    EXPECT_EQ(c.reloads, 1);
    h.db().insertParty(Records::party(QStringLiteral("asha"), QStringLiteral("Asha")));
    h.settle();
    EXPECT_EQ(c.reloads, 1) << "a table the screen does not show";

    // Three saves in one turn are told once.
    for (int stock : {9, 8, 7}) h.db().database().execute(QStringLiteral("UPDATE items SET current_stock = ?"), {stock});
    h.settle();
    EXPECT_EQ(c.reloads, 2);

    // A write that is rolled back tells nothing.
    {
        SqliteTransaction tx(h.db().database());
        h.db().database().execute(QStringLiteral("UPDATE items SET current_stock = 1"));
    } // left without a commit
    h.settle();
    EXPECT_EQ(c.reloads, 2);

    // Under another screen: saves cost nothing until it shows again, then one read.
    h.push(new QWidget);
    h.settle();
    ASSERT_FALSE(page->isVisible());
    for (int stock : {6, 5, 4}) {
        h.db().database().execute(QStringLiteral("UPDATE items SET current_stock = ?"), {stock});
        h.settle();
    }
    EXPECT_EQ(c.reloads, 2);
    h.navigator().pop();
    h.settle();
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(c.reloads, 3);
    h.navigator().push(new QWidget);
    h.navigator().pop();
    h.settle();
    EXPECT_EQ(c.reloads, 3) << "shown again without a change: nothing to read";
}
