// The longest stall of the event loop on the lopsided store (lopsidedStoreShape: the walk-in
// customer with a quarter of the bills, each with its payment; 5k top-level categories), in a
// desktop-sized window, three passes each (the goal: no stall above 16 ms, one frame). Where the
// way the program worked before is still in the kit, it is measured beside the way it works now,
// in the same run (way 0 before, way 1 now), so that the noise of a shared machine falls on both:
//   - a search typed in the walk-in customer's ledger, keystroke by keystroke (before: the list's
//     filter re-run on the UI thread; now: matched on the reader, the list replaced once);
//   - a search typed in the parties tab's list (before: the proxy's own refilter; now: replaced
//     at once);
//   - the walk-in customer's ledger opened;
//   - the items tab opened with its 5k category chips (before: one chip made per category at
//     once; now: the chip row makes them as it comes near them);
//   - the parties tab opened again while the rows of the one before are freed (before: freed on
//     Qt's pool, which Qt's painting waits on; now: on a pool of their own).
// The same heartbeat on an idle loop is the limit of the measure, reported beside them.
#include <QAbstractButton>
#include <QApplication>
#include <QScrollBar>
#include <QElapsedTimer>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "bench_app.h"
#include "core/database/database_helper.h"
#include "core/database/store_reader.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/row_card_delegate.h"
#include "core/widgets/row_list_model.h"
#include "event_loop_stall.h"
#include "features/inventory/controllers/item_list_controller.h"
#include "features/inventory/screens/item_list_screen.h"
#include "features/parties/controllers/party_ledger_controller.h"
#include "features/parties/controllers/party_list_controller.h"
#include "features/parties/screens/party_list_screen.h"
#include "features/parties/widgets/party_ledger_view.h"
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

// A window of the desktop's size beside the application's, for the screen measured.
struct Host {
    Host()
    {
        widget.resize(1280, 720);
        new QVBoxLayout(&widget);
        widget.layout()->setContentsMargins(0, 0, 0, 0);
        widget.show();
    }
    void put(QWidget* w) { widget.layout()->addWidget(w); }
    QWidget widget;
};

Party walkIn(AppScope& scope)
{
    const std::optional<QVariantMap> row = scope.db().database().queryFirst(
        QStringLiteral("SELECT * FROM parties WHERE id = ?"), {ScaleStore::partyId(0)});
    return row ? Party::fromMap(*row) : Party{};
}

const QStringList kKeystrokes = {QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("123"),
                                 QStringLiteral("12"), QStringLiteral("1"), QString()};

void BM_IdleLoop_Heartbeat(benchmark::State& state)
{
    idleLoopHeartbeat(state);
}
BENCHMARK(BM_IdleLoop_Heartbeat)->Unit(benchmark::kMillisecond)->Iterations(3);

// The walk-in customer's ledger, a search typed a keystroke at a time and cleared.
void BM_LedgerSearch(benchmark::State& state)
{
    const bool now = state.range(0) == 1;
    state.SetLabel(now ? "now" : "before");
    ReportsRunning running(QStringLiteral("lopsided-search"), lopsidedStoreShape());
    AppScope& scope = running.scope();
    const Party party = walkIn(scope);
    Host host;
    double worst = 0;
    int entries = 0;
    if (now) {
        auto* view = new PartyLedgerView(scope, party);
        host.put(view);
        PartyLedgerController& c = view->controller();
        longestStallMs([&] { return !c.isLoading(); }, 0);
        entries = c.allEntries()->rowCount();
        for (auto _ : state) {
            QElapsedTimer wall;
            wall.start();
            for (const QString& text : kKeystrokes) {
                QTimer::singleShot(0, [&c, text] { c.setSearch(text); });
                worst = std::max(worst, longestStallMs([&] { return c.search() == text && !c.isSearching() && !c.isLoading(); }, 50));
            }
            state.SetIterationTime(wall.nsecsElapsed() / 1e9);
        }
    } else {
        // The list as the ledger built it before: the search keys beside the rows, and the filter
        // re-run over them on the UI thread at every keystroke.
        const QList<QVariantMap> rows = scope.db().getPartyLedger(party.id);
        QList<PartyLedgerController::SearchKeys> keys;
        for (const QVariantMap& row : rows) keys << PartyLedgerController::searchKeys(row);
        RowListModel model;
        RowFilterProxy proxy;
        QString searchLower;
        proxy.setSourceModel(&model);
        proxy.setRowPredicate([&](int row) { return PartyLedgerController::matches(keys.at(row), searchLower); });
        model.setRows(rows);
        auto* list = new CardListView(QStringLiteral("ledger"));
        list->setModel(&proxy);
        list->setItemDelegate(new RowCardDelegate(&PartyLedgerController::card, RowCardDelegate::Look::Tile, 1, list));
        host.put(list);
        longestStallMs([] { return true; }, 100);
        entries = model.rowCount();
        for (auto _ : state) {
            QElapsedTimer wall;
            wall.start();
            for (const QString& text : kKeystrokes) {
                bool done = false;
                QTimer::singleShot(0, [&, text] {
                    searchLower = text.toLower();
                    proxy.refilter();
                    done = true;
                });
                worst = std::max(worst, longestStallMs([&] { return done; }, 50));
            }
            state.SetIterationTime(wall.nsecsElapsed() / 1e9);
        }
        delete list;
    }
    state.counters["max_stall_ms"] = worst;
    state.counters["entries"] = entries;
}
BENCHMARK(BM_LedgerSearch)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// A search typed in a list of the parties tab's 5k parties (the list as the tab keeps it: the
// facts beside the rows, filtered on the UI thread): way 0 re-runs the filter with the proxy's own
// refilter (rows taken out and put back a stretch at a time), way 1 replaces the rows shown at once.
void BM_PartyListSearch(benchmark::State& state)
{
    const bool now = state.range(0) == 1;
    state.SetLabel(now ? "replaced at once" : "refilter");
    ReportsRunning running(QStringLiteral("lopsided-party-search"), lopsidedStoreShape());
    AppScope& scope = running.scope();
    const PartyListController::Read read = PartyListController::readParties(scope.db());
    Host host;
    RowListModel model;
    RowFilterProxy proxy;
    QString searchLower;
    proxy.setSourceModel(&model);
    proxy.setRowPredicate([&](int row) { return read.facts.at(row).nameLower.contains(searchLower); });
    model.setRows(read.rows);
    auto* list = new CardListView(QStringLiteral("parties"));
    list->setModel(&proxy);
    host.put(list);
    longestStallMs([] { return true; }, 100);
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        for (const QString& text : kKeystrokes) {
            bool done = false;
            QTimer::singleShot(0, [&, text] {
                searchLower = text.toLower();
                if (now)
                    proxy.refilterAtOnce();
                else
                    proxy.refilter();
                done = true;
            });
            worst = std::max(worst, longestStallMs([&] { return done; }, 50));
        }
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
    }
    delete list;
    state.counters["max_stall_ms"] = worst;
    state.counters["parties"] = model.rowCount();
}
BENCHMARK(BM_PartyListSearch)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_LedgerOpen(benchmark::State& state)
{
    ReportsRunning running(QStringLiteral("lopsided-ledger"), lopsidedStoreShape());
    AppScope& scope = running.scope();
    const Party party = walkIn(scope);
    Host host;
    double worst = 0;
    int entries = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        PartyLedgerView* view = nullptr;
        QTimer::singleShot(0, [&] {
            view = new PartyLedgerView(scope, party);
            host.put(view);
        });
        worst = std::max(worst, longestStallMs([&] { return view && !view->controller().isLoading(); }, 200));
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
        entries = view->controller().allEntries()->rowCount();
        view->deleteLater();
        longestStallMs([] { return true; }, 100);
    }
    state.counters["max_stall_ms"] = worst;
    state.counters["entries"] = entries;
}
BENCHMARK(BM_LedgerOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The items tab at the top of its 5k categories. Before: a chip made and added to the row for
// each category in one turn, as the tab did.
void BM_ItemsTabOpen(benchmark::State& state)
{
    const bool now = state.range(0) == 1;
    state.SetLabel(now ? "now" : "before");
    ReportsRunning running(QStringLiteral("lopsided-items"), lopsidedStoreShape());
    AppScope& scope = running.scope();
    Host host;
    double worst = 0;
    int categories = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        if (now) {
            ItemListScreen* screen = nullptr;
            QTimer::singleShot(0, [&] {
                screen = new ItemListScreen(scope);
                host.put(screen);
            });
            worst = std::max(worst, longestStallMs([&] { return screen && !screen->controller().isLoading(); }, 300));
            categories = int(screen->controller().subCategories().size());
            screen->deleteLater();
        } else {
            ItemListController controller(scope);
            controller.start();
            longestStallMs([&] { return !controller.isLoading(); }, 0);
            categories = int(controller.subCategories().size());
            ChipRow* row = nullptr;
            QTimer::singleShot(0, [&] {
                row = new ChipRow(QStringLiteral("categoryChips"));
                host.put(row);
                for (const Category& category : controller.subCategories()) {
                    auto* chip = new QToolButton;
                    chip->setObjectName(QStringLiteral("categoryChip_") + category.id);
                    chip->setText(category.name);
                    chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
                    chip->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid palette(mid); border-radius: 16px;"
                                                       " padding: 6px 12px; }"));
                    row->addChip(chip);
                }
            });
            worst = std::max(worst, longestStallMs([&] { return row != nullptr; }, 300));
            row->deleteLater();
        }
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
        longestStallMs([] { return true; }, 100);
    }
    state.counters["max_stall_ms"] = worst;
    state.counters["categories"] = categories;
}
BENCHMARK(BM_ItemsTabOpen)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The items tab's chip row moved on to its end again and again, until a thousand of its 5k chips
// have been made: the longest stall of one move (a batch of chips made and the row laid out).
void BM_ItemsTabChipsFarAlong(benchmark::State& state)
{
    ReportsRunning running(QStringLiteral("lopsided-chips"), lopsidedStoreShape());
    AppScope& scope = running.scope();
    Host host;
    auto* screen = new ItemListScreen(scope);
    host.put(screen);
    longestStallMs([&] { return !screen->controller().isLoading(); }, 300);
    auto* row = screen->findChild<ChipRow*>(QStringLiteral("categoryChips"));
    if (!row) return state.SkipWithError("no chip row");
    double worst = 0;
    int moves = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        while (row->chipsMade() < 1000 && row->chipsMade() < row->chipCount()) {
            const int before = row->chipsMade();
            // The arrow at the row's end, as the user presses it.
            QTimer::singleShot(0, [row] {
                row->horizontalScrollBar()->setValue(row->horizontalScrollBar()->maximum());
                if (auto* after = row->findChild<QAbstractButton*>(QStringLiteral("chipsAfter"))) after->click();
            });
            worst = std::max(worst, longestStallMs([&] { return row->chipsMade() > before; }, 20));
            ++moves;
        }
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
    }
    state.counters["max_stall_ms"] = worst;
    state.counters["moves"] = moves;
    state.counters["chips_made"] = row->chipsMade();
    delete screen;
}
BENCHMARK(BM_ItemsTabChipsFarAlong)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The parties tab opened again in the turn that closes the one before, whose 5k rows are then
// freed. Before: Qt's pool held busy the way the release held it (a set of that size freed a
// stretch at a time there); now: the release on its own pool.
void BM_PartiesTabReopen(benchmark::State& state)
{
    const bool now = state.range(0) == 1;
    state.SetLabel(now ? "now" : "before");
    ReportsRunning running(QStringLiteral("lopsided-parties"), lopsidedStoreShape());
    AppScope& scope = running.scope();
    Host host;
    PartyListScreen* screen = new PartyListScreen(scope);
    host.put(screen);
    longestStallMs([&] { return !screen->controller().isLoading(); }, 200);
    double worst = 0;
    for (auto _ : state) {
        // The rows of the tab before, as a set of their own for the release to free.
        QList<QVariantMap> copy;
        if (!now)
            for (const QVariantMap& row : static_cast<const RowListModel*>(screen->controller().shownParties()->sourceModel())->rows()) {
                QVariantMap fresh;
                for (auto it = row.cbegin(); it != row.cend(); ++it) fresh.insert(it.key(), it.value());
                copy << fresh;
            }
        QElapsedTimer wall;
        wall.start();
        QTimer::singleShot(0, [&] {
            if (!now)
                QThreadPool::globalInstance()->start([old = std::move(copy)]() mutable { row_release_detail::freeGradually(old); });
            delete screen;
            screen = new PartyListScreen(scope);
            host.put(screen);
        });
        worst = std::max(worst, longestStallMs([&] { return !screen->controller().isLoading(); }, 300));
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
    }
    state.counters["max_stall_ms"] = worst;
    state.counters["parties"] = screen->controller().loadedCount();
    delete screen;
}
BENCHMARK(BM_PartiesTabReopen)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    TestEnv::pointHomeAt(QDir::temp().filePath(QStringLiteral("quillora-bench/lopsided")));
    qInstallMessageHandler(quietLog);
    return runScreenBenchmarks(argc, argv);
}
