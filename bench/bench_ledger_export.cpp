// A party's ledger of 10,000 and of 100,000 entries exported from the store as the statement PDF
// and as the workbook, beside a bare writer of the same rows in the same run (the goals: within
// 1.5 times the bare writer's time, and within 400 MB of peak resident memory).
//
// Each side runs in a process of its own (this program started again with the side's name), so
// that its peak resident size is its own; the parent reads the child's CPU time and peak from
// wait4(). Three runs a side, alternating, on one store made once per size.
//   - "export pdf" / "export workbook": what the party ledger's export runs: a reading connection
//     of its own, the rows a batch at a time (LedgerRows), PdfService::writePartyLedger or
//     ExcelService::writePartyLedger (its scratch checked and the workbook read back whole) and
//     the workbook put in place beside the earlier one (PdfTempFile::replace).
//   - "bare pdf": the same rows read with two plain statements (bills, payments, each in date
//     order) merged by date with the running balance, written by QPdfWriter page by page (A4, the
//     documents' face at the statement's sizes, a bold header row, rules under every row and
//     between the columns, "Page i of N" on each page, the page count worked out from the rows);
//   - "bare workbook": the same rows written by libxlsxwriter row by row (constant memory).
// Counters: cpu_s and peak_mb of each side (median of the runs; the highest peak), and their
// ratios (cpu_ratio = export / bare). The machine may be busy: CPU time is what compares.
#include <QCoreApplication>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_app.h"
#include "core/database/database_helper.h"
#include "core/settings/installation_settings.h"
#include "models/party.h"
#include "services/excel_service.h"
#include "services/ledger_rows.h"
#include "services/pdf_fonts.h"
#include "services/pdf_service.h"
#include "services/pdf_temp_file.h"

namespace {

const char* const kBusiness = "bench-biz";
const char* const kParty = "bench-party";

QString storePath(int entries)
{
    const QString dir = QDir::temp().filePath(QStringLiteral("quillora-bench"));
    QDir().mkpath(dir);
    return QDir(dir).filePath(QStringLiteral("ledger-export-%1.db").arg(entries));
}

// A store of the program's schema with one party holding `entries` ledger entries: two bills
// (sales, some purchases and returns) to a payment, one entry an hour.
QString ensureStore(int entries)
{
    const QString path = storePath(entries);
    if (QFile::exists(path)) return path;
    const QString partial = path + QStringLiteral(".partial");
    QFile::remove(partial);
    {
        DatabaseHelper db(partial);
        SqliteConnection& c = db.database();
        c.beginTransaction(false);
        c.execute(QStringLiteral("INSERT INTO business_profile (id, name, address, phone, email, gstin) VALUES (?, 'Bench Traders', 'Pune', '', '', '')"),
                  {kBusiness});
        c.execute(QStringLiteral("INSERT INTO parties (id, business_id, party_type, name) VALUES (?, ?, 'customer', 'Walk-in Customer')"),
                  {kParty, kBusiness});
        const QDateTime start(QDate(2022, 4, 1), QTime(9, 0));
        for (int i = 0; i < entries; ++i) {
            const QString date = start.addSecs(3600LL * i).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
            const double amount = 100 + (i * 7919) % 250000 / 100.0;
            if (i % 3 == 2) {
                c.execute(QStringLiteral("INSERT INTO payments (id, business_id, party_id, amount, payment_type, payment_mode, date) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                          {QStringLiteral("pay-%1").arg(i), kBusiness, kParty, amount, i % 6 == 2 ? "out" : "in", i % 4 ? "UPI" : "Cash", date});
            } else {
                const char* type = i % 17 == 0 ? "saleReturn" : i % 13 == 0 ? "purchase" : "sale";
                c.execute(QStringLiteral("INSERT INTO transactions (id, business_id, party_id, transaction_type, bill_number, date, total_amount, payment_status) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, 'paid')"),
                          {QStringLiteral("bill-%1").arg(i), kBusiness, kParty, type, QStringLiteral("INV/%1").arg(i, 6, 10, QChar('0')), date, amount});
            }
        }
        c.commitTransaction();
    }
    QFile::rename(partial, path);
    return path;
}

// ---- the sides, each run in a child ------------------------------------------------------------

int exportSide(const QString& path, bool pdf)
{
    DatabaseHelper writer(path);
    writer.database();
    const std::unique_ptr<DatabaseHelper> reader = DatabaseHelper::openReader(path, nullptr);
    reader->pinForReading(QString::fromLatin1(kBusiness), std::nullopt, std::nullopt);
    Party party;
    party.id = QString::fromLatin1(kParty);
    party.name = QStringLiteral("Walk-in Customer");
    const std::unique_ptr<LedgerRows> rows = LedgerRows::fromStore(*reader, party);
    if (pdf) return PdfService::writePartyLedger(std::nullopt, *rows, party.name, InstallationSettings()).size() > 0 ? 0 : 1;
    // The workbook as the export saves it: written and checked whole, then put in place.
    const QString saved = PdfTempFile::replace(ExcelService::writePartyLedger(party.name, *rows), QStringLiteral("bench_Ledger.xlsx"));
    return QFile::remove(saved) ? 0 : 1;
}

// The rows as a bare writer makes them: both kinds in date order, merged, with the balance.
struct BareRow {
    QString date, type, reference, debit, credit, balance;
};

class BareRows {
public:
    explicit BareRows(const QString& path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &_db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(_db, "PRAGMA query_only = ON", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(_db, "SELECT date, transaction_type, bill_number, total_amount FROM transactions WHERE party_id = ? AND business_id = ? ORDER BY date",
                           -1, &_bills, nullptr);
        sqlite3_prepare_v2(_db, "SELECT date, payment_type, payment_mode, amount FROM payments WHERE party_id = ? AND business_id = ? ORDER BY date",
                           -1, &_payments, nullptr);
        for (sqlite3_stmt* s : {_bills, _payments}) {
            sqlite3_bind_text(s, 1, kParty, -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 2, kBusiness, -1, SQLITE_STATIC);
        }
        _billHere = sqlite3_step(_bills) == SQLITE_ROW;
        _paymentHere = sqlite3_step(_payments) == SQLITE_ROW;
    }
    ~BareRows()
    {
        sqlite3_finalize(_bills);
        sqlite3_finalize(_payments);
        sqlite3_close(_db);
    }
    int count()
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(_db, "SELECT (SELECT count(*) FROM transactions WHERE party_id = ?1) + (SELECT count(*) FROM payments WHERE party_id = ?1)", -1, &s, nullptr);
        sqlite3_bind_text(s, 1, kParty, -1, SQLITE_STATIC);
        sqlite3_step(s);
        const int n = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        return n;
    }
    bool next(BareRow& row)
    {
        if (!_billHere && !_paymentHere) return false;
        const auto text = [](sqlite3_stmt* s, int c) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c))); };
        const bool bill = _billHere && (!_paymentHere || strcmp(reinterpret_cast<const char*>(sqlite3_column_text(_bills, 0)),
                                                                reinterpret_cast<const char*>(sqlite3_column_text(_payments, 0))) <= 0);
        sqlite3_stmt* s = bill ? _bills : _payments;
        const QDateTime at = QDateTime::fromString(text(s, 0), Qt::ISODateWithMs);
        row.date = at.toString(QStringLiteral("dd-MM-yy"));
        const double amount = sqlite3_column_double(s, 3);
        double debit = 0, credit = 0;
        if (bill) {
            const QString type = text(s, 1);
            row.type = type.toUpper();
            row.reference = text(s, 2);
            (type == QLatin1String("purchase") || type == QLatin1String("saleReturn") ? credit : debit) = amount;
            _billHere = sqlite3_step(_bills) == SQLITE_ROW;
        } else {
            row.type = QStringLiteral("PAYMENT");
            row.reference = text(s, 2);
            (text(s, 1) == QLatin1String("in") ? credit : debit) = amount;
            _paymentHere = sqlite3_step(_payments) == SQLITE_ROW;
        }
        _balance += debit - credit;
        row.debit = debit > 0 ? QString::number(debit, 'f', 2) : QStringLiteral("-");
        row.credit = credit > 0 ? QString::number(credit, 'f', 2) : QStringLiteral("-");
        row.balance = QString::number(std::fabs(_balance), 'f', 2) + (_balance >= 0 ? QStringLiteral(" Dr") : QStringLiteral(" Cr"));
        return true;
    }

private:
    sqlite3* _db = nullptr;
    sqlite3_stmt* _bills = nullptr;
    sqlite3_stmt* _payments = nullptr;
    bool _billHere = false;
    bool _paymentHere = false;
    double _balance = 0;
};

int barePdf(const QString& path)
{
    BareRows rows(path);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setResolution(1200);
    const double scale = writer.resolution() / 72.0;
    QFont regular;
    regular.setFamilies(PdfFonts::families());
    regular.setPointSizeF(8);
    QFont bold = regular;
    bold.setWeight(QFont::Bold);
    QFont footer = regular;
    footer.setPointSizeF(7);
    const double widths[] = {45, 80, 170, 85, 85, 90}; // 555 pt
    const double rowHeight = 15.25, top = 20, left = 20, bottom = 841.89 - 20 - 14;
    const int perPage = int((bottom - top) / rowHeight) - 1;
    const int pages = std::max(1, (rows.count() + perPage - 1) / perPage);
    QPainter painter(&writer);
    const QPen rule(Qt::black, 0.5 * scale);
    const auto drawRow = [&](const QStringList& cells, double y, const QFont& font) {
        painter.setFont(font);
        painter.setPen(Qt::black);
        double x = left;
        const QFontMetricsF metrics(font, &writer);
        for (int c = 0; c < 6; ++c) {
            const double w = metrics.horizontalAdvance(cells[c]) / scale;
            const double at = c < 3 ? x + 4 : x + widths[c] - 4 - w;
            painter.drawText(QPointF(at * scale, (y + 3 + 7.45) * scale), cells[c]);
            x += widths[c];
        }
        painter.setPen(rule);
        painter.drawLine(QPointF(left * scale, (y + rowHeight) * scale), QPointF((left + 555) * scale, (y + rowHeight) * scale));
    };
    BareRow row;
    bool more = true;
    for (int page = 1; page <= pages && more; ++page) {
        if (page > 1) writer.newPage();
        double y = top;
        drawRow({"Date", "Type", "Ref/Bill", "Debit", "Credit", "Balance"}, y, bold);
        y += rowHeight;
        for (int r = 0; r < perPage && (more = rows.next(row)); ++r) {
            drawRow({row.date, row.type, row.reference, row.debit, row.credit, row.balance}, y, regular);
            y += rowHeight;
        }
        painter.setPen(rule);
        double x = left;
        for (double w : widths) {
            painter.drawLine(QPointF(x * scale, top * scale), QPointF(x * scale, y * scale));
            x += w;
        }
        painter.drawLine(QPointF(x * scale, top * scale), QPointF(x * scale, y * scale));
        painter.setFont(footer);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(280 * scale, (841.89 - 24) * scale), QStringLiteral("Page %1 of %2").arg(page).arg(pages));
    }
    painter.end();
    return bytes.size() > 0 ? 0 : 1;
}

int bareWorkbook(const QString& path)
{
    BareRows rows(path);
    QTemporaryDir dir;
    const QByteArray file = QFile::encodeName(dir.filePath(QStringLiteral("bare.xlsx")));
    const QByteArray tmp = QFile::encodeName(dir.path());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Ledger - Walk-in Customer");
    worksheet_write_string(sheet, 0, 0, "Party Name:", nullptr);
    worksheet_write_string(sheet, 0, 1, "Walk-in Customer", nullptr);
    const char* heads[] = {"Date", "Type", "Bill No / Ref", "Debit (Out)", "Credit (In)", "Balance"};
    for (int c = 0; c < 6; ++c) worksheet_write_string(sheet, 2, c, heads[c], nullptr);
    BareRow row;
    for (lxw_row_t r = 3; rows.next(row); ++r) {
        worksheet_write_string(sheet, r, 0, row.date.toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, r, 1, row.type.toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, r, 2, row.reference.toUtf8().constData(), nullptr);
        worksheet_write_number(sheet, r, 3, row.debit.toDouble(), nullptr);
        worksheet_write_number(sheet, r, 4, row.credit.toDouble(), nullptr);
        worksheet_write_number(sheet, r, 5, row.balance.left(row.balance.size() - 3).toDouble(), nullptr);
    }
    if (workbook_close(book) != LXW_NO_ERROR) return 1;
    QFile written(QFile::decodeName(file));
    written.open(QIODevice::ReadOnly);
    return written.readAll().isEmpty() ? 1 : 0;
}

// ---- the parent ---------------------------------------------------------------------------------

struct Child {
    double cpu = 0;  // seconds
    double peak = 0; // MB
    bool ok = false;
};

Child runChild(const char* side, const QString& path)
{
    const QByteArray store = path.toUtf8();
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/proc/self/exe", "bench_ledger_export", "--side", side, store.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Child c;
    c.cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    c.peak = usage.ru_maxrss / 1024.0;
    c.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return c;
}

void BM_LedgerExport(benchmark::State& state)
{
    const int entries = int(state.range(0));
    const bool pdf = state.range(1) == 0;
    state.SetLabel(QStringLiteral("%1 entries, %2").arg(entries).arg(pdf ? "PDF" : "workbook").toStdString());
    const QString path = ensureStore(entries);
    QList<double> exportCpu, bareCpu;
    double exportPeak = 0, barePeak = 0;
    for (auto _ : state) {
        const Child ours = runChild(pdf ? "export-pdf" : "export-workbook", path);
        const Child bare = runChild(pdf ? "bare-pdf" : "bare-workbook", path);
        if (!ours.ok || !bare.ok) {
            state.SkipWithError("a side failed");
            return;
        }
        state.SetIterationTime(ours.cpu);
        exportCpu << ours.cpu;
        bareCpu << bare.cpu;
        exportPeak = std::max(exportPeak, ours.peak);
        barePeak = std::max(barePeak, bare.peak);
    }
    state.counters["export_cpu_s"] = median(exportCpu);
    state.counters["bare_cpu_s"] = median(bareCpu);
    state.counters["cpu_ratio"] = median(exportCpu) / std::max(1e-9, median(bareCpu));
    state.counters["export_peak_mb"] = exportPeak;
    state.counters["bare_peak_mb"] = barePeak;
    std::sort(exportCpu.begin(), exportCpu.end());
    std::sort(bareCpu.begin(), bareCpu.end());
    state.counters["export_cpu_min_s"] = exportCpu.first();
    state.counters["export_cpu_max_s"] = exportCpu.last();
    state.counters["bare_cpu_min_s"] = bareCpu.first();
    state.counters["bare_cpu_max_s"] = bareCpu.last();
}
BENCHMARK(BM_LedgerExport)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && strcmp(argv[1], "--side") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        const QString side = QString::fromLatin1(argv[2]);
        const QString path = QString::fromUtf8(argv[3]);
        if (side == QLatin1String("export-pdf")) return exportSide(path, true);
        if (side == QLatin1String("export-workbook")) return exportSide(path, false);
        if (side == QLatin1String("bare-pdf")) return barePdf(path);
        if (side == QLatin1String("bare-workbook")) return bareWorkbook(path);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
