// The cloud push and the account restore of a large business on the embedded cloud backend: 50,000
// bills with 250,000 lines, 2,000 parties, 5,000 items, 20,000 payments and 5,000 expenses. Each
// reports its seconds, the rows it moved per second, its ratio to the plain insert of the same rows
// into an empty store file measured in the same run (the limit that neither can pass, since both
// end in SQLite: the backend's file on a push, the store on a restore) and the process's peak
// resident memory while it ran.
//
// Then the live push after a save, on shops of 2k, 20k and 200k bills whose cloud copy is current:
// one cash sale of 5 lines and the push it starts (documents written, push time, the longest stall
// of the event loop, peak resident memory), and ten such saves a second apart (the same, plus the
// time from the first save until the last push ended and the most commits under way at once).
// The live push runs on the embedded cloud (rest:0) and the same on the hosted cloud's REST backend
// (rest:1) against its loopback fake, which answers from a thread of its own so that its work is
// not counted as the program's. The first push of a 20k-bill shop and the restore of it report,
// on either backend, the longest stall of the event loop while they run.
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench_app.h"
#include "event_loop_stall.h"
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "cloud_local/local_cloud_services.h"
#include "cloud_rest/rest_cloud_services.h"
#include "fake_cloud_server.h"
#include "fake_secure_store.h"
#include "core/database/database_helper.h"
#include "core/database/store_reader.h"
#include "test_env.h"
#include "core/settings/file_preferences.h"
#include "core/settings/installation_settings.h"
#include "platform/platform_services.h"
#include "plain_insert.h"
#include "process_memory.h"
#include "scale_store.h"
#include "models/transaction_item_record.h"
#include "models/transaction_record.h"
#include "services/auth_service.h"
#include "services/cloud_layout.h"
#include "services/sync_service.h"

#include <QElapsedTimer>
#include <QSet>
#include <QThread>
#include <QUuid>

#include <ctime>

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

// The embedded backend's documents, counting what the pushes write: documents written, and the
// most commits under way at once (more than one means two pushes were writing side by side).
class CountingDocuments final : public CloudDocuments {
public:
    explicit CountingDocuments(CloudDocuments* inner) : _inner(inner) {}
    qint64 documents = 0;
    int inFlight = 0;
    int mostInFlight = 0;
    // The longest the UI thread spent in one commit call of the backend, and in what the push did
    // with one answer (its next read asked for, its marks written).
    double longestCallMs = 0;
    double longestAnswerMs = 0;
    // The longest the UI thread spent on one page of a read as it came; replacing is set once the
    // last page of a restore has come, after which the restore replaces the store.
    double longestPageMs = 0;
    bool replacing = false;

    void get(const QString& p, DocumentCallback done) override { _inner->get(p, std::move(done)); }
    void set(const QString& p, const QVariantMap& d, bool merge, DoneCallback done) override
    {
        commit({merge ? CloudWrite::merge(p, d) : CloudWrite::set(p, d)}, std::move(done));
    }
    void update(const QString& p, const QVariantMap& f, DoneCallback done) override { commit({CloudWrite::update(p, f)}, std::move(done)); }
    void remove(const QString& p, DoneCallback done) override { commit({CloudWrite::remove(p)}, std::move(done)); }
    void list(const QString& c, ListCallback done) override { _inner->list(c, std::move(done)); }
    void listPages(const QString& c, int pageSize, PageCallback onPage) override
    {
        // The last page of the last list a restore reads is where it goes on to replace the store.
        const bool lastList = c.endsWith(QLatin1Char('/') + cloud_layout::kBusinessCollections.last());
        _inner->listPages(c, pageSize, [this, lastList, onPage = std::move(onPage)](CloudError e, QList<CloudDocument> page,
                                                                                    std::function<void()> next) {
            if (lastList && !next) replacing = true;
            QElapsedTimer answer;
            answer.start();
            onPage(e, std::move(page), std::move(next));
            longestPageMs = std::max(longestPageMs, double(answer.nsecsElapsed()) / 1e6);
        });
    }
    void query(const QString& c, const QString& f, const QVariant& v, ListCallback done) override { _inner->query(c, f, v, std::move(done)); }
    int watch(const QString& c, const QString& f, const QVariant& v, ListCallback done) override { return _inner->watch(c, f, v, std::move(done)); }
    void unwatch(int id) override { _inner->unwatch(id); }
    // The documents written at least once (by a hash of their paths: the paths themselves would
    // weigh on the push's own peak memory).
    QSet<size_t> distinct;
    void commit(const QList<CloudWrite>& writes, DoneCallback done) override
    {
        documents += writes.size();
        for (const CloudWrite& w : writes) distinct.insert(qHash(w.path, 0x5eed));
        mostInFlight = std::max(mostInFlight, ++inFlight);
        QElapsedTimer call;
        call.start();
        _inner->commit(writes, [this, done = std::move(done)](CloudError e) {
            --inFlight;
            QElapsedTimer answer;
            answer.start();
            done(e);
            longestAnswerMs = std::max(longestAnswerMs, double(answer.nsecsElapsed()) / 1e6);
        });
        longestCallMs = std::max(longestCallMs, double(call.nsecsElapsed()) / 1e6);
    }

private:
    CloudDocuments* _inner;
};

// The loopback fake of the hosted cloud, made, answering and deleted on a thread of its own.
class LoopbackCloud {
public:
    LoopbackCloud()
    {
        _thread.start();
        _home.moveToThread(&_thread);
        QMetaObject::invokeMethod(&_home, [this] {
            _server = std::make_unique<FakeCloudServer>();
            _server->pageSize = 1000; // the pages are as large as the client asks, as the hosted cloud's are
        }, Qt::BlockingQueuedConnection);
    }
    ~LoopbackCloud()
    {
        QMetaObject::invokeMethod(&_home, [this] { _server.reset(); }, Qt::BlockingQueuedConnection);
        _thread.quit();
        _thread.wait();
    }
    CloudOptions options() const { return _server->options(); }

private:
    QThread _thread;
    QObject _home;
    std::unique_ptr<FakeCloudServer> _server;
};

enum class Backend { Embedded, Rest };

// A signed-in owner on a fresh embedded cloud (or on the loopback fake of the hosted one), and a
// store holding the generated business: every bill unsynced (a first push), or, with cloudCurrent,
// every bill and record taken as already in the cloud (a shop whose pushes have kept up).
struct Device {
    QTemporaryDir dir;
    std::unique_ptr<FilePreferences> prefs;
    std::shared_ptr<LocalCloudBackend> backend;
    std::unique_ptr<LocalCloudApp> app;
    std::unique_ptr<LocalCloudAccount> account;
    std::unique_ptr<LocalCloudDocuments> localDocuments;
    std::unique_ptr<CountingDocuments> documents;
    std::unique_ptr<LocalCloudFiles> files;
    std::unique_ptr<LoopbackCloud> loopback;
    FakeSecureStore secureStore;
    std::shared_ptr<RestCloudClient> restClient;
    std::unique_ptr<RestCloudApp> restApp;
    std::unique_ptr<RestCloudAccount> restAccount;
    std::unique_ptr<RestCloudDocuments> restDocuments;
    std::unique_ptr<RestCloudFiles> restFiles;
    PlatformServices platform;
    InstallationSettings settings;
    AuthService auth{platform, settings};
    std::unique_ptr<DatabaseHelper> db;
    std::unique_ptr<StoreReader> reader;
    std::unique_ptr<SyncService> sync;
    qint64 rows = 0;

    explicit Device(const ScaleShape& scale = shape(), bool cloudCurrent = false, Backend kind = Backend::Embedded)
    {
        prefs = std::make_unique<FilePreferences>(dir.filePath(QStringLiteral("preferences.ini")));
        if (kind == Backend::Rest) {
            useRest();
        } else {
            useEmbedded();
        }
        prefs->setValue(AuthService::kUserRoleKey, QStringLiteral("admin"));
        platform.preferences = prefs.get();
        finishSetUp(scale, cloudCurrent);
    }

    void useEmbedded()
    {
        LocalCloudConfig config;
        config.folder = dir.filePath(QStringLiteral("cloud"));
        config.pbkdf2Iterations = 1000;
        backend = std::make_shared<LocalCloudBackend>(config);
        app = std::make_unique<LocalCloudApp>(backend);
        account = std::make_unique<LocalCloudAccount>(backend);
        localDocuments = std::make_unique<LocalCloudDocuments>(backend);
        documents = std::make_unique<CountingDocuments>(localDocuments.get());
        files = std::make_unique<LocalCloudFiles>(backend);
        PlatformServices& s = platform;
        s.cloudApp = app.get();
        s.cloudAccount = account.get();
        s.cloudDocuments = documents.get();
        s.cloudFiles = files.get();
        backend->initializeApp({}, CloudOptions{});
        CloudUser user;
        if (backend->signUp(QStringLiteral("owner@shop.in"), QStringLiteral("secret-pass"), {}, &user)) std::abort();
    }

    void useRest()
    {
        loopback = std::make_unique<LoopbackCloud>();
        restClient = std::make_shared<RestCloudClient>(&secureStore);
        restApp = std::make_unique<RestCloudApp>(restClient);
        restAccount = std::make_unique<RestCloudAccount>(restClient);
        restDocuments = std::make_unique<RestCloudDocuments>(restClient);
        documents = std::make_unique<CountingDocuments>(restDocuments.get());
        restFiles = std::make_unique<RestCloudFiles>(restClient);
        PlatformServices& s = platform;
        s.cloudApp = restApp.get();
        s.cloudAccount = restAccount.get();
        s.cloudDocuments = documents.get();
        s.cloudFiles = restFiles.get();
        s.secureStore = &secureStore;
        std::optional<CloudError> started;
        restApp->initialize(loopback->options(), [&](CloudError e) { started = e; });
        while (!started) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (*started) std::abort();
        std::optional<CloudError> signedUp;
        restAccount->signUp(QStringLiteral("owner@shop.in"), QStringLiteral("secret-pass"),
                            [&](CloudError e, std::optional<CloudUser>) { signedUp = e; });
        while (!signedUp) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (*signedUp) std::abort();
    }

    void finishSetUp(const ScaleShape& scale, bool cloudCurrent)
    {
        db = std::make_unique<DatabaseHelper>(ScaleStore::workingCopy(scale, scale.name), prefs.get());
        db->setAccountContext(&auth.accountContext());
        db->setActiveBusinessId(QString::fromLatin1(ScaleStore::kBusinessId));
        QVariantMap profile = db->database().queryFirst(QStringLiteral("SELECT * FROM business_profile")).value();
        db->saveBusinessProfile(profile); // owned by the signed-in account
        db->database().execute(QStringLiteral("UPDATE transactions SET is_synced = %1").arg(cloudCurrent ? 1 : 0));
        if (cloudCurrent) forgetChanges();
        for (const QString& table : kTables) rows += db->database().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
        reader = std::make_unique<StoreReader>(*db);
        sync = std::make_unique<SyncService>(*db, *reader, platform, auth);
    }
    ~Device()
    {
        sync.reset();
        reader.reset();
        db.reset();
    }

    // The store's marks of records changed since the last push, when it keeps any, cleared.
    void forgetChanges()
    {
        if (db->database().scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sync_changes'")).toInt() > 0)
            db->database().execute(QStringLiteral("DELETE FROM sync_changes"));
    }

    // One cash sale of five lines, paid in full, as the checkout saves it.
    void saveCashSale(const ScaleShape& scale, int n)
    {
        TransactionRecord bill;
        bill.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        bill.transactionType = TransactionType::sale;
        bill.partyId = ScaleStore::partyId(n % scale.parties);
        bill.billNumber = QStringLiteral("LIVE-%1").arg(n);
        bill.date = QDateTime::currentDateTime();
        bill.paymentStatus = PaymentStatus::paid;
        QList<QVariantMap> lines;
        for (int l = 0; l < 5; ++l) {
            TransactionItemRecord line;
            line.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            line.transactionId = bill.id;
            line.itemId = ScaleStore::itemId((n * 37 + l * 101) % scale.items);
            line.quantity = 1;
            line.rateApplied = 120.5;
            bill.totalAmount += 120.5;
            lines << line.toMap();
        }
        QVariantMap payment{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"party_id", bill.partyId},
                            {"amount", bill.totalAmount}, {"payment_type", "in"}, {"payment_mode", "Cash"},
                            {"date", bill.toMap().value("date")}};
        db->saveTransaction(bill.toMap(), lines, payment);
    }
};

// The CPU time the store reader's thread has spent so far, read on that thread: reads run one at a
// time in the order asked, so one asked after a push has ended sees every read of that push.
double readerCpuSeconds(StoreReader& reader)
{
    QFuture<double> cpu = reader.read<double>([](DatabaseHelper&) {
        timespec spent{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
        return double(spent.tv_sec) + double(spent.tv_nsec) / 1e9;
    });
    await(cpu);
    return cpu.result();
}

void silence(QtMsgType, const QMessageLogContext&, const QString&) {}

// Beside its time, each of the two reports its ratio to a plain insert of the same rows run right
// after it, in wall time (x_plain) and in the process's CPU time (x_plain_cpu, which a busy
// machine disturbs less), and the process's peak resident memory while it ran (peak_MB; with the
// resident size when it started, rss_before_MB). The console's peak_rss_MB of these two counts the
// plain insert as well, which holds every row in memory before it inserts (over 400 MB at 50,000
// bills), and starts from what the process kept of the benchmark before; peak_MB is the push's or
// the restore's own.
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
    double peak = 0, before = 0, readerCpu = 0, stall = 0, written = 0, distinct = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto device = std::make_unique<Device>();
        rows = device->rows;
        const double readerBefore = readerCpuSeconds(*device->reader);
        before = ProcessMemory::residentMb();
        ProcessMemory::resetPeak();
        const Stopwatch stopwatch;
        state.ResumeTiming();
        QFuture<void> push = device->sync->syncAllUp();
        stall = std::max(stall, longestStallMs([&] { return push.isFinished(); }, 0));
        push.waitForFinished();
        state.PauseTiming();
        const Seconds run = stopwatch.elapsed();
        written = double(device->documents->documents);
        distinct = double(device->documents->distinct.size());
        spent.wall += run.wall;
        spent.cpu += run.cpu;
        peak = std::max(peak, ProcessMemory::peakMb());
        readerCpu += readerCpuSeconds(*device->reader) - readerBefore;
        if (!device->db->getUnsyncedTransactions().isEmpty()) state.SkipWithError("bills left unsynced");
        device.reset();
        state.ResumeTiming();
    }
    reportAgainstPlain(state, rows, spent, peak, before);
    // The CPU the push's reads of the store cost on the reader's thread (part of cpu_s).
    state.counters["reader_cpu_s"] = readerCpu / double(state.iterations());
    // Documents written, documents written at least once, and per bill; the longest stall of the
    // event loop while the push ran.
    state.counters["docs_written"] = written;
    state.counters["docs_distinct"] = distinct;
    state.counters["docs_per_bill"] = written / double(shape().bills);
    state.counters["max_stall_ms"] = stall;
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

// The full push's reads of the records with their change marks, every page of the five tables,
// shown apart from the push that runs them (the CPU column is this thread's).
void BM_PushRecordPages(benchmark::State& state)
{
    Device device;
    qint64 rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const QString& table : DatabaseHelper::changeMarkedTables()) {
            QVariant after;
            for (;;) {
                const QVariant from = after;
                const QList<DatabaseHelper::RowToPush> page =
                    device.db->getRowsToPush(table, true, after, CloudDocuments::kMaxWritesPerCommit, &after);
                if (page.isEmpty() && after == from) break; // a page may be empty before the end (held records)
                rows += page.size();
            }
        }
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_PushRecordPages)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

void BM_SyncRestore50kBills(benchmark::State& state)
{
    auto device = std::make_unique<Device>();
    await(device->sync->syncAllUp());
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
        if (restored != rows) {
            state.SkipWithError("restore lost rows");
            break;
        }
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

// --- The live push after saves --------------------------------------------------------------

ScaleShape liveShape(int bills)
{
    ScaleShape s;
    s.name = QStringLiteral("sync-live-%1").arg(bills);
    s.bills = bills;
    s.linesPerBill = 5;
    s.parties = bills / 40;
    s.items = bills / 20;
    s.payments = bills / 2;
    s.expenses = bills / 20;
    return s;
}

// The second argument of the live push's benchmarks: 0 the embedded cloud, 1 the REST backend.
Backend backendOf(const benchmark::State& state)
{
    return state.range(1) == 1 ? Backend::Rest : Backend::Embedded;
}

// Shops of 2k, 20k and 200k bills, on either backend.
void liveArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"bills", "rest"});
    for (const int backend : {0, 1})
        for (const int bills : {2000, 20000, 200000}) b->Args({bills, backend});
}

// Starts the push as a screen does after a save; the time the call itself holds the loop is a
// stall like any other.
QFuture<void> startPush(Device& device, double& worstStallMs)
{
    QElapsedTimer call;
    call.start();
    QFuture<void> push = device.sync->syncAllUpImmediate();
    worstStallMs = std::max(worstStallMs, double(call.elapsed()));
    return push;
}

// One cash sale, then its push: per push, the documents written, the time until it ended, the
// longest stall of the event loop meanwhile and the peak resident memory.
void BM_LivePushAfterOneSave(benchmark::State& state)
{
    const ScaleShape scale = liveShape(int(state.range(0)));
    Device device(scale, true, backendOf(state));
    double worstStall = 0, peak = 0, pushMs = 0;
    qint64 documents = 0;
    int n = 0;
    for (auto _ : state) {
        device.saveCashSale(scale, n++);
        const qint64 before = device.documents->documents;
        ProcessMemory::resetPeak();
        QElapsedTimer clock;
        clock.start();
        QFuture<void> push = startPush(device, worstStall);
        worstStall = std::max(worstStall, longestStallMs([&] { return push.isFinished(); }, 0));
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        pushMs = std::max(pushMs, ms);
        state.SetIterationTime(ms / 1000);
        push.waitForFinished();
        documents = std::max(documents, device.documents->documents - before);
        peak = std::max(peak, ProcessMemory::peakMb());
    }
    state.counters["bills"] = scale.bills;
    state.counters["docs_per_save"] = double(documents);
    state.counters["push_ms_max"] = pushMs;
    state.counters["max_stall_ms"] = worstStall;
    state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_LivePushAfterOneSave)->Apply(liveArgs)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// Ten cash sales a second apart, each starting its push: the documents all of them wrote, the
// time from the first save until the last push ended, the longest stall of the event loop, the
// most commits under way at once and the peak resident memory.
void BM_LivePushTenSavesASecondApart(benchmark::State& state)
{
    const ScaleShape scale = liveShape(int(state.range(0)));
    Device device(scale, true, backendOf(state));
    for (auto _ : state) {
        const qint64 before = device.documents->documents;
        device.documents->mostInFlight = 0;
        ProcessMemory::resetPeak();
        double worstStall = 0;
        QList<QFuture<void>> pushes;
        QElapsedTimer clock;
        clock.start();
        QTimer saves;
        saves.setTimerType(Qt::PreciseTimer);
        int saved = 0;
        double longestSave = 0;
        device.documents->longestCallMs = 0;
        device.documents->longestAnswerMs = 0;
        const auto saveOne = [&] {
            QElapsedTimer save;
            save.start();
            device.saveCashSale(scale, 1000 + saved++);
            longestSave = std::max(longestSave, double(save.nsecsElapsed()) / 1e6);
            pushes << startPush(device, worstStall);
            if (saved == 10) saves.stop();
        };
        QObject::connect(&saves, &QTimer::timeout, saveOne);
        saveOne();
        saves.start(1000);
        const auto allDone = [&] {
            if (saved < 10) return false;
            for (const QFuture<void>& p : pushes)
                if (!p.isFinished()) return false;
            return true;
        };
        worstStall = std::max(worstStall, longestStallMs(allDone, 0));
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        state.counters["docs_written"] = double(device.documents->documents - before);
        state.counters["until_current_s"] = seconds;
        state.counters["max_stall_ms"] = worstStall;
        state.counters["most_commits_at_once"] = device.documents->mostInFlight;
        state.counters["save_ms_max"] = longestSave;
        state.counters["commit_call_ms_max"] = device.documents->longestCallMs;
        state.counters["answer_ms_max"] = device.documents->longestAnswerMs;
        state.counters["peak_MB"] = ProcessMemory::peakMb();
    }
    state.counters["bills"] = scale.bills;
}
BENCHMARK(BM_LivePushTenSavesASecondApart)->Apply(liveArgs)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

// The push of every bill of a shop whose cloud copy is not current (its first push, or a push to
// another account), on either backend: the longest stall of the event loop while it runs, and
// the longest the UI thread spent in one commit call of the backend and on one answer.
void BM_FirstPushStall(benchmark::State& state)
{
    const ScaleShape scale = liveShape(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto device = std::make_unique<Device>(scale, false, backendOf(state));
        ProcessMemory::resetPeak();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        double worstStall = 0;
        QFuture<void> push = startPush(*device, worstStall);
        worstStall = std::max(worstStall, longestStallMs([&] { return push.isFinished(); }, 0));
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        push.waitForFinished();
        state.counters["docs_written"] = double(device->documents->documents);
        state.counters["docs_distinct"] = double(device->documents->distinct.size());
        state.counters["peak_MB"] = ProcessMemory::peakMb();
        state.counters["max_stall_ms"] = worstStall;
        state.counters["commit_call_ms_max"] = device->documents->longestCallMs;
        state.counters["answer_ms_max"] = device->documents->longestAnswerMs;
        state.PauseTiming();
        device.reset();
        state.ResumeTiming();
    }
    state.counters["bills"] = scale.bills;
}
BENCHMARK(BM_FirstPushStall)->ArgNames({"bills", "rest"})->Args({20000, 0})->Args({20000, 1})->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

// The restore of every record of a shop from either cloud, whose copy there is current: the
// longest stall of the event loop while its pages are read and staged, and the longest the UI
// thread spent on one page once the backend had answered it.
// The stalls are told apart: while the pages are read and staged (read_stall_ms), and in all
// (max_stall_ms, which holds the replace of the store at the end).
void BM_RestoreStall(benchmark::State& state)
{
    const ScaleShape scale = liveShape(int(state.range(0)));
    auto device = std::make_unique<Device>(scale, false, backendOf(state));
    await(device->sync->syncAllUp());
    for (auto _ : state) {
        CountingDocuments& documents = *device->documents;
        documents.longestPageMs = 0;
        documents.replacing = false;
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0, worstRead = 0, worstAll = 0;
        QTimer heartbeat;
        heartbeat.setTimerType(Qt::PreciseTimer);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            worstAll = std::max(worstAll, now - last - 16);
            if (!documents.replacing) worstRead = std::max(worstRead, now - last - 16);
            last = now;
        });
        heartbeat.start(16);
        QFuture<void> restore = device->sync->restoreDataDown();
        worstRead = worstAll = clock.elapsed(); // the call itself holds the loop too
        last = clock.elapsed();
        while (!restore.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        worstAll = std::max(worstAll, clock.elapsed() - last - 16);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        restore.waitForFinished();
        state.counters["read_stall_ms"] = double(worstRead);
        state.counters["max_stall_ms"] = double(worstAll);
        state.counters["page_ms_max"] = documents.longestPageMs;
    }
    state.counters["bills"] = scale.bills;
}
BENCHMARK(BM_RestoreStall)->ArgNames({"bills", "rest"})->Args({20000, 0})->Args({20000, 1})->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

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
