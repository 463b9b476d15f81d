// Benchmarks of the checkout on the generated 200k-bill store (10k items, 5k parties): the save
// of a 5-line and a 50-line sale as the checkout does it (bill-number check, figures, one
// saveTransaction with its payment), and the item search on each keystroke of a typed name,
// with the rows the search list is given.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include "bench_app.h"
#include "core/app_scope.h"
#include "core/database/store_reader.h"
#include "core/settings/installation_settings.h"
#include "features/billing/controllers/checkout_controller.h"
#include "open_store.h"
#include "scale_store.h"
#include "test_env.h"

namespace {

ScaleShape bigStore()
{
    ScaleShape s;
    s.name = QStringLiteral("store");
    return s; // the store of the bill-save benchmarks
}

// The push after each save has no cloud here; its log line is not what is measured.
void quietPushLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QStringLiteral("Live sync"))) return;
    fprintf(stderr, "%s\n", qPrintable(message));
    (void)type;
    (void)context;
}

// A checkout for a new sale, loaded, on a working copy of the big store.
struct Checkout {
    explicit Checkout(const QString& tag) : store(ScaleStore::workingCopy(bigStore(), tag)), reader(store.helper)
    {
        scope.database = &store.helper;
        scope.reader = &reader;
        scope.clock = &store.clock;
        scope.settings = &settings;
        controller = std::make_unique<CheckoutController>(scope, CheckoutArgs{});
        controller->load();
        TestEnv::waitUntil([&] { return controller->loadState() != CheckoutController::LoadState::loading; }, 600000);
    }

    OpenStore store;
    StoreReader reader;
    InstallationSettings settings;
    AppScope scope;
    std::unique_ptr<CheckoutController> controller;
};

} // namespace

static void BM_CheckoutSave(benchmark::State& state)
{
    qInstallMessageHandler(quietPushLog);
    Checkout checkout(QStringLiteral("checkout-save-%1").arg(state.range(0)));
    CheckoutController& c = *checkout.controller;
    if (c.loadState() != CheckoutController::LoadState::ready || c.items().size() < 10000) {
        state.SkipWithError("the store did not load");
        return;
    }
    const int lines = int(state.range(0));
    QList<double> ms, cpu;
    int n = 0;
    for (auto _ : state) {
        ++n;
        while (!c.cart().isEmpty())
            c.removeLine(0);
        for (int l = 0; l < lines; ++l) {
            const Item& item = c.items().at((n * 37 + l * 101) % c.items().size());
            CheckoutController::CartEntry entry = c.startCartEntry(item);
            entry.quantityText = QStringLiteral("2");
            c.addToCart(item, entry);
        }
        c.setBillNumber(QStringLiteral("CK/2627/%1").arg(n));
        const std::optional<CheckoutController::PaymentDraft> draft = c.startPayment();
        QElapsedTimer timer;
        const double cpuBefore = cpuSeconds();
        timer.start();
        const bool saved = draft && c.saveBill(*draft);
        const double elapsed = timer.nsecsElapsed() / 1e6;
        if (!saved) {
            state.SkipWithError("the bill was not saved");
            break;
        }
        cpu << (cpuSeconds() - cpuBefore) * 1e3;
        ms << elapsed;
        state.SetIterationTime(elapsed / 1e3);
    }
    reportPercentiles(state, ms, cpu);
    state.SetLabel(QStringLiteral("%1 lines").arg(lines).toStdString());
    qInstallMessageHandler(nullptr);
}
BENCHMARK(BM_CheckoutSave)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

static void BM_ItemSearchKeystroke(benchmark::State& state)
{
    Checkout checkout(QStringLiteral("checkout-search"));
    CheckoutController& c = *checkout.controller;
    const QString typed = QStringLiteral("Item 04217");
    QList<double> ms, cpu;
    int key = 0;
    qsizetype shown = 0;
    for (auto _ : state) {
        // One keystroke after another, then the field cleared and typed again.
        const QString text = typed.left(key % typed.size() + 1);
        ++key;
        QElapsedTimer timer;
        const double cpuBefore = cpuSeconds();
        timer.start();
        c.setSearchText(text);
        const QList<QVariantMap> rows = c.searchResultRows();
        const double elapsed = timer.nsecsElapsed() / 1e6;
        shown += rows.size();
        benchmark::DoNotOptimize(rows.size());
        cpu << (cpuSeconds() - cpuBefore) * 1e3;
        ms << elapsed;
        state.SetIterationTime(elapsed / 1e3);
    }
    reportPercentiles(state, ms, cpu);
    state.counters["items"] = double(c.items().size());
    state.counters["rows_per_key"] = double(shown) / std::max(1, key);
}
BENCHMARK(BM_ItemSearchKeystroke)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(500);

int main(int argc, char** argv)
{
    return runStoreBenchmarks(argc, argv);
}
