// A store's business tables as text, to compare two stores (or one before and after) table by
// table: each row "column=value ..." in id order, the columns that say where a row has been
// rather than what it holds (is_synced, updated_at) left out, and any columns named.
#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include "core/database/database_helper.h"

inline QMap<QString, QStringList> storeTables(DatabaseHelper& db, const QSet<QString>& without = {})
{
    static const QSet<QString> bookkeeping = {QStringLiteral("is_synced"), QStringLiteral("updated_at")};
    QMap<QString, QStringList> out;
    for (const char* table : {"business_profile", "categories", "items", "parties", "transactions", "transaction_items",
                              "payments", "expenses"}) {
        QStringList rows;
        for (const QVariantMap& row : db.database().query(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table))) {
            QStringList fields;
            for (auto it = row.constBegin(); it != row.constEnd(); ++it)
                if (!bookkeeping.contains(it.key()) && !without.contains(it.key()))
                    fields << it.key() + QLatin1Char('=') + it.value().toString();
            rows << fields.join(QLatin1Char(' '));
        }
        out.insert(QString::fromLatin1(table), rows);
    }
    return out;
}
