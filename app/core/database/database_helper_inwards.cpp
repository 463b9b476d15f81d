// DatabaseHelper: the supplier bills this business has asked the companion server to accept. The
// acceptance runs on the network and the booking here after it; between the two the program may
// close, or the screen that asked may be gone. The table "accepted_inwards" holds each such bill
// with the purchase it becomes (its row map and its lines', as JSON) until that purchase is
// booked:
//
//   (none) --asked--> sent --server accepted--> accepted --booked--> (none)
//                       |\--server refused--> (none)
//                       '--no answer: stays sent until the server's pending list tells (no longer
//                          listed: accepted; listed again: forgotten)
//
// (1) The purchase's id is fixed when the bill is remembered, and booking writes it only when no
//     bill of that id exists, in the same transaction that forgets the bill: it is booked once.
// (2) The table is not one of the business tables of the schema: it is made on first use, and
//     neither the wipe nor the cloud replace empties it (what it holds is owed to the server).
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "database_helper.h"
#include "row_values.h"
#include "sqlite_transaction.h"

namespace {

void ensureTable(SqliteConnection& db)
{
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS accepted_inwards ("
                              "business_id TEXT NOT NULL, inward_id TEXT NOT NULL, state TEXT NOT NULL, "
                              "bill TEXT NOT NULL, lines TEXT NOT NULL, remembered_at INTEGER NOT NULL, "
                              "PRIMARY KEY (business_id, inward_id))"));
}

QString stateName(DatabaseHelper::RememberedInward::State state)
{
    return state == DatabaseHelper::RememberedInward::State::Accepted ? QStringLiteral("accepted")
                                                                       : QStringLiteral("sent");
}

DatabaseHelper::RememberedInward fromRow(const QVariantMap& row)
{
    DatabaseHelper::RememberedInward inward;
    inward.inwardId = row.value(QStringLiteral("inward_id")).toString();
    inward.state = row.value(QStringLiteral("state")).toString() == QLatin1String("accepted")
        ? DatabaseHelper::RememberedInward::State::Accepted
        : DatabaseHelper::RememberedInward::State::Sent;
    inward.bill = QJsonDocument::fromJson(row.value(QStringLiteral("bill")).toByteArray()).object().toVariantMap();
    for (const QJsonValue& line : QJsonDocument::fromJson(row.value(QStringLiteral("lines")).toByteArray()).array())
        inward.lines.append(line.toObject().toVariantMap());
    return inward;
}

} // namespace

void DatabaseHelper::rememberInward(const RememberedInward& inward)
{
    const QString businessId = _ensureActiveBusinessId();
    // A bill the booking would refuse is not remembered, so the server is never asked to accept it.
    _checkBill(inward.bill, inward.lines, std::nullopt);
    SqliteConnection& db = database();
    ensureTable(db);
    QJsonArray lines;
    for (const QVariantMap& line : inward.lines) lines.append(QJsonObject::fromVariantMap(line));
    db.execute(QStringLiteral("INSERT OR REPLACE INTO accepted_inwards "
                              "(business_id, inward_id, state, bill, lines, remembered_at) VALUES (?, ?, ?, ?, ?, "
                              "COALESCE((SELECT remembered_at FROM accepted_inwards WHERE business_id = ? AND inward_id = ?), "
                              "(SELECT IFNULL(MAX(remembered_at), 0) + 1 FROM accepted_inwards)))"),
               {businessId, inward.inwardId, stateName(inward.state),
                QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(inward.bill)).toJson(QJsonDocument::Compact)),
                QString::fromUtf8(QJsonDocument(lines).toJson(QJsonDocument::Compact)), businessId, inward.inwardId});
}

void DatabaseHelper::markInwardAccepted(const QString& inwardId)
{
    const QString businessId = _ensureActiveBusinessId();
    SqliteConnection& db = database();
    ensureTable(db);
    db.execute(QStringLiteral("UPDATE accepted_inwards SET state = 'accepted' WHERE business_id = ? AND inward_id = ?"),
               {businessId, inwardId});
}

void DatabaseHelper::forgetInward(const QString& inwardId)
{
    const QString businessId = _ensureActiveBusinessId();
    SqliteConnection& db = database();
    ensureTable(db);
    db.execute(QStringLiteral("DELETE FROM accepted_inwards WHERE business_id = ? AND inward_id = ?"), {businessId, inwardId});
}

QList<DatabaseHelper::RememberedInward> DatabaseHelper::rememberedInwards()
{
    const std::optional<QString> businessId = getActiveBusinessId();
    if (!businessId) return {};
    SqliteConnection& db = database();
    ensureTable(db);
    QList<RememberedInward> found;
    for (const QVariantMap& row :
         db.query(QStringLiteral("SELECT * FROM accepted_inwards WHERE business_id = ? ORDER BY remembered_at, inward_id"),
                  {*businessId}))
        found.append(fromRow(row));
    return found;
}

bool DatabaseHelper::bookRememberedInward(const QString& inwardId)
{
    const QString businessId = _ensureActiveBusinessId();
    SqliteConnection& db = database();
    ensureTable(db);
    const std::optional<QVariantMap> row = db.queryFirst(
        QStringLiteral("SELECT * FROM accepted_inwards WHERE business_id = ? AND inward_id = ?"), {businessId, inwardId});
    if (!row) return false;
    const RememberedInward inward = fromRow(*row);
    _checkBill(inward.bill, inward.lines, std::nullopt);
    const QString billId = inward.bill.value(QStringLiteral("id")).toString();
    SqliteTransaction tx(db);
    const bool booked = db.queryFirst(QStringLiteral("SELECT id FROM transactions WHERE id = ?"), {billId}).has_value(); // (1)
    if (!booked)
        _writeBill(db, businessId, inward.bill, inward.lines, RowValues::number(inward.bill, QStringLiteral("total_amount")));
    db.execute(QStringLiteral("DELETE FROM accepted_inwards WHERE business_id = ? AND inward_id = ?"), {businessId, inwardId});
    tx.commit();
    if (!booked) _billChanged(billId);
    return !booked;
}
