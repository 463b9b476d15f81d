// A node of the item category tree (table `categories`). A plain value converted to and from a
// row map. Its map carries no business id: the store's category insert adds the active one.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class Category {
public:
    QString id;
    QString name;
    std::optional<QString> parentId; // nothing for a top-level category
    std::optional<qint64> iconCode;  // code point of the glyph in the UI's icon font

    // Throws AppException when a required text is missing or a value has the wrong type.
    static Category fromMap(const QVariantMap& row);
    QVariantMap toMap() const;
    static const QStringList& keys();
};
