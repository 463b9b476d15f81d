// Benchmarks of the screen kit's promise that the user interface never waits on slow work, on the
// generated store of 200k bills and 5k parties:
//   - the longest stall of the event loop, seen by a 16 ms heartbeat timer, while the party list
//     loads through the store reader, beside the same heartbeat on an idle loop (the limit) and
//     beside the same read made on the UI thread (what the reader saves us from);
//   - the p95 of a 5-line bill save while a report runs on the reader, beside the same save with no
//     reader running.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>

#include "bench_app.h"
#include "core/async/guarded.h"
#include "core/database/store_reader.h"
#include "event_loop_stall.h"
#include "models/transaction_item_record.h"
#include "models/transaction_record.h"
#include "open_store.h"
#include "scale_bills.h"
#include "scale_store.h"

namespace {

ScaleShape bigStore()
{
    ScaleShape s;
    s.name = QStringLiteral("store");
    return s; // 5k parties, 10k items, 200k bills of 5 lines, 100k payments
}

void BM_IdleLoop_Heartbeat(benchmark::State& state)
{
    idleLoopHeartbeat(state);
}
BENCHMARK(BM_IdleLoop_Heartbeat)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PartyList_ThroughStoreReader(benchmark::State& state)
{
    OpenStore store(ScaleStore::workingCopy(bigStore(), QStringLiteral("kit")));
    StoreReader reader(store.helper);
    double worst = 0;
    qsizetype rows = 0;
    for (auto _ : state) {
        QObject guard;
        bool arrived = false;
        onSettled(reader.read<QList<QVariantMap>>([](DatabaseHelper& r) { return r.queryAllParties(); }), &guard,
                  [&](const QList<QVariantMap>& parties) {
                      rows = parties.size();
                      arrived = true;
                  },
                  [&](const AppError&) { arrived = true; });
        worst = std::max(worst, longestStallMs([&] { return arrived; }, 0));
    }
    state.counters["max_stall_ms"] = worst;
    state.counters["parties"] = double(rows);
}
BENCHMARK(BM_PartyList_ThroughStoreReader)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PartyList_OnTheUiThread(benchmark::State& state)
{
    OpenStore store(ScaleStore::workingCopy(bigStore(), QStringLiteral("kit")));
    double worst = 0;
    for (auto _ : state) {
        bool done = false;
        QTimer::singleShot(0, [&] {
            store.helper.queryAllParties();
            done = true;
        });
        worst = std::max(worst, longestStallMs([&] { return done; }, 0));
    }
    state.counters["max_stall_ms"] = worst;
}
BENCHMARK(BM_PartyList_OnTheUiThread)->Unit(benchmark::kMillisecond)->Iterations(5);

void saveBills(benchmark::State& state, bool withReport)
{
    OpenStore store(ScaleStore::workingCopy(bigStore(), withReport ? QStringLiteral("kit-save-report")
                                                                   : QStringLiteral("kit-save")));
    StoreReader reader(store.helper);
    std::atomic<bool> stop{false};
    std::atomic<int> reports{0};
    // The report keeps running, one after another, for as long as the saves go on.
    std::function<void()> next = [&] {
        if (stop) return;
        QObject* ctx = QCoreApplication::instance();
        onSettled(reader.read<qsizetype>([](DatabaseHelper& r) { return r.queryAllParties().size(); }), ctx,
                  [&](qsizetype) {
                      ++reports;
                      next();
                  },
                  [&](const AppError&) {});
    };
    if (withReport) {
        next();
        QElapsedTimer warm;
        warm.start();
        while (warm.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QList<double> ms;
    int n = 0;
    for (auto _ : state) {
        const ScaleBill bill = makeScaleSale(n++, 5, QStringLiteral("KIT/2627/"));
        QElapsedTimer t;
        t.start();
        store.helper.saveTransaction(bill.header, bill.lines);
        const double elapsed = t.nsecsElapsed() / 1e6;
        ms << elapsed;
        state.SetIterationTime(elapsed / 1000.0);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1); // let the next report start
    }
    stop = true;
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms.at(ms.size() / 2);
    state.counters["p95_ms"] = ms.at(std::min<qsizetype>(ms.size() - 1, qsizetype(0.95 * ms.size())));
    state.counters["reports_meanwhile"] = reports.load();
}

void BM_SaveBill5Lines_NoReader(benchmark::State& state)
{
    saveBills(state, false);
}
BENCHMARK(BM_SaveBill5Lines_NoReader)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

void BM_SaveBill5Lines_BesideRunningReport(benchmark::State& state)
{
    saveBills(state, true);
}
BENCHMARK(BM_SaveBill5Lines_BesideRunningReport)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

} // namespace

int main(int argc, char** argv)
{
    return runStoreBenchmarks(argc, argv);
}
