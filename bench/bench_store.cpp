// Benchmarks of the local store on generated data of shop scale: opening a large version-39
// file, upgrading a version-12 file, saving a 20-line bill and listing the parties with their
// computed balances. Where a figure has a yardstick, the same statements are run by the sqlite3
// shell on a copy of the same file and reported beside it (the "shell" benchmarks).
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <algorithm>

#include "core/database/database_helper.h"
#include "core/database/database_schema.h"
#include "core/utils/date_codec.h"
#include "models/transaction_item_record.h"
#include "models/transaction_record.h"
#include "platform/platform_services.h"
#include "open_store.h"
#include "bench_app.h"
#include "scale_bills.h"
#include "scale_store.h"
#include "sqlite_shell.h"

namespace {

ScaleShape bigStore()
{
    ScaleShape s;
    s.name = QStringLiteral("store");
    return s; // 5k parties, 10k items, 200k bills of 5 lines, 100k payments
}

// The store the save benchmarks write into: the big one, or with QUILLORA_BENCH_SAVE_BILLS=n
// bills (and half as many payments) for a run at another size, e.g. a million.
ScaleShape saveStore()
{
    ScaleShape s = bigStore();
    if (const int bills = qEnvironmentVariableIntValue("QUILLORA_BENCH_SAVE_BILLS"); bills > 0) {
        s.bills = bills;
        s.payments = bills / 2;
    }
    return s;
}

ScaleShape oldStore()
{
    ScaleShape s;
    s.name = QStringLiteral("old");
    s.version = 12;
    s.bills = 20000;
    s.payments = 10000;
    return s;
}

using Bill = ScaleBill;

Bill makeBill(int n)
{
    return makeScaleSale(n, 20, QStringLiteral("BN/2627/"));
}

// The statements saveTransaction runs for a sale without payment, as one shell line.
QString shellSaveLine(const Bill& bill)
{
    const QString business = SqliteShell::literal(QString(ScaleStore::kBusinessId));
    QVariantMap header = bill.header;
    header.insert("business_id", QString(ScaleStore::kBusinessId));
    QStringList columns = header.keys(), values, updates;
    for (const QString& c : columns) values << SqliteShell::literal(header.value(c));
    for (const QString& c : DatabaseSchema::columns("transactions"))
        if (c != "id") updates << QStringLiteral("%1 = excluded.%1").arg(c);
    QString sql = QStringLiteral("BEGIN IMMEDIATE; INSERT INTO transactions (%1) VALUES (%2) ON CONFLICT(id) DO UPDATE SET %3 RETURNING rowid; ")
                      .arg(columns.join(", "), values.join(", "), updates.join(", "));
    sql += QStringLiteral("UPDATE parties SET outstanding_balance = outstanding_balance + %1 WHERE id = %2 AND business_id = %3; ")
               .arg(SqliteShell::literal(header.value("total_amount")), SqliteShell::literal(header.value("party_id")), business);
    sql += QStringLiteral("DELETE FROM transaction_items WHERE transaction_id = %1; ").arg(SqliteShell::literal(header.value("id")));
    for (QVariantMap line : bill.lines) {
        line.insert("business_id", QString(ScaleStore::kBusinessId));
        QStringList lineValues;
        for (const QString& c : line.keys()) lineValues << SqliteShell::literal(line.value(c));
        sql += QStringLiteral("INSERT INTO transaction_items (%1) VALUES (%2); ").arg(line.keys().join(", "), lineValues.join(", "));
        sql += QStringLiteral("UPDATE items SET current_stock = current_stock - %1 WHERE id = %2 AND business_id = %3; ")
                   .arg(SqliteShell::literal(line.value("quantity")), SqliteShell::literal(line.value("item_id")), business);
    }
    return sql + QStringLiteral("COMMIT;\n");
}

QString allPartiesSql()
{
    // The statement of queryAllParties with the business id written in for its one placeholder.
    QString sql = DatabaseHelper::queryAllPartiesSql();
    return sql.replace(QLatin1Char('?'), SqliteShell::literal(QString(ScaleStore::kBusinessId))) + QStringLiteral(";\n");
}

} // namespace

static void BM_OpenVersion39Store(benchmark::State& state)
{
    const QString path = ScaleStore::workingCopy(bigStore(), "open");
    DatabaseHelper(path).database(); // first open makes what the program adds at open
    for (auto _ : state) {
        DatabaseHelper helper(path);
        benchmark::DoNotOptimize(&helper.database());
    }
}
BENCHMARK(BM_OpenVersion39Store)->Unit(benchmark::kMillisecond);

static void BM_UpgradeVersion12Store(benchmark::State& state)
{
    const QString source = ScaleStore::ensure(oldStore());
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = ScaleStore::workingCopy(oldStore(), "upgrade");
        state.ResumeTiming();
        DatabaseHelper helper(path);
        benchmark::DoNotOptimize(&helper.database());
    }
    (void)source;
}
BENCHMARK(BM_UpgradeVersion12Store)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_SaveTransaction20Lines(benchmark::State& state)
{
    const QString path = ScaleStore::workingCopy(saveStore(), "save");
    OpenStore store(path);
    QList<double> ms, cpu;
    int n = 0;
    // The largest the write-ahead log grew to over the back-to-back saves, in pages of 4 KiB.
    qint64 largestLog = 0;
    for (auto _ : state) {
        const Bill bill = makeBill(++n);
        QElapsedTimer timer;
        const double cpuBefore = cpuSeconds();
        timer.start();
        store.helper.saveTransaction(bill.header, bill.lines);
        const double elapsed = timer.nsecsElapsed() / 1e6;
        cpu << (cpuSeconds() - cpuBefore) * 1e3;
        ms << elapsed;
        state.SetIterationTime(elapsed / 1e3);
        largestLog = std::max(largestLog, QFileInfo(path + QStringLiteral("-wal")).size());
    }
    reportPercentiles(state, ms, cpu);
    state.counters["log_pages_max"] = double(largestLog / 4096);
}
BENCHMARK(BM_SaveTransaction20Lines)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(300);

static void BM_Shell_SaveTransaction20Lines(benchmark::State& state)
{
    if (!SqliteShell::available()) {
        state.SkipWithError("sqlite3 shell not installed");
        return;
    }
    const QString path = ScaleStore::workingCopy(saveStore(), "shell-save");
    DatabaseHelper(path).database(); // the same file as the program has it
    QString script = QStringLiteral("PRAGMA foreign_keys = ON;\n");
    for (int n = 1; n <= 300; ++n) script += shellSaveLine(makeBill(100000 + n));
    QList<double> ms, cpu;
    for (auto _ : state) {
        const QList<SqliteShell::Time> times = SqliteShell::timeLines(path, script);
        double total = 0;
        for (int i = 1; i < times.size(); ++i) { // the first line is the PRAGMA
            ms << times.at(i).real * 1e3;
            cpu << times.at(i).cpu * 1e3;
            total += times.at(i).real;
        }
        state.SetIterationTime(total / std::max<qsizetype>(1, times.size() - 1));
    }
    reportPercentiles(state, ms, cpu);
}
BENCHMARK(BM_Shell_SaveTransaction20Lines)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

static void BM_QueryAllParties(benchmark::State& state)
{
    OpenStore store(ScaleStore::workingCopy(bigStore(), "parties"));
    for (auto _ : state) {
        const QList<QVariantMap> rows = store.helper.queryAllParties();
        if (rows.size() != 5000) state.SkipWithError("wrong number of parties");
    }
}
BENCHMARK(BM_QueryAllParties)->Unit(benchmark::kMillisecond)->MinTime(2.0);

static void BM_Shell_QueryAllParties(benchmark::State& state)
{
    if (!SqliteShell::available()) {
        state.SkipWithError("sqlite3 shell not installed");
        return;
    }
    const QString path = ScaleStore::workingCopy(bigStore(), "shell-parties");
    DatabaseHelper(path).database();
    for (auto _ : state) {
        const QList<SqliteShell::Time> times = SqliteShell::timeLines(path, allPartiesSql());
        if (times.isEmpty()) state.SkipWithError("the shell timed nothing");
        else state.SetIterationTime(times.first().real);
    }
}
BENCHMARK(BM_Shell_QueryAllParties)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char** argv)
{
    return runStoreBenchmarks(argc, argv);
}
