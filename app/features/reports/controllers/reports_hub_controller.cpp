/*
 * Decides what the reports hub shows and where each card leads. The constructor forwards the
 * business provider's changed() signal, so isShown() is asked again when the active business
 * changes. start() reads the salesman-mode preference that isEnabled() consults. loadParties()
 * reads the parties with PartySelectorController::readParties on the store reader and hands the
 * result over through partiesReady(). A read error other than a cancellation is reported under
 * "Read the parties".
 */
#include "reports_hub_controller.h"

#include "core/database/store_reader.h"
#include "platform/preferences.h"
#include "providers/business_provider.h"
#include "services/auth_service.h"

ReportsHubController::ReportsHubController(AppScope& scope, QObject* parent) : ScreenController(scope, parent)
{
    // Re-emitting the provider's signal lets the view hide or show the GST card as soon as the
    // business changes.
    connect(&scope.businessProvider(), &BusinessProvider::changed, this, &ScreenController::changed);
}

const QList<ReportsHubController::Card>& ReportsHubController::cards()
{
    // A function-local static, built once and shared by every call.
    static const QList<Card> all = {Card::StockSummary,   Card::Analytics,      Card::Aging,        Card::PartyLedger,
                                    Card::PartySummary,   Card::ItemStockLedger, Card::DueReminders, Card::TrialBalance,
                                    Card::GstSummary,     Card::ProfitLoss,     Card::BalanceSheet, Card::PendingInwards,
                                    Card::AuditLogs};
    return all;
}

QString ReportsHubController::routeOf(Card card)
{
    switch (card) {
    case Card::StockSummary:
        return QStringLiteral("StockSummaryScreen");
    case Card::Analytics:
        return QStringLiteral("AnalyticsDashboardScreen");
    case Card::PartySummary:
        return QStringLiteral("PartySummaryReportScreen");
    case Card::ItemStockLedger:
        return QStringLiteral("ItemLedgerReportScreen");
    case Card::DueReminders:
        return QStringLiteral("DueRemindersScreen");
    case Card::GstSummary:
        return QStringLiteral("GstReportScreen");
    case Card::PendingInwards:
        return QStringLiteral("PendingInwardsScreen");
    case Card::AuditLogs:
        return QStringLiteral("AuditLogsScreen");
    case Card::Aging:
    case Card::PartyLedger:
    case Card::TrialBalance:
    case Card::ProfitLoss:
    case Card::BalanceSheet:
        break;
    }
    // The five cards that act in place fall through to an empty route.
    return {};
}

void ReportsHubController::start()
{
    // The preference defaults to false, so with no stored value start() turns off the salesman
    // mode that the controller assumed until then.
    _salesmanMode = scope().prefs().getBool(AuthService::kSalesmanModeKey, false);
    emit changed();
}

bool ReportsHubController::isShown(Card card) const
{
    if (card != Card::GstSummary) return true;
    const std::optional<BusinessProfile>& business = scope().businessProvider().activeBusiness();
    // With no active business the card is shown; otherwise it follows that business's GST setting.
    return !business || business->isGstEnabled;
}

bool ReportsHubController::isEnabled(Card card) const
{
    // Only the audit-log card depends on salesman mode; every other card stays enabled.
    return card != Card::AuditLogs || !_salesmanMode;
}

void ReportsHubController::loadParties()
{
    onSettled(
        scope().storeReader().read<PartySelectorController::Parties>(&PartySelectorController::readParties),
        this, [this](const PartySelectorController::Parties& parties) { emit partiesReady(parties); },
        [this](const AppError& error) {
            // A cancelled read is silent; any other error is reported.
            if (!error.isCancellation()) report("Read the parties", error);
        });
}
