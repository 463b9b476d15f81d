// Generation time and size of the bill documents: the A4 document of a bill of 10, 25 and 60
// lines and the roll receipt of 10 and 200 lines, with the size and page count of each. The
// first build of a process registers the fonts; every figure here is taken warm, after one
// untimed build. The yardstick is 20 ms for the 10-line A4 document.
#include <QBuffer>
#include <QGuiApplication>
#include <QPdfDocument>

#include <benchmark/benchmark.h>

#include "bench_app.h"

#include "models/business_profile.h"
#include "models/item.h"
#include "models/party.h"
#include "models/transaction_record.h"
#include "services/pdf_service.h"

namespace {

struct Bill {
    QList<Item> items;
    std::optional<BusinessProfile> profile;
    QList<QVariantMap> lines;
    Party party;
    TransactionRecord bill;
};

// A bill of a Pune shop with `n` lines over 30 items, 18 % GST within the state.
Bill makeBill(int n)
{
    Bill b;
    for (int i = 0; i < 30; ++i) {
        Item item;
        item.id = QStringLiteral("item-%1").arg(i);
        item.name = QStringLiteral("Stock item number %1 of the shop").arg(i);
        item.hsnCode = QStringLiteral("1006%1").arg(i % 10);
        item.unit = i % 2 ? QStringLiteral("kg") : QStringLiteral("pcs");
        b.items << item;
    }
    BusinessProfile p;
    p.name = QStringLiteral("Shree Traders");
    p.address = QStringLiteral("12 Market Road, Pune");
    p.phone = QStringLiteral("9822012345");
    p.gstin = QStringLiteral("27AAACR4837R1ZP");
    p.bankName = QStringLiteral("State Bank");
    p.accountNo = QStringLiteral("001122334455");
    p.ifsc = QStringLiteral("SBIN0000123");
    b.profile = p;
    b.party.name = QStringLiteral("Anand Stores");
    b.party.address = QStringLiteral("4 Station Lane, Nashik");
    b.party.state = QStringLiteral("Maharashtra");
    b.party.whatsappNumber = QStringLiteral("9811122233");
    double taxable = 0;
    for (int i = 0; i < n; ++i) {
        const double quantity = 1 + i % 4, rate = 50 + 5 * (i % 7);
        b.lines << QVariantMap{{QStringLiteral("item_id"), b.items[i % 30].id},
                               {QStringLiteral("quantity"), quantity},
                               {QStringLiteral("rate_applied"), rate},
                               {QStringLiteral("discount_amount"), 1.0}};
        taxable += quantity * (rate - 1);
    }
    b.bill.billNumber = QStringLiteral("QU/2526/42");
    b.bill.date = QDateTime(QDate(2025, 9, 1), QTime(11, 15));
    b.bill.taxAmount = taxable * 0.18;
    b.bill.cgst = b.bill.sgst = b.bill.taxAmount / 2;
    b.bill.totalAmount = taxable + b.bill.taxAmount;
    return b;
}

void run(benchmark::State& state, bool thermal)
{
    const Bill b = makeBill(int(state.range(0)));
    auto build = [&] {
        return (thermal ? PdfService::generateThermalReceipt(b.items, b.profile, b.lines, b.party, b.bill)
                        : PdfService::generateReceipt(b.items, b.profile, b.lines, b.party, b.bill))
            .result();
    };
    QByteArray bytes = build(); // warm: fonts registered and loaded
    for (auto _ : state) {
        bytes = build();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = double(bytes.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    state.counters["pages"] = document.pageCount();
}

void BM_A4Receipt(benchmark::State& state)
{
    run(state, false);
}
BENCHMARK(BM_A4Receipt)->Arg(10)->Arg(25)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_ThermalReceipt(benchmark::State& state)
{
    run(state, true);
}
BENCHMARK(BM_ThermalReceipt)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Text shaping and the PDF writer need a GUI application; no window is shown.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
