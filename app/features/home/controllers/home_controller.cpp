/*
 * Drives the home screen. It reads the device's modes, the dashboard figures, the cloud standing
 * and the pending inward bills. It says where each action leads as a Destination, and the view
 * pushes that screen. start reads the modes and begins following sync and store changes.
 * firstFrame, once only, registers the store-change reloads, refreshes and starts a background
 * push. Asynchronous answers are checked against a generation number or a single-flight runner, so
 * a late answer from an older read or another business is dropped. Every state change emits
 * changed for the view to read again.
 */
#include "home_controller.h"

#include <QDebug>

#include "core/database/database_helper.h"
#include "core/database/store_changes.h"
#include "core/database/store_reader.h"
#include "core/settings/installation_settings.h"
#include "models/business_profile.h"
#include "models/item.h"
#include "models/party.h"
#include "models/transaction_record.h"
#include "platform/clock.h"
#include "platform/preferences.h"
#include "services/admin_pin_gate.h"
#include "services/auth_service.h"
#include "services/pdf_service.h"
#include "services/sync_service.h"
#include "core/database/pending_kinds.h"

// The recent-list kinds. chooseRecentKind accepts only these three, and kSale and kPurchase double
// as the transaction types put into destinations.
const QString HomeController::kSale = QStringLiteral("sale");
const QString HomeController::kPurchase = QStringLiteral("purchase");
const QString HomeController::kExpenseIncome = QStringLiteral("expense_income");

namespace {

// What the A4 document of a recent bill is made from, read in one pass of the store reader.
struct ReceiptSources {
    QList<Item> items;
    std::optional<BusinessProfile> profile;
    QList<QVariantMap> lines;
    Party party;
    TransactionRecord bill;
};

// Builds an argument map from pairs; a repeated key keeps its last value, since insert overwrites.
QVariantMap arguments(std::initializer_list<std::pair<QString, QVariant>> values)
{
    QVariantMap map;
    for (const auto& [key, value] : values)
        map.insert(key, value);
    return map;
}

} // namespace

HomeController::HomeController(AppScope& scope, QObject* parent) : ScreenController(scope, parent), _receipts(*this)
{
    // A receipt that cannot be made opens nothing and says nothing; the log has why.
    _receipts.onFailure([](const char*, const AppError& error) {
        qWarning().noquote() << QStringLiteral("Receipt preview failed: ") + error.logText();
    });
}

void HomeController::_ensurePendingInwardsFetch()
{
    // Made on first use and kept; later checks reuse the same fetch.
    if (!_fetchPendingInwards) _fetchPendingInwards = PendingInwardsSource::companionServer(scope(), this);
}

void HomeController::start()
{
    // With nothing stored, salesman mode is off and the role is admin.
    run("Read the device's modes", [&] {
        Preferences& prefs = scope().prefs();
        _salesmanMode = prefs.getBool(AuthService::kSalesmanModeKey, false);
        _userRole = prefs.getString(AuthService::kUserRoleKey, QStringLiteral("admin"));
    });
    // Emitted whatever the read's outcome, so the view shows the modes now held.
    emit changed();
    run("Follow what the cloud lacks", [&] {
        // A finished push and any store save both re-read the standing; the generation number in
        // readCloudStanding lets a burst of triggers settle on the newest read.
        connect(&scope().syncService(), &SyncService::pushEnded, this, [this] { readCloudStanding(); });
        // Every save, shown or not: the header tells whatever tab is open.
        connect(&scope().db().changes(), &StoreChanges::changed, this, [this] { readCloudStanding(); });
        readCloudStanding();
    });
}

QFuture<void> HomeController::readCloudStanding()
{
    // Each call takes a new number. An answer carrying an older number only settles its own future
    // and leaves the state alone. For example, if read 1 answers after read 2 has started, read 1
    // is ignored.
    const quint64 read = ++_standingRead;
    SettleOnce<void> ended;
    onSettled(
        scope().syncService().standing(), this,
        [this, read, ended](const SyncService::Standing& standing) {
            if (read != _standingRead) {
                ended.resolve();
                return;
            }
            // When nothing is waiting there is no breakdown to read, so an empty WaitingWork is
            // stored.
            if (standing.waiting <= 0) {
                _setCloud(standing, {});
                ended.resolve();
                return;
            }
            // What waits, said as the user made it; read off the UI thread like the count.
            onSettled(
                scope().storeReader().read<WaitingWork>([](DatabaseHelper& db) { return PendingKinds::count(db); }), this,
                [this, read, ended, standing](const WaitingWork& work) {
                    // If the breakdown finds nothing while the sync still counts some changes, the
                    // sync's count goes into the last field. The header then never shows nothing
                    // waiting when something is.
                    if (read == _standingRead) _setCloud(standing, work.total() > 0 ? work : WaitingWork{0, 0, standing.waiting});
                    ended.resolve();
                },
                [this, read, ended, standing](const AppError& error) {
                    qWarning().noquote() << QStringLiteral("Reading what waits for the cloud failed: ") + error.logText();
                    if (read == _standingRead) _setCloud(standing, WaitingWork{0, 0, standing.waiting});
                    ended.resolve();
                });
        },
        [ended](const AppError& error) {
            qWarning().noquote() << QStringLiteral("Counting the changes not in the cloud failed: ") + error.logText();
            ended.resolve();
        });
    // The returned future settles on every path, stale and failed ones included, so a caller
    // awaiting it is never left hanging.
    return ended.future();
}

void HomeController::_setCloud(const SyncService::Standing& standing, const WaitingWork& work)
{
    // No emit when nothing has changed, so frequent saves do not make the view redraw for nothing.
    if (standing.waiting == _standing.waiting && standing.since == _standing.since && work == _waitingWork) return;
    _standing = standing;
    _waitingWork = work;
    emit changed();
}

void HomeController::firstFrame()
{
    // The guard keeps a repeated first frame from registering the store-change reload twice.
    if (_startedFirstFrame) return;
    _startedFirstFrame = true;
    // The figures and the recent list follow every save, wherever it was made (a return from
    // history, a bill from the checkout, a payment in the cashbook, an accepted supplier bill).
    reloadOnStoreChanges({QLatin1String("transactions"), QLatin1String("payments"), QLatin1String("expenses"),
                          QLatin1String("parties")},
                         [this] { _readFigures(false); });
    // Unlike the store-change reloads, which pass false, refresh also checks pending inwards once
    // its figures arrive.
    refresh();
    _triggerBackgroundSync();
}

void HomeController::selectTab(int tab)
{
    // A tab outside the range, or the one already shown, is ignored, so changed fires only on a
    // real switch.
    if (tab < DashboardTab || tab > MoreTab || tab == _selectedTab) return;
    _selectedTab = tab;
    emit changed();
}

QFuture<void> HomeController::refresh()
{
    return _readFigures(true);
}

QFuture<void> HomeController::_readFigures(bool checkInwards)
{
    // The kind is copied for the store thread, so the read uses the kind at call time even if the
    // user switches meanwhile; it returns as recentKind.
    const QString kind = _recentKind;
    QFuture<DashboardFigures> read = scope().storeReader().read<DashboardFigures>([kind](DatabaseHelper& store) {
        DashboardFigures f;
        f.monthly = store.getMonthlySummary();
        f.total = store.getTotalSummary();
        f.today = store.getTodayPaymentSummary();
        f.recent = store.getRecentTransactions(kind);
        f.recentKind = kind;
        return f;
    });
    // A success replaces the figures and marks them present. Only then is the pending-inwards
    // check started, and only for refresh reads.
    _figuresRead.start(
        this, "Refresh of the dashboard failed", read,
        [this, checkInwards](const DashboardFigures& figures) {
            _figures = figures;
            _hasFigures = true;
            if (checkInwards) _checkPendingInwards();
        },
        [](const AppError&) {}); // logged; the figures shown stay
    // The caller's future ends with this read, whether its figures were taken or a newer read's.
    SettleOnce<void> ended;
    onSettled(
        read, this, [ended](const DashboardFigures&) { ended.resolve(); },
        [ended](const AppError& error) { ended.reject(error.toException()); });
    return ended.future();
}

void HomeController::activeBusinessChanged()
{
    // Clears everything tied to the previous business and drops the reads in flight, so none of
    // their answers land on the new one.
    _figures = {};
    _hasFigures = false;
    _pendingInwardsCount = 0;
    _pendingCheck.drop(); // a check still running was the other business's
    _figuresRead.drop();
    emit changed();
    if (_startedFirstFrame) refresh(); // before it, the first frame reads them
}

void HomeController::chooseRecentKind(const QString& kind)
{
    // An unknown kind or the current one is ignored; a new kind refreshes so the recent list
    // matches it.
    if (kind == _recentKind || (kind != kSale && kind != kPurchase && kind != kExpenseIncome)) return;
    _recentKind = kind;
    emit changed();
    refresh();
}

void HomeController::_checkPendingInwards()
{
    // Dropping the previous check and taking a new number means only the latest check may set the
    // count.
    _pendingCheck.drop();
    const int check = _pendingCheck.newest();
    auto failed = [this](const QString& error) {
        qWarning().noquote() << QStringLiteral("Check pending inwards failed: ") + error;
        emit pendingInwardsChecked();
    };
    std::optional<QVariantMap> profile;
    try {
        profile = scope().db().getBusinessProfile();
    } catch (...) {
        // A profile read that throws is handled like a failed fetch: it is logged and
        // pendingInwardsChecked is still emitted, so the view always hears that the check ended.
        return failed(AppError::current().logText());
    }
    // With no business profile there is no id to fetch for, and the count is left as it was.
    if (!profile) {
        emit pendingInwardsChecked();
        return;
    }
    QFuture<QList<QVariantMap>> fetch;
    try {
        _ensurePendingInwardsFetch();
        fetch = _fetchPendingInwards(profile->value(QStringLiteral("id")).toString());
    } catch (...) {
        return failed(AppError::current().logText());
    }
    onSettled(
        fetch, this,
        [this, check](const QList<QVariantMap>& pending) {
            // The count is set only by the newest check and only when it differs, which avoids a
            // needless changed.
            if (_pendingCheck.isNewest(check) && _pendingInwardsCount != pending.size()) {
                _pendingInwardsCount = int(pending.size());
                emit changed();
            }
            // Emitted for stale checks as well, so anyone waiting on a check always hears that it
            // ended.
            emit pendingInwardsChecked();
        },
        [failed](const AppError& error) { failed(error.logText()); });
}

void HomeController::_triggerBackgroundSync()
{
    QFuture<void> push;
    try {
        // A throw while starting the push is caught and logged like a failure of the push itself;
        // neither reaches the user.
        push = scope().syncService().syncAllUpImmediate();
    } catch (...) {
        qWarning().noquote() << QStringLiteral("Background sync failed: ") + AppError::current().logText();
        return;
    }
    onSettled(
        push, this, [] { qDebug().noquote() << QStringLiteral("Background sync completed"); },
        [](const AppError& error) {
            qWarning().noquote() << QStringLiteral("Background sync failed: ") + error.logText();
        });
}

void HomeController::switchSalesmanModeOn()
{
    if (_salesmanMode) return;
    // The preference is written first; if the write fails, the flag, changed and the notice all
    // stay as they were.
    if (!run("Switch salesman mode on", [&] { scope().prefs().setValue(AuthService::kSalesmanModeKey, true); })) return;
    _salesmanMode = true;
    emit changed();
    emit notice(QStringLiteral("Salesman Mode Active (Restrictions Enabled)"));
}

bool HomeController::verifyAdminPin(const QString& pin)
{
    // A new gate is built on each call from the preferences, the clock and the installation's PIN;
    // the controller keeps no PIN state of its own.
    return AdminPinGate(scope().prefs(), scope().clockRef(), scope().installation().adminPin).check(pin);
}

std::optional<QString> HomeController::adminPinLockMessage()
{
    return AdminPinGate(scope().prefs(), scope().clockRef(), scope().installation().adminPin).lockMessage(scope().l10n());
}

void HomeController::switchSalesmanModeOff()
{
    if (!_salesmanMode) return;
    // The same order as switching on: the preference first, then the flag, changed and the notice.
    if (!run("Switch salesman mode off", [&] { scope().prefs().setValue(AuthService::kSalesmanModeKey, false); }))
        return;
    _salesmanMode = false;
    emit changed();
    emit notice(QStringLiteral("Admin Mode Active (Full Access)"));
}

std::optional<Destination> HomeController::cardDestination(Card card, bool narrow) const
{
    const QDateTime now = scope().clockRef().now();
    // Midnight on the first of the month, by the scope's clock. For example, a now of 15 Mar 10:20
    // gives 1 Mar 00:00, with a day start of 15 Mar 00:00.
    const QDateTime monthStart(QDate(now.date().year(), now.date().month(), 1), QTime(0, 0));
    const QDateTime dayStart(now.date(), QTime(0, 0));
    const QString list = HomeRoutes::kTransactionsList;
    switch (card) {
    case Card::TotalSales:
        // The total cards lead somewhere only on a narrow layout; on a wide one they open nothing.
        if (!narrow) return std::nullopt;
        return Destination{list, arguments({{QStringLiteral("initialType"), kSale}})};
    case Card::TotalPurchases:
        if (!narrow) return std::nullopt;
        return Destination{list, arguments({{QStringLiteral("initialType"), kPurchase}})};
    case Card::MonthlySales:
        return Destination{
            list, arguments({{QStringLiteral("initialType"), kSale}, {QStringLiteral("fromDate"), monthStart}})};
    case Card::MonthlyPurchases:
        return Destination{
            list, arguments({{QStringLiteral("initialType"), kPurchase}, {QStringLiteral("fromDate"), monthStart}})};
    case Card::TodayIn:
    case Card::TodayOut:
        // Both of today's cards open the same list from midnight, with no type filter.
        return Destination{list, arguments({{QStringLiteral("fromDate"), dayStart}})};
    }
    // Reached only for a Card value outside the cases above.
    return std::nullopt;
}

Destination HomeController::sectionDestination(Section section) const
{
    // Every section other than the daily cash flow opens the reports hub.
    if (section == Section::DailyCashFlow) return Destination{HomeRoutes::kTransactionsList, {}};
    return Destination{HomeRoutes::kReportsHub, {}};
}

Destination HomeController::returnsDestination() const
{
    // Only the purchase kind selects purchase returns; both sale and expense_income lead to sale
    // returns.
    return Destination{
        HomeRoutes::kSelectTransaction, arguments({{QStringLiteral("isPurchase"), _recentKind == kPurchase}})};
}

Destination HomeController::newBillDestination() const
{
    const bool purchase = _recentKind == kPurchase;
    // reloadOnReturn is true so the figures are read again after a new bill; the bill's type
    // follows the recent kind.
    return Destination{HomeRoutes::kCheckout,
        arguments({{QStringLiteral("isPurchase"), purchase},
            {QStringLiteral("transactionType"), purchase ? kPurchase : kSale}}),
        true};
}

Destination HomeController::addEntryDestination() const
{
    return Destination{HomeRoutes::kLedger, {}};
}

Destination HomeController::businessListDestination() const
{
    return Destination{HomeRoutes::kBusinessList, {}};
}

void HomeController::openReceipt(const QVariantMap& row)
{
    const QString partyId = row.value(QStringLiteral("party_id")).toString();
    if (partyId.isEmpty()) return; // expenses and received payments carry no party
    // The inputs are read on the store reader and the document built on a pool thread; the
    // dashboard shows it is preparing until the preview has the document.
    QFuture<std::optional<ReceiptSources>> read
        = scope().storeReader().read<std::optional<ReceiptSources>>([row, partyId](DatabaseHelper& store) {
              std::optional<ReceiptSources> sources;
              // Scans every party for the id and stops at the first match.
              for (const QVariantMap& party : store.queryAllParties()) {
                  if (party.value(QStringLiteral("id")).toString() != partyId) continue;
                  sources.emplace();
                  sources->party = Party::fromMap(party);
                  break;
              }
              if (!sources) return sources; // the bill's party has been removed
              sources->bill = TransactionRecord::fromMap(row);
              // The lines are read by the id taken from the row, not from the store's copy of the
              // bill.
              sources->lines = store.getTransactionItems(sources->bill.id);
              for (const QVariantMap& item : store.queryAllItems())
                  sources->items << Item::fromMap(item);
              // A missing business profile leaves the profile empty; the receipt is still built.
              if (const std::optional<QVariantMap> profile = store.getBusinessProfile())
                  sources->profile = BusinessProfile::fromMap(*profile);
              return sources;
          });
    struct Receipt {
        QByteArray pdf;
        QString title;
    };
    _receipts.start(
        "Receipt preview", read,
        [](const std::optional<ReceiptSources>& sources) -> std::optional<Receipt> {
            // With no sources, because the party is gone, there is no receipt, and the handler
            // below emits nothing.
            if (!sources) return std::nullopt;
            // result() waits for generateReceipt's future on this thread. The title is Receipt_
            // followed by the bill number, for example Receipt_INV-12.pdf.
            return Receipt{PdfService::generateReceipt(sources->items, sources->profile, sources->lines, sources->party,
                                                       sources->bill)
                               .result(),
                           QStringLiteral("Receipt_") + sources->bill.billNumber + QStringLiteral(".pdf")};
        },
        [this](const std::optional<Receipt>& receipt) {
            if (receipt) emit receiptReady(receipt->pdf, receipt->title);
        });
}
