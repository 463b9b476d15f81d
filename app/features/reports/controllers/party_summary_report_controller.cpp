#include "party_summary_report_controller.h"

#include <cmath>

#include "core/utils/money_formatter.h"
#include "report_text.h"
#include "services/party_balance_recalculation.h"

void PartySummaryReportController::load()
{
    _read(false);
}

void PartySummaryReportController::_read(bool announce)
{
    read<QList<QVariantMap>>("Read the party summary", [](DatabaseHelper& store) { return store.getPartySummary(); },
                             [this, announce](QList<QVariantMap> rows) {
                                 _rows = std::move(rows);
                                 if (announce) emit notice(scope().l10n().balancesRecalculated());
                             });
}

void PartySummaryReportController::recalculate()
{
    follow("Recalculate party balances", PartyBalanceRecalculation::start(scope(), this), [this](int) { _read(true); });
}

void PartySummaryReportController::setSearch(const QString& text)
{
    if (text == _search) return;
    _search = text;
    _searchLower = text.toLower();
    emit changed();
}

bool PartySummaryReportController::matches(const QVariantMap& row) const
{
    // Asked once per party each time the list is filled: no search shows every party.
    if (_searchLower.isEmpty()) return true;
    return row.value(QStringLiteral("name")).toString().toLower().contains(_searchLower);
}

double PartySummaryReportController::balance(const QVariantMap& row)
{
    return ReportText::number(row.value(QStringLiteral("outstanding_balance")));
}

bool PartySummaryReportController::isPayable(const QVariantMap& row)
{
    return MoneyFormatter::sign(balance(row)) < 0;
}

bool PartySummaryReportController::isCustomer(const QVariantMap& row)
{
    return row.value(QStringLiteral("party_type")).toString() == QLatin1String("customer");
}

QString PartySummaryReportController::balanceText(const QVariantMap& row) const
{
    const double b = balance(row);
    const AppLocalizations t = scope().l10n();
    return ReportText::rupees(std::fabs(b)) + QLatin1Char(' ') + (isPayable(row) ? t.payable() : t.receivable());
}

QString PartySummaryReportController::figureText(const QVariantMap& row, const char* key)
{
    return ReportText::rupees(ReportText::number(row.value(QLatin1String(key))));
}
