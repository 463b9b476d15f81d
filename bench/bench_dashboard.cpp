// Benchmarks of the dashboard reads on the generated 200k-bill store and of replacing the whole
// store with an account's cloud data.

#include <benchmark/benchmark.h>

#include "core/database/database_helper.h"
#include "open_store.h"
#include "bench_app.h"
#include "scale_store.h"

namespace {

ScaleShape bigStore()
{
    ScaleShape s;
    s.name = QStringLiteral("store");
    return s; // the store of the bill-save benchmarks
}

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
    for (auto _ : state) {
        if (!store.helper.insertCloudData(data)) state.SkipWithError("restore discarded");
    }
    state.counters["bills"] = shape.bills;
    state.counters["lines"] = shape.bills * shape.linesPerBill;
}
BENCHMARK(BM_InsertCloudData)->Unit(benchmark::kSecond)->Iterations(3);

int main(int argc, char** argv)
{
    return runStoreBenchmarks(argc, argv);
}
