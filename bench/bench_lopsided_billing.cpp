// The longest stall of the event loop on the lopsided store (lopsidedStoreShape: the walk-in
// customer with a quarter of the 200k bills, each with its payment; 5k parties; 10k items in 5k
// top-level categories), for the billing side, driven through the real screens in a
// desktop-sized window over the home screen, three passes each (the goal: no stall above 16 ms,
// one frame):
//   - the checkout of a new sale opened (its lists, the first party and the bill number read);
//   - the checkout left again (its page and lists freed);
//   - the walk-in customer chosen in it, and the party list dropped down (5k parties);
//   - its bill date moved back a year and forth again;
//   - a search typed in its item field keystroke by keystroke (10k items), the category browser
//     opened with its 5k categories, a category opened and left;
//   - an item put in the cart through the add-to-cart dialog;
//   - a sale of three lines saved for the walk-in customer, until the success dialog shows and
//     the home screen under it has read its figures again;
//   - the saved walk-in bill printed on the thermal printer and on A4, and shared;
//   - the return bill picker opened, a search typed in it, and the return checkout of a walk-in
//     bill opened from it;
//   - a walk-in bill opened for editing, as the history opens it;
//   - the transaction history opened and its type chips switched, and the menu of a walk-in
//     bill's row asked for its edit and its return;
//   - the inward review's item picker opened with the 10k items.
// The same heartbeat on an idle loop is the limit of the measure, reported beside them.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "bench_app.h"
#include "core/database/database_helper.h"
#include "core/widgets/navigator.h"
#include "event_loop_stall.h"
#include "features/billing/screens/add_to_cart_dialog.h"
#include "features/billing/screens/bill_saved_dialog.h"
#include "features/billing/screens/checkout_screen.h"
#include "features/billing/screens/select_transaction_screen.h"
#include "features/home/controllers/destination.h"
#include "features/inventory/screens/inward_item_picker.h"
#include "features/reports/screens/transactions_list_screen.h"
#include "lopsided_store_shape.h"
#include "models/party.h"
#include "reports_running.h"
#include "scale_store.h"
#include "test_env.h"

namespace {

void quietLog(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type >= QtCriticalMsg) fprintf(stderr, "%s\n", qPrintable(message));
}

// The application on a working copy of the lopsided store, the home screen first as the shop
// sees it, settled.
struct Shop {
    explicit Shop(const QString& tag) : running(tag, lopsidedStoreShape())
    {
        running.scope().nav().replaceAllNamed(HomeRoutes::kHome);
        longestStallMs([] { return true; }, 1500);
    }
    AppScope& scope() { return running.scope(); }
    Navigator& nav() { return running.scope().nav(); }

    template <typename T> T* top() { return qobject_cast<T*>(nav().top()); }

    // Pushes the route on the loop's next turn and gives the longest stall until `ready` holds of
    // the screen pushed.
    template <typename T> double pushed(const QString& route, const QVariantMap& args, const std::function<bool(T&)>& ready)
    {
        const int depth = nav().depth();
        QTimer::singleShot(0, [&] { nav().pushNamed(route, args); });
        return longestStallMs([&] {
            T* screen = nav().depth() > depth ? top<T>() : nullptr;
            return screen && ready(*screen);
        }, 0);
    }
    // Back to the home screen, whatever is open above it, and settled.
    void backHome()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) dialog->reject();
        while (nav().depth() > 1) nav().pop();
        longestStallMs([] { return true; }, 300);
    }

    ReportsRunning running;
};

QString walkInId()
{
    return ScaleStore::partyId(0);
}

bool checkoutReady(CheckoutScreen& s)
{
    return s.controller().loadState() == CheckoutController::LoadState::ready;
}

// The newest walk-in bill, as the history and the return picker show it first.
QString newestWalkInBill(AppScope& scope)
{
    return scope.db()
        .database()
        .scalar(QStringLiteral("SELECT id FROM transactions WHERE party_id = ? AND transaction_type = 'sale' "
                               "ORDER BY date DESC LIMIT 1"),
            {walkInId()})
        .toString();
}

// Runs `act` on the loop's next turn; the longest stall until `done` and at least `minMs`.
double stallOf(const std::function<void()>& act, const std::function<bool()>& done, int minMs = 0)
{
    QTimer::singleShot(0, act);
    return longestStallMs(done, minMs);
}

void report(benchmark::State& state, double worst)
{
    state.counters["max_stall_ms"] = worst;
}

void BM_IdleLoop_Heartbeat(benchmark::State& state)
{
    idleLoopHeartbeat(state);
}
BENCHMARK(BM_IdleLoop_Heartbeat)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CheckoutOpen(benchmark::State& state)
{
    Shop shop(QStringLiteral("lb-open"));
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        worst = std::max(worst, shop.pushed<CheckoutScreen>(QLatin1String(CheckoutArgs::kRoute), {}, checkoutReady));
        // The overdue check of the first party comes after; its answer is part of the opening.
        worst = std::max(worst, longestStallMs([] { return true; }, 300));
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
        shop.backHome();
    }
    report(state, worst);
}
BENCHMARK(BM_CheckoutOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The checkout left (its page popped and deleted, its lists of 10k items and 5k parties with it).
void BM_CheckoutLeave(benchmark::State& state)
{
    Shop shop(QStringLiteral("lb-leave"));
    double worst = 0;
    for (auto _ : state) {
        shop.pushed<CheckoutScreen>(QLatin1String(CheckoutArgs::kRoute), {}, checkoutReady);
        longestStallMs([] { return true; }, 300);
        QPointer<CheckoutScreen> screen = shop.top<CheckoutScreen>();
        QElapsedTimer wall;
        wall.start();
        worst = std::max(worst, stallOf([&] { shop.nav().pop(); }, [&] { return screen.isNull(); }, 200));
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
    }
    report(state, worst);
}
BENCHMARK(BM_CheckoutLeave)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// 0: the walk-in customer chosen (and another party after it); 1: the party list dropped down.
void BM_CheckoutChooseParty(benchmark::State& state)
{
    const bool dropDown = state.range(0) == 1;
    state.SetLabel(dropDown ? "drop-down" : "choose walk-in");
    Shop shop(QStringLiteral("lb-party"));
    shop.pushed<CheckoutScreen>(QLatin1String(CheckoutArgs::kRoute), {}, checkoutReady);
    CheckoutScreen* screen = shop.top<CheckoutScreen>();
    auto* combo = screen->findChild<QComboBox*>(QStringLiteral("partyCombo"));
    CheckoutController& c = screen->controller();
    const QString other = c.parties().value(1).id;
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        if (dropDown) {
            worst = std::max(worst, stallOf([combo] { combo->showPopup(); }, [] { return true; }, 200));
            worst = std::max(worst, stallOf([combo] { combo->hidePopup(); }, [] { return true; }, 100));
        } else {
            for (const QString& id : {walkInId(), other}) {
                const int place = int(c.partyPlace(id));
                worst = std::max(worst, stallOf([combo, place] {
                    combo->setCurrentIndex(place);
                    emit combo->activated(place);
                }, [&c, id] { return c.selectedParty() && c.selectedParty()->id == id; }, 300));
            }
        }
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
    }
    report(state, worst);
    state.counters["parties"] = combo->count();
}
BENCHMARK(BM_CheckoutChooseParty)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The bill date moved back a year and forth again (the number proposed again in its financial
// year, on the UI thread).
void BM_CheckoutBillDate(benchmark::State& state)
{
    Shop shop(QStringLiteral("lb-date"));
    shop.pushed<CheckoutScreen>(QLatin1String(CheckoutArgs::kRoute), {}, checkoutReady);
    CheckoutController& c = shop.top<CheckoutScreen>()->controller();
    const QDate today = c.billDate().date();
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        for (const QDate& day : {today.addYears(-1), today})
            worst = std::max(worst, stallOf([&c, day] { c.setBillDate(day); }, [] { return true; }, 50));
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
    }
    report(state, worst);
}
BENCHMARK(BM_CheckoutBillDate)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// 0: a search typed keystroke by keystroke and cleared; 1: the category browser opened (5k
// categories), the first category opened and left, and back to the search.
void BM_CheckoutItemChoice(benchmark::State& state)
{
    const bool browse = state.range(0) == 1;
    state.SetLabel(browse ? "browse categories" : "search typed");
    Shop shop(QStringLiteral("lb-items"));
    shop.pushed<CheckoutScreen>(QLatin1String(CheckoutArgs::kRoute), {}, checkoutReady);
    CheckoutScreen* screen = shop.top<CheckoutScreen>();
    CheckoutController& c = screen->controller();
    auto* field = screen->findChild<QLineEdit*>(QStringLiteral("itemSearchField"));
    auto* categories = screen->findChild<QListView*>(QStringLiteral("categoryList"));
    const QStringList typed = {QStringLiteral("I"), QStringLiteral("It"), QStringLiteral("Ite"), QStringLiteral("Item"),
        QStringLiteral("Item "), QStringLiteral("Item 0"), QStringLiteral("Item 00"), QStringLiteral("Item 001"),
        QStringLiteral("Item 00"), QStringLiteral("Item 0"), QString()};
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        if (browse) {
            const auto click = [screen](const char* name) {
                return [screen, name] { screen->findChild<QPushButton*>(QLatin1String(name))->click(); };
            };
            worst = std::max(worst, stallOf(click("browseModeButton"), [&c] { return c.isBrowseMode(); }, 100));
            worst = std::max(worst, stallOf([categories] {
                emit categories->clicked(categories->model()->index(0, 0));
            }, [&c] { return c.currentCategoryId().has_value() && !c.browseItems().isEmpty(); }, 300));
            worst = std::max(worst, stallOf([&c] { c.backCategory(); }, [&c] { return !c.currentCategoryId() && c.categories().size() > 1; }, 300));
            worst = std::max(worst, stallOf(click("searchModeButton"), [&c] { return !c.isBrowseMode(); }, 100));
        } else {
            for (const QString& text : typed)
                worst = std::max(worst, stallOf([field, text] { field->setText(text); }, [] { return true; }, 40));
        }
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
    }
    report(state, worst);
    state.counters["items"] = c.items().size();
    state.counters["categories"] = c.categories().size();
}
BENCHMARK(BM_CheckoutItemChoice)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// An item found by its name, its dialog opened and the item added to the cart.
void BM_CheckoutAddToCart(benchmark::State& state)
{
    Shop shop(QStringLiteral("lb-cart"));
    shop.pushed<CheckoutScreen>(QLatin1String(CheckoutArgs::kRoute), {}, checkoutReady);
    CheckoutScreen* screen = shop.top<CheckoutScreen>();
    CheckoutController& c = screen->controller();
    c.selectParty(walkInId());
    auto* field = screen->findChild<QLineEdit*>(QStringLiteral("itemSearchField"));
    auto* results = screen->findChild<QListView*>(QStringLiteral("searchResultsList"));
    double worst = 0;
    int n = 0;
    for (auto _ : state) {
        const QString name = c.items().at((++n * 311) % c.items().size()).name;
        QElapsedTimer wall;
        wall.start();
        worst = std::max(worst, stallOf([field, name] { field->setText(name); }, [] { return true; }, 40));
        AddToCartDialog* dialog = nullptr;
        worst = std::max(worst, stallOf([results] { emit results->clicked(results->model()->index(0, 0)); }, [&] {
            dialog = screen->window()->findChild<AddToCartDialog*>();
            return dialog && dialog->isVisible();
        }, 40));
        const qsizetype lines = c.cart().size();
        worst = std::max(worst, stallOf([dialog] { dialog->findChild<QPushButton*>(QStringLiteral("addToCartButton"))->click(); },
            [&c, lines] { return c.cart().size() > lines; }, 40));
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
    }
    report(state, worst);
    state.counters["cart_lines"] = c.cart().size();
}
BENCHMARK(BM_CheckoutAddToCart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// A new checkout with three lines for the walk-in customer, ready to save.
CheckoutScreen* walkInSale(Shop& shop)
{
    shop.pushed<CheckoutScreen>(QLatin1String(CheckoutArgs::kRoute), {}, checkoutReady);
    CheckoutScreen* screen = shop.top<CheckoutScreen>();
    CheckoutController& c = screen->controller();
    c.selectParty(walkInId());
    for (int l = 0; l < 3; ++l) {
        const Item& item = c.items().at((l * 997) % c.items().size());
        CheckoutController::CartEntry entry = c.startCartEntry(item);
        entry.quantityText = QStringLiteral("2");
        c.addToCart(item, entry);
    }
    longestStallMs([] { return true; }, 300);
    return screen;
}

// The save of a walk-in sale (the write itself, synchronous, counted apart as save_ms) until the
// success dialog shows and everything that reads again after a save has settled.
void BM_CheckoutSaveWalkIn(benchmark::State& state)
{
    Shop shop(QStringLiteral("lb-save"));
    double worst = 0, saveMs = 0;
    for (auto _ : state) {
        CheckoutScreen* screen = walkInSale(shop);
        CheckoutController& c = screen->controller();
        const std::optional<CheckoutController::PaymentDraft> draft = c.startPayment();
        if (!draft) return state.SkipWithError("no payment");
        QElapsedTimer wall;
        wall.start();
        bool saved = false;
        worst = std::max(worst, stallOf([&] {
            QElapsedTimer save;
            save.start();
            saved = c.saveBill(*draft);
            saveMs = std::max(saveMs, save.nsecsElapsed() / 1e6);
        }, [&] {
            auto* dialog = screen->window()->findChild<BillSavedDialog*>();
            return saved && dialog && dialog->isVisible();
        }, 1500));
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
        if (!saved) return state.SkipWithError("not saved");
        shop.backHome();
    }
    report(state, worst);
    state.counters["save_ms"] = saveMs;
}
BENCHMARK(BM_CheckoutSaveWalkIn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// 0 thermal print, 1 A4 print, 2 share, from the success dialog of a walk-in sale.
void BM_SavedWalkInBillAction(benchmark::State& state)
{
    const char* const names[] = {"thermalPrintButton", "a4PrintButton", "shareBillButton"};
    const int action = int(state.range(0));
    state.SetLabel(names[action]);
    Shop shop(QStringLiteral("lb-saved"));
    CheckoutScreen* screen = walkInSale(shop);
    CheckoutController& c = screen->controller();
    const std::optional<CheckoutController::PaymentDraft> draft = c.startPayment();
    if (!draft || !c.saveBill(*draft)) return state.SkipWithError("not saved");
    BillSavedDialog* dialog = nullptr;
    longestStallMs([&] { return (dialog = screen->window()->findChild<BillSavedDialog*>()) != nullptr; }, 1000);
    auto* button = dialog->findChild<QPushButton*>(QLatin1String(names[action]));
    if (!button) return state.SkipWithError("no such action");
    double worst = 0;
    for (auto _ : state) {
        const int printed = shop.running.printer.jobs, shared = shop.running.share.shares;
        QElapsedTimer wall;
        wall.start();
        worst = std::max(worst, stallOf([button] { button->click(); }, [&] {
            return !c.isPreparingDocument() && (shop.running.printer.jobs > printed || shop.running.share.shares > shared);
        }));
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
    }
    report(state, worst);
}
BENCHMARK(BM_SavedWalkInBillAction)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// 0: the return bill picker opened and a search typed in it; 1: the return checkout of the newest
// walk-in bill opened from it.
void BM_ReturnPicker(benchmark::State& state)
{
    const bool against = state.range(0) == 1;
    state.SetLabel(against ? "return of a walk-in bill" : "open and search");
    Shop shop(QStringLiteral("lb-return"));
    const QString billId = newestWalkInBill(shop.scope());
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        if (!against) {
            worst = std::max(worst, shop.pushed<SelectTransactionScreen>(QStringLiteral("SelectTransactionScreen"),
                {{QStringLiteral("isPurchase"), false}},
                [](SelectTransactionScreen& s) { return s.findChild<QListView*>(QStringLiteral("billList"))->model()->rowCount() > 0; }));
            auto* field = shop.top<SelectTransactionScreen>()->findChild<QLineEdit*>();
            for (const QString& text : {QStringLiteral("W"), QStringLiteral("Wa"), QStringLiteral("Walk"), QString()})
                worst = std::max(worst, stallOf([field, text] { field->setText(text); }, [] { return true; }, 40));
        } else {
            CheckoutArgs args;
            args.transactionId = billId;
            args.transactionType = TransactionType::saleReturn;
            worst = std::max(worst, shop.pushed<CheckoutScreen>(QLatin1String(CheckoutArgs::kRoute), args.toMap(), checkoutReady));
        }
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
        shop.backHome();
    }
    report(state, worst);
}
BENCHMARK(BM_ReturnPicker)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The newest walk-in bill opened for editing.
void BM_EditWalkInBill(benchmark::State& state)
{
    Shop shop(QStringLiteral("lb-edit"));
    CheckoutArgs args;
    args.transactionId = newestWalkInBill(shop.scope());
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        worst = std::max(worst, shop.pushed<CheckoutScreen>(QLatin1String(CheckoutArgs::kRoute), args.toMap(), checkoutReady));
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
        shop.backHome();
    }
    report(state, worst);
}
BENCHMARK(BM_EditWalkInBill)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// 0: the history opened; 1: its chips switched one after another; 2: a walk-in bill's menu asked
// for its edit and its return (the checks before either).
void BM_History(benchmark::State& state)
{
    const int what = int(state.range(0));
    const char* const labels[] = {"open", "chips", "walk-in row menu"};
    state.SetLabel(labels[what]);
    Shop shop(QStringLiteral("lb-history"));
    const auto loaded = [](TransactionsListScreen& s) { return s.controller().hasLoaded() && !s.controller().isLoading(); };
    if (what > 0) shop.pushed<TransactionsListScreen>(QLatin1String(TransactionsListController::kRoute), {}, loaded);
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        if (what == 0) {
            worst = std::max(worst, shop.pushed<TransactionsListScreen>(QLatin1String(TransactionsListController::kRoute), {}, loaded));
        } else if (what == 1) {
            TransactionsListScreen* screen = shop.top<TransactionsListScreen>();
            for (const QString& value : TransactionsListController::filterValues()) {
                auto* chip = screen->findChild<QAbstractButton*>(QStringLiteral("chip_") + value);
                worst = std::max(worst, stallOf([chip] { chip->click(); }, [&] {
                    return screen->controller().filter() == value && loaded(*screen);
                }, 50));
            }
        } else {
            TransactionsListScreen* screen = shop.top<TransactionsListScreen>();
            TransactionsListController& c = screen->controller();
            int row = -1;
            for (int r = 0; r < c.model()->rowCount() && row < 0; ++r)
                if (c.model()->rowAt(r).partyId == walkInId() && c.model()->rowAt(r).transactionType == QLatin1String("sale")) row = r;
            if (row < 0) return state.SkipWithError("no walk-in bill on the first page");
            const HistoryRow bill = c.model()->rowAt(row);
            worst = std::max(worst, stallOf([&] { c.mayEdit(bill); c.mayReturn(bill); }, [] { return true; }, 50));
        }
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
        if (what == 0) shop.backHome();
    }
    report(state, worst);
}
BENCHMARK(BM_History)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The inward review's item picker opened over the 10k items (the rows as the review holds them).
void BM_InwardItemPicker(benchmark::State& state)
{
    Shop shop(QStringLiteral("lb-inward"));
    const QList<QVariantMap> rows = shop.scope().db().queryAllItems();
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        InwardItemPicker* picker = nullptr;
        worst = std::max(worst, stallOf([&] {
            picker = new InwardItemPicker(rows, shop.nav().window());
            picker->fitTo(shop.nav().window());
            picker->open();
        }, [&] { return picker && picker->isVisible(); }, 200));
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
        picker->close();
        longestStallMs([] { return true; }, 100);
    }
    report(state, worst);
    state.counters["items"] = rows.size();
}
BENCHMARK(BM_InwardItemPicker)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    TestEnv::pointHomeAt(QDir::temp().filePath(QStringLiteral("quillora-bench/lopsided")));
    qInstallMessageHandler(quietLog);
    return runScreenBenchmarks(argc, argv);
}
