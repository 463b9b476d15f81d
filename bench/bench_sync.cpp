// The cloud push and the account restore of a large business on the embedded cloud backend: 50,000
// bills with 250,000 lines, 2,000 parties, 5,000 items, 20,000 payments and 5,000 expenses. Each
// reports its seconds, the rows it moved per second, its ratio to the plain insert of the same rows
// into an empty store file measured in the same run (the limit that neither can pass, since both
// end in SQLite: the backend's file on a push, the store on a restore) and the process's peak
// resident memory while it ran.
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench_app.h"
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "cloud_local/local_cloud_services.h"
#include "core/database/database_helper.h"
#include "test_env.h"
#include "core/settings/file_preferences.h"
#include "core/settings/installation_settings.h"
#include "platform/platform_services.h"
#include "plain_insert.h"
#include "process_memory.h"
#include "scale_store.h"
#include "services/auth_service.h"
#include "services/sync_service.h"

namespace {

ScaleShape shape()
{
    ScaleShape s;
    s.name = QStringLiteral("sync");
    s.parties = 2000;
    s.items = 5000;
    s.bills = 50000;
    s.linesPerBill = 5;
    s.payments = 20000;
    s.expenses = 5000;
    return s;
}

const QStringList kTables = {"business_profile", "parties", "items", "transactions", "transaction_items", "payments",
                             "expenses"};

template <class T>
void await(QFuture<T> future)
{
    while (!future.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    future.waitForFinished(); // rethrows a failure
}

// A signed-in owner on a fresh embedded cloud, and a store holding the generated business.
struct Device {
    QTemporaryDir dir;
    std::unique_ptr<FilePreferences> prefs;
    std::shared_ptr<LocalCloudBackend> backend;
    std::unique_ptr<LocalCloudApp> app;
    std::unique_ptr<LocalCloudAccount> account;
    std::unique_ptr<LocalCloudDocuments> documents;
    std::unique_ptr<LocalCloudFiles> files;
    PlatformServices platform;
    InstallationSettings settings;
    AuthService auth{platform, settings};
    std::unique_ptr<DatabaseHelper> db;
    std::unique_ptr<SyncService> sync;
    qint64 rows = 0;

    Device()
    {
        prefs = std::make_unique<FilePreferences>(dir.filePath(QStringLiteral("preferences.ini")));
        LocalCloudConfig config;
        config.folder = dir.filePath(QStringLiteral("cloud"));
        config.pbkdf2Iterations = 1000;
        backend = std::make_shared<LocalCloudBackend>(config);
        app = std::make_unique<LocalCloudApp>(backend);
        account = std::make_unique<LocalCloudAccount>(backend);
        documents = std::make_unique<LocalCloudDocuments>(backend);
        files = std::make_unique<LocalCloudFiles>(backend);
        PlatformServices& s = platform;
        s.cloudApp = app.get();
        s.cloudAccount = account.get();
        s.cloudDocuments = documents.get();
        s.cloudFiles = files.get();
        s.preferences = prefs.get();
        backend->initializeApp({}, CloudOptions{});
        CloudUser user;
        if (backend->signUp(QStringLiteral("owner@shop.in"), QStringLiteral("secret-pass"), {}, &user)) std::abort();

        db = std::make_unique<DatabaseHelper>(ScaleStore::workingCopy(shape(), QStringLiteral("sync")));
        db->setAccountContext(&auth.accountContext());
        db->setActiveBusinessId(QString::fromLatin1(ScaleStore::kBusinessId));
        QVariantMap profile = db->database().queryFirst(QStringLiteral("SELECT * FROM business_profile")).value();
        db->saveBusinessProfile(profile); // owned by the signed-in account
        db->database().execute(QStringLiteral("UPDATE transactions SET is_synced = 0"));
        for (const QString& table : kTables) rows += db->database().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
        sync = std::make_unique<SyncService>(*db, platform, auth);
    }
    ~Device()
    {
        sync.reset();
        db.reset();
    }
};

void silence(QtMsgType, const QMessageLogContext&, const QString&) {}

// Beside its time, each of the two reports its ratio to a plain insert of the same rows run right
// after it, in wall time (x_plain) and in the process's CPU time (x_plain_cpu, which a busy
// machine disturbs less), and the process's peak resident memory while it ran (peak_MB; with the
// resident size when it started, rss_before_MB).
void reportAgainstPlain(benchmark::State& state, qint64 rows, Seconds spent, double peakMb, double rssBeforeMb)
{
    state.counters["rows"] = double(rows);
    state.counters["rows/s"] = benchmark::Counter(double(rows) * state.iterations(), benchmark::Counter::kIsRate);
    const Seconds plain = PlainInsert::run(shape());
    const double n = double(state.iterations());
    state.counters["plain_s"] = plain.wall;
    state.counters["plain_cpu_s"] = plain.cpu;
    state.counters["cpu_s"] = spent.cpu / n;
    state.counters["x_plain"] = spent.wall / n / plain.wall;
    state.counters["x_plain_cpu"] = spent.cpu / n / plain.cpu;
    state.counters["peak_MB"] = peakMb;
    state.counters["rss_before_MB"] = rssBeforeMb;
}

void BM_SyncPush50kBills(benchmark::State& state)
{
    qint64 rows = 0;
    Seconds spent;
    double peak = 0, before = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto device = std::make_unique<Device>();
        rows = device->rows;
        before = ProcessMemory::residentMb();
        ProcessMemory::resetPeak();
        const Stopwatch stopwatch;
        state.ResumeTiming();
        await(device->sync->syncAllUpImmediate());
        state.PauseTiming();
        const Seconds run = stopwatch.elapsed();
        spent.wall += run.wall;
        spent.cpu += run.cpu;
        peak = std::max(peak, ProcessMemory::peakMb());
        if (!device->db->getUnsyncedTransactions().isEmpty()) state.SkipWithError("bills left unsynced");
        device.reset();
        state.ResumeTiming();
    }
    reportAgainstPlain(state, rows, spent, peak, before);
}
BENCHMARK(BM_SyncPush50kBills)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The local query behind the parties step (balances computed from every bill and payment), shown
// apart from the push that runs it.
void BM_PushPartiesQuery(benchmark::State& state)
{
    Device device;
    for (auto _ : state) benchmark::DoNotOptimize(device.db->queryAllParties());
}
BENCHMARK(BM_PushPartiesQuery)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_SyncRestore50kBills(benchmark::State& state)
{
    auto device = std::make_unique<Device>();
    await(device->sync->syncAllUpImmediate());
    const qint64 rows = device->rows;
    Seconds spent;
    double peak = 0, before = 0;
    for (auto _ : state) {
        state.PauseTiming();
        before = ProcessMemory::residentMb();
        ProcessMemory::resetPeak();
        const Stopwatch stopwatch;
        state.ResumeTiming();
        await(device->sync->restoreDataDown());
        state.PauseTiming();
        const Seconds run = stopwatch.elapsed();
        spent.wall += run.wall;
        spent.cpu += run.cpu;
        peak = std::max(peak, ProcessMemory::peakMb());
        qint64 restored = 0;
        for (const QString& table : kTables)
            restored += device->db->database().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
        if (restored != rows) state.SkipWithError("restore lost rows");
        state.ResumeTiming();
    }
    reportAgainstPlain(state, rows, spent, peak, before);
}
BENCHMARK(BM_SyncRestore50kBills)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

// The limit: the same rows inserted into an empty store file of the same schema, with the
// program's indexes, through prepared statements in one transaction (see plain_insert.h).
void BM_PlainSqliteInsertSameRows(benchmark::State& state)
{
    qint64 rows = 0;
    double cpu = 0;
    for (auto _ : state) {
        Seconds seconds;
        try {
            seconds = PlainInsert::run(shape(), &rows);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        cpu += seconds.cpu;
        state.SetIterationTime(seconds.wall);
    }
    state.counters["rows"] = double(rows);
    state.counters["rows/s"] = benchmark::Counter(double(rows) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["cpu_s"] = cpu / double(state.iterations());
}
BENCHMARK(BM_PlainSqliteInsertSameRows)->Unit(benchmark::kSecond)->Iterations(3)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    TestEnv::pointHomeAt(home.path());
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("quillora-bench"));
    qInstallMessageHandler(silence); // a line per record would time the terminal, not the push
    return runBenchmarks(argc, argv);
}
