// The longest stall of the event loop on the lopsided store (lopsidedStoreShape: the walk-in
// customer with a quarter of the 200k bills, each with its payment; 5k parties; 10k items in 5k
// top-level categories), over the screens and actions that bench_lopsided does not measure, in a
// desktop-sized window, three passes each (the goal: no stall above 16 ms, one frame):
//   - each screen pushed by its route until every read it asked for has come back, and popped
//     again (its rows let go of): the parties and items tabs, the walk-in customer's ledger, the
//     ledger of a busy item (one line in ten of the store's), the cashbook, the item form, the
//     reports hub and each report, the marketing corner, the home screen;
//   - the walk-in customer's ledger opened (100k entries), its list laid out in one turn as
//     before (way 0) or a batch per turn as now (way 1), and the same ledger's list when a
//     payment saved brings its rows again;
//   - a record list handed the same hundred thousand rows (no store), laid out in one turn or a
//     batch per turn;
//   - actions on those screens, each until its reads have come back: the party selector and the
//     aging dialog opened from the reports hub and a search typed in the selector, the cashbook's
//     entry dialog (with the 5k parties) and its list paged on to the end five times, the item
//     form's category picker (5k top-level categories), the marketing item picker (10k items),
//     the party dialog on the walk-in customer, the GST report's period changed, the parties
//     tab's kind switched, the walk-in customer's ledger exported (PDF, workbook), and the home
//     screen after a payment saved.
// The same heartbeat on an idle loop is the limit of the measure, reported beside them.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "bench_app.h"
#include "core/database/database_helper.h"
#include "core/database/sqlite_connection.h"
#include "core/database/store_reader.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/navigator.h"
#include "core/widgets/row_list_model.h"
#include "features/inventory/screens/add_item_screen.h"
#include "features/marketing/screens/item_picker_sheet.h"
#include "features/parties/controllers/cashbook_controller.h"
#include "features/parties/controllers/party_list_controller.h"
#include "features/parties/screens/ledger_screen.h"
#include "features/parties/screens/party_list_screen.h"
#include "features/parties/screens/party_dialog.h"
#include "features/parties/widgets/party_ledger_view.h"
#include "features/reports/controllers/party_selector_controller.h"
#include "features/reports/screens/aging_dialog.h"
#include "features/reports/screens/gst_report_screen.h"
#include "features/reports/screens/party_summary_report_screen.h"
#include "features/reports/screens/stock_summary_screen.h"
#include "features/reports/screens/party_selector_dialog.h"
#include "features/reports/screens/reports_hub_screen.h"
#include "event_loop_stall.h"
#include "lopsided_store_shape.h"
#include "models/item.h"
#include "models/party.h"
#include "reports_running.h"
#include "scale_store.h"
#include "services/party_ledger_export.h"
#include "test_env.h"

namespace {

void quietLog(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type >= QtCriticalMsg) fprintf(stderr, "%s\n", qPrintable(message));
}

// The store's first item made busy: one line in ten of the store's sells it (60k lines).
QString busyItemId(AppScope& scope)
{
    const QString id = ScaleStore::itemId(0);
    scope.db().database().execute(QStringLiteral("UPDATE transaction_items SET item_id = ? WHERE rowid % 10 = 0"), {id});
    return id;
}

QVariantMap partyArgument(AppScope& scope)
{
    const std::optional<QVariantMap> row = scope.db().database().queryFirst(
        QStringLiteral("SELECT * FROM parties WHERE id = ?"), {ScaleStore::partyId(0)});
    return {{QStringLiteral("party"), row ? Party::fromMap(*row).toMap() : QVariantMap()}};
}

QVariantMap itemArgument(AppScope& scope)
{
    const std::optional<QVariantMap> row
        = scope.db().database().queryFirst(QStringLiteral("SELECT * FROM items WHERE id = ?"), {busyItemId(scope)});
    return {{QStringLiteral("item"), row ? Item::fromMap(*row).toMap() : QVariantMap()}};
}

struct Route {
    const char* name;
    QVariantMap (*arguments)(AppScope&);
};

const Route kRoutes[] = {
    {"PartiesTab", nullptr},
    {"PartyLedgerScreen", partyArgument},
    {"LedgerScreen", nullptr},
    {"ItemsTab", nullptr},
    {"ItemLedgerScreen", itemArgument},
    {"/add_item", nullptr},
    {"ReportsHubScreen", nullptr},
    {"SalesReportScreen", nullptr},
    {"GstReportScreen", nullptr},
    {"PartySummaryReportScreen", nullptr},
    {"ItemLedgerReportScreen", [](AppScope& scope) { return QVariantMap{{QStringLiteral("itemId"), busyItemId(scope)}}; }},
    {"StockSummaryScreen", nullptr},
    {"AnalyticsDashboardScreen", nullptr},
    {"DueRemindersScreen", nullptr},
    {"MarketingCornerScreen", nullptr},
    {"HomeScreen", nullptr},
};

// Every read asked for has come back and been handed over, and the loop has turned a while.
bool settled(AppScope& scope)
{
    return scope.storeReader().readsUnanswered() == 0;
}

void BM_IdleLoop_Heartbeat(benchmark::State& state)
{
    idleLoopHeartbeat(state);
}
BENCHMARK(BM_IdleLoop_Heartbeat)->Unit(benchmark::kMillisecond)->Iterations(3);

// A screen pushed by its route and shown until its reads have come back, then popped: the longest
// stall of each (max_stall_ms: the open, close_stall_ms: the pop and the rows let go of), each
// pass's beside them, and the UI thread's own CPU time over the open (ui_cpu_open, the heartbeat's
// own included): the work the loop did, which a loaded machine does not inflate as it does stalls.
void BM_OpenScreen(benchmark::State& state)
{
    const Route& route = kRoutes[state.range(0)];
    state.SetLabel(route.name);
    ReportsRunning running(QStringLiteral("lopsided-screens"), lopsidedStoreShape());
    AppScope& scope = running.scope();
    const QVariantMap arguments = route.arguments ? route.arguments(scope) : QVariantMap();
    longestStallMs([&] { return settled(scope); }, 200);
    double worst = 0, worstClose = 0;
    int pass = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        const double cpuBefore = threadCpuMs();
        QTimer::singleShot(0, [&] { scope.nav().pushNamed(QLatin1String(route.name), arguments); });
        const double open = longestStallMs([&] { return settled(scope); }, 1500);
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
        const double cpuOpen = threadCpuMs() - cpuBefore;
        QTimer::singleShot(0, [&] { scope.nav().pop(); });
        const double close = longestStallMs([&] { return settled(scope); }, 500);
        state.counters["ui_cpu_open" + std::to_string(pass + 1)] = cpuOpen;
        ++pass;
        state.counters["open" + std::to_string(pass)] = open;
        state.counters["close" + std::to_string(pass)] = close;
        worst = std::max(worst, open);
        worstClose = std::max(worstClose, close);
    }
    state.counters["max_stall_ms"] = worst;
    state.counters["close_stall_ms"] = worstClose;
}
BENCHMARK(BM_OpenScreen)
    ->DenseRange(0, int(std::size(kRoutes)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// The dialogs and sheets shown over the window, closed.
void closeDialogs(QWidget& window)
{
    for (QDialog* dialog : window.findChildren<QDialog*>())
        if (dialog->isVisible()) dialog->reject();
}

template <typename S>
S* topAs(AppScope& scope)
{
    return qobject_cast<S*>(scope.nav().top());
}

int& exportsAsked()
{
    static int n = 0;
    return n;
}
int& exportsAnswered()
{
    static int n = 0;
    return n;
}

// The walk-in customer's ledger (100k entries) exported, as its screen's export starts it.
void exportWalkIn(ReportsRunning& r, PartyLedgerExport::Format format)
{
    static QObject guard;
    const Party party = Party::fromMap(partyArgument(r.scope()).value(QStringLiteral("party")).toMap());
    ++exportsAsked();
    PartyLedgerExport::start(r.scope(), party, format, {QStringLiteral("Ledger.pdf"), QStringLiteral("Ledger.xlsx"), QString()},
                             &guard, [](const std::optional<AppError>&) { ++exportsAnswered(); });
}

struct Action {
    const char* name;
    const char* route; // pushed (and settled) before the passes; none: the reports hub
    // One pass of the action, run in a turn of its own; `done` says when it has ended besides
    // the reads it asked for.
    std::function<void(ReportsRunning&)> run;
    std::function<bool(ReportsRunning&)> done;
    std::function<void(ReportsRunning&)> after; // undoes the pass (a dialog closed)
};

// Matches scattered over the lists (names end in numbers), then all again.
const QStringList kTyped = {QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("123"), QStringLiteral("12"),
                            QStringLiteral("1"), QString()};

const QList<Action>& actions()
{
    static const QList<Action> list = {
        {"party selector opened", nullptr,
         [](ReportsRunning& r) { topAs<ReportsHubScreen>(r.scope())->open(ReportsHubController::Card::PartyLedger); },
         [](ReportsRunning& r) { return r.window.findChild<PartySelectorDialog*>() != nullptr; },
         [](ReportsRunning& r) { closeDialogs(r.window); }},
        {"aging dialog opened", nullptr,
         [](ReportsRunning& r) { topAs<ReportsHubScreen>(r.scope())->open(ReportsHubController::Card::Aging); },
         [](ReportsRunning& r) {
             auto* d = r.window.findChild<AgingDialog*>();
             return d && !d->controller().isLoading();
         },
         [](ReportsRunning& r) { closeDialogs(r.window); }},
        {"cashbook entry dialog opened", "LedgerScreen", [](ReportsRunning& r) { topAs<LedgerScreen>(r.scope())->addEntry(); },
         nullptr, [](ReportsRunning& r) { closeDialogs(r.window); }},
        {"cashbook paged on", "LedgerScreen",
         [](ReportsRunning& r) {
             CardListView* list = topAs<LedgerScreen>(r.scope())->list();
             list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
         },
         nullptr, nullptr},
        {"category picker opened", "/add_item", [](ReportsRunning& r) { topAs<AddItemScreen>(r.scope())->openCategoryPicker(); },
         nullptr, [](ReportsRunning& r) { closeDialogs(r.window); }},
        {"marketing item picker opened", nullptr,
         [](ReportsRunning& r) {
             static const QList<QVariantMap> items = r.scope().db().queryAllItems();
             ItemPickerSheet::show(&r.window, items, {});
         },
         nullptr, [](ReportsRunning& r) { closeDialogs(r.window); }},
        {"party dialog on the walk-in", nullptr,
         [](ReportsRunning& r) {
             const QVariantMap row = partyArgument(r.scope()).value(QStringLiteral("party")).toMap();
             PartyDialog::open(&r.window, r.scope(), Party::fromMap(row));
         },
         nullptr, [](ReportsRunning& r) { closeDialogs(r.window); }},
        {"GST period changed", "GstReportScreen",
         [](ReportsRunning& r) {
             static int n = 0;
             const QDate end = ScaleStore::lastGeneratedDay().date();
             topAs<GstReportScreen>(r.scope())->controller().setPeriod(end.addMonths(-1 - (++n % 6)), end);
         },
         nullptr, nullptr},
        {"parties tab: customers, suppliers, customers", "PartiesTab",
         [](ReportsRunning& r) {
             static int n = 0;
             topAs<PartyListScreen>(r.scope())->controller().setType(++n % 2 ? PartyType::supplier : PartyType::customer);
         },
         nullptr, nullptr},
        {"walk-in ledger exported as PDF", nullptr, [](ReportsRunning& r) { exportWalkIn(r, PartyLedgerExport::Format::Pdf); },
         [](ReportsRunning&) { return exportsAnswered() == exportsAsked(); }, nullptr},
        {"walk-in ledger exported as a workbook", nullptr,
         [](ReportsRunning& r) { exportWalkIn(r, PartyLedgerExport::Format::Excel); },
         [](ReportsRunning&) { return exportsAnswered() == exportsAsked(); }, nullptr},
        {"home after a payment saved", "HomeScreen",
         [](ReportsRunning& r) {
             static int n = 0;
             r.scope().db().insertPayment({{QStringLiteral("id"), QStringLiteral("bench-payment-%1").arg(++n)},
                                           {QStringLiteral("party_id"), ScaleStore::partyId(0)},
                                           {QStringLiteral("amount"), 10.0},
                                           {QStringLiteral("payment_type"), QStringLiteral("in")},
                                           {QStringLiteral("payment_mode"), QStringLiteral("Cash")},
                                           {QStringLiteral("date"), ScaleStore::lastGeneratedDay().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))}});
         },
         nullptr, nullptr},
    };
    return list;
}

// An action on a screen of the lopsided store, three passes: the longest stall of each.
void BM_Action(benchmark::State& state)
{
    const Action& action = actions().at(state.range(0));
    state.SetLabel(action.name);
    ReportsRunning running(QStringLiteral("lopsided-actions"), lopsidedStoreShape());
    AppScope& scope = running.scope();
    if (action.route) QTimer::singleShot(0, [&] { scope.nav().pushNamed(QLatin1String(action.route)); });
    longestStallMs([&] { return settled(scope); }, 1500);
    double worst = 0;
    int pass = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        const double cpuBefore = threadCpuMs();
        QTimer::singleShot(0, [&] { action.run(running); });
        const double stall = longestStallMs(
            [&] { return settled(scope) && (!action.done || action.done(running)); }, 1000);
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
        ++pass;
        state.counters["pass" + std::to_string(pass)] = stall;
        state.counters["ui_cpu" + std::to_string(pass)] = threadCpuMs() - cpuBefore;
        worst = std::max(worst, stall);
        if (action.after) {
            QTimer::singleShot(0, [&] { action.after(running); });
            longestStallMs([&] { return settled(scope); }, 300);
        }
    }
    state.counters["max_stall_ms"] = worst;
}
BENCHMARK(BM_Action)->DenseRange(0, 11)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The walk-in customer's ledger opened, then a payment saved (its rows read and shown again).
void BM_WalkInLedger(benchmark::State& state)
{
    const bool now = state.range(0) == 1;
    state.SetLabel(now ? "a batch per turn" : "in one turn");
    ReportsRunning running(QStringLiteral("lopsided-walk-in"), lopsidedStoreShape());
    AppScope& scope = running.scope();
    const Party party = Party::fromMap(partyArgument(scope).value(QStringLiteral("party")).toMap());
    double worstOpen = 0, worstSaved = 0, cpu = 0;
    int pass = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        const double cpuBefore = threadCpuMs();
        PartyLedgerView* view = nullptr;
        QTimer::singleShot(0, [&] {
            view = new PartyLedgerView(scope, party);
            if (!now) view->findChild<CardListView*>()->setLayoutMode(QListView::SinglePass);
            running.window.layout()->addWidget(view);
            scope.nav().hide();
        });
        const double open = longestStallMs([&] { return view && !view->controller().isLoading() && settled(scope); }, 300);
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
        cpu = std::max(cpu, threadCpuMs() - cpuBefore);
        const int loads = view->controller().loads();
        double saveMs = 0;
        QTimer::singleShot(0, [&] {
            QElapsedTimer save;
            save.start();
            const double saveCpu = threadCpuMs();
            // The save's own time is reported apart (save_ms, and the UI thread's CPU in it:
            // the rest is the wait on the disk).
            const auto measured = qScopeGuard([&] {
                saveMs = save.nsecsElapsed() / 1e6;
                state.counters["save_cpu" + std::to_string(pass + 1)] = threadCpuMs() - saveCpu;
            });
            scope.db().insertPayment({{QStringLiteral("id"), QStringLiteral("bench-ledger-%1-%2").arg(state.range(0)).arg(pass)},
                                      {QStringLiteral("party_id"), party.id},
                                      {QStringLiteral("amount"), 10.0},
                                      {QStringLiteral("payment_type"), QStringLiteral("in")},
                                      {QStringLiteral("payment_mode"), QStringLiteral("Cash")},
                                      {QStringLiteral("date"), ScaleStore::lastGeneratedDay().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))}});
        });
        const double saved = longestStallMs(
            [&] { return view->controller().loads() > loads && !view->controller().isLoading() && settled(scope); }, 300);
        ++pass;
        state.counters["open" + std::to_string(pass)] = open;
        state.counters["saved" + std::to_string(pass)] = saved;
        state.counters["save_ms" + std::to_string(pass)] = saveMs;
        worstOpen = std::max(worstOpen, open);
        worstSaved = std::max(worstSaved, saved);
        view->deleteLater();
        scope.nav().show();
        longestStallMs([&] { return settled(scope); }, 300);
    }
    state.counters["max_stall_ms"] = worstOpen;
    state.counters["saved_stall_ms"] = worstSaved;
    state.counters["ui_cpu_open_ms"] = cpu;
}
BENCHMARK(BM_WalkInLedger)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The walk-in customer's hundred thousand ledger rows handed to a shown record list at once, as a
// read brings them, laid out in one turn (way 0, as before) or a batch per turn (way 1, as now):
// the longest stall and the UI thread's CPU over the layout, ten passes.
void BM_LongListLaidOut(benchmark::State& state)
{
    const bool now = state.range(0) == 1;
    state.SetLabel(now ? "a batch per turn" : "in one turn");
    QWidget window;
    window.resize(1280, 720);
    auto* list = new CardListView(QStringLiteral("list"), &window);
    list->resize(1280, 720);
    if (!now) list->setLayoutMode(QListView::SinglePass);
    RowListModel model;
    list->setModel(&model);
    window.show();
    longestStallMs([] { return true; }, 100);
    const QList<QVariantMap> rows(100000, QVariantMap{{QStringLiteral("name"), QStringLiteral("Sale Bill")}});
    double worst = 0, cpu = 0;
    for (auto _ : state) {
        model.setRows({});
        longestStallMs([] { return true; }, 50);
        const double before = threadCpuMs();
        QTimer::singleShot(0, [&] { model.setRows(rows); });
        const double stall = longestStallMs([&] {
            list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
            return list->indexAt(QPoint(10, list->viewport()->height() - 2)).row() == int(rows.size()) - 1;
        }, 0);
        state.SetIterationTime(stall / 1000.0);
        worst = std::max(worst, stall);
        cpu = std::max(cpu, threadCpuMs() - before);
    }
    state.counters["max_stall_ms"] = worst;
    state.counters["ui_cpu_ms"] = cpu;
}
BENCHMARK(BM_LongListLaidOut)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// A search typed a keystroke at a time and cleared: in the party selector of the reports hub (5k
// parties), the stock summary (10k items) and the party summary (5k parties).
struct Search {
    const char* name;
    std::function<void(ReportsRunning&)> open;
    std::function<void(ReportsRunning&, const QString&)> type;
};

const QList<Search>& searches()
{
    static const QList<Search> list = {
        {"party selector",
         [](ReportsRunning& r) { topAs<ReportsHubScreen>(r.scope())->open(ReportsHubController::Card::PartyLedger); },
         [](ReportsRunning& r, const QString& text) { r.window.findChild<PartySelectorDialog*>()->controller().setSearch(text); }},
        {"stock summary", [](ReportsRunning& r) { r.scope().nav().pushNamed(QStringLiteral("StockSummaryScreen")); },
         [](ReportsRunning& r, const QString& text) { topAs<StockSummaryScreen>(r.scope())->controller().setSearch(text); }},
        {"party summary", [](ReportsRunning& r) { r.scope().nav().pushNamed(QStringLiteral("PartySummaryReportScreen")); },
         [](ReportsRunning& r, const QString& text) { topAs<PartySummaryReportScreen>(r.scope())->controller().setSearch(text); }},
    };
    return list;
}

void BM_SearchTyped(benchmark::State& state)
{
    const Search& search = searches().at(state.range(0));
    state.SetLabel(search.name);
    ReportsRunning running(QStringLiteral("lopsided-search-typed"), lopsidedStoreShape());
    AppScope& scope = running.scope();
    QTimer::singleShot(0, [&] { search.open(running); });
    longestStallMs([&] { return settled(scope); }, 1500);
    double worst = 0;
    int pass = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        double stall = 0;
        for (const QString& text : kTyped) {
            QTimer::singleShot(0, [&, text] { search.type(running, text); });
            stall = std::max(stall, longestStallMs([&] { return settled(scope); }, 50));
        }
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
        state.counters["pass" + std::to_string(++pass)] = stall;
        worst = std::max(worst, stall);
    }
    state.counters["max_stall_ms"] = worst;
}
BENCHMARK(BM_SearchTyped)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    TestEnv::pointHomeAt(QDir::temp().filePath(QStringLiteral("quillora-bench/lopsided")));
    qInstallMessageHandler(quietLog);
    return runScreenBenchmarks(argc, argv);
}
