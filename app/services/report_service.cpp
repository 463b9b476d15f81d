// See report_service.h.
#include "report_service.h"

#include <cmath>

#include "core/database/database_helper.h"
#include "core/utils/money_formatter.h"
#include "core/utils/named_amounts.h"
#include "models/party.h"

namespace {

// Reads one numeric field of a row: a missing key, a value that does not convert, NaN or infinity
// all count as 0.0, so one bad field never turns a whole sum into NaN.
double number(const QVariantMap& row, const char* key)
{
    bool ok = false;
    const double value = row.value(QLatin1String(key)).toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

QVariantMap trialRow(const QString& name, const char* type, double debit, double credit)
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("type"), QLatin1String(type)},
            {QStringLiteral("debit"), debit},
            {QStringLiteral("credit"), credit}};
}

// A signed amount on its side: debit when positive, the magnitude as credit when negative.
QVariantMap sidedRow(const QString& name, const char* type, double amount)
{
    // Example: -250 gives debit 0 and credit 250; 400 gives debit 400 and credit 0. Callers drop
    // zero amounts first with MoneyFormatter::sign.
    return amount > 0 ? trialRow(name, type, amount, 0.0) : trialRow(name, type, 0.0, -amount);
}

} // namespace

QVariantMap ReportService::getProfitLossStatement()
{
    return _database.getProfitLossStats();
}

QVariantMap ReportService::getBalanceSheet()
{
    const QList<QVariantMap> parties = _database.queryAllParties();
    const double cash = _database.getCashInHand();
    const double stock = _database.getInventoryValue();
    // Net profit is read from the same statistics as getProfitLossStatement, so both reports agree
    // when taken together.
    const double net = number(_database.getProfitLossStats(), "net_profit");

    // Any party owing the business is receivable, any party owed is payable, whatever its type.
    double receivable = 0, payable = 0;
    // The side follows only the balance's sign as MoneyFormatter::sign judges it, so a balance
    // that rounds to zero paise counts on neither side.
    for (const QVariantMap& party : parties) {
        const double balance = number(party, "outstanding_balance");
        const int sign = MoneyFormatter::sign(balance);
        if (sign > 0) receivable += balance;
        else if (sign < 0) payable += -balance;
    }
    const double assets = (receivable + cash) + stock;
    // Capital is the plug that makes both sides equal. Example: receivable 500, cash 200, stock
    // 300, payable 400, net 100 gives assets 1000 and capital 500, and liabilities plus equity 400
    // + 500 + 100 = 1000.
    const double capital = (assets - payable) - net;
    return {{QStringLiteral("assets"),
             NamedAmounts{{QStringLiteral("Cash in Hand"), cash},
                          {QStringLiteral("Stock/Inventory"), stock},
                          {QStringLiteral("Accounts Receivable"), receivable}}
                 .toVariant()},
            {QStringLiteral("liabilities"), NamedAmounts{{QStringLiteral("Accounts Payable"), payable}}.toVariant()},
            {QStringLiteral("equity"),
             NamedAmounts{{QStringLiteral("Owner's Capital"), capital}, {QStringLiteral("Net Profit/Loss"), net}}.toVariant()},
            {QStringLiteral("total_assets"), assets},
            {QStringLiteral("total_liabilities_equity"), (payable + capital) + net}};
}

QList<QVariantMap> ReportService::getTrialBalance()
{
    QList<QVariantMap> rows;
    const double cash = _database.getCashInHand();
    // Cash may be negative; sidedRow then puts its magnitude on the credit side.
    if (MoneyFormatter::sign(cash) != 0) rows << sidedRow(QStringLiteral("Cash in Hand"), "Asset", cash);
    const double stock = _database.getInventoryValue();
    // Stock only ever appears as a debit, and only when positive.
    if (MoneyFormatter::sign(stock) > 0) rows << trialRow(QStringLiteral("Closing Stock"), "Asset", stock, 0.0);

    for (const QVariantMap& party : _database.queryAllParties()) {
        const double balance = number(party, "outstanding_balance");
        if (MoneyFormatter::sign(balance) == 0) continue;
        // Only "supplier" parties are labelled Liability and every other type Asset, but the side
        // still follows the balance's sign, so a supplier that owes the business lands as a debit.
        const bool supplier = party.value(QStringLiteral("party_type")).toString() == QLatin1String("supplier");
        rows << sidedRow(party.value(QStringLiteral("name")).toString(), supplier ? "Liability" : "Asset", balance);
    }

    const QVariantMap pl = _database.getProfitLossStats();
    const double sales = number(pl, "sales");
    if (MoneyFormatter::sign(sales) > 0) rows << trialRow(QStringLiteral("Sales Revenue"), "Revenue", 0.0, sales);
    // Each expense key is read from the same statistics map as sales and becomes a debit row only
    // when positive, in this order.
    const struct {
        const char* key;
        const char* name;
    } debits[] = {{"purchases", "Purchases"}, {"direct_expenses", "Direct Expenses"}, {"indirect_expenses", "Indirect Expenses"}};
    for (const auto& d : debits) {
        const double value = number(pl, d.key);
        if (MoneyFormatter::sign(value) > 0) rows << trialRow(QLatin1String(d.name), "Expense", value, 0.0);
    }
    return rows;
}

std::optional<QVariantMap> ReportService::openingRow(const Party& party)
{
    const double opening = party.openingBalance;
    if (MoneyFormatter::sign(opening) == 0) return std::nullopt;
    // Example: an opening balance of -750 gives amount 750 and payment_type "in"; +750 gives
    // amount 750 and "out".
    return QVariantMap{{QStringLiteral("ledger_type"), QStringLiteral("opening_balance")},
                       {QStringLiteral("date"), QStringLiteral("Opening")},
                       {QStringLiteral("amount"), std::fabs(opening)},
                       {QStringLiteral("payment_type"), opening > 0 ? QStringLiteral("out") : QStringLiteral("in")}};
}

QList<QVariantMap> ReportService::getPartyStatement(const Party& party)
{
    QList<QVariantMap> rows;
    // The opening row goes first so a running balance over these rows starts from it.
    if (const std::optional<QVariantMap> opening = openingRow(party)) rows.append(*opening);
    rows += _database.getPartyLedger(party.id);
    return rows;
}
