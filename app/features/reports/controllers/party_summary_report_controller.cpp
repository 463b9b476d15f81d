#include "party_summary_report_controller.h"

#include <cmath>

#include "core/utils/money_formatter.h"
#include "report_text.h"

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
    _recalculate(kRecalculationRounds);
}

void PartySummaryReportController::_recalculate(int roundsLeft)
{
    read<QList<DatabaseHelper::PartyBalance>>(
        "Recalculate party balances", [](DatabaseHelper& store) { return store.getPartyBalanceCorrections(); },
        [this, roundsLeft](const QList<DatabaseHelper::PartyBalance>& corrections) {
            _write(corrections, 0, {}, roundsLeft);
        });
}

void PartySummaryReportController::_write(const QList<DatabaseHelper::PartyBalance>& corrections, qsizetype from,
                                          QStringList moved, int roundsLeft)
{
    // A first recalculation on a large store finds thousands of balances wrong: they are written
    // a slice per turn of the event loop, so no one write holds it. Each balance is written only
    // where no save has moved it since the read, so a slice is as sound as the whole. The turn
    // between two slices passes through the store reader (a read that reads nothing), which keeps
    // the screen loading and lets a newer read win as any read does.
    moved += scope().db().applyPartyBalanceCorrections(corrections.mid(from, kCorrectionsPerTurn));
    from += kCorrectionsPerTurn;
    if (from < corrections.size()) {
        read<int>("Recalculate party balances", [](DatabaseHelper&) { return 0; },
                  [this, corrections, from, moved, roundsLeft](int) { _write(corrections, from, moved, roundsLeft); });
        return;
    }
    if (!moved.isEmpty() && roundsLeft > 1) return _recalculate(roundsLeft - 1);
    if (!moved.isEmpty())
        qWarning().noquote() << QStringLiteral("Recalculate party balances: %1 balances kept moving, left for the next run")
                                    .arg(moved.size());
    _read(true);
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
