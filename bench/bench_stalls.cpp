// The longest stall of the event loop while each action that reads every row of something or
// builds a document runs, on the reports store (200k bills of 5 lines, 150k payments, 5k parties,
// 10k items) with one sale of 250 lines saved through the checkout, in a desktop-sized window as
// the program runs (the goal: no stall above 16 ms, one frame):
//   - the parties tab's sync of the stored balances (every tenth balance made wrong first);
//   - the dashboard's receipt of the 250-line sale, from the tap to the document ready;
//   - the checkout's thermal print, A4 print, share and send of the saved 250-line sale, from the
//     press to the document handed over;
//   - the party ledger's export to PDF and to a workbook, and the history's A4 preview;
//   - a cash sale saved while the lists that read again after every save are shown.
// The same heartbeat on an idle loop is the limit of the measure, reported beside them.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "bench_app.h"
#include "core/database/database_helper.h"
#include "core/database/store_reader.h"
#include "core/settings/installation_settings.h"
#include "core/widgets/navigator.h"
#include "event_loop_stall.h"
#include "features/billing/bill_delivery.h"
#include "features/billing/controllers/checkout_controller.h"
#include "features/home/controllers/home_controller.h"
#include "features/inventory/controllers/item_list_controller.h"
#include "features/parties/controllers/cashbook_controller.h"
#include "features/parties/controllers/party_ledger_controller.h"
#include "features/parties/controllers/party_list_controller.h"
#include "features/reports/controllers/transactions_list_controller.h"
#include "memory_preferences.h"
#include "models/party.h"
#include "models/transaction_record.h"
#include "record_builder.h"
#include "my_app.h"
#include "platform/clock.h"
#include "platform/platform_services.h"
#include "platform/printing.h"
#include "platform/share.h"
#include "reports_running.h"
#include "scale_store.h"
#include "services/party_ledger_export.h"
#include "test_env.h"

namespace {

constexpr int kLongBillLines = 250;

void quietLog(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type >= QtCriticalMsg) fprintf(stderr, "%s\n", qPrintable(message));
}

// A checkout of a new sale on the running store, with a sale of 250 lines saved.
struct SavedLongSale {
    explicit SavedLongSale(ReportsRunning& running)
    {
        controller = std::make_unique<CheckoutController>(running.scope(), CheckoutArgs{},
                                                          BillDelivery::forScope(running.scope()));
        controller->load();
        longestStallMs([&] { return controller->loadState() != CheckoutController::LoadState::loading; }, 0);
        CheckoutController& c = *controller;
        if (c.loadState() != CheckoutController::LoadState::ready || c.items().size() < kLongBillLines) return;
        c.selectParty(c.parties().first().id);
        for (int l = 0; l < kLongBillLines; ++l) {
            const Item& item = c.items().at((l * 37) % c.items().size());
            CheckoutController::CartEntry entry = c.startCartEntry(item);
            entry.quantityText = QStringLiteral("2");
            c.addToCart(item, entry);
        }
        c.setBillNumber(QStringLiteral("LONG/2627/1"));
        const std::optional<CheckoutController::PaymentDraft> draft = c.startPayment();
        saved = draft && c.saveBill(*draft);
    }

    std::unique_ptr<CheckoutController> controller;
    bool saved = false;
};

// Runs `act` on the loop's next turn and returns the longest stall until `done`.
double stallOf(const std::function<void()>& act, const std::function<bool()>& done, QElapsedTimer& wall)
{
    QTimer::singleShot(0, [&] {
        wall.start();
        act();
    });
    return longestStallMs(done, 0);
}

void BM_IdleLoop_Heartbeat(benchmark::State& state)
{
    idleLoopHeartbeat(state);
}
BENCHMARK(BM_IdleLoop_Heartbeat)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PartiesTabSyncBalances(benchmark::State& state)
{
    ReportsRunning running(QStringLiteral("stalls-parties"));
    AppScope& scope = running.scope();
    PartyListController controller(scope);
    controller.start();
    longestStallMs([&] { return !controller.isLoading(); }, 0);
    int notices = 0;
    QObject::connect(&controller, &ScreenController::notice, &controller, [&] { ++notices; });
    double worst = 0;
    for (auto _ : state) {
        scope.db().database().execute(QStringLiteral(
            "UPDATE parties SET outstanding_balance = outstanding_balance + 1 WHERE rowid % 10 = 0"));
        const int before = notices;
        QElapsedTimer wall;
        worst = std::max(worst, stallOf([&] { controller.resync(); },
                                        [&] { return notices > before && !controller.isLoading(); }, wall));
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
    }
    state.counters["max_stall_ms"] = worst;
    state.counters["parties"] = controller.loadedCount();
}
BENCHMARK(BM_PartiesTabSyncBalances)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// A cash sale of five lines saved while the screens that read again after every save are shown
// (the controllers without views): the parties and items tabs, the ledger of the party with the
// most bills beside the list (the sale is that party's), and the cashbook. The longest stall from
// the save's return until every one has been read again and handed over, and that time. The save
// itself is not in the figure. Forty saves: a hand-over that walks the rows slows as the heap ages
// over a run.
void BM_SaveWhileTheListsAreShown(benchmark::State& state)
{
    ReportsRunning running(QStringLiteral("stalls-save"));
    AppScope& scope = running.scope();
    const std::optional<QVariantMap> busiest = scope.db().database().queryFirst(QStringLiteral(
        "SELECT p.* FROM parties p JOIN transactions t ON t.party_id = p.id WHERE p.business_id = ? "
        "GROUP BY p.id ORDER BY COUNT(*) DESC LIMIT 1"), {QString::fromLatin1(ScaleStore::kBusinessId)});
    if (!busiest) return state.SkipWithError("no party");
    const Party party = Party::fromMap(*busiest);
    PartyListController parties(scope);
    ItemListController items(scope);
    PartyLedgerController ledger(scope, party);
    CashbookController cashbook(scope);
    parties.start();
    items.start();
    ledger.load();
    cashbook.start();
    const auto settled = [&] {
        return !parties.isLoading() && !items.isLoading() && !ledger.isLoading() && !cashbook.isLoading();
    };
    longestStallMs(settled, 0);
    parties.select(party);
    const QList<QVariantMap> stock = scope.db().queryAllItems();
    bool told = false;
    QObject::connect(&scope.db().changes(), &StoreChanges::changed, &parties, [&] { told = true; });
    double worst = 0;
    int n = 0;
    for (auto _ : state) {
        const QString id = QStringLiteral("bench-save-%1").arg(++n);
        QList<QVariantMap> lines;
        for (int l = 0; l < 5; ++l)
            lines << Records::line(id + QString::number(l), id, stock.at((n * 5 + l) % stock.size()).value("id").toString(), 1, 100);
        const QDateTime now = scope.clockRef().now();
        TransactionRecord bill = Records::bill(id, party.id, id, now, 500, 0);
        told = false;
        scope.db().saveTransaction(bill.toMap(), lines, Records::payment(id + QStringLiteral("-paid"), party.id, 500, now));
        QElapsedTimer wall;
        wall.start();
        worst = std::max(worst, longestStallMs([&] { return told && settled(); }, 0));
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
    }
    state.counters["max_stall_ms"] = worst;
    state.counters["parties"] = parties.loadedCount();
    state.counters["ledger_entries"] = ledger.shownEntries()->rowCount();
    state.counters["cashbook_entries"] = cashbook.entryCount();
}
BENCHMARK(BM_SaveWhileTheListsAreShown)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

void BM_DashboardReceipt(benchmark::State& state)
{
    ReportsRunning running(QStringLiteral("stalls-receipt"));
    SavedLongSale sale(running);
    if (!sale.saved) return state.SkipWithError("the long sale was not saved");
    AppScope& scope = running.scope();
    QVariantMap row = *scope.db().getTransactionById(sale.controller->savedBill()->bill.id);
    row.insert(QStringLiteral("name"), sale.controller->savedBill()->party.name);
    HomeController home(scope);
    int ready = 0;
    QObject::connect(&home, &HomeController::receiptReady, &home, [&] { ++ready; });
    double worst = 0;
    for (auto _ : state) {
        const int before = ready;
        QElapsedTimer wall;
        worst = std::max(worst, stallOf([&] { home.openReceipt(row); }, [&] { return ready > before; }, wall));
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
    }
    state.counters["max_stall_ms"] = worst;
    state.counters["lines"] = kLongBillLines;
}
BENCHMARK(BM_DashboardReceipt)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// 0 thermal print, 1 A4 print, 2 share, 3 send.
void BM_CheckoutSavedBillAction(benchmark::State& state)
{
    const char* const names[] = {"thermal print", "A4 print", "share", "send"};
    const int action = int(state.range(0));
    state.SetLabel(names[action]);
    ReportsRunning running(QStringLiteral("stalls-checkout"));
    SavedLongSale sale(running);
    if (!sale.saved) return state.SkipWithError("the long sale was not saved");
    CheckoutController& c = *sale.controller;
    int answers = 0;
    QObject::connect(&c, &ScreenController::notice, &c, [&] { ++answers; });
    QObject::connect(&c, &ScreenController::failed, &c, [&] { ++answers; });
    double worst = 0;
    for (auto _ : state) {
        const int printed = running.printer.jobs, shared = running.share.shares, answered = answers;
        QElapsedTimer wall;
        const auto act = [&] {
            switch (action) {
            case 0: return c.printThermal();
            case 1: return c.printA4();
            case 2: return c.shareBill();
            default: return c.sendBill();
            }
        };
        const auto done = [&] {
            switch (action) {
            case 0:
            case 1: return running.printer.jobs > printed;
            case 2: return running.share.shares > shared;
            default: return answers > answered;
            }
        };
        worst = std::max(worst, stallOf(act, done, wall));
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
    }
    state.counters["max_stall_ms"] = worst;
    state.counters["lines"] = kLongBillLines;
}
BENCHMARK(BM_CheckoutSavedBillAction)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// 0 PDF to the printer, 1 workbook to the share sheet; for the party with the most bills.
void BM_PartyLedgerExport(benchmark::State& state)
{
    const bool pdf = state.range(0) == 0;
    state.SetLabel(pdf ? "PDF" : "workbook");
    ReportsRunning running(QStringLiteral("stalls-ledger"));
    AppScope& scope = running.scope();
    const std::optional<QVariantMap> busiest = scope.db().database().queryFirst(QStringLiteral(
        "SELECT p.* FROM parties p JOIN transactions t ON t.party_id = p.id WHERE p.business_id = ? "
        "GROUP BY p.id ORDER BY COUNT(*) DESC LIMIT 1"), {QString::fromLatin1(ScaleStore::kBusinessId)});
    if (!busiest) return state.SkipWithError("no party");
    const Party party = Party::fromMap(*busiest);
    QObject guard;
    int answered = 0;
    double worst = 0;
    for (auto _ : state) {
        const int before = answered;
        QElapsedTimer wall;
        worst = std::max(worst, stallOf(
            [&] {
                PartyLedgerExport::start(scope, party, pdf ? PartyLedgerExport::Format::Pdf : PartyLedgerExport::Format::Excel,
                                         {QStringLiteral("Ledger.pdf"), QStringLiteral("Ledger.xlsx"), QString()}, &guard,
                                         [&](const std::optional<AppError>&) { ++answered; });
            },
            [&] { return answered > before; }, wall));
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
    }
    state.counters["max_stall_ms"] = worst;
}
BENCHMARK(BM_PartyLedgerExport)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    TestEnv::pointHomeAt(QDir::temp().filePath(QStringLiteral("quillora-bench/stalls")));
    qInstallMessageHandler(quietLog);
    return runScreenBenchmarks(argc, argv);
}
