// The rules of the items tab: the items of the active business as last read, the category the user
// has walked down to and its sub-categories, which items show at that level, the item selected for
// the detail pane, the role that decides whether items may be edited, and the count of items at or
// below their minimum stock.
//
// Which items show: at the top of the tree (no category open) every item; with a category open,
// the items whose category text equals the open category's name exactly. The match is on names,
// not on the tree: an item of a sub-category shows only when that sub-category is opened, and two
// categories of the same name in different branches show each other's items.
//
// Reads run on the store reader; a newer load wins over an older one still under way. A failed
// read leaves the loading state and keeps "Error: " with the reason until the next load. The role
// is "team" until it has been read (the preference "user_role", "admin" when it is not set); only
// "admin" edits.
#pragma once

#include <QString>

#include <optional>

#include "core/read_state.h"
#include "core/row_card.h"
#include "core/screen_controller.h"
#include "core/widgets/row_list_model.h"
#include "models/category.h"
#include "models/item.h"

class ItemListController : public ScreenController {
    Q_OBJECT
public:
    explicit ItemListController(AppScope& scope, QObject* parent = nullptr);

    // Reads the role and loads.
    void start();
    // Reads the items and the open level's sub-categories again, then the low-stock count.
    void load();
    void openCategory(const Category& category);
    // Back to the top of the tree (from any depth), and reload.
    void resetFilter();
    // The item shown in the detail pane; each reload hands it the stored record of the same id
    // (none once the item is gone).
    void select(const Item& item);

    bool isLoading() const { return _read.isLoading(); }
    const QString& error() const { return _read.error(); }
    bool atTop() const { return !_openId.has_value(); }
    const std::optional<QString>& openCategoryId() const { return _openId; }
    const QString& openCategoryName() const { return _openName; }
    const QList<Category>& subCategories() const { return _subCategories; }
    // Moves whenever the sub-categories read differ from those before (in id or name): a view
    // builds its chips again only then, without walking thousands of categories to find out.
    int subCategoriesVersion() const { return _subCategoriesVersion; }
    const QString& role() const { return _role; }
    bool canEdit() const { return _role == QLatin1String("admin"); }
    // Nothing until the count is known, and after a failed count.
    std::optional<int> lowStockCount() const { return _lowStock; }
    const std::optional<Item>& selectedItem() const { return _selected; }

    // The items shown (rows of the source as Item::toMap() of each stored row).
    RowFilterProxy* shownItems() { return &_proxy; }
    int shownCount() const { return _proxy.rowCount(); }
    Item itemAt(int shownRow) const;

    RowCard card(const QVariantMap& itemRow, const AppLocalizations& l10n) const;

private:
    // Before the rows of the open level are handed to the list: their reset filters them once.
    // `shown` holds one flag per row with a category open.
    void _applyFilter(const QList<bool>& shown);
    void _loadLowStock();

    RowListModel _all;
    RowFilterProxy _proxy;
    QList<Category> _subCategories;
    int _subCategoriesVersion = 0;
    std::optional<QString> _openId;
    QString _openName = QStringLiteral("All Categories");
    std::optional<Item> _selected;
    QString _role = QStringLiteral("team");
    std::optional<int> _lowStock;
    ReadState _read;
    int _lowStockAsked = 0;
};
