// A party ledger of 10,000 entries as the statement PDF (goal: 3 s) and as the workbook (goal:
// 1 s), with the page count, the file size and the process's peak memory after each.
#include <QGuiApplication>
#include <QPdfDocument>
#include <QBuffer>

#include <benchmark/benchmark.h>

#include "bench_app.h"
#include <sys/resource.h>

#include "models/business_profile.h"
#include "services/excel_service.h"
#include "core/settings/installation_settings.h"
#include "services/pdf_service.h"

namespace {

// Builds n+1 rows: an opening balance of 500 "out", then every third row (i % 3 == 2) a UPI
// payment "in" of 1500 + i % 7, and the rest sales of 1000 + i % 13, except a saleReturn when i %
// 11 is 0. The date moves one day per 20 rows, so i = 45 falls on 3 April 2025.
QList<QVariantMap> ledger(int n)
{
    QList<QVariantMap> rows{{{"ledger_type", "opening_balance"}, {"date", "Opening"}, {"amount", 500.0}, {"payment_type", "out"}}};
    for (int i = 0; i < n; ++i) {
        const QString date = QDateTime(QDate(2025, 4, 1).addDays(i / 20), QTime(10, 0)).toString("yyyy-MM-ddTHH:mm:ss.zzz");
        if (i % 3 == 2)
            rows << QVariantMap{{"ledger_type", "payment"}, {"payment_type", "in"}, {"amount", 1500.0 + i % 7}, {"payment_mode", "UPI"}, {"date", date}};
        else
            rows << QVariantMap{{"ledger_type", "transaction"}, {"transaction_type", i % 11 ? "sale" : "saleReturn"},
                                {"total_amount", 1000.0 + i % 13}, {"bill_number", QStringLiteral("AS/2526/%1").arg(i)}, {"date", date}};
    }
    return rows;
}

double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, so this gives MiB. It is the peak so far, so it includes
    // everything run before it.
    return usage.ru_maxrss / 1024.0;
}

} // namespace

static void BM_LedgerPdf10k(benchmark::State& state)
{
    const QList<QVariantMap> rows = ledger(10000);
    BusinessProfile p;
    p.name = "Shree Traders";
    p.address = "12 Market Road, Pune";
    p.gstin = "27AAACR4837R1ZP";
    // An untimed 10-row run first, so one-time costs of the first call stay out of the timed loop;
    // result() waits for it.
    PdfService::generatePartyLedger(p, ledger(10), "warm", InstallationSettings()).result();
    QByteArray pdf;
    // Only the last iteration's PDF is kept; the pages and size below are read from it.
    for (auto _ : state) pdf = PdfService::generatePartyLedger(p, rows, "Asha Stores", InstallationSettings()).result();
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&buffer);
    state.counters["pages"] = doc.pageCount();
    state.counters["size_kb"] = pdf.size() / 1024.0;
    state.counters["peak_rss_mb"] = peakMb();
}
BENCHMARK(BM_LedgerPdf10k)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_LedgerWorkbook10k(benchmark::State& state)
{
    const QList<QVariantMap> rows = ledger(10000);
    QByteArray book;
    for (auto _ : state) book = ExcelService::generatePartyLedger("Asha Stores", rows);
    state.counters["size_kb"] = book.size() / 1024.0;
    state.counters["peak_rss_mb"] = peakMb();
}
BENCHMARK(BM_LedgerWorkbook10k)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    // Created before any benchmark runs, since the PDF work uses Qt's GUI classes.
    QGuiApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
