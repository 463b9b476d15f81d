// One line of a supplier's bill as the companion server delivers it (SupplierInward): the
// supplier's name of the item, its barcode when the supplier gave one, and the quantity and rate.
// A line is addressed by its position in the bill, counting from 0.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class SupplierInwardLine {
public:
    QString itemName;
    std::optional<QString> barcode; // none when absent, null or empty
    double quantity = 0;
    double rate = 0;
    QString quantityText; // as received: 5 reads "5", 2.5 reads "2.5"
    QString rateText;     // money: 510 reads "510.00"

    // Reads line `position` of a bill. Throws AppException naming the line and the key when
    // `item_name` is missing or not text, `barcode` is neither text nor absent, or `quantity` or
    // `rate` is missing, not a number or not finite.
    static SupplierInwardLine fromDocument(const QVariant& line, int position);
};
