// The writes of a spreadsheet import: many new items or parties of the active business in one
// transaction. A failure on any row rolls every row back, so a file that fails half-way leaves
// the store as it was, and one commit (one disk sync) serves the whole file.
#include <QStringList>

#include "database_helper.h"
#include "sqlite_transaction.h"
#include "core/utils/app_exception.h"

void DatabaseHelper::importItems(const QList<QVariantMap>& rows, const QStringList& labels)
{
    _importRows(QStringLiteral("items"), rows, labels);
}

void DatabaseHelper::importParties(const QList<QVariantMap>& rows, const QStringList& labels)
{
    QList<QVariantMap> parties = rows;
    for (QVariantMap& party : parties)
        party.insert(QStringLiteral("outstanding_balance"), party.value(QStringLiteral("opening_balance"), 0.0));
    _importRows(QStringLiteral("parties"), parties, labels);
}

void DatabaseHelper::_importRows(const QString& table, const QList<QVariantMap>& rows, const QStringList& labels)
{
    if (rows.isEmpty()) return;
    const QString businessId = _ensureActiveBusinessId();
    SqliteConnection& db = database();
    SqliteTransaction tx(db);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QVariantMap row = rows.at(i);
        row.insert(QStringLiteral("business_id"), businessId);
        try {
            _insert(db, table, row);
        } catch (const AppException& e) {
            const QString label = i < labels.size() ? labels.at(i) : QStringLiteral("row %1").arg(i + 1);
            throw AppException(label + QStringLiteral(": ") + e.message(), e.sqliteCode());
        }
    }
    tx.commit();
    _localWrite();
}
