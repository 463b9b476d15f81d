// The longest stall of the event loop on the lopsided store (lopsidedStoreShape: the walk-in
// customer with a quarter of the 200k bills, each with its payment; 5k parties; 10k items in 5k
// top-level categories), over the screens and actions that bench_lopsided does not measure, in a
// desktop-sized window, three passes each (the goal: no stall above 16 ms, one frame):
//   - each screen pushed by its route until every read it asked for has come back, and popped
//     again (its rows let go of): the parties and items tabs, the walk-in customer's ledger, the
//     ledger of a busy item (one line in ten of the store's), the cashbook, the item form, the
//     reports hub and each report, the marketing corner, the home screen;
// The same heartbeat on an idle loop is the limit of the measure, reported beside them.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "bench_app.h"
#include "core/database/database_helper.h"
#include "core/database/sqlite_connection.h"
#include "core/database/store_reader.h"
#include "core/widgets/navigator.h"
#include "event_loop_stall.h"
#include "lopsided_store_shape.h"
#include "models/item.h"
#include "models/party.h"
#include "reports_running.h"
#include "scale_store.h"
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

} // namespace

int main(int argc, char** argv)
{
    TestEnv::pointHomeAt(QDir::temp().filePath(QStringLiteral("quillora-bench/lopsided")));
    qInstallMessageHandler(quietLog);
    return runScreenBenchmarks(argc, argv);
}
