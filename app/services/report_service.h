// ReportService: the three accounting statements of the active business (profit and loss,
// balance sheet, trial balance), computed from the report queries of DatabaseHelper over the
// whole history of the business. It keeps no figures: every call reads the store afresh, one
// query after another on the calling thread (a screen runs it away from the UI thread).
//
// Stock is valued once, at the current stock's selling rate; there is no opening stock and no
// period. Zero and sign are decided in paise (MoneyFormatter::sign), so the residue of summed
// doubles never makes a row or moves a balance from one side to the other.
//
// The trial balance is deliberately not balanced: no capital or opening-balance row is added.
// Its debits less its credits equal the balance sheet's "Owner's Capital" taken at the same
// moment, which the balance sheet makes the plug of its equity side.
#pragma once

#include <QList>
#include <QVariantMap>

#include <optional>

class DatabaseHelper;
class Party;

class ReportService {
public:
    explicit ReportService(DatabaseHelper& database) : _database(database) {}

    // DatabaseHelper::getProfitLossStats, unchanged.
    QVariantMap getProfitLossStatement();

    // "assets" (NamedAmounts: "Cash in Hand", "Stock/Inventory", "Accounts Receivable"),
    // "liabilities" ("Accounts Payable"), "equity" ("Owner's Capital", "Net Profit/Loss"),
    // "total_assets" and "total_liabilities_equity" (equal).
    QVariantMap getBalanceSheet();

    // Rows name, type ("Asset", "Liability", "Revenue", "Expense"), debit, credit (one of the
    // two 0): cash, closing stock, each party with a balance, sales, purchases, direct and
    // indirect expenses, each only when it is not zero.
    QList<QVariantMap> getTrialBalance();

    // The rows of one party's statement: DatabaseHelper::getPartyLedger, preceded, when the
    // party's opening balance is not zero, by the opening-balance row (ledger_type
    // "opening_balance", date "Opening", amount its magnitude, payment_type "out" when the party
    // owes it and "in" when it is owed), so the statement's running balance starts from it.
    QList<QVariantMap> getPartyStatement(const Party& party);
    // That opening-balance row; none when the opening balance is zero.
    static std::optional<QVariantMap> openingRow(const Party& party);

private:
    DatabaseHelper& _database;
};
