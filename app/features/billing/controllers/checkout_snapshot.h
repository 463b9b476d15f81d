// CheckoutSnapshot: everything one checkout load reads, in one snapshot of the store, on the
// reader's thread. CheckoutLoading fills it; the item choice and the form take their parts. What
// the checkout finds things by (lowered item names, the parties of the bill's side, places by id,
// each stored line's item) is made here too, with the rows: at five thousand parties and ten
// thousand items, making it on the UI thread held the window for tens of milliseconds per load.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

#include "core/database/billed_tax.h"
#include "models/business_profile.h"
#include "models/category.h"
#include "models/item.h"
#include "models/party.h"

struct CheckoutSnapshot {
    QList<Item> items;
    QList<QVariantMap> itemRows;
    QStringList itemLowerNames; // one per item, in lower case: what the search matches
    QList<Party> parties; // both sides
    QHash<QString, qsizetype> partyAt; // id -> place in parties
    QList<Party> sideParties; // the bill's side, in the order read
    QList<QVariantMap> sidePartyRows; // their rows, as the drop-down lists them
    QHash<QString, qsizetype> sidePartyAt; // id -> place in sideParties
    std::optional<BusinessProfile> profile;
    QList<Category> allCategories;
    QList<Category> categories; // below the browse position
    QList<QVariantMap> categoryRows; // their rows, as the browser lists them
    QList<Item> browseItems;
    QList<QVariantMap> browseItemRows;
    // A new bill: the number proposed (sales and sale returns) and whether its first party has
    // overdue bills.
    std::optional<QString> proposedBillNumber;
    std::optional<bool> firstPartyOverdue;
    // A stored bill: its row (none when it no longer exists), lines and linked payments.
    std::optional<QVariantMap> bill;
    QList<QVariantMap> lines;
    QList<qsizetype> lineItems; // one per line: its item's place in items, -1 when the item is gone
    double paymentsSum = 0;
    // A return against a bill: what of each item of the bill its returns have not taken back yet.
    QHash<QString, double> returnable;
    // A return against a bill: the tax that bill charged, which the return takes back as charged.
    std::optional<BilledTax> billedTax;

    template <typename T> static QList<T> records(const QList<QVariantMap>& rows)
    {
        QList<T> list;
        list.reserve(rows.size());
        for (const QVariantMap& row : rows)
            list.append(T::fromMap(row));
        return list;
    }
    template <typename T> static QList<QVariantMap> rowsOf(const QList<T>& records)
    {
        QList<QVariantMap> rows;
        rows.reserve(records.size());
        for (const T& record : records)
            rows.append(record.toMap());
        return rows;
    }
};
