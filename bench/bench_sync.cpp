// The cloud push and the account restore of a large business on the embedded cloud backend: 50,000
// bills with 250,000 lines, 2,000 parties, 5,000 items, 20,000 payments and 5,000 expenses. Each
// reports its seconds and the rows it moved per second; beside them, the plain insert rate of the
// same rows into an empty store file (prepared statements in one transaction) is the limit that
// neither can pass, since both end in SQLite (the backend's file on a push, the store on a restore).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <memory>

#include "cloud_local/local_cloud_services.h"
#include "core/database/database_helper.h"
#include "test_env.h"
#include "core/settings/file_preferences.h"
#include "platform/platform_services.h"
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
        PlatformServices& s = PlatformServices::instance();
        s.cloudApp = app.get();
        s.cloudAccount = account.get();
        s.cloudDocuments = documents.get();
        s.cloudFiles = files.get();
        s.preferences = prefs.get();
        backend->initializeApp({}, CloudOptions{});
        CloudUser user;
        if (backend->signUp(QStringLiteral("owner@shop.in"), QStringLiteral("secret-pass"), {}, &user)) std::abort();

        db = std::make_unique<DatabaseHelper>(ScaleStore::workingCopy(shape(), QStringLiteral("sync")));
        db->setAccountContext(&AuthService::accountContext());
        db->setActiveBusinessId(QString::fromLatin1(ScaleStore::kBusinessId));
        QVariantMap profile = db->database().queryFirst(QStringLiteral("SELECT * FROM business_profile")).value();
        db->saveBusinessProfile(profile); // owned by the signed-in account
        db->database().execute(QStringLiteral("UPDATE transactions SET is_synced = 0"));
        for (const QString& table : kTables) rows += db->database().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
        sync = std::make_unique<SyncService>(*db);
    }
    ~Device()
    {
        sync.reset();
        db.reset();
        PlatformServices::instance() = PlatformServices();
    }
};

void silence(QtMsgType, const QMessageLogContext&, const QString&) {}

void BM_SyncPush50kBills(benchmark::State& state)
{
    qint64 rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto device = std::make_unique<Device>();
        rows = device->rows;
        state.ResumeTiming();
        await(device->sync->syncAllUpImmediate());
        state.PauseTiming();
        if (!device->db->getUnsyncedTransactions().isEmpty()) state.SkipWithError("bills left unsynced");
        device.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    state.counters["rows/s"] = benchmark::Counter(double(rows) * state.iterations(), benchmark::Counter::kIsRate);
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
    for (auto _ : state) {
        await(device->sync->restoreDataDown());
        state.PauseTiming();
        qint64 restored = 0;
        for (const QString& table : kTables)
            restored += device->db->database().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
        if (restored != rows) state.SkipWithError("restore lost rows");
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    state.counters["rows/s"] = benchmark::Counter(double(rows) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SyncRestore50kBills)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

// The limit: the same rows inserted into an empty store file of the same schema, with the
// program's indexes, through prepared statements in one transaction.
void BM_PlainSqliteInsertSameRows(benchmark::State& state)
{
    const QString source = ScaleStore::ensure(shape());
    QTemporaryDir dir;
    qint64 rows = 0;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = dir.filePath(QStringLiteral("plain-%1.db").arg(++run));
        DatabaseHelper(target).database(); // the schema and indexes of a new file
        sqlite3* db = nullptr;
        sqlite3_open(target.toUtf8().constData(), &db);
        const QByteArray attach = "ATTACH DATABASE '" + source.toUtf8().replace("'", "''") + "' AS src";
        sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr);
        // Rows are read into memory first, so only the inserts are timed.
        QList<QList<QVariant>> data;
        QList<QByteArray> inserts;
        for (const QString& table : kTables) {
            sqlite3_stmt* read = nullptr;
            sqlite3_prepare_v2(db, ("SELECT * FROM src." + table).toUtf8().constData(), -1, &read, nullptr);
            const int columns = sqlite3_column_count(read);
            QStringList marks;
            for (int c = 0; c < columns; ++c) marks << QStringLiteral("?");
            QStringList names;
            for (int c = 0; c < columns; ++c) names << QString::fromUtf8(sqlite3_column_name(read, c));
            inserts << QStringLiteral("INSERT INTO main.%1 (%2) VALUES (%3)").arg(table, names.join(','), marks.join(',')).toUtf8();
            while (sqlite3_step(read) == SQLITE_ROW) {
                QList<QVariant> row{QVariant(inserts.size() - 1)};
                for (int c = 0; c < columns; ++c) {
                    switch (sqlite3_column_type(read, c)) {
                    case SQLITE_INTEGER: row << QVariant(sqlite3_column_int64(read, c)); break;
                    case SQLITE_FLOAT: row << QVariant(sqlite3_column_double(read, c)); break;
                    case SQLITE_NULL: row << QVariant(); break;
                    default: row << QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, c))));
                    }
                }
                data << row;
            }
            sqlite3_finalize(read);
        }
        sqlite3_exec(db, "DETACH DATABASE src", nullptr, nullptr, nullptr);
        rows = data.size();
        QList<sqlite3_stmt*> statements;
        for (const QByteArray& sql : inserts) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
            statements << s;
        }
        state.ResumeTiming();

        QString error;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const QList<QVariant>& row : data) {
            sqlite3_stmt* s = statements.at(row.first().toInt());
            for (int c = 1; c < row.size(); ++c) {
                const QVariant& v = row.at(c);
                if (!v.isValid()) sqlite3_bind_null(s, c);
                else if (v.typeId() == QMetaType::LongLong) sqlite3_bind_int64(s, c, v.toLongLong());
                else if (v.typeId() == QMetaType::Double) sqlite3_bind_double(s, c, v.toDouble());
                else {
                    const QByteArray text = v.toString().toUtf8();
                    sqlite3_bind_text(s, c, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                }
            }
            if (sqlite3_step(s) != SQLITE_DONE && error.isEmpty()) error = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_reset(s);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);

        state.PauseTiming();
        for (sqlite3_stmt* s : statements) sqlite3_finalize(s);
        sqlite3_close(db);
        state.ResumeTiming();
        if (!error.isEmpty()) {
            state.SkipWithError(error.toUtf8().constData());
            break;
        }
    }
    state.counters["rows"] = double(rows);
    state.counters["rows/s"] = benchmark::Counter(double(rows) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainSqliteInsertSameRows)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    TestEnv::pointHomeAt(home.path());
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("quillora-bench"));
    qInstallMessageHandler(silence); // a line per record would time the terminal, not the push
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
