// The rules of the item form: the values it opens with, the 34 GST unit codes, the category it
// preselects and the path it shows for a category, quick creation of categories, the checks run on
// save with their messages, the item a save writes, and the save itself.
//
// What holds for the written item:
//   (1) a new item gets a new UUID and last purchase rate 0; an edited one keeps its id and its
//       last purchase rate;
//   (2) while the business charges GST (or there is no active profile), the tax rate is the field's
//       number (5 when the field is empty) and the HSN code the trimmed field (none when blank);
//   (3) while GST is switched off, a new item gets rate 0 and no HSN code, and an edited item keeps
//       the rate and HSN code it has, so switching GST on again finds them as they were;
//   (4) rate, stock and minimum left empty save as 0, 0 and 5; check() refuses text that is not a
//       number ("NaN", "1e5", "1,2,3"; "2,150" is one) and a rate, tax rate or minimum below 0.
//
// Failures: a failed category read leaves "Uncategorized" and reports the error; a failed write
// reports "Error: " with the reason, leaves the loading state and keeps what was typed.
//
// Every read of categories runs on the store reader (a shop that imported its catalogue has
// thousands): the path of the preselected or chosen category, and each level of the picker.
#pragma once

#include <QFuture>
#include <QList>
#include <QString>

#include <optional>

#include "core/screen_controller.h"

class DatabaseHelper;
#include "models/category.h"
#include "models/item.h"

struct ItemFormValues {
    QString name, barcode;
    QString sellingRate = QStringLiteral("0.0");
    QString openingStock = QStringLiteral("0.0");
    QString minStock = QStringLiteral("5.0");
    QString taxRate = QStringLiteral("5.0");
    QString hsnCode;
    QString unit = QStringLiteral("NOS");

    bool operator==(const ItemFormValues&) const = default;
};

// The messages of one save's checks: under the name, number, rate and HSN fields, and the snack
// bar's.
struct ItemFormCheck {
    QString name, sellingRate, openingStock, minStock, taxRate, hsnCode, snack;
    bool passed() const
    {
        return name.isEmpty() && sellingRate.isEmpty() && openingStock.isEmpty() && minStock.isEmpty()
            && taxRate.isEmpty() && hsnCode.isEmpty() && snack.isEmpty();
    }
};

struct GstUnit {
    QString code, name;
    QString label() const { return code + QStringLiteral(" (") + name + QLatin1Char(')'); } // "KGS (KILOGRAMS)"
};

class AddItemController : public ScreenController {
    Q_OBJECT
public:
    static constexpr int kMaxPathNames = 10;

    AddItemController(AppScope& scope, std::optional<Item> item, std::optional<QString> initialCategoryName = {},
        std::optional<QString> initialCategoryId = {}, QObject* parent = nullptr);

    // The GST unit quantity codes in the order the unit list offers them.
    static const QList<GstUnit>& units();
    // The unit code an item's stored unit opens with: a code as it is (any case), a few common
    // spellings mapped ("KG" to KGS), anything else NOS.
    static QString unitCodeFor(const QString& storedUnit);

    bool isEdit() const { return _editing.has_value(); }
    const std::optional<Item>& editing() const { return _editing; }
    ItemFormValues initialValues() const;
    // The business charges GST: its active profile says so, or there is no active profile.
    bool isGstOn() const;

    // Set from construction until the category is resolved, and again while saving.
    bool isLoading() const { return _loading; }
    // Resolves the preselected category: the initial id, else the edited item's category id, else
    // the first category named exactly as the initial name; clears the loading flag once read.
    void loadCategories();
    const QString& categoryPathText() const { return _pathText; }
    const std::optional<QString>& selectedCategoryId() const { return _selectedId; }

    // "Grocery > Oil > Mustard Oil" for the category and its parents, read from the store.
    static QString getCategoryPath(DatabaseHelper& db, const std::optional<QString>& id);
    // The same over given categories: root first, at most the 10 lowest names (a loop in the
    // parent links ends there too); "Uncategorized" when the id names none of them.
    static QString categoryPath(const QList<Category>& all, const std::optional<QString>& id);
    // One level of the tree (the top level for none), in name order, and whether each of its
    // categories has sub-categories.
    struct Level {
        QList<Category> categories;
        QList<bool> hasChildren; // one per category
    };
    static Level categoriesUnder(DatabaseHelper& db, const std::optional<QString>& parentId);
    // The same, read on the store reader.
    QFuture<Level> readLevel(const std::optional<QString>& parentId);
    // The category (or a level) chosen in the picker becomes the item's once its path is read.
    void selectCategory(const QString& id);
    // Writes a new category under the parent and starts the cloud push; a blank name writes
    // nothing. The new category is not selected for the item.
    std::optional<Category> quickCreateCategory(const std::optional<QString>& parentId, const QString& name);

    // The checks of a save, in the order the form runs them.
    ItemFormCheck check(const ItemFormValues& values) const;
    static QString taxRateError(const QString& taxRate, const QString& hsnCode);
    static QString hsnCodeError(const QString& taxRate, const QString& hsnCode);

    // The record a save writes (without writing it).
    Item build(const ItemFormValues& values, const QString& businessId) const;
    // Checks, writes and starts the cloud push; emits saved() with the record written. False when
    // a check failed (the check's messages are then in lastCheck()) or the write failed.
    bool save(const ItemFormValues& values);
    const ItemFormCheck& lastCheck() const { return _lastCheck; }

signals:
    void saved(const Item& item);

private:
    void _setLoading(bool loading);
    int _pathsAsked = 0; // the newest path read wins

    std::optional<Item> _editing;
    std::optional<QString> _initialCategoryName, _initialCategoryId;
    bool _loading = true;
    QString _pathText = QStringLiteral("Uncategorized");
    std::optional<QString> _selectedId;
    ItemFormCheck _lastCheck;
};
