// DatabaseHelper: the one-step full return of a saved bill.
//
// A return is a bill of its own (a sale return or a purchase return) with the returned bill's
// lines; writing it moves stock and the party balance as any bill of its kind does. What a plain
// save would not do is settle the returned bill: once its goods are back, what was still pending
// on it is no longer owed. Both happen in one transaction, so the books never show the goods
// returned while the bill still stands due, nor the bill settled without the return:
//   (1) the returned bill's pending_amount falls by the return's total, never below 0 (less than
//       half a paisa left counts as 0);
//   (2) its payment_status is "paid" when nothing is left pending, else "partial";
//   (3) the party's balance moves only by the return bill itself (the returned bill's own
//       effect on the balance is untouched: the return's total is what cancels it);
//   (4) the return's audit entry is written last, in the same transaction: no return is stored
//       without its entry, and no entry without its return;
//   (5) the return names the bill it returns (returned_bill_id) and keeps what it took off that
//       bill's pending amount (returned_bill_settled), so deleting the return gives exactly that
//       back (deleteTransaction); a bill named by a return is not returned again.
#include <algorithm>

#include "core/utils/app_exception.h"
#include "generated/app_localizations_own.h"
#include "core/utils/date_codec.h"
#include "core/utils/money_formatter.h"
#include "database_helper.h"
#include "row_values.h"
#include "sqlite_transaction.h"

QString DatabaseHelper::saveReturn(const QString& returnedBillId, const QVariantMap& header, const QList<QVariantMap>& lines,
                                   const std::optional<QString>& auditDescription)
{
    const QString businessId = _ensureActiveBusinessId();
    const double total = RowValues::number(header, QStringLiteral("total_amount"));
    SqliteConnection& db = database();
    SqliteTransaction tx(db);
    const std::optional<QVariantMap> returned = db.queryFirst(
        QStringLiteral("SELECT pending_amount, bill_number FROM transactions WHERE id = ? AND business_id = ?"),
        {returnedBillId, businessId});
    if (!returned) throw AppException(QStringLiteral("Transaction not found"));
    if (_returnOf(db, businessId, returnedBillId)) {
        const QString billNumber = returned->value(QStringLiteral("bill_number")).toString();
        throw AppException(alreadyReturnedMessage(billNumber), [billNumber](const AppLocalizations& l10n) {
            return AppLocalizationsOwn(l10n).billAlreadyReturned(billNumber);
        });
    }

    // Ids are unique across every business of the file, so the search is too.
    qint64 stamp = now().toMSecsSinceEpoch();
    while (db.scalar(QStringLiteral("SELECT 1 FROM transactions WHERE id = ?"), {QStringLiteral("RTN-%1").arg(stamp)}).isValid())
        ++stamp;
    const QString returnId = QStringLiteral("RTN-%1").arg(stamp);
    const double before = returned->value(QStringLiteral("pending_amount")).toDouble();
    double pending = std::max(0.0, before - total);
    if (MoneyFormatter::isZero(pending)) pending = 0.0; // the residue of subtracting doubles is no debt
    QVariantMap bill = header;
    bill.insert(QStringLiteral("id"), returnId);
    bill.insert(QStringLiteral("returned_bill_id"), returnedBillId);
    bill.insert(QStringLiteral("returned_bill_settled"), std::max(0.0, before - pending));
    QList<QVariantMap> billLines;
    billLines.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QVariantMap line = lines.at(i);
        line.insert(QStringLiteral("id"), QStringLiteral("ITEM-%1-%2").arg(returnId).arg(i));
        line.insert(QStringLiteral("transaction_id"), returnId);
        billLines << line;
    }
    _checkBill(bill, billLines, std::nullopt);
    _writeBill(db, businessId, bill, billLines, total);
    db.execute(QStringLiteral("UPDATE transactions SET pending_amount = ?, payment_status = ?, is_synced = 0 "
                              "WHERE id = ? AND business_id = ?"),
               {pending, pending > 0 ? QStringLiteral("partial") : QStringLiteral("paid"), returnedBillId, businessId});
    if (auditDescription) _writeAuditEntry(db, QStringLiteral("returnTx"), returnId, *auditDescription);
    tx.commit();
    _billChanged(returnId);
    _billChanged(returnedBillId);
    return returnId;
}

void DatabaseHelper::_writeAuditEntry(SqliteConnection& db, const QString& actionType, const QString& targetId,
                                      const QString& description)
{
    const QDateTime at = now();
    qint64 stamp = at.toMSecsSinceEpoch();
    while (auditLogExists(QStringLiteral("AUDIT-%1").arg(stamp))) ++stamp;
    _insert(db, QStringLiteral("audit_logs"),
            {
                {QStringLiteral("id"), QStringLiteral("AUDIT-%1").arg(stamp)},
                {QStringLiteral("action_type"), actionType},
                {QStringLiteral("target_type"), QStringLiteral("transaction")},
                {QStringLiteral("target_id"), targetId},
                {QStringLiteral("description"), description},
                {QStringLiteral("timestamp"), DateCodec::encode(at)},
                {QStringLiteral("user_id"), currentUserId().value_or(QStringLiteral("unknown"))},
            },
            /*replace=*/true);
}

QString DatabaseHelper::alreadyReturnedMessage(const QString& billNumber)
{
    return AppLocalizationsOwn::english().billAlreadyReturned(billNumber);
}

std::optional<QString> DatabaseHelper::_returnOf(SqliteConnection& db, const QString& businessId, const QString& billId)
{
    const QVariant id = db.scalar(QStringLiteral("SELECT id FROM transactions WHERE returned_bill_id = ? AND business_id = ? LIMIT 1"),
                                  {billId, businessId});
    if (!id.isValid() || id.isNull()) return std::nullopt;
    return id.toString();
}

bool DatabaseHelper::isReturnedInFull(const QString& billId)
{
    const std::optional<QString> businessId = getActiveBusinessId();
    return businessId && _returnOf(database(), *businessId, billId).has_value();
}

void DatabaseHelper::_giveBackSettled(SqliteConnection& db, const QString& businessId, const QVariantMap& returnBill)
{
    const QVariant returnedId = returnBill.value(QStringLiteral("returned_bill_id"));
    if (!returnedId.isValid() || returnedId.isNull()) return;
    const std::optional<QVariantMap> returned = db.queryFirst(
        QStringLiteral("SELECT total_amount, pending_amount FROM transactions WHERE id = ? AND business_id = ?"),
        {returnedId, businessId});
    if (!returned) return; // the returned bill has been deleted since
    const double total = returned->value(QStringLiteral("total_amount")).toDouble();
    const double pending = returned->value(QStringLiteral("pending_amount")).toDouble()
        + returnBill.value(QStringLiteral("returned_bill_settled")).toDouble();
    QString status = QStringLiteral("partial");
    if (MoneyFormatter::isZero(pending))
        status = QStringLiteral("paid");
    else if (pending >= total || MoneyFormatter::isZero(total - pending))
        status = QStringLiteral("pending");
    db.execute(QStringLiteral("UPDATE transactions SET pending_amount = ?, payment_status = ?, is_synced = 0 "
                              "WHERE id = ? AND business_id = ?"),
               {pending, status, returnedId, businessId});
}

bool DatabaseHelper::auditLogExists(const QString& id)
{
    return database().scalar(QStringLiteral("SELECT 1 FROM audit_logs WHERE id = ?"), {id}).isValid();
}
