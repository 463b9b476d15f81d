// One line of a bill as the bill documents print it: the item's name, HSN code and unit as the
// item records hold them now, and the quantity, net unit rate and amount from the bill's line row.
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

#include "models/item.h"
#include "models/transaction_record.h"

struct PdfBillLine {
    QString name;               // "Unknown" when no item has the line's item id
    std::optional<QString> hsnCode;
    QString unit;               // "pcs" for an unknown item
    double quantity = 0;
    double netRate = 0;         // (rate_applied - discount_amount) / exchange rate
    // The line's amount as the bill charged it: (rate_applied - discount_amount) x quantity, the
    // exact product rounded once to the paisa (as the checkout works it), / exchange rate.
    double amount = 0;

    // One entry per row, in row order. A row whose `quantity` or `rate_applied` is missing or not
    // a number throws AppException; a missing `discount_amount` counts as 0. The item is the
    // first of `items` with the row's `item_id`.
    static QList<PdfBillLine> read(const QList<Item>& items, const QList<QVariantMap>& rows, double exchangeRate);

    // The divisor of every printed amount: the bill's exchange rate when above 0, else 1.
    static double exchangeRateOf(const TransactionRecord& bill);
};
