/*
 * Reads the party summary rows off the UI thread together with each party's lowered name, and
 * serves the search and balance text from them. load() and recalculate() both end in _read().
 * recalculate() waits on the shared balance recalculation and then reads again with announce set,
 * so the success notice follows the fresh rows. shows() depends on _namesLower having the same
 * order and length as _rows, which holds because both come from one read and are swapped in
 * together.
 */
#include "party_summary_report_controller.h"

#include <cmath>
#include <utility>

#include "core/utils/money_formatter.h"
#include "core/widgets/row_list_model.h"
#include "report_text.h"
#include "services/party_balance_recalculation.h"

namespace {

struct Summary {
    QList<QVariantMap> rows;
    QList<QString> namesLower;
};

} // namespace

PartySummaryReportController::~PartySummaryReportController()
{
    releaseRows(std::move(_namesLower));
    releaseRows(std::move(_rows));
}

void PartySummaryReportController::load()
{
    _read(false);
}

void PartySummaryReportController::_read(bool announce)
{
    read<Summary>(
        "Read the party summary",
        [](DatabaseHelper& store) {
            // The lowered names are appended in row order, so namesLower[i] always belongs to
            // rows[i].
            Summary summary{store.getPartySummary(), {}};
            summary.namesLower.reserve(summary.rows.size());
            for (const QVariantMap& row : std::as_const(summary.rows))
                summary.namesLower.append(row.value(QStringLiteral("name")).toString().toLower());
            return summary;
        },
        [this, announce](Summary summary) {
            releaseRows(std::exchange(_rows, std::move(summary.rows)));
            releaseRows(std::exchange(_namesLower, std::move(summary.namesLower)));
            // The notice is emitted only after both lists are replaced, so it never precedes the
            // recalculated rows.
            if (announce) emit notice(scope().l10n().balancesRecalculated());
        });
}

void PartySummaryReportController::recalculate()
{
    // The recalculation's int result is ignored; its completion only triggers the announced
    // re-read.
    follow("Recalculate party balances", PartyBalanceRecalculation::start(scope(), this), [this](int) { _read(true); });
}

void PartySummaryReportController::setSearch(const QString& text)
{
    // An unchanged text returns early without emitting changed().
    if (text == _search) return;
    _search = text;
    _searchLower = text.toLower();
    emit changed();
}

bool PartySummaryReportController::shows(int row) const
{
    // Asked once per party each time the list is filled: no search shows every party.
    if (_searchLower.isEmpty()) return true;
    // A row outside the name list is not shown, rather than being read out of range.
    return row >= 0 && row < _namesLower.size() && _namesLower.at(row).contains(_searchLower);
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
    // The absolute value is shown because the word carries the direction. For example, -500 gives
    // rupees(500), a space and the payable text.
    return ReportText::rupees(std::fabs(b)) + QLatin1Char(' ') + (isPayable(row) ? t.payable() : t.receivable());
}

QString PartySummaryReportController::figureText(const QVariantMap& row, const char* key)
{
    // The key is read as Latin-1, so it must be a plain column name such as "total_sales".
    return ReportText::rupees(ReportText::number(row.value(QLatin1String(key))));
}
