// DatabaseHelper: bills and their effects on stock, party balances and payments.
//
// Invariants kept by every operation here, each in one SQLite transaction:
//   (1) a party's stored outstanding_balance equals its opening balance plus the totals of its
//       sales and purchase returns, minus those of its purchases and sale returns, minus its
//       payments "in", plus its payments "out" (when it did before the operation);
//   (2) an item's current_stock has moved by every line of every saved bill: down for sales and
//       purchase returns, up for purchases and sale returns;
//   (3) a bill is written only with its party and every item of its lines in the active
//       business, so no bill is stored without its stock and balance effect;
//   (4) an existing bill row is updated in place, never deleted and re-inserted, so the cascade
//       never removes the payments linked to it.
#include <QDebug>

#include "core/utils/app_exception.h"
#include "database_helper.h"
#include "row_values.h"
#include "sqlite_transaction.h"

namespace {

const QString kSale = QStringLiteral("sale");
const QString kPurchase = QStringLiteral("purchase");
const QString kPurchaseReturn = QStringLiteral("purchaseReturn");

// Sales and purchase returns raise the party balance and lower stock; every other kind the other way.
bool raisesBalance(const QString& transactionType)
{
    return transactionType == kSale || transactionType == kPurchaseReturn;
}

} // namespace

void DatabaseHelper::_checkAdmin() const
{
    // Fails closed: no account context or no known role is not admin.
    const std::optional<QString> role = _account ? _account->userRole() : std::nullopt;
    if (role != QStringLiteral("admin")) throw AppException(kAccessDeniedMessage);
}

QVariant DatabaseHelper::_activeIdOrNull()
{
    const std::optional<QString> id = getActiveBusinessId();
    return id ? QVariant(*id) : QVariant();
}

void DatabaseHelper::_writeBill(SqliteConnection& db, const QString& businessId, const QVariantMap& header,
                                const QList<QVariantMap>& lines, double balanceMove)
{
    const QString billId = RowValues::text(header, QStringLiteral("id"));
    const QString type = header.value(QStringLiteral("transaction_type")).toString();
    const bool up = raisesBalance(type);

    QVariantMap bill = header;
    bill.insert(QStringLiteral("business_id"), businessId);
    _upsert(db, QStringLiteral("transactions"), bill);

    const QString partyId = RowValues::text(header, QStringLiteral("party_id"));
    const int partyRows = db.execute(
        up ? QStringLiteral("UPDATE parties SET outstanding_balance = outstanding_balance + ? WHERE id = ? AND business_id = ?")
           : QStringLiteral("UPDATE parties SET outstanding_balance = outstanding_balance - ? WHERE id = ? AND business_id = ?"),
        {balanceMove, partyId, businessId});
    if (partyRows == 0)
        throw AppException(QStringLiteral("The bill's party was not found in the active business."));

    db.execute(QStringLiteral("DELETE FROM transaction_items WHERE transaction_id = ?"), {billId});
    for (const QVariantMap& line : lines) {
        QVariantMap copy = line;
        copy.insert(QStringLiteral("business_id"), businessId);
        const QString itemId = RowValues::text(line, QStringLiteral("item_id"));
        const double quantity = RowValues::number(line, QStringLiteral("quantity"));
        _insert(db, QStringLiteral("transaction_items"), copy);
        const int itemRows = db.execute(
            up ? QStringLiteral("UPDATE items SET current_stock = current_stock - ? WHERE id = ? AND business_id = ?")
               : QStringLiteral("UPDATE items SET current_stock = current_stock + ? WHERE id = ? AND business_id = ?"),
            {quantity, itemId, businessId});
        if (itemRows == 0)
            throw AppException(QStringLiteral("An item of the bill was not found in the active business."));
        if (type == kPurchase)
            db.execute(QStringLiteral("UPDATE items SET last_purchase_rate = ? WHERE id = ? AND business_id = ?"),
                       {RowValues::number(line, QStringLiteral("rate_applied")), itemId, businessId});
    }
}

void DatabaseHelper::_reverseBill(SqliteConnection& db, const QString& businessId, const QVariantMap& bill,
                                  const QList<QVariantMap>& lines, bool withLinkedPayments)
{
    const bool up = raisesBalance(bill.value(QStringLiteral("transaction_type")).toString());
    for (const QVariantMap& line : lines)
        db.execute(
            up ? QStringLiteral("UPDATE items SET current_stock = current_stock + ? WHERE id = ? AND business_id = ?")
               : QStringLiteral("UPDATE items SET current_stock = current_stock - ? WHERE id = ? AND business_id = ?"),
            {line.value(QStringLiteral("quantity")).toDouble(), line.value(QStringLiteral("item_id")), businessId});

    const QVariant partyId = bill.value(QStringLiteral("party_id"));
    db.execute(
        up ? QStringLiteral("UPDATE parties SET outstanding_balance = outstanding_balance - ? WHERE id = ? AND business_id = ?")
           : QStringLiteral("UPDATE parties SET outstanding_balance = outstanding_balance + ? WHERE id = ? AND business_id = ?"),
        {bill.value(QStringLiteral("total_amount")).toDouble(), partyId, businessId});

    if (!withLinkedPayments) return;
    // Each payment comes off the balance of the party that made it, which is the bill's party
    // unless an edit has moved the bill to another party since.
    const QList<QVariantMap> payments = db.query(
        QStringLiteral("SELECT party_id, amount, payment_type FROM payments WHERE transaction_id = ?"), {bill.value(QStringLiteral("id"))});
    for (const QVariantMap& payment : payments) {
        const double amount = payment.value(QStringLiteral("amount")).toDouble();
        const bool in = payment.value(QStringLiteral("payment_type")).toString() == QLatin1String("in");
        db.execute(QStringLiteral("UPDATE parties SET outstanding_balance = outstanding_balance + ? WHERE id = ? AND business_id = ?"),
                   {in ? amount : -amount, payment.value(QStringLiteral("party_id")), businessId});
    }
}

void DatabaseHelper::saveTransaction(const QVariantMap& header, const QList<QVariantMap>& lines,
                                     const std::optional<QVariantMap>& payment)
{
    const QString businessId = _ensureActiveBusinessId();
    const double unpaid = RowValues::number(header, QStringLiteral("total_amount")) -
                          (payment ? RowValues::number(*payment, QStringLiteral("amount")) : 0.0);
    SqliteConnection& db = database();
    SqliteTransaction tx(db);
    _writeBill(db, businessId, header, lines, unpaid);
    if (payment) {
        QVariantMap copy = *payment;
        copy.insert(QStringLiteral("business_id"), businessId);
        copy.insert(QStringLiteral("transaction_id"), header.value(QStringLiteral("id")));
        _insert(db, QStringLiteral("payments"), copy, /*replace=*/true);
    }
    tx.commit();
    _billChanged(header.value(QStringLiteral("id")).toString());
}

void DatabaseHelper::editTransaction(const QVariantMap& header, const QList<QVariantMap>& lines)
{
    _checkAdmin();
    const QString businessId = _ensureActiveBusinessId();
    const QString billId = RowValues::text(header, QStringLiteral("id"));
    const double total = RowValues::number(header, QStringLiteral("total_amount"));
    SqliteConnection& db = database();
    SqliteTransaction tx(db);
    const std::optional<QVariantMap> old =
        db.queryFirst(QStringLiteral("SELECT * FROM transactions WHERE id = ? AND business_id = ?"), {billId, businessId});
    if (!old) throw AppException(QStringLiteral("Transaction not found"));
    const QList<QVariantMap> oldLines =
        db.query(QStringLiteral("SELECT * FROM transaction_items WHERE transaction_id = ?"), {billId});
    // The linked payments keep their rows and their effect on the balance, so only the bill's
    // own total and stock are taken back and applied again.
    _reverseBill(db, businessId, *old, oldLines, /*withLinkedPayments=*/false);
    _writeBill(db, businessId, header, lines, total);
    tx.commit();
    _billChanged(billId);
}

void DatabaseHelper::revertTransactionImpact(const QString& id)
{
    const QString businessId = _ensureActiveBusinessId();
    const QList<QVariantMap> lines = getTransactionItems(id);
    SqliteConnection& db = database();
    SqliteTransaction tx(db);
    const std::optional<QVariantMap> bill =
        db.queryFirst(QStringLiteral("SELECT * FROM transactions WHERE id = ? AND business_id = ?"), {id, businessId});
    if (!bill) return;
    _reverseBill(db, businessId, *bill, lines, /*withLinkedPayments=*/true);
    tx.commit();
    _localWrite();
}

void DatabaseHelper::deleteTransaction(const QString& id)
{
    _checkAdmin();
    const QString businessId = _ensureActiveBusinessId();
    SqliteConnection& db = database();
    SqliteTransaction tx(db);
    const std::optional<QVariantMap> bill =
        db.queryFirst(QStringLiteral("SELECT * FROM transactions WHERE id = ? AND business_id = ?"), {id, businessId});
    if (!bill) throw AppException(QStringLiteral("Transaction not found"));
    const QList<QVariantMap> lines =
        db.query(QStringLiteral("SELECT * FROM transaction_items WHERE transaction_id = ?"), {id});
    _reverseBill(db, businessId, *bill, lines, /*withLinkedPayments=*/true);
    _rememberDeletedBill(db, businessId, id);
    db.execute(QStringLiteral("DELETE FROM payments WHERE transaction_id = ? AND business_id = ?"), {id, businessId});
    db.execute(QStringLiteral("DELETE FROM transaction_items WHERE transaction_id = ? AND business_id = ?"), {id, businessId});
    db.execute(QStringLiteral("DELETE FROM transactions WHERE id = ? AND business_id = ?"), {id, businessId});
    tx.commit();
    _billChanged(id);
}

std::optional<QString> DatabaseHelper::getLatestBillNumber(const QString& transactionType)
{
    const std::optional<QString> businessId = getActiveBusinessId();
    if (!businessId) return std::nullopt;
    const QVariant number = database().scalar(
        QStringLiteral("SELECT bill_number FROM transactions WHERE transaction_type = ? AND business_id = ? "
                       "ORDER BY date DESC, id DESC LIMIT 1"),
        {transactionType, *businessId});
    if (!number.isValid() || number.isNull()) return std::nullopt;
    return number.toString();
}

bool DatabaseHelper::checkBillNumberExists(const QString& billNumber, const QString& transactionType)
{
    return database()
        .scalar(QStringLiteral("SELECT id FROM transactions WHERE bill_number = ? AND transaction_type = ? AND business_id = ? LIMIT 1"),
                {billNumber, transactionType, _activeIdOrNull()})
        .isValid();
}

bool DatabaseHelper::isLastTransaction(const QString& id, const QString& transactionType)
{
    const QVariant latest = database().scalar(
        QStringLiteral("SELECT id FROM transactions WHERE transaction_type = ? AND business_id = ? "
                       "ORDER BY date DESC, id DESC LIMIT 1"),
        {transactionType, _activeIdOrNull()});
    return latest.isValid() && latest.toString() == id;
}

QList<QVariantMap> DatabaseHelper::getUnsyncedTransactions()
{
    return database().query(QStringLiteral("SELECT * FROM transactions WHERE is_synced = ? AND business_id = ?"),
                            {0, _activeIdOrNull()});
}

bool DatabaseHelper::markAsSynced(const QString& id, const std::optional<QString>& attachmentUrl, qint64 readMark)
{
    if (_billChangedAt.value(id, 0) > readMark) return false; // changed while the push ran
    const QVariant businessId = _activeIdOrNull();
    const int rows = attachmentUrl
        ? database().execute(QStringLiteral("UPDATE transactions SET is_synced = 1, attachment_url = ? WHERE id = ? AND business_id = ?"),
                             {*attachmentUrl, id, businessId})
        : database().execute(QStringLiteral("UPDATE transactions SET is_synced = 1 WHERE id = ? AND business_id = ?"),
                             {id, businessId});
    _billChangedAt.remove(id);
    return rows > 0;
}
