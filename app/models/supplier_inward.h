// A supplier's bill waiting on the companion server for this business (a "pending inward"): the
// JSON document the server delivers, read into a value. The server is a peer outside the system,
// so every key is checked for its type on reading; a document that breaks a rule is refused with
// a text naming the key, never read as a default.
//
// Keys: `id` (text or number), `supplier_name` (text), `supplier_gstin` (text or absent),
// `sales_bill_number` (text or number, or absent), `total_amount` (a finite number), `created_at`
// (ISO-8601 text, or absent), `items` (a list of SupplierInwardLine objects, or absent for none).
// Ids and bill numbers sent as JSON numbers are kept as their text without a ".0".
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

#include "models/supplier_inward_line.h"

class SupplierInward {
public:
    QString id;                           // empty when the document has none
    QString supplierName;
    std::optional<QString> supplierGstin; // none when absent or null
    std::optional<QString> salesBillNumber;
    double totalAmount = 0;
    QList<SupplierInwardLine> items;

    // The whole document, as the review reads it. Throws AppException naming the key when
    // `supplier_name` or `total_amount` is missing or of the wrong type, `total_amount` is not
    // finite, an optional key holds the wrong type, or a line breaks its rules.
    static SupplierInward fromDocument(const QVariantMap& document);

    // The text of an id or a bill number: text as it is; a number in its shortest decimal form
    // without ".0" for a whole number (12 and 12.0 both read "12"); none for anything else
    // (absent, null, a list, a flag).
    static std::optional<QString> idText(const QVariant& value);
    // A number as received, for showing: a whole number without ".0", else the shortest decimal
    // text that reads back as the same number.
    static QString numberText(double value);
    // True for an integer or a real (a flag or numeric text is not a number).
    static bool isNumber(const QVariant& value);
    // `created_at` of a summary: the moment in local time, or none when it is not a date text.
    static std::optional<QDateTime> createdAt(const QVariantMap& document);
};
