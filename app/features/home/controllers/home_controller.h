// The rules of the home screen: the tab shown, the salesman mode of the device, the user's role,
// the dashboard's figures and recent list, the count of supplier bills waiting on the companion
// server, where each dashboard action leads, and the A4 document of a recent bill.
//
// Figures: a refresh reads the month's and all-time sales and purchases (net of returns), today's
// money in and out and the recent entries of the chosen list in one pass of the store reader, off
// the UI thread, and replaces them as a whole. Rules it keeps:
//   (1) a refresh that finishes after a newer one began changes nothing: only the newest refresh
//       may store its figures (and only the newest pending-bill check its count);
//   (2) a failed refresh leaves the figures as they were and starts no pending-bill check;
//   (3) the figures are reloaded at the first frame, when another list is chosen, when the
//       checkout opened from the dashboard closes, and whenever another business becomes active;
//   (4) figures, recent entries and the pending-bill count of one business are never shown under
//       another: a change of business drops them (zeros meanwhile) and drops any read or check
//       still running for the business before.
// At the first frame it also starts one push of the active business to the cloud, whose end is
// only logged.
//
// What the cloud still lacks (SyncService::standing: whether changes wait, since when, and
// PendingKinds::count: what they are) is read at start, after every push and after
// every write of the store; the newest read wins, and changed() follows only when it moved. The
// header (its line and its shield) and the More tab's sync entry say it.
//
// Salesman mode: anyone may switch it on; switching it off needs the installation's admin PIN,
// which five wrong tries in a row lock for a minute (AdminPinGate).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

#include "core/read_state.h"
#include "core/screen_controller.h"
#include "core/utils/waiting_work.h"
#include "destination.h"
#include "pending_inwards_source.h"
#include "services/document_hand_over.h"
#include "services/sync_service.h"

struct DashboardFigures {
    QVariantMap monthly{{QStringLiteral("sales"), 0.0}, {QStringLiteral("purchases"), 0.0}};
    QVariantMap total{{QStringLiteral("sales"), 0.0}, {QStringLiteral("purchases"), 0.0}};
    QVariantMap today{{QStringLiteral("in"), 0.0}, {QStringLiteral("out"), 0.0}};
    QList<QVariantMap> recent;
    QString recentKind; // the list `recent` was read for
};

class HomeController : public ScreenController {
    Q_OBJECT
public:
    enum Tab { DashboardTab = 0, PartiesTab = 1, ItemsTab = 2, MoreTab = 3 };
    enum class Card { TotalSales, TotalPurchases, MonthlySales, MonthlyPurchases, TodayIn, TodayOut };
    enum class Section { LifeTime, Monthly, DailyCashFlow };

    static const QString kSale; // "sale"
    static const QString kPurchase; // "purchase"
    static const QString kExpenseIncome; // "expense_income"

    explicit HomeController(AppScope& scope, QObject* parent = nullptr);

    // Reads the device's salesman mode and the user's role.
    void start();
    // After the first frame: a refresh, and the background push right behind it.
    void firstFrame();

    int selectedTab() const { return _selectedTab; }
    void selectTab(int tab);
    bool isSalesmanMode() const { return _salesmanMode; }
    const QString& userRole() const { return _userRole; }
    const QString& recentKind() const { return _recentKind; }
    const DashboardFigures& figures() const { return _figures; }
    // A refresh has stored its figures. Until then (and after a change of business until the new
    // one's are read) the dashboard shows that they are coming, never the zeros held meanwhile.
    bool hasFigures() const { return _hasFigures; }
    // The recent list shown is the one of the chosen kind (read, not the previous kind's).
    bool hasRecentOfKind() const { return _hasFigures && _figures.recentKind == _recentKind; }
    int pendingInwardsCount() const { return _pendingInwardsCount; }
    const SyncService::Standing& cloudStanding() const { return _standing; }
    // What waits, in the user's terms (bills, payments, other changes); nothing while nothing waits.
    const WaitingWork& waitingWork() const { return _waitingWork; }
    // Reads the standing again; settles once this read has ended.
    QFuture<void> readCloudStanding();

    // Reloads the figures and the recent list; settles once this refresh has ended (stored, or
    // dropped as outdated, or failed).
    QFuture<void> refresh();
    // Another business became active: its figures, list and pending count are read afresh.
    void activeBusinessChanged();
    // Chooses the recent list; another list than the one shown starts a refresh.
    void chooseRecentKind(const QString& kind);

    // The fetch of pending supplier bills (the companion server's by default).
    void setPendingInwardsFetch(PendingInwardsSource::Fetch fetch) { _fetchPendingInwards = std::move(fetch); }

    // --- salesman mode ---------------------------------------------------------------------
    void switchSalesmanModeOn();
    // The admin PIN through the guard against guessing (AdminPinGate): a wrong one is counted.
    bool verifyAdminPin(const QString& pin);
    // While wrong PINs have locked PIN entry: why the PIN is refused.
    std::optional<QString> adminPinLockMessage();
    void switchSalesmanModeOff();

    // --- where the dashboard's actions lead -------------------------------------------------
    // A card's screen; none for a card that does nothing (the all-time cards on a wide window).
    std::optional<Destination> cardDestination(Card card, bool narrow) const;
    Destination sectionDestination(Section section) const;
    Destination returnsDestination() const;
    Destination newBillDestination() const;
    Destination addEntryDestination() const;
    Destination businessListDestination() const;

    // Builds the A4 document of a recent bill and announces it with receiptReady. Rows that are
    // not bills of a party on the device (expenses, received payments, a bill whose party is
    // gone) open nothing; a failure is logged and opens nothing. The document is read and built
    // off the event loop; isPreparingReceipt() holds until receiptReady.
    void openReceipt(const QVariantMap& row);
    bool isPreparingReceipt() const { return _receipts.isRunning(); }

signals:
    void receiptReady(const QByteArray& pdfBytes, const QString& title);
    // The pending-bill check of a refresh has ended (whatever its outcome).
    void pendingInwardsChecked();

private:
    // The figures and the recent list read again; with checkInwards, the companion server's count
    // of waiting supplier bills is asked for after them.
    QFuture<void> _readFigures(bool checkInwards);
    void _checkPendingInwards();
    void _ensurePendingInwardsFetch();
    void _triggerBackgroundSync();

    bool _salesmanMode = false;
    int _selectedTab = DashboardTab;
    QString _userRole = QStringLiteral("admin");
    QString _recentKind = kSale;
    DashboardFigures _figures;
    bool _hasFigures = false;
    int _pendingInwardsCount = 0;
    ReadState _figuresRead;  // the newest refresh wins
    ReadState _pendingCheck; // counts the pending-bill checks: only the newest sets the count
    bool _startedFirstFrame = false;
    void _setCloud(const SyncService::Standing& standing, const WaitingWork& work);

    SyncService::Standing _standing;
    WaitingWork _waitingWork;
    quint64 _standingRead = 0; // the newest read of the standing
    PendingInwardsSource::Fetch _fetchPendingInwards;
    DocumentHandOver _receipts;
};
