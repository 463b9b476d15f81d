// Benchmarks of the dashboard reads on the generated 200k-bill store, of the party list at three
// store sizes against its own statement, and of replacing the whole store with an account's cloud
// data against a plain insert of as many rows. The month sums are also run by the sqlite3 shell
// in both forms of their date filter (a LIKE prefix match and a range), on the dashboard's month
// and on a month full of bills.

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <functional>

#include "core/database/database_helper.h"
#include "features/parties/controllers/party_list_controller.h"
#include "open_store.h"
#include "bench_app.h"
#include "plain_insert.h"
#include "process_memory.h"
#include "raw_statement.h"
#include "scale_store.h"
#include "sqlite_shell.h"

namespace {

ScaleShape bigStore()
{
    ScaleShape s;
    s.name = QStringLiteral("store");
    return s; // the store of the bill-save benchmarks
}

ScaleShape partyListStore(int bills)
{
    ScaleShape s;
    s.name = QStringLiteral("store");
    s.bills = bills;
    s.payments = bills / 2;
    return s; // 5k parties and 10k items, as the big store
}

// A date of the current month to the dashboard's clock, and a month of the generated data.
class MonthClock final : public Clock {
public:
    explicit MonthClock(const QDateTime& at) : _at(at) {}
    QDateTime now() const override { return _at; }

private:
    QDateTime _at;
};
const QDateTime kBusyMonth(QDate(2025, 6, 15), QTime(12, 0));

} // namespace

static void BM_DashboardRefresh(benchmark::State& state)
{
    // What the home screen reads on every refresh: three summaries and one recent list.
    OpenStore store(ScaleStore::workingCopy(bigStore(), "dashboard"));
    const QString kinds[] = {"sale", "purchase", "expense_income"};
    const QString kind = kinds[state.range(0)];
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.helper.getTodayPaymentSummary());
        benchmark::DoNotOptimize(store.helper.getMonthlySummary());
        benchmark::DoNotOptimize(store.helper.getTotalSummary());
        if (store.helper.getRecentTransactions(kind).size() != 20) state.SkipWithError("expected 20 recent rows");
    }
    state.SetLabel(kind.toStdString());
}
BENCHMARK(BM_DashboardRefresh)->Unit(benchmark::kMillisecond)->DenseRange(0, 2);

static void BM_DashboardRead(benchmark::State& state)
{
    OpenStore store(ScaleStore::workingCopy(bigStore(), "dashboard-each"));
    const int which = int(state.range(0));
    for (auto _ : state) {
        switch (which) {
        case 0: benchmark::DoNotOptimize(store.helper.getTodayPaymentSummary()); break;
        case 1: benchmark::DoNotOptimize(store.helper.getMonthlySummary()); break;
        case 2: benchmark::DoNotOptimize(store.helper.getTotalSummary()); break;
        case 3: benchmark::DoNotOptimize(store.helper.getRecentTransactions("sale")); break;
        default: benchmark::DoNotOptimize(store.helper.getRecentTransactions("expense_income")); break;
        }
    }
    static const char* names[] = {"today payments", "monthly summary", "total summary", "recent sales", "recent expense/income"};
    state.SetLabel(names[which]);
}
BENCHMARK(BM_DashboardRead)->Unit(benchmark::kMillisecond)->DenseRange(0, 4);

// The two period summaries on a month full of bills (about 8,000 of the 200k).
static void BM_DashboardReadBusyMonth(benchmark::State& state)
{
    MonthClock clock(kBusyMonth);
    OpenStore store(ScaleStore::workingCopy(bigStore(), "dashboard-busy"), &clock);
    const bool today = state.range(0) == 0;
    for (auto _ : state) {
        if (today)
            benchmark::DoNotOptimize(store.helper.getTodayPaymentSummary());
        else
            benchmark::DoNotOptimize(store.helper.getMonthlySummary());
    }
    state.SetLabel(today ? "today payments, busy day" : "monthly summary, busy month");
}
BENCHMARK(BM_DashboardReadBusyMonth)->Unit(benchmark::kMillisecond)->DenseRange(0, 1);

// The month sums in the sqlite3 shell: range(0) 0 filters with LIKE on the month's prefix, 1 with
// a range of date text; range(1) 0 is the current month, 1 a month of the generated data.
static void BM_Shell_MonthSums(benchmark::State& state)
{
    if (!SqliteShell::available()) {
        state.SkipWithError("sqlite3 shell not installed");
        return;
    }
    const QString path = ScaleStore::workingCopy(bigStore(), "shell-month");
    DatabaseHelper(path).database(); // the program's indexes
    const bool range = state.range(0) == 1;
    const QDate month = state.range(1) == 0 ? QDate::currentDate() : kBusyMonth.date();
    const QString prefix = month.toString(QStringLiteral("yyyy-MM-"));
    QString filter;
    if (range) {
        QString after = prefix;
        after[after.size() - 1] = QChar(after.back().unicode() + 1);
        filter = QStringLiteral("date >= '%1' AND date < '%2'").arg(prefix, after);
    } else {
        filter = QStringLiteral("date LIKE '%1%'").arg(prefix);
    }
    const QString sum = QStringLiteral("(SELECT IFNULL(SUM(total_amount), 0) FROM transactions WHERE transaction_type = '%1' "
                                       "AND business_id = 'bench-business' AND %2)");
    const QString line = QStringLiteral("SELECT %1 - %2 AS sales, %3 - %4 AS purchases;\n")
                             .arg(sum.arg("sale", filter), sum.arg("saleReturn", filter), sum.arg("purchase", filter),
                                  sum.arg("purchaseReturn", filter));
    QString script;
    for (int i = 0; i < 20; ++i) script += line;
    for (auto _ : state) {
        QList<double> ms;
        for (const SqliteShell::Time& t : SqliteShell::timeLines(path, script)) ms << t.real * 1e3;
        if (ms.isEmpty()) {
            state.SkipWithError("the shell timed nothing");
            break;
        }
        std::sort(ms.begin(), ms.end());
        state.SetIterationTime(ms.at(ms.size() / 2) / 1e3);
    }
    state.SetLabel(std::string(range ? "range" : "LIKE") + (state.range(1) == 0 ? ", current month" : ", busy month"));
}
BENCHMARK(BM_Shell_MonthSums)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)->ArgsProduct({{0, 1}, {0, 1}});

// The party list against its own statement stepped through SQLite's C API with every column read
// and nothing built, measured both ways it has been measured:
//   ratio, cpu_ratio     queryAllParties on the writer against the statement on a connection opened
//                        as the store's reader opens its own (no memory map), in wall and in the
//                        thread's CPU time (which a busy machine disturbs less);
//   tab_ratio            the parties tab's whole read (PartyListController::readParties: the rows
//                        and what the tab keeps of them) on the store reader's connection, against
//                        the same statement;
//   tab_ratio_mapped     the same read against the statement on a connection that maps the file
//                        into memory (256 MiB), as a plain C program may.
// Each is the median time over the statement's median, over the iterations.
static void BM_PartyListAgainstItsSql(benchmark::State& state)
{
    const int bills = int(state.range(0));
    OpenStore store(ScaleStore::workingCopy(partyListStore(bills), QStringLiteral("parties-%1").arg(bills)));
    const QByteArray business(ScaleStore::kBusinessId);
    const QString path = store.helper.databasePath();
    RawSql plain(path, DatabaseHelper::queryAllPartiesSql());
    RawSql mapped(path, DatabaseHelper::queryAllPartiesSql(), "PRAGMA mmap_size = 268435456");
    const auto timed = [](QList<double>& wall, QList<double>& cpu, const std::function<void()>& work) {
        QElapsedTimer timer;
        const double before = threadCpuMs();
        timer.start();
        work();
        wall << timer.nsecsElapsed() / 1e6;
        cpu << threadCpuMs() - before;
    };
    QList<double> listMs, sqlMs, listCpuMs, sqlCpuMs, tabMs, tabCpuMs, mappedMs, mappedCpuMs;
    DatabaseHelper& reader = store.reader();
    for (auto _ : state) {
        timed(sqlMs, sqlCpuMs, [&] { benchmark::DoNotOptimize(plain.run(business)); });
        qsizetype listed = 0, kept = 0;
        timed(listMs, listCpuMs, [&] { listed = store.helper.queryAllParties().size(); });
        timed(mappedMs, mappedCpuMs, [&] { benchmark::DoNotOptimize(mapped.run(business)); });
        timed(tabMs, tabCpuMs, [&] { kept = PartyListController::readParties(reader).rows.size(); });
        state.SetIterationTime(listMs.last() / 1e3);
        if (listed != 5000 || kept != 5000) state.SkipWithError("wrong number of parties");
    }
    state.counters["list_ms"] = median(listMs);
    state.counters["sql_ms"] = median(sqlMs);
    state.counters["tab_ms"] = median(tabMs);
    state.counters["sql_mapped_ms"] = median(mappedMs);
    state.counters["ratio"] = median(listMs) / median(sqlMs);
    state.counters["cpu_ratio"] = median(listCpuMs) / median(sqlCpuMs);
    state.counters["tab_ratio"] = median(tabMs) / median(sqlMs);
    state.counters["tab_cpu_ratio"] = median(tabCpuMs) / median(sqlCpuMs);
    state.counters["tab_ratio_mapped"] = median(tabMs) / median(mappedMs);
    state.SetLabel(QStringLiteral("%1 bills").arg(bills).toStdString());
}
BENCHMARK(BM_PartyListAgainstItsSql)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40)
    ->Arg(2000)->Arg(20000)->Arg(200000);

static void BM_InsertCloudData(benchmark::State& state)
{
    ScaleShape shape;
    shape.items = 5000;
    shape.parties = 2000;
    shape.bills = 50000;
    shape.linesPerBill = 5;
    shape.payments = 20000;
    shape.expenses = 5000;
    const DatabaseHelper::CloudData data = ScaleStore::cloudData(shape, 2);
    OpenStore store(ScaleStore::workingCopy(bigStore(), "restore"));
    Seconds spent;
    double growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = ProcessMemory::residentMb();
        ProcessMemory::resetPeak();
        const Stopwatch stopwatch;
        state.ResumeTiming();
        if (!store.helper.insertCloudData(data)) state.SkipWithError("restore discarded");
        state.PauseTiming();
        const Seconds run = stopwatch.elapsed();
        spent.wall += run.wall;
        spent.cpu += run.cpu;
        growth = std::max(growth, ProcessMemory::peakMb() - before);
        state.ResumeTiming();
    }
    state.counters["bills"] = shape.bills;
    state.counters["lines"] = shape.bills * shape.linesPerBill;
    // Against a plain insert, run right after, of the sync benchmark's store: the same numbers of
    // rows of each table.
    shape.name = QStringLiteral("sync");
    const Seconds plain = PlainInsert::run(shape);
    state.counters["x_plain"] = spent.wall / double(state.iterations()) / plain.wall;
    state.counters["x_plain_cpu"] = spent.cpu / double(state.iterations()) / plain.cpu;
    // What the replace needs beyond the caller's lists, which it only reads.
    state.counters["peak_growth_MB"] = growth;
}
BENCHMARK(BM_InsertCloudData)->Unit(benchmark::kSecond)->Iterations(3);

int main(int argc, char** argv)
{
    return runStoreBenchmarks(argc, argv);
}
