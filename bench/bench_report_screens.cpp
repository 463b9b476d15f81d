// Benchmarks of the report screens on the generated reports store (200k bills of 5 lines, 150k
// payments, 20k expenses, 5k parties, 10k items), in a desktop-sized window as the program runs:
//   - for the stock summary, the party summary and the charts: from the push of the screen by route
//     to its figures shown, with the longest stall of the event loop meanwhile (the goal: no stall
//     above 50 ms), beside the same 16 ms heartbeat on an idle loop (the limit of the measure);
//   - for the party summary also the time from the end of its query to its 5,000 cards painted
//     (the goal: within 0.5 s): a read asked right after the screen's own runs when that one has
//     ended (the reader runs its reads one at a time, in order), so its start marks the query's end;
//   - for contrast, the longest stall when the same reads run on the UI thread;
//   - the longest stall while "Recalculate All Balances" runs on the party summary (every party's
//     ledger read, the wrong balances written) and while the history builds a bill's A4 document
//     for the printer (the goal for both: no stall above 50 ms).
#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <atomic>
#include <functional>

#include "bench_app.h"
#include "core/database/database_helper.h"
#include "core/database/sqlite_connection.h"
#include "core/database/store_reader.h"
#include "core/settings/installation_settings.h"
#include "core/widgets/navigator.h"
#include "event_loop_stall.h"
#include "features/reports/screens/analytics_dashboard_screen.h"
#include "features/reports/screens/party_summary_report_screen.h"
#include "features/reports/screens/transactions_list_screen.h"
#include "features/reports/screens/stock_summary_screen.h"
#include "memory_preferences.h"
#include "my_app.h"
#include "platform/clock.h"
#include "platform/platform_services.h"
#include "platform/printing.h"
#include "reports_running.h"
#include "scale_store.h"
#include "test_env.h"

namespace {

void quietLog(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type >= QtCriticalMsg) fprintf(stderr, "%s\n", qPrintable(message));
}

const char* const kRoutes[] = {"StockSummaryScreen", "PartySummaryReportScreen", "AnalyticsDashboardScreen"};

// Whether the screen on top shows its figures; `shown` is how many rows or points it shows.
bool ready(QWidget* top, double& shown)
{
    if (auto* s = qobject_cast<StockSummaryScreen*>(top)) {
        if (s->controller().isLoading()) return false;
        shown = s->table()->model()->rowCount();
        return shown > 0;
    }
    if (auto* s = qobject_cast<PartySummaryReportScreen*>(top)) {
        if (s->controller().isLoading()) return false;
        shown = s->list()->model()->rowCount();
        return shown > 0;
    }
    if (auto* s = qobject_cast<AnalyticsDashboardScreen*>(top)) {
        if (s->controller().isLoading()) return false;
        shown = s->controller().months().size();
        return shown > 0;
    }
    return false;
}

void BM_IdleLoop_Heartbeat(benchmark::State& state)
{
    idleLoopHeartbeat(state);
}
BENCHMARK(BM_IdleLoop_Heartbeat)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenReportScreen(benchmark::State& state)
{
    const QString route = QLatin1String(kRoutes[state.range(0)]);
    state.SetLabel(route.toStdString());
    ReportsRunning running(QStringLiteral("report-screens"));
    AppScope& scope = running.app->scope();
    double worstStall = 0, worstAfterQuery = 0, shown = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        std::atomic<qint64> queryEnded{-1};
        QTimer::singleShot(0, [&] {
            wall.start();
            scope.nav().pushNamed(route);
            // Runs on the reader when the screen's own read has ended.
            scope.storeReader().read<int>([&](DatabaseHelper&) {
                queryEnded = wall.nsecsElapsed();
                return 0;
            });
        });
        double elapsed = 0;
        const double stall = longestStallMs(
            [&] {
                if (elapsed > 0) return true;
                if (wall.isValid() && ready(scope.nav().top(), shown)) {
                    // The first frame with the figures, painted now rather than at the next update.
                    scope.nav().top()->repaint();
                    elapsed = wall.nsecsElapsed() / 1e6;
                }
                return elapsed > 0;
            },
            0);
        state.SetIterationTime(elapsed / 1000.0);
        worstStall = std::max(worstStall, stall);
        if (queryEnded >= 0) worstAfterQuery = std::max(worstAfterQuery, elapsed - queryEnded / 1e6);
        scope.nav().pop();
        QCoreApplication::processEvents();
    }
    state.counters["max_stall_ms"] = worstStall;
    state.counters["shown_after_query_ms"] = worstAfterQuery;
    state.counters["rows"] = shown;
}
BENCHMARK(BM_OpenReportScreen)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_ReportReads_OnTheUiThread(benchmark::State& state)
{
    ReportsRunning running(QStringLiteral("report-screens"));
    DatabaseHelper& db = running.app->scope().db();
    double worst = 0;
    for (auto _ : state) {
        bool done = false;
        QTimer::singleShot(0, [&] {
            db.getStoreLedgerSummary();
            db.getPartySummary();
            db.getMonthlyHistory();
            db.getTopSellingItems();
            db.getInventoryAgingStats();
            done = true;
        });
        worst = std::max(worst, longestStallMs([&] { return done; }, 0));
    }
    state.counters["max_stall_ms"] = worst;
}
BENCHMARK(BM_ReportReads_OnTheUiThread)->Unit(benchmark::kMillisecond)->Iterations(3);

// The screen of that route pushed and waited for until `loaded` says it has its rows.
template <typename S>
S* pushLoaded(AppScope& scope, const QString& route, const std::function<bool(S*)>& loaded)
{
    scope.nav().pushNamed(route);
    auto* screen = qobject_cast<S*>(scope.nav().top());
    if (!screen) return nullptr;
    longestStallMs([&] { return loaded(screen); }, 0);
    return screen;
}

void BM_RecalculateAllBalances(benchmark::State& state)
{
    ReportsRunning running(QStringLiteral("report-screens"));
    AppScope& scope = running.app->scope();
    auto* screen = pushLoaded<PartySummaryReportScreen>(scope, QStringLiteral("PartySummaryReportScreen"),
        [](PartySummaryReportScreen* s) { return !s->controller().isLoading() && !s->controller().rows().isEmpty(); });
    if (!screen) return state.SkipWithError("no party summary");
    int notices = 0;
    QObject::connect(&screen->controller(), &ScreenController::notice, screen, [&] { ++notices; });
    double worst = 0;
    for (auto _ : state) {
        // Every tenth party's stored balance made wrong, so there is something to write.
        scope.db().database().execute(QStringLiteral(
            "UPDATE parties SET outstanding_balance = outstanding_balance + 1 WHERE rowid % 10 = 0"));
        const int before = notices;
        QElapsedTimer wall;
        QTimer::singleShot(0, [&] {
            wall.start();
            screen->controller().recalculate();
        });
        worst = std::max(worst, longestStallMs([&] { return notices > before; }, 0));
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
    }
    state.counters["max_stall_ms"] = worst;
    state.counters["parties"] = double(screen->controller().rows().size());
}
BENCHMARK(BM_RecalculateAllBalances)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_HistoryPrintA4(benchmark::State& state)
{
    ReportsRunning running(QStringLiteral("report-screens"));
    AppScope& scope = running.app->scope();
    auto* screen = pushLoaded<TransactionsListScreen>(scope, QStringLiteral("TransactionsListScreen"),
        [](TransactionsListScreen* s) { return !s->controller().isLoading() && s->controller().model()->rowCount() > 0; });
    if (!screen) return state.SkipWithError("no history");
    double worst = 0;
    int row = 0;
    for (auto _ : state) {
        const int before = running.printer.jobs;
        const HistoryRow bill = screen->controller().model()->rowAt(row++);
        QElapsedTimer wall;
        QTimer::singleShot(0, [&] {
            wall.start();
            screen->controller().openDocument(bill, TransactionsListController::Document::PrintA4);
        });
        worst = std::max(worst, longestStallMs(
                                    [&] { return running.printer.jobs > before && !screen->controller().isLoading(); }, 0));
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
    }
    state.counters["max_stall_ms"] = worst;
    state.counters["bills_listed"] = double(screen->controller().model()->rowCount());
}
BENCHMARK(BM_HistoryPrintA4)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    TestEnv::pointHomeAt(QDir::temp().filePath(QStringLiteral("quillora-bench/report-screens")));
    qInstallMessageHandler(quietLog);
    return runScreenBenchmarks(argc, argv);
}
