// A stock item of a business (table `items`). A plain value converted to and from a row map.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class Item {
public:
    QString id;
    QString businessId = QStringLiteral(""); // replaced by the active business id on insert
    QString name;
    double defaultRate = 0;  // sale rate per unit
    double currentStock = 0; // may be fractional or negative
    double minStock = 5.0;   // low-stock threshold
    double taxRatePercent = 0; // 18 for 18 %
    QString unit = QStringLiteral("pcs");
    QString category = QStringLiteral("Uncategorized"); // name, kept beside the id
    std::optional<QString> categoryId;
    std::optional<QString> barcode;
    std::optional<QString> hsnCode;
    double lastPurchaseRate = 0.0; // set by the bill save from purchase lines

    // Throws AppException when a required text is missing or a value has the wrong type.
    static Item fromMap(const QVariantMap& row);
    QVariantMap toMap() const;
    static const QStringList& keys();
};
