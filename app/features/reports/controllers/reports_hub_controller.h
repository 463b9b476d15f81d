// The rules of the reports hub ("Financial Reports"): which of its thirteen cards are shown and
// which work, where each card leads, and the party list of the party-ledger card.
//
// (1) The GST card is shown while the active business charges GST, and also while no active
//     business is loaded; the controller follows the business provider, so the card comes and
//     goes with a switch of business.
// (2) Salesman mode disables the audit-log card (still shown). The flag is read once, by start();
//     until then the hub counts salesman mode as on. Nothing else depends on the user's role.
// (3) The parties of the party selector are read afresh each time the card is used, off the UI
//     thread, together with what the selector filters on; they arrive through partiesReady(), a
//     failure through failed().
#pragma once

#include <QList>
#include <QString>

#include "core/screen_controller.h"
#include "party_selector_controller.h"

class ReportsHubController : public ScreenController {
    Q_OBJECT
public:
    enum class Card {
        StockSummary,
        Analytics,
        Aging,
        PartyLedger,
        PartySummary,
        ItemStockLedger,
        DueReminders,
        TrialBalance,
        GstSummary,
        ProfitLoss,
        BalanceSheet,
        PendingInwards,
        AuditLogs,
    };
    // Every card in the order of the page.
    static const QList<Card>& cards();
    // The route a card opens; empty for the cards that act in place (ageing, party ledger,
    // the three statements).
    static QString routeOf(Card card);

    explicit ReportsHubController(AppScope& scope, QObject* parent = nullptr);

    void start();
    bool isSalesmanMode() const { return _salesmanMode; }
    bool isShown(Card card) const;
    bool isEnabled(Card card) const;

    // Reads the parties for the party selector (partiesReady or failed).
    void loadParties();

signals:
    void partiesReady(const PartySelectorController::Parties& parties);

private:
    bool _salesmanMode = true;
};
