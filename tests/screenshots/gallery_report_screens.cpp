// The reports hub, its dialogs and the report screens for the screenshot tool, on a small shop with
// a few months of bills, payments and expenses (the fixed clock reads 15 March 2026), and each
// report empty, reading and failed.
#include <QSemaphore>

#include "../unit/report_screens/report_world.h"
#include "core/database/database_helper.h"
#include "core/widgets/state_view.h"
#include "features/reports/screens/aging_dialog.h"
#include "features/reports/screens/analytics_dashboard_screen.h"
#include "features/reports/screens/date_range_dialog.h"
#include "features/reports/screens/due_reminders_screen.h"
#include "features/reports/screens/gst_report_screen.h"
#include "features/reports/screens/item_ledger_report_screen.h"
#include "features/reports/screens/party_selector_dialog.h"
#include "features/reports/screens/party_summary_report_screen.h"
#include "features/reports/screens/reports_hub_screen.h"
#include "features/reports/screens/sales_report_screen.h"
#include "features/reports/screens/stock_summary_screen.h"
#include "gallery.h"
#include "screen_harness.h"

namespace {

using T = TransactionType;

// Builds the shop through ReportWorld: five parties, two with opening balances, and seven items
// with units and categories, two of them with HSN codes. For each of six months it adds a
// purchase, two sales, rent and wages. Then come one sale return, one older sale left unpaid and
// three payments, two in and one out.
void seedShop(ScreenHarness& h)
{
    ReportWorld w(h);
    w.party("anita", "Anita Sharma", PartyType::customer, 1200);
    w.party("ram", "Shri Ram Traders", PartyType::customer);
    w.party("meena", "Meena Provision Store", PartyType::customer);
    w.party("kisan", "Kisan Mills Pvt Ltd", PartyType::supplier, -500);
    w.party("bharat", "Bharat Wholesale", PartyType::supplier);
    w.item("rice", "Basmati Rice", 120, "kg", "Grains", QString("1006"));
    w.item("sugar", "Sugar", 80, "kg", "Grocery", QString("1701"));
    w.item("oil", "Sunflower Oil 1L", 40, "pcs", "Oils");
    w.item("dal", "Toor Dal", 60, "kg", "Pulses");
    w.item("soap", "Neem Soap", 200, "pcs", "Personal Care");
    w.item("tea", "Assam Tea 250g", 35, "pcs", "Beverages");
    w.item("salt", "Rock Salt", 25, "kg", "Grocery");
    const char* months[] = {"2025-10", "2025-11", "2025-12", "2026-01", "2026-02", "2026-03"};
    for (int m = 0; m < 6; ++m) {
        const QString month = QLatin1String(months[m]);
        // The scale grows by 0.35 each month, so figures rise across the period. Month 0 keeps 1.0
        // and a purchase of 18000; month 5 has 2.75, a purchase of 49500 and tax of 4950.
        const double scale = 1.0 + m * 0.35;
        // Purchases alternate suppliers, kisan on odd months and bharat on even ones. Only the
        // last month's purchase is left with 6000 pending.
        w.bill({.id = "P-" + month, .type = T::purchase, .party = m % 2 ? "kisan" : "bharat", .total = 18000 * scale,
                .date = month + "-03T10:00:00.000", .pending = m == 5 ? 6000.0 : 0.0, .due = month + "-20T00:00:00.000",
                .tax = 1800 * scale, .cgst = 900 * scale, .sgst = 900 * scale,
                .lines = {{"rice", 40}, {"sugar", 30}, {"oil", 20}}});
        // The first sale splits its tax evenly between CGST and SGST, 1450 as 725 and 725 at scale
        // 1. It keeps 4500 pending in the last two months only.
        w.bill({.id = "S-" + month + "-1", .party = "ram", .total = 14500 * scale, .date = month + "-08T11:30:00.000",
                .pending = m >= 4 ? 4500.0 : 0.0, .due = month + "-28T00:00:00.000", .tax = 1450 * scale, .cgst = 725 * scale,
                .sgst = 725 * scale, .lines = {{"rice", 25}, {"sugar", 12}, {"soap", 30}}});
        // The second sale puts the whole tax under IGST and has 3200 pending only in the last
        // month, so the seeded bills hold both kinds of tax.
        w.bill({.id = "S-" + month + "-2", .party = "meena", .total = 9800 * scale, .date = month + "-14T17:10:00.000",
                .pending = m == 5 ? 3200.0 : 0.0, .due = month + "-25T00:00:00.000", .tax = 980 * scale, .igst = 980 * scale,
                .lines = {{"oil", 9}, {"tea", 6}, {"dal", 10}}});
        w.expense("rent-" + month, 6000, "Rent", month + "-01T09:00:00.000");
        w.expense("wages-" + month, 4000, "Wages & Labor", month + "-05T09:00:00.000");
    }
    // The return carries a single line and no tax or pending amount.
    w.bill({.id = "SR-1", .type = T::saleReturn, .party = "ram", .total = 1200, .date = "2026-03-10T12:00:00.000",
            .lines = {{"soap", 4}}});
    w.bill({.id = "S-old", .party = "anita", .total = 2300, .date = "2026-02-02T10:00:00.000", .pending = 2300});
    w.payment("pay-1", "ram", 5000, "in", "Cash", "2026-03-15T09:15:00.000");
    w.payment("pay-2", "meena", 2750, "in", "UPI", "2026-03-15T10:05:00.000");
    w.payment("pay-3", "kisan", 8000, "out", "Bank Transfer", "2026-03-12T10:05:00.000");
}

// False while the screen is not on top or has no StateView yet. The template keyword is needed
// because findChild is called through a dependent type.
template <typename S>
bool loaded(ScreenHarness& h)
{
    auto* screen = qobject_cast<S*>(h.top());
    if (!screen) return false;
    auto* state = screen->template findChild<StateView*>();
    return state && state->state() != StateView::State::Loading;
}

// Seeds the shop and builds S with the harness scope. The party summary and GST date range shots
// call it with an empty name only to borrow its build.
template <typename S>
GalleryEntry entry(const char* name)
{
    return {QLatin1String(name),
            [](ScreenHarness& h) -> QWidget* {
                seedShop(h);
                return new S(h.scope());
            },
            [](ScreenHarness& h) { return loaded<S>(h); }};
}

// The hub is built without seeding and with no ready check.
const GalleryRegistration hub({QStringLiteral("reports_hub"),
                               [](ScreenHarness& h) -> QWidget* { return new ReportsHubScreen(h.scope()); }, {}});
const GalleryRegistration stock(entry<StockSummaryScreen>("report_stock_summary"));
// The party summary with its first card opened.
const GalleryRegistration parties({QStringLiteral("report_party_summary"), entry<PartySummaryReportScreen>("").build,
                                   [](ScreenHarness& h) {
                                       if (!loaded<PartySummaryReportScreen>(h)) return false;
                                       auto* screen = qobject_cast<PartySummaryReportScreen*>(h.top());
                                       // Toggles only while the first card is shut, since a second
                                       // toggle on a later poll would close it again.
                                       if (!screen->isExpanded(0)) screen->toggle(0);
                                       return true;
                                   }});
const GalleryRegistration dues(entry<DueRemindersScreen>("report_due_reminders"));
const GalleryRegistration gst(entry<GstReportScreen>("report_gst_summary"));
const GalleryRegistration sales(entry<SalesReportScreen>("report_profit_loss"));
const GalleryRegistration charts(entry<AnalyticsDashboardScreen>("report_charts"));
const GalleryRegistration itemLedger({QStringLiteral("report_item_ledger"),
                                      [](ScreenHarness& h) -> QWidget* {
                                          seedShop(h);
                                          return new ItemLedgerReportScreen(h.scope(), QStringLiteral("rice"));
                                      },
                                      [](ScreenHarness& h) {
                                          auto* s = qobject_cast<ItemLedgerReportScreen*>(h.top());
                                          // Ready once the controller has an item selected and is
                                          // no longer reading its lines.
                                          return s && s->controller().selected() && !s->controller().isLoading();
                                      }});

// The hub's dialogs, opened from the hub as a tap on their card opens them: the party selector of
// the party ledger, the ageing dialog, and the ageing dialog's list of dormant items.
ReportsHubScreen* hubOf(ScreenHarness& h)
{
    return qobject_cast<ReportsHubScreen*>(h.top());
}

QWidget* seededHub(ScreenHarness& h)
{
    seedShop(h);
    return new ReportsHubScreen(h.scope());
}

// Taps the card once; ready when the dialog it opens is there and `done` says so.
template <typename D>
bool fromCard(ScreenHarness& h, ReportsHubController::Card card, const std::function<bool(D*)>& done)
{
    ReportsHubScreen* hub = hubOf(h);
    if (!hub) return false;
    // Once the dialog is there, readiness is whatever done says of it.
    if (D* dialog = h.dialog<D>()) return done(dialog);
    // The asked property on the hub makes the card open once, however often the hub is polled.
    // Until the dialog shows, each poll returns false.
    if (!hub->property("asked").toBool()) {
        hub->setProperty("asked", true);
        hub->open(card);
    }
    return false;
}

const GalleryRegistration partySelector({QStringLiteral("reports_hub_party_selector"), seededHub, [](ScreenHarness& h) {
                                             return fromCard<PartySelectorDialog>(
                                                 h, ReportsHubController::Card::PartyLedger, [](PartySelectorDialog*) { return true; });
                                         }});
const GalleryRegistration aging({QStringLiteral("reports_hub_aging"), seededHub, [](ScreenHarness& h) {
                                     return fromCard<AgingDialog>(h, ReportsHubController::Card::Aging,
                                         [](AgingDialog* d) { return !d->controller().isLoading(); });
                                 }});
const GalleryRegistration agingDetails({QStringLiteral("reports_hub_aging_details"), seededHub, [](ScreenHarness& h) {
                                            // Checked first because the done callback below never
                                            // reports ready. It waits for the ageing dialog to
                                            // finish loading and opens its dormant list; the
                                            // details dialog this line then finds on a later poll
                                            // ends the wait.
                                            if (h.dialog<AgingDetailsDialog>()) return true;
                                            return fromCard<AgingDialog>(h, ReportsHubController::Card::Aging, [](AgingDialog* d) {
                                                if (d->controller().isLoading()) return false;
                                                d->openDetails(AgingController::Bucket::Dormant);
                                                return false;
                                            });
                                        }});

// The GST summary's period, picked in the date range dialog.
const GalleryRegistration dateRange({QStringLiteral("report_gst_date_range"), entry<GstReportScreen>("").build,
                                     [](ScreenHarness& h) {
                                         if (!loaded<GstReportScreen>(h)) return false;
                                         if (h.dialog<DateRangeDialog>()) return true;
                                         // Asks for the period picker on each poll after the
                                         // report has loaded, until the date range dialog is open.
                                         qobject_cast<GstReportScreen*>(h.top())->pickPeriod();
                                         return false;
                                     }});

// Each report as a shop with nothing recorded sees it, while it reads, and when the read fails.
// Reads wait behind one that holds the store reader until the screen goes.
class ReaderHold : public QObject {
public:
    // The screen that reads behind it owns it.
    explicit ReaderHold(ScreenHarness& h) : _gate(std::make_shared<QSemaphore>())
    {
        // The read holds the store reader on the gate until the destructor releases it or 60000 ms
        // pass, so reads asked for later wait behind it. The lambda keeps its own copy of the
        // shared gate, so the semaphore outlives the hold while the read still waits on it.
        std::shared_ptr<QSemaphore> gate = _gate;
        h.scope().storeReader().read<void>([gate](DatabaseHelper&) { gate->tryAcquire(1, 60000); });
    }
    // Releasing lets the held read end. Since the hold is parented to the screen, this happens
    // when the screen goes.
    ~ReaderHold() override { _gate->release(); }

private:
    std::shared_ptr<QSemaphore> _gate;
};

// The tables the reports read, gone: every read fails with the store's own error.
void breakStore(ScreenHarness& h)
{
    // IF EXISTS keeps a second run, or an already missing table, from raising an error here. The
    // failure the report shows is then its own read's.
    for (const char* table : {"transaction_items", "payments", "transactions", "expenses", "items", "parties"})
        h.db().database().execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table)));
}

template <typename S>
StateView::State stateOf(ScreenHarness& h)
{
    // Reports Content when the screen or its StateView is not there yet, so checks for Loading or
    // Error stay false until the screen exists.
    auto* screen = qobject_cast<S*>(h.top());
    auto* state = screen ? screen->template findChild<StateView*>() : nullptr;
    return state ? state->state() : StateView::State::Content;
}

template <typename S>
void registerStates(const char* name)
{
    // Registers three shots per screen, named after the base: report_charts gives
    // report_charts_empty, report_charts_loading and report_charts_error. The empty one builds the
    // screen with nothing seeded.
    const QString base = QLatin1String(name);
    galleryEntries().append({base + QStringLiteral("_empty"), [](ScreenHarness& h) -> QWidget* { return new S(h.scope()); },
                             [](ScreenHarness& h) { return loaded<S>(h); }});
    // Read once, then asked to read again behind a read that holds the reader up.
    galleryEntries().append({base + QStringLiteral("_loading"), [](ScreenHarness& h) -> QWidget* { return new S(h.scope()); },
                             [](ScreenHarness& h) {
                                 auto* screen = qobject_cast<S*>(h.top());
                                 if (!screen) return false;
                                 // The first read must finish before the hold is set up, or the
                                 // shot could catch the screen's first load instead. The held
                                 // property makes setup run once, and the hold is parented to the
                                 // screen so it goes with it. The reload then waits behind the
                                 // held read, keeping the screen in Loading.
                                 if (!screen->property("held").toBool()) {
                                     if (!loaded<S>(h)) return false;
                                     screen->setProperty("held", true);
                                     (new ReaderHold(h))->setParent(screen);
                                     screen->controller().load();
                                 }
                                 return stateOf<S>(h) == StateView::State::Loading;
                             },
                             1200, false});
    galleryEntries().append({base + QStringLiteral("_error"),
                             [](ScreenHarness& h) -> QWidget* {
                                 // The tables go before the screen is built, so its first read
                                 // fails.
                                 breakStore(h);
                                 return new S(h.scope());
                             },
                             [](ScreenHarness& h) { return stateOf<S>(h) == StateView::State::Error; }});
}

// The item stock ledger's own states: a business without items, an item's lines read again
// behind a read that holds the reader up, and the read that fails.
const GalleryRegistration itemLedgerEmpty({QStringLiteral("report_item_ledger_empty"),
    [](ScreenHarness& h) -> QWidget* { return new ItemLedgerReportScreen(h.scope(), std::nullopt); },
    [](ScreenHarness& h) { return loaded<ItemLedgerReportScreen>(h); }});
// Reads the item's lines once, then picks the same item again with the reader held, so the new
// read waits and the screen stays in Loading.
const GalleryRegistration itemLedgerLoading({QStringLiteral("report_item_ledger_loading"),
    [](ScreenHarness& h) -> QWidget* {
        seedShop(h);
        return new ItemLedgerReportScreen(h.scope(), QStringLiteral("rice"));
    },
    [](ScreenHarness& h) {
        auto* screen = qobject_cast<ItemLedgerReportScreen*>(h.top());
        if (!screen) return false;
        if (!screen->property("held").toBool()) {
            // Waits until an item is selected and its first read has finished before holding.
            if (!screen->controller().selected() || screen->controller().isLoading()) return false;
            screen->setProperty("held", true);
            (new ReaderHold(h))->setParent(screen);
            // Choosing the already selected index again is what starts the second read.
            screen->controller().choose(screen->controller().selectedIndex());
        }
        return stateOf<ItemLedgerReportScreen>(h) == StateView::State::Loading;
    },
    1200, false});
// With the store broken before the screen is built, the ready check waits for the Error state.
const GalleryRegistration itemLedgerError({QStringLiteral("report_item_ledger_error"),
    [](ScreenHarness& h) -> QWidget* {
        breakStore(h);
        return new ItemLedgerReportScreen(h.scope(), QStringLiteral("rice"));
    },
    [](ScreenHarness& h) { return stateOf<ItemLedgerReportScreen>(h) == StateView::State::Error; }});

// Runs once at static initialisation to register the three states of each of the six report
// screens. The bool only gives the lambda something to initialise.
const bool states = [] {
    registerStates<StockSummaryScreen>("report_stock_summary");
    registerStates<PartySummaryReportScreen>("report_party_summary");
    registerStates<DueRemindersScreen>("report_due_reminders");
    registerStates<GstReportScreen>("report_gst_summary");
    registerStates<SalesReportScreen>("report_profit_loss");
    registerStates<AnalyticsDashboardScreen>("report_charts");
    return true;
}();

} // namespace
