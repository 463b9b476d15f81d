// A supplier bill accepted from the companion server falls due by its supplier's credit days, as a
// purchase made in the checkout does, so the due reminders ask for it: driven from the pending list
// through the review's ACCEPT & SAVE against the loopback server.
#include <QPushButton>

#include <gtest/gtest.h>

#include "core/widgets/card_list_view.h"
#include "core/widgets/navigator.h"
#include "features/inventory/screens/inward_review_screen.h"
#include "features/inventory/screens/pending_inwards_screen.h"
#include "features/reports/screens/due_reminders_screen.h"
#include "inward_world.h"
#include "row_clicks.h"

TEST(InwardDueDate, TheAcceptedBillFallsDueByItsSuppliersTermsAndIsInTheDueReminders)
{
    InwardWorld w;
    w.seedStock();
    // The bill should be booked against this party, id "mehta", and its credit_days of 15 are
    // where the due date's term comes from.
    QVariantMap mehta = Records::party(QStringLiteral("mehta"), QStringLiteral("Mehta Wholesale"), PartyType::supplier);
    mehta.insert(QStringLiteral("gstin"), QStringLiteral("29ABCDE1234F1Z5"));
    mehta.insert(QStringLiteral("credit_days"), 15);
    w.h.db().insertParty(mehta);
    // The pending list holds one card, and its id "in-1" picks the bill document served when the
    // review opens.
    w.pendingList = R"([{"id":"in-1","supplier_name":"Mehta Wholesale","total_amount":3402.5}])";
    w.documents["in-1"] = InwardWorld::threeLineBill();

    auto* list = new PendingInwardsScreen(w.h.scope());
    w.h.show(list);
    // Clicking a row only works once the list has finished loading and the view has settled.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !list->controller().isLoading(); }));
    w.h.settle();
    RowClicks::clickRow(w.h.find<CardListView>("pendingInwardsList"), 0);
    ASSERT_TRUE(TestEnv::waitUntil([&] {
        auto* review = qobject_cast<InwardReviewScreen*>(w.h.top());
        return review && !review->controller().isLoading();
    }));
    w.h.settle();
    // The third line (index 2) starts unlinked, and ACCEPT & SAVE stays disabled until every line
    // is linked.
    qobject_cast<InwardReviewScreen*>(w.h.top())->controller().mapLine(2, "oil");
    w.h.click("acceptButton");
    // A successful acceptance closes the review and leaves the pending list on top.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return w.h.top() == list; }));

    const std::optional<QVariantMap> bill =
        w.h.db().database().queryFirst("SELECT * FROM transactions WHERE party_id = 'mehta' AND transaction_type = 'purchase'");
    ASSERT_TRUE(bill.has_value());
    // Due date is the acceptance moment plus 15 days, at the same time of day.
    EXPECT_EQ(bill->value("due_date").toString(), "2026-03-30T10:30:00.000") << "accepted 15 March 10:30, 15 days' credit";

    w.h.navigator().pushNamed(QStringLiteral("DueRemindersScreen"), {});
    auto* reminders = qobject_cast<DueRemindersScreen*>(w.h.top());
    ASSERT_NE(reminders, nullptr);
    // Waiting for exactly one row shows that this purchase is the only bill the reminders list.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return reminders->list()->model()->rowCount() == 1; }));
    EXPECT_EQ(reminders->controller().dueLine(reminders->controller().rows().at(0)), "Due: 30 Mar 2026");
}
