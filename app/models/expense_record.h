// A cashbook entry (table `expenses`): an expense as a positive amount, other income as a
// negative one. The store's expense insert adds `business_id`, which the record does not hold.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class ExpenseRecord {
public:
    QString id;
    QString description;
    double amount = 0; // rupees; negative for income
    QDateTime date;    // the name the cashbook orders payments and expenses by
    std::optional<QString> category;

    // Throws AppException when `id` or `description` is missing or not text, `amount` is
    // missing or not a number, or `date` is missing or does not decode.
    static ExpenseRecord fromMap(const QVariantMap& row);
    QVariantMap toMap() const;
    static const QStringList& keys();
};
