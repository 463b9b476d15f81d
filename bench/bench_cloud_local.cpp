// The embedded cloud backend at the size of a large business: 50,000 bill documents written in
// commits of 500 (as a push would) and read back as one collection (as a restore would), and the
// cost of one password hash at the default PBKDF2 work factor (paid at every sign-in).
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include "bench_app.h"

#include "cloud_local/local_cloud_backend.h"

namespace {

// The read benchmark aborts unless listing the collection returns exactly this many documents.
constexpr int kDocuments = 50000;

// Each call draws a fresh random id, so repeated runs never collide. The bill number and total
// follow i, and party_id cycles through 300 values (i = 305 gives "p-5").
QVariantMap billRow(int i)
{
    return {{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
            {"bill_number", QStringLiteral("INV-2026-%1").arg(i)},
            {"transaction_type", "sale"},
            {"party_id", "p-" + QString::number(i % 300)},
            {"date", "2026-04-01T10:15:00.000"},
            {"total_amount", 1180.5 + i},
            {"pending_amount", 0.0},
            {"payment_status", "paid"},
            {"tax_amount", 180.07},
            {"cgst", 90.035},
            {"sgst", 90.035},
            {"igst", 0.0},
            {"is_synced", 0},
            {"items", QVariantList{QVariantMap{{"item_id", "i-1"}, {"quantity", 2.0}, {"rate", 500.0}, {"discount", 0.0}},
                                   QVariantMap{{"item_id", "i-2"}, {"quantity", 1.0}, {"rate", 180.5}, {"discount", 0.0}}}},
            {"updated_at", CloudDocuments::serverTimestamp()}};
}

// Each instance owns its own temporary folder, which is deleted with it, so every write run starts
// on an empty backend.
struct Cloud {
    QTemporaryDir dir;
    std::unique_ptr<LocalCloudBackend> backend;
    QString collection;

    Cloud()
    {
        LocalCloudConfig config;
        config.folder = dir.path();
        config.pbkdf2Iterations = 1000; // sign-up cost is measured on its own below
        backend = std::make_unique<LocalCloudBackend>(config);
        backend->initializeApp({}, CloudOptions{});
        CloudUser user;
        backend->signUp("owner@shop.in", "secret-pass", {}, &user);
        // The documents sit under the uid that sign-up filled in, inside one business's
        // transactions.
        collection = "users/" + user.uid + "/businesses/b1/transactions";
    }

    // Writes are sent in slices of kMaxWritesPerCommit, and any non-zero result from commit aborts
    // the run. With a limit of 500, the 50,000 documents make 100 full commits, so the final
    // partial commit after the loop has nothing to send.
    void writeAll()
    {
        QList<CloudWrite> slice;
        for (int i = 0; i < kDocuments; ++i) {
            slice << CloudWrite::set(collection + "/t" + QString::number(i), billRow(i));
            if (slice.size() == CloudDocuments::kMaxWritesPerCommit) {
                if (backend->commit(slice)) std::abort();
                slice.clear();
            }
        }
        if (!slice.isEmpty() && backend->commit(slice)) std::abort();
    }
};

void BM_LocalCloudWrite50k(benchmark::State& state)
{
    for (auto _ : state) {
        // Creating the folder, the backend and the signed-up user is kept out of the measured
        // time, so only the writes count.
        state.PauseTiming();
        Cloud cloud;
        state.ResumeTiming();
        cloud.writeAll();
    }
    // kIsRate divides the documents written across all iterations by the measured time.
    state.counters["docs/s"] = benchmark::Counter(double(kDocuments) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LocalCloudWrite50k)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

void BM_LocalCloudRead50k(benchmark::State& state)
{
    Cloud cloud;
    // The collection is filled once, before timing, so each iteration measures only the read.
    cloud.writeAll();
    for (auto _ : state) {
        QList<CloudDocument> documents;
        if (cloud.backend->list(cloud.collection, &documents) || documents.size() != kDocuments) std::abort();
        benchmark::DoNotOptimize(documents);
    }
    state.counters["docs/s"] = benchmark::Counter(double(kDocuments) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LocalCloudRead50k)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

void BM_PasswordHashAtDefaultWork(benchmark::State& state)
{
    QTemporaryDir dir;
    // pbkdf2Iterations is left as the config's default, unlike Cloud, so each sign-in pays the
    // real hashing cost.
    LocalCloudConfig config;
    config.folder = dir.path();
    LocalCloudBackend backend(config);
    backend.initializeApp({}, CloudOptions{});
    CloudUser user;
    backend.signUp("owner@shop.in", "secret-pass", {}, &user);
    for (auto _ : state) {
        // A non-zero result means the sign-in failed, and the benchmark stops rather than time a
        // failure.
        if (backend.signIn("owner@shop.in", "secret-pass", {}, &user)) std::abort();
    }
}
BENCHMARK(BM_PasswordHashAtDefaultWork)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
