// Benchmarks of the report queries on the generated reports store: 200k bills with 1M lines,
// 150k payments, 20k expenses, 5k parties and 10k items, plus 10% of each in a second business.
//
// Each query of the store (BM_Report) stands beside the same result computed by the sqlite3
// shell on a copy of the same file, indexes included (BM_ShellReport): the fastest SQL we know
// for it. The goal is at most 1.5 times the shell and never above 1 s. BM_ReportAgainstItsSql
// times each report beside that same SQL stepped through SQLite's C API in the same process, and
// BM_ReportAgainstTheShell the reports of the goal beside the shell, in turns. BM_ShellPartForm times
// the per-item form of top sellers that the grouped pass replaces.
// BM_StoreSize reports the file before and after the indexes that the reports added, and
// BM_SaveTransaction5Lines the bill save with them in place (goal: p95 under 10 ms).
//
// "Now" is fixed at the evening of the last generated day, so today's and this month's figures
// have data.
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>

#include "core/database/database_helper.h"
#include "core/database/store_reader.h"
#include "features/reports/controllers/history_list_model.h"
#include "models/transaction_item_record.h"
#include "models/transaction_record.h"
#include "open_store.h"
#include "bench_app.h"
#include "process_memory.h"
#include "raw_statement.h"
#include "scale_bills.h"
#include "report_store_shape.h"
#include "scale_store.h"
#include "sqlite_shell.h"

namespace {

// The generated file, opened once by the program so that it holds the indexes made at open
// (otherwise every working copy would make them again).
QString workingCopy(const QString& tag)
{
    static const bool opened = [] {
        DatabaseHelper(ScaleStore::ensure(reportStoreShape())).database();
        return true;
    }();
    (void)opened;
    return ScaleStore::workingCopy(reportStoreShape(), tag);
}

class FixedClock final : public Clock {
public:
    QDateTime now() const override { return ScaleStore::lastGeneratedDay(); }
};

// The reports store opened by the program, with "now" fixed.
const FixedClock& fixedClock()
{
    static const FixedClock fixed;
    return fixed;
}

struct ReportStore : OpenStore {
    explicit ReportStore(const QString& tag) : OpenStore(workingCopy(tag), &fixedClock()) {}
};

QString lit(const QString& text)
{
    return SqliteShell::literal(text);
}

const QString kBusiness = lit(QString::fromLatin1(ScaleStore::kBusinessId));
const QString kItem = lit(ScaleStore::itemId(123));
const QString kParty = lit(ScaleStore::partyId(42));
// The period of the GST figures: the financial year 2025-26.
const QDateTime kGstStart(QDate(2025, 4, 1), QTime(0, 0));
const QDateTime kGstEnd(QDate(2026, 3, 31), QTime(23, 59, 59, 999));
// The key of the 10th page of the whole history list, taken once from the store.
QString gPageDate, gPageId;

struct Report {
    const char* name;
    std::function<qsizetype(DatabaseHelper&)> run; // the number of rows (or 1 for a figure)
    QString shell;                                 // the shell's form, one statement
};

QString linesOfBills()
{
    return QStringLiteral("FROM transactions t JOIN transaction_items ti ON ti.transaction_id = t.id "
                          "WHERE t.business_id = %1 AND ti.business_id = %1")
        .arg(kBusiness);
}

QList<Report> reports()
{
    const QString today = lit(ScaleStore::lastGeneratedDay().date().toString("yyyy-MM-dd"));
    const QString tomorrow = lit(ScaleStore::lastGeneratedDay().date().addDays(1).toString("yyyy-MM-dd"));
    const QDate month = ScaleStore::lastGeneratedDay().date();
    const QString sixMonthsAgo = lit(QDate(month.year(), month.month(), 1).addMonths(-5).toString("yyyy-MM-dd"));
    const QString nextMonth = lit(QDate(month.year(), month.month(), 1).addMonths(1).toString("yyyy-MM-dd"));
    const QString history =
        QStringLiteral("SELECT t.id, t.transaction_type, t.party_id, p.name AS party_name, t.bill_number, t.date, t.due_date, "
                       "t.payment_status, t.total_amount, t.attachment_path, t.attachment_url FROM transactions t "
                       "LEFT JOIN parties p ON p.id = t.party_id AND p.business_id = t.business_id WHERE t.business_id = %1")
            .arg(kBusiness);
    const QString gst = QStringLiteral(
        "SELECT SUM(s * (IFNULL(total_amount, 0) - IFNULL(tax_amount, 0))), SUM(s * IFNULL(cgst, 0)), SUM(s * IFNULL(sgst, 0)),"
        " SUM(s * IFNULL(igst, 0)), SUM(s * IFNULL(tax_amount, 0)) FROM (SELECT *, CASE WHEN transaction_type = '%2' THEN 1 ELSE -1 END AS s "
        "FROM transactions WHERE business_id = %1 AND transaction_type IN ('%2', '%3') AND date >= '2025-04-01T00:00:00.000' "
        "AND date <= '2026-03-31T23:59:59.999')");
    const QString billSums = QStringLiteral(
        "SUM(CASE transaction_type WHEN 'sale' THEN total_amount WHEN 'saleReturn' THEN -total_amount END),"
        " SUM(CASE transaction_type WHEN 'purchase' THEN total_amount WHEN 'purchaseReturn' THEN -total_amount END)");

    return {
        {"history: first page of 100",
         [](DatabaseHelper& h) { return h.queryAllTransactionsWithDetails(DatabaseHelper::HistoryPage{}).size(); },
         history + QStringLiteral(" ORDER BY t.date DESC, t.id DESC LIMIT 100")},
        {"history: 10th page of 100",
         [](DatabaseHelper& h) {
             DatabaseHelper::HistoryPage page;
             page.afterDate = gPageDate;
             page.afterId = gPageId;
             return h.queryAllTransactionsWithDetails(page).size();
         },
         QString()}, // filled in by the shell benchmark from the key
        {"history: first page of purchase returns",
         [](DatabaseHelper& h) {
             DatabaseHelper::HistoryPage page;
             page.transactionType = QStringLiteral("purchaseReturn");
             return h.queryAllTransactionsWithDetails(page).size();
         },
         history + QStringLiteral(" AND t.transaction_type = 'purchaseReturn' ORDER BY t.date DESC, t.id DESC LIMIT 100")},
        // The screen shows the party, bill number, kind, due date (or date) and pending amount of
        // each; the report reads those (and the party's kind), not every column.
        {"due reminders", [](DatabaseHelper& h) { return h.getDueReminders().size(); },
         QStringLiteral("SELECT t.transaction_type, t.bill_number, t.date, t.due_date, t.pending_amount, "
                        "p.name AS party_name, p.party_type FROM transactions t JOIN parties p "
                        "ON p.id = t.party_id AND p.business_id = t.business_id WHERE t.business_id = %1 AND t.pending_amount > 0 "
                        "ORDER BY t.due_date ASC, t.date ASC")
             .arg(kBusiness)},
        {"item stock ledger", [](DatabaseHelper& h) { return h.getItemStockLedger(ScaleStore::itemId(123)).size(); },
         QStringLiteral("SELECT t.date, t.bill_number, t.transaction_type, ti.quantity FROM transaction_items ti JOIN transactions t "
                        "ON t.id = ti.transaction_id WHERE ti.item_id = %1 AND ti.business_id = %2 "
                        "ORDER BY datetime(t.date) DESC, t.date DESC")
             .arg(kItem, kBusiness)},
        {"top selling items", [](DatabaseHelper& h) { return h.getTopSellingItems().size(); },
         QStringLiteral("SELECT i.name, s.total_qty, i.current_stock FROM (SELECT ti.item_id, SUM(ti.quantity) AS total_qty %1 "
                        "AND t.transaction_type = 'sale' GROUP BY ti.item_id) s JOIN items i ON i.id = s.item_id "
                        "ORDER BY s.total_qty DESC, i.rowid LIMIT 5")
             .arg(linesOfBills())},
        {"stock summary", [](DatabaseHelper& h) { return h.getStoreLedgerSummary().size(); },
         QStringLiteral("SELECT i.id, i.name, i.category, i.unit, i.current_stock, m.inward, m.outward FROM items i LEFT JOIN "
                        "(SELECT ti.item_id, SUM(CASE WHEN t.transaction_type IN ('purchase', 'saleReturn') THEN ti.quantity END) AS inward,"
                        " SUM(CASE WHEN t.transaction_type IN ('sale', 'purchaseReturn') THEN ti.quantity END) AS outward %1 "
                        "GROUP BY ti.item_id) m ON m.item_id = i.id WHERE i.business_id = %2 ORDER BY i.name ASC")
             .arg(linesOfBills(), kBusiness)},
        {"stock ageing",
         [](DatabaseHelper& h) {
             const QVariantMap m = h.getInventoryAgingStats();
             return m.value("active").toList().size() + m.value("slow").toList().size() + m.value("dormant").toList().size();
         },
         QStringLiteral("SELECT i.*, m.latest FROM items i LEFT JOIN (SELECT ti.item_id, MAX(t.date) AS latest %1 "
                        "GROUP BY ti.item_id) m ON m.item_id = i.id WHERE i.business_id = %2 ORDER BY i.rowid")
             .arg(linesOfBills(), kBusiness)},
        {"monthly history", [](DatabaseHelper& h) { return h.getMonthlyHistory().size(); },
         QStringLiteral("SELECT substr(date, 1, 7) AS month, %1 FROM transactions WHERE business_id = %2 AND transaction_type IN "
                        "('sale', 'saleReturn', 'purchase', 'purchaseReturn') AND date >= %3 AND date < %4 GROUP BY month; "
                        "SELECT substr(date, 1, 7) AS month, SUM(amount) FROM expenses WHERE business_id = %2 AND date >= %3 "
                        "AND date < %4 GROUP BY month")
             .arg(billSums, kBusiness, sixMonthsAgo, nextMonth)},
        {"GST summary, one year",
         [](DatabaseHelper& h) { return h.getGstSummary(kGstStart, kGstEnd).size(); },
         gst.arg(kBusiness, "sale", "saleReturn") + "; " + gst.arg(kBusiness, "purchase", "purchaseReturn")},
        {"GST summary, all time", [](DatabaseHelper& h) { return h.getGstSummary().size(); },
         QString(gst).replace(QStringLiteral(" AND date >= '2025-04-01T00:00:00.000' AND date <= '2026-03-31T23:59:59.999'"), QString())
                 .arg(kBusiness, "sale", "saleReturn")
             + "; "
             + QString(gst).replace(QStringLiteral(" AND date >= '2025-04-01T00:00:00.000' AND date <= '2026-03-31T23:59:59.999'"), QString())
                   .arg(kBusiness, "purchase", "purchaseReturn")},
        {"today's collections", [](DatabaseHelper& h) { return h.getTodayCollectionStats().size(); },
         QStringLiteral("SELECT SUM(CASE WHEN payment_mode = 'Cash' THEN amount END), SUM(CASE WHEN payment_mode <> 'Cash' THEN amount END) "
                        "FROM payments WHERE business_id = %1 AND payment_type = 'in' AND date >= %2 AND date < %3")
             .arg(kBusiness, today, tomorrow)},
        {"profit and loss figures", [](DatabaseHelper& h) { return h.getProfitLossStats().size(); },
         QStringLiteral("SELECT %1 FROM transactions WHERE business_id = %2 AND transaction_type IN ('sale', 'saleReturn', 'purchase', "
                        "'purchaseReturn'); SELECT IFNULL(category, 'General Expenses') AS name, SUM(amount), MIN(rowid) AS first "
                        "FROM expenses WHERE business_id = %2 AND amount > 0 GROUP BY name ORDER BY first")
             .arg(billSums, kBusiness)},
        {"party summary", [](DatabaseHelper& h) { return h.getPartySummary().size(); },
         QStringLiteral("SELECT p.name, p.party_type, p.opening_balance,"
                        " (SELECT SUM(CASE t.transaction_type WHEN 'sale' THEN t.total_amount WHEN 'saleReturn' THEN -t.total_amount END)"
                        " FROM transactions t WHERE t.party_id = p.id AND t.business_id = p.business_id),"
                        " (SELECT SUM(CASE t.transaction_type WHEN 'purchase' THEN t.total_amount WHEN 'purchaseReturn' THEN -t.total_amount END)"
                        " FROM transactions t WHERE t.party_id = p.id AND t.business_id = p.business_id),"
                        " (SELECT SUM(y.amount) FROM payments y WHERE y.party_id = p.id AND y.business_id = p.business_id AND y.payment_type = 'in'),"
                        " (SELECT SUM(y.amount) FROM payments y WHERE y.party_id = p.id AND y.business_id = p.business_id AND y.payment_type <> 'in')"
                        " FROM parties p WHERE p.business_id = %1 ORDER BY p.name ASC")
             .arg(kBusiness)},
        {"party's bills", [](DatabaseHelper& h) { return h.getPartyTransactions(ScaleStore::partyId(42)).size(); },
         QStringLiteral("SELECT * FROM transactions WHERE party_id = %1 AND business_id = %2 ORDER BY rowid").arg(kParty, kBusiness)},
        {"party's payments", [](DatabaseHelper& h) { return h.getPartyPayments(ScaleStore::partyId(42)).size(); },
         QStringLiteral("SELECT * FROM payments WHERE party_id = %1 AND business_id = %2 ORDER BY rowid").arg(kParty, kBusiness)},
        {"inventory value", [](DatabaseHelper& h) { return qsizetype(h.getInventoryValue() > 0); },
         QStringLiteral("SELECT SUM(current_stock * IFNULL(default_rate, 0)) FROM items WHERE business_id = %1 AND current_stock > 0")
             .arg(kBusiness)},
        {"cash in hand", [](DatabaseHelper& h) { return qsizetype(h.getCashInHand() != 0); },
         QStringLiteral("SELECT (SELECT SUM(amount) FROM payments WHERE business_id = %1 AND payment_type = 'in'),"
                        " (SELECT SUM(amount) FROM payments WHERE business_id = %1 AND payment_type = 'out'),"
                        " (SELECT SUM(amount) FROM expenses WHERE business_id = %1)")
             .arg(kBusiness)},
        // The due reminders as they were read before: every column of each open bill, which the
        // screen never shows, through the same row maps; for contrast with the form above.
        {"due reminders, every column (former form)",
         [](DatabaseHelper& h) {
             return h.database()
                 .query(QStringLiteral("SELECT t.*, p.name AS party_name, p.party_type FROM transactions t JOIN parties p "
                                       "ON p.id = t.party_id AND p.business_id = t.business_id WHERE t.business_id = ? "
                                       "AND t.pending_amount > 0 ORDER BY t.due_date ASC, t.date ASC"),
                        {QString::fromLatin1(ScaleStore::kBusinessId)})
                 .size();
         },
         QStringLiteral("SELECT t.*, p.name AS party_name, p.party_type FROM transactions t JOIN parties p ON p.id = t.party_id "
                        "AND p.business_id = t.business_id WHERE t.business_id = %1 AND t.pending_amount > 0 "
                        "ORDER BY t.due_date ASC, t.date ASC")
             .arg(kBusiness)},
    };
}

void percentiles(benchmark::State& state, QList<double> ms)
{
    if (ms.isEmpty()) return;
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms.at(std::min<qsizetype>(ms.size() - 1, qsizetype(q * ms.size()))); };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p95_ms"] = at(0.95);
}

void takePageKey(DatabaseHelper& helper)
{
    if (!gPageDate.isEmpty()) return;
    DatabaseHelper::HistoryPage page;
    for (int i = 0; i < 9; ++i) {
        const QList<QVariantMap> rows = helper.queryAllTransactionsWithDetails(page);
        page.afterDate = rows.last().value("date").toString();
        page.afterId = rows.last().value("id").toString();
    }
    gPageDate = *page.afterDate;
    gPageId = *page.afterId;
}

// The 10th page's statement, from the key taken from the store.
void fillPageSql(Report& report)
{
    if (!report.shell.isEmpty()) return;
    report.shell = QStringLiteral(
                       "SELECT t.id, t.transaction_type, t.party_id, p.name AS party_name, t.bill_number, t.date, t.due_date, "
                       "t.payment_status, t.total_amount, t.attachment_path, t.attachment_url FROM transactions t "
                       "LEFT JOIN parties p ON p.id = t.party_id AND p.business_id = t.business_id WHERE t.business_id = %1 "
                       "AND t.date <= %2 AND (t.date < %2 OR t.id < %3) ORDER BY t.date DESC, t.id DESC LIMIT 100")
                       .arg(kBusiness, lit(gPageDate), lit(gPageId));
}

} // namespace

static void BM_Report(benchmark::State& state)
{
    const Report report = reports().at(int(state.range(0)));
    ReportStore store("report");
    takePageKey(store.helper);
    DatabaseHelper& reader = store.reader(); // where the program runs its reports
    report.run(reader); // warm: statements prepared, pages cached, as on a second open of a report
    QList<double> ms;
    qsizetype rows = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        rows = report.run(reader);
        const double elapsed = timer.nsecsElapsed() / 1e6;
        ms << elapsed;
        state.SetIterationTime(elapsed / 1e3);
    }
    percentiles(state, ms);
    state.counters["rows"] = double(rows);
    state.SetLabel(report.name);
}
BENCHMARK(BM_Report)->DenseRange(0, 18)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

static void BM_ShellReport(benchmark::State& state)
{
    if (!SqliteShell::available()) {
        state.SkipWithError("sqlite3 shell not installed");
        return;
    }
    Report report = reports().at(int(state.range(0)));
    const QString path = workingCopy("shell-report");
    {
        ReportStore store("shell-key"); // the program's indexes, and the page key
        takePageKey(store.helper);
    }
    { DatabaseHelper(path).database(); } // the same indexes on the shell's copy
    fillPageSql(report);
    // The store's own connection settings (SQLite's defaults: no memory map), then one warm-up
    // line and seven timed ones; each line is the whole report. The first line timed is a PRAGMA
    // that changes nothing, so the times to keep start at the third, as they always have.
    QString script = QStringLiteral("PRAGMA query_only = ON;\n");
    for (int i = 0; i < 8; ++i) script += report.shell + QStringLiteral(";\n");
    QList<double> ms;
    for (auto _ : state) {
        const QList<SqliteShell::Time> times = SqliteShell::timeLines(path, script);
        double total = 0;
        for (int i = 2; i < times.size(); ++i) {
            ms << times.at(i).real * 1e3;
            total += times.at(i).real;
        }
        state.SetIterationTime(total / std::max<qsizetype>(1, times.size() - 2));
    }
    percentiles(state, ms);
    state.SetLabel(report.name);
}
BENCHMARK(BM_ShellReport)->DenseRange(0, 18)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The report of the benchmark's argument on a working copy the program opened, beside the same
// SQL on a connection of its own; both run once to warm them. Not ready (and the benchmark
// skipped) when the statement does not prepare.
struct ReportBesideItsSql {
    ReportBesideItsSql(benchmark::State& state, const char* tag) : report(reports().at(int(state.range(0)))), store(tag)
    {
        takePageKey(store.helper);
        fillPageSql(report);
        raw = std::make_unique<RawSql>(store.helper.databasePath(), report.shell);
        if (raw->failed()) {
            state.SkipWithError("the statement did not prepare");
            return;
        }
        raw->run();
        report.run(store.reader());
        ready = true;
    }

    Report report;
    ReportStore store;
    std::unique_ptr<RawSql> raw;
    bool ready = false;
};

// Each report beside its fastest SQL (the shell's statement above) in the same process, one after
// the other in each iteration so that both meet the same load: ratio is the report's median time
// over the statement's, in wall time and in the thread's CPU time (cpu_ratio, which a busy
// machine disturbs less). The goal is a ratio of at most 1.5.
static void BM_ReportAgainstItsSql(benchmark::State& state)
{
    ReportBesideItsSql turns(state, "report");
    if (!turns.ready) return;
    Report& report = turns.report;
    DatabaseHelper& reader = turns.store.reader();
    RawSql& raw = *turns.raw;
    QList<double> reportMs, sqlMs, reportCpu, sqlCpu;
    for (auto _ : state) {
        QElapsedTimer timer;
        double cpu = threadCpuMs();
        timer.start();
        benchmark::DoNotOptimize(raw.run());
        sqlMs << timer.nsecsElapsed() / 1e6;
        sqlCpu << threadCpuMs() - cpu;
        cpu = threadCpuMs();
        timer.restart();
        benchmark::DoNotOptimize(report.run(reader));
        reportMs << timer.nsecsElapsed() / 1e6;
        reportCpu << threadCpuMs() - cpu;
        state.SetIterationTime(reportMs.last() / 1e3);
    }
    state.counters["report_ms"] = median(reportMs);
    state.counters["sql_ms"] = median(sqlMs);
    state.counters["ratio"] = median(reportMs) / median(sqlMs);
    state.counters["cpu_ratio"] = median(reportCpu) / median(sqlCpu);
    state.SetLabel(report.name);
}
BENCHMARK(BM_ReportAgainstItsSql)->DenseRange(0, 18)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

// Each report of the table beside the same report in the sqlite3 shell, taken in turns in
// every iteration (the shell's run of three lines, then three runs of the report, each after the
// same SQL stepped in this process), so that all three meet the same moment of a machine whose
// speed swings by half from run to run: ratio is the report's median over the shell's median,
// sql_vs_shell the same SQL's in this process over the shell's. The shell's copy is the report
// store's file itself, read while the program's connections are open, as the program's own file
// would be.
static void BM_ReportAgainstTheShell(benchmark::State& state)
{
    if (!SqliteShell::available()) {
        state.SkipWithError("sqlite3 shell not installed");
        return;
    }
    ReportBesideItsSql turns(state, "report-shell-turns");
    if (!turns.ready) return;
    Report& report = turns.report;
    ReportStore& store = turns.store;
    DatabaseHelper& reader = store.reader();
    RawSql& raw = *turns.raw;
    QString script = QStringLiteral("PRAGMA query_only = ON;\n");
    for (int i = 0; i < 3; ++i) script += report.shell + QStringLiteral(";\n");
    QList<double> shellMs, reportMs, sqlMs;
    for (auto _ : state) {
        const QList<SqliteShell::Time> times = SqliteShell::timeLines(store.helper.databasePath(), script);
        for (int i = 2; i < times.size(); ++i) shellMs << times.at(i).real * 1e3; // the first line warms
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer timer;
            timer.start();
            benchmark::DoNotOptimize(raw.run());
            sqlMs << timer.nsecsElapsed() / 1e6;
            timer.restart();
            benchmark::DoNotOptimize(report.run(reader));
            reportMs << timer.nsecsElapsed() / 1e6;
        }
        state.SetIterationTime(reportMs.last() / 1e3);
    }
    state.counters["report_ms"] = median(reportMs);
    state.counters["sql_ms"] = median(sqlMs);
    state.counters["shell_ms"] = median(shellMs);
    state.counters["ratio"] = median(reportMs) / median(shellMs);
    state.counters["sql_vs_shell"] = median(sqlMs) / median(shellMs);
    state.SetLabel(report.name);
}
// due reminders, item stock ledger, monthly history, GST all time, profit and loss
BENCHMARK(BM_ReportAgainstTheShell)->Arg(3)->Arg(4)->Arg(8)->Arg(10)->Arg(12)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

// The per-item form of top sellers that the grouped pass replaces (a join grouped by item, as
// one statement). The per-item forms of the stock summary and of stock ageing (a correlated sum
// or maximum per item) are left out: no index leads with the item of a line, so each of the 10k
// items reads all 1.1M lines again, and one run took well over six minutes without finishing.
static void BM_ShellPartForm(benchmark::State& state)
{
    if (!SqliteShell::available()) {
        state.SkipWithError("sqlite3 shell not installed");
        return;
    }
    const QString path = workingCopy("shell-part");
    { DatabaseHelper(path).database(); }
    const QString sql =
        QStringLiteral("SELECT i.name, SUM(ti.quantity) AS total_qty, i.current_stock FROM transaction_items ti JOIN items i ON ti.item_id = i.id "
                       "JOIN transactions t ON ti.transaction_id = t.id WHERE ti.business_id = %1 AND t.transaction_type = 'sale' "
                       "GROUP BY i.id ORDER BY total_qty DESC LIMIT 5")
            .arg(kBusiness);
    QString script = QStringLiteral("PRAGMA query_only = ON;\n");
    for (int i = 0; i < 4; ++i) script += sql + QStringLiteral(";\n");
    QList<double> ms;
    for (auto _ : state) {
        const QList<SqliteShell::Time> times = SqliteShell::timeLines(path, script);
        for (int i = 2; i < times.size(); ++i) ms << times.at(i).real * 1e3;
        state.SetIterationTime(times.isEmpty() ? 0 : times.last().real);
    }
    percentiles(state, ms);
    state.SetLabel("top selling items");
}
BENCHMARK(BM_ShellPartForm)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The memory of one run of the program on the reports store, reading as its screens do through
// the store reader: the dashboard's figures, every report above, then the whole history list
// page by page into the list's model, which keeps every row. peak_rss_MB is the process's peak
// resident size over the run, the pages of the mapped file included (goal: at most 400 MB);
// rss_after_MB what stays resident at its end, with the history list still held.
static void BM_OneRunMemory(benchmark::State& state)
{
    ReportStore store("memory");
    const auto await = [](auto future) {
        future.waitForFinished();
        return future.result();
    };
    double peak = 0, after = 0;
    qsizetype historyRows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ProcessMemory::resetPeak();
        state.ResumeTiming();
        StoreReader reader(store.helper);
        await(reader.read<int>([](DatabaseHelper& h) {
            benchmark::DoNotOptimize(h.getMonthlySummary());
            benchmark::DoNotOptimize(h.getTotalSummary());
            benchmark::DoNotOptimize(h.getTodayPaymentSummary());
            return int(h.getRecentTransactions(QStringLiteral("sale")).size());
        }));
        takePageKey(store.helper);
        for (const Report& report : reports()) {
            if (QByteArray(report.name).contains("former form")) continue; // the program reads it no more
            await(reader.read<qsizetype>([run = report.run](DatabaseHelper& h) { return run(h); }));
        }
        HistoryListModel history;
        std::optional<HistoryCursor> next;
        bool first = true;
        while (first || next) {
            using Page = std::pair<QList<HistoryRow>, std::optional<HistoryCursor>>;
            const Page page = await(reader.read<Page>([after = next](DatabaseHelper& h) {
                DatabaseHelper::HistoryPage query;
                if (after) {
                    query.afterDate = after->date;
                    query.afterId = after->id;
                }
                const QList<QVariantMap> rows = h.queryAllTransactionsWithDetails(query);
                Page out;
                for (const QVariantMap& row : rows) out.first << HistoryRow::fromMap(row);
                if (rows.size() == query.limit)
                    out.second = HistoryCursor{rows.last().value("date").toString(), rows.last().value("id").toString()};
                return out;
            }));
            first ? history.reset(page.first, page.second) : history.append(page.first, page.second);
            first = false;
            next = page.second;
        }
        historyRows = history.rowCount();
        state.PauseTiming();
        peak = std::max(peak, ProcessMemory::peakMb());
        after = ProcessMemory::residentMb();
        state.ResumeTiming();
    }
    state.counters["run_peak_rss_MB"] = peak;
    state.counters["rss_after_MB"] = after;
    state.counters["history_rows"] = double(historyRows);
}
BENCHMARK(BM_OneRunMemory)->Unit(benchmark::kSecond)->Iterations(1);

// The file as generated without the reports' indexes (dropped, then vacuumed), and after the
// program has made them at open.
static void BM_StoreSize(benchmark::State& state)
{
    const QString path = workingCopy("size");
    for (auto _ : state) {
        {
            DatabaseHelper helper(path);
            SqliteConnection& db = helper.database();
            for (const char* index : {"idx_transaction_items_lines", "idx_transactions_business_bills", "idx_transactions_business_tax",
                                      "idx_transactions_business_due"})
                db.execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(index)));
            db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_transaction_items_transaction ON transaction_items (transaction_id)"));
            db.execute(QStringLiteral("VACUUM"));
        }
        state.counters["before_mb"] = QFileInfo(path).size() / 1048576.0;
        { DatabaseHelper(path).database(); }
        state.counters["after_mb"] = QFileInfo(path).size() / 1048576.0;
    }
}
BENCHMARK(BM_StoreSize)->Unit(benchmark::kSecond)->Iterations(1);

// A 5-line sale saved on the reports store, every index in place.
static void BM_SaveTransaction5Lines(benchmark::State& state)
{
    OpenStore store(workingCopy("save5"));
    QList<double> ms;
    int n = 0;
    for (auto _ : state) {
        ++n;
        const ScaleBill bill = makeScaleSale(n, 5, QStringLiteral("R5/"));
        QElapsedTimer timer;
        timer.start();
        store.helper.saveTransaction(bill.header, bill.lines);
        const double elapsed = timer.nsecsElapsed() / 1e6;
        ms << elapsed;
        state.SetIterationTime(elapsed / 1e3);
    }
    percentiles(state, ms);
}
BENCHMARK(BM_SaveTransaction5Lines)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(300);

int main(int argc, char** argv)
{
    return runStoreBenchmarks(argc, argv);
}
