// In Urdu the pages run right to left, while amounts, quantities with their units, dates and bill
// numbers still read exactly as in English. Checked on what the screens draw, in the order the eye
// meets it on a phone and a tablet (drawn_text.h), not on the texts the controllers hand out: a
// text can be right while its drawing puts the sign or the day at the wrong end.
#include <QDialog>

#include <gtest/gtest.h>

#include <functional>

#include "drawn_text.h"
#include "features/inventory/screens/item_list_screen.h"
#include "features/parties/screens/ledger_screen.h"
#include "features/parties/screens/party_ledger_screen.h"
#include "features/parties/widgets/party_ledger_view.h"
#include "features/reports/screens/stock_summary_screen.h"
#include "features/settings/screens/audit_logs_screen.h"
#include "screen_harness.h"
#include "stock_records.h"

namespace {

struct Page {
    const char* name;
    std::function<QWidget*(ScreenHarness&)> open;
    std::function<bool(QWidget*)> ready;
    QStringList figures; // each drawn exactly so, left to right
};

template <typename S> std::function<bool(QWidget*)> loaded()
{
    return [](QWidget* w) { return !static_cast<S*>(w)->controller().isLoading(); };
}

QString joined(const QList<DrawnLine>& lines)
{
    QStringList texts;
    for (const DrawnLine& line : lines) texts << line.text;
    return texts.join(QStringLiteral(" | "));
}

} // namespace

TEST(RightToLeftFigures, AmountsQuantitiesAndDatesReadAsInEnglishOnUrduPages)
{
    const Page pages[] = {
        {"item list",
         [](ScreenHarness& h) { return new ItemListScreen(h.scope()); },
         loaded<ItemListScreen>(),
         {"-17 NOS", "240 NOS", "Ball Pen Blue"}},
        {"party ledger",
         [](ScreenHarness& h) {
             for (const QVariantMap& row : h.db().queryAllParties())
                 if (row.value("id") == "c-anita") return new PartyLedgerScreen(h.scope(), Party::fromMap(row));
             return static_cast<PartyLedgerScreen*>(nullptr);
         },
         [](QWidget* w) { return !static_cast<PartyLedgerScreen*>(w)->view()->controller().isLoading(); },
         {"- ₹500", "+ ₹1180", "- ₹88", "02 Mar 2026, 11:15 AM", "Sale Bill (QU/2526/1)", "Phone: 9876501234"}},
        {"cashbook",
         [](ScreenHarness& h) { return new LedgerScreen(h.scope()); },
         loaded<LedgerScreen>(),
         {"- ₹8000", "+ ₹650", "Bank Transfer • 09 Mar 2026, 01:00 PM"}},
        {"stock summary",
         [](ScreenHarness& h) { return new StockSummaryScreen(h.scope()); },
         loaded<StockSummaryScreen>(),
         {"-17.00 NOS", "20.00 NOS", "42.50 KGS"}},
        {"audit log",
         [](ScreenHarness& h) {
             h.db().saveAuditLog({{"id", "a1"}, {"action_type", "delete"}, {"target_type", "transaction"},
                                  {"target_id", "t1"}, {"description", "Deleted sale INV-0042 of ₹1,250.00"},
                                  {"timestamp", "2026-03-15T09:12:00.000"}, {"user_id", "uid-8f3a9c"}});
             return new AuditLogsScreen(h.scope());
         },
         loaded<AuditLogsScreen>(),
         {"15 Mar 2026, 09:12 AM", "Deleted sale INV-0042 of ₹1,250.00"}},
    };
    for (const QSize size : {ScreenHarness::kPhone, ScreenHarness::kTablet})
    for (const Page& page : pages) {
        SCOPED_TRACE(std::string(page.name) + " at width " + std::to_string(size.width()));
        ScreenHarness h(HarnessOptions{size, false, QStringLiteral("ur")});
        StockRecords::seedShop(h.db());
        QWidget* screen = h.show(page.open(h));
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->layoutDirection(), Qt::RightToLeft);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return page.ready(screen); }));
        const QList<DrawnLine> lines = drawnLines(screen);
        for (const QString& figure : page.figures)
            EXPECT_FALSE(drawnLinesContaining(screen, figure).isEmpty()) << figure.toStdString() << " is not drawn as written; drawn: " << joined(lines).toStdString();
    }
}
