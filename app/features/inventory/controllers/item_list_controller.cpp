#include "item_list_controller.h"

#include <algorithm>
#include <utility>

#include "core/database/store_reader.h"
#include "core/rows_by_id.h"
#include "core/utils/display_text.h"
#include "core/utils/money_formatter.h"
#include "platform/preferences.h"
#include "services/auth_service.h"

namespace {

struct ItemLevel {
    QList<QVariantMap> items;
    QList<bool> shown; // one per item with a category open: whether it is the open category's
    QList<Category> subCategories;
    bool sameSubCategories = false; // as those held when the read was asked, in id and name
    RowsById::Found<Item> selected;
};

} // namespace

ItemListController::ItemListController(AppScope& scope, QObject* parent) : ScreenController(scope, parent)
{
    _proxy.setSourceModel(&_all);
}

void ItemListController::start()
{
    _role = scope().prefs().getString(AuthService::kUserRoleKey, QStringLiteral("admin"));
    emit changed();
    // Stock moves with every bill, return and accepted supplier bill; items and categories change
    // in the item form wherever it was opened.
    reloadOnStoreChanges({QLatin1String("items"), QLatin1String("categories")}, [this] { load(); });
    load();
}

void ItemListController::load()
{
    _lowStock.reset(); // asked again after every load; nothing shows until it answers
    ++_lowStockAsked;
    const std::optional<QString> parent = _openId;
    const QString openName = _openName;
    const std::optional<QString> selectedId = _selected ? std::optional<QString>(_selected->id) : std::nullopt;
    // Which items the open level shows is decided here, with the rows, on the store reader (the
    // newest load wins, so the level handed over is the one read).
    const QList<Category> before = _subCategories;
    QFuture<ItemLevel> read = scope().storeReader().read<ItemLevel>([parent, openName, selectedId, before](DatabaseHelper& db) {
        ItemLevel level;
        const QList<QVariantMap> rows = db.queryAllItems();
        level.items.reserve(rows.size());
        if (parent) level.shown.reserve(rows.size());
        for (const QVariantMap& row : rows) {
            const Item item = Item::fromMap(row);
            level.items.append(item.toMap());
            if (parent) level.shown.append(item.category == openName);
        }
        for (const QVariantMap& row : db.queryCategoriesByParent(parent))
            level.subCategories.append(Category::fromMap(row));
        level.sameSubCategories = std::equal(level.subCategories.begin(), level.subCategories.end(), before.begin(),
            before.end(), [](const Category& a, const Category& b) { return a.id == b.id && a.name == b.name; });
        level.selected = RowsById::lookFor<Item>(level.items, selectedId);
        return level;
    });
    _read.start(this, "Load items", read, [this](const ItemLevel& level) {
        // The open level's filter first, then the rows: the reset filters them once.
        _applyFilter(level.shown);
        _all.setRows(level.items);
        if (!level.sameSubCategories) {
            releaseRows(std::exchange(_subCategories, level.subCategories));
            ++_subCategoriesVersion;
        }
        if (_selected) {
            // The pane beside the list shows the item as stored now; a deleted item leaves it.
            _selected = RowsById::follow(level.selected, level.items, *_selected);
            emit changed();
        }
        _loadLowStock();
    });
}

void ItemListController::_loadLowStock()
{
    const int asked = _lowStockAsked;
    onSettled(
        scope().storeReader().read<int>([](DatabaseHelper& db) { return int(db.getLowStockItems().size()); }), this,
        [this, asked](int count) {
            if (asked != _lowStockAsked) return;
            _lowStock = count;
            emit changed();
        },
        [this, asked](const AppError& error) {
            if (asked != _lowStockAsked) return;
            qWarning().noquote() << QStringLiteral("Low-stock count: ") + error.logText();
            _lowStock.reset();
            emit changed();
        });
}

void ItemListController::openCategory(const Category& category)
{
    _openId = category.id;
    _openName = category.name;
    load();
}

void ItemListController::resetFilter()
{
    _openId.reset();
    _openName = QStringLiteral("All Categories");
    load();
}

void ItemListController::select(const Item& item)
{
    _selected = item;
    emit changed();
}

void ItemListController::_applyFilter(const QList<bool>& shown)
{
    if (atTop())
        _proxy.replaceRowPredicate(nullptr);
    else
        _proxy.replaceRowPredicate([shown](int row) { return row < shown.size() && shown.at(row); });
}

Item ItemListController::itemAt(int shownRow) const
{
    return Item::fromMap(_proxy.rowAt(shownRow));
}

RowCard ItemListController::card(const QVariantMap& row, const AppLocalizations& l10n) const
{
    const QString name = row.value(QStringLiteral("name")).toString();
    const QString id = row.value(QStringLiteral("id")).toString();
    RowCard c;
    c.hasBadge = true;
    c.badge = name.left(name.size() > 1 && name.at(0).isHighSurrogate() ? 2 : 1).toUpper();
    c.iconTone = Tone::Accent;
    c.selected = _selected && _selected->id == id;
    c.title = name;
    c.titleBold = c.selected;
    c.subtitle << l10n.category() + QStringLiteral(": ") + row.value(QStringLiteral("category")).toString()
            + QStringLiteral(" | ") + l10n.sellingRate() + QStringLiteral(": ")
            + DisplayText::rupees(row.value(QStringLiteral("default_rate")).toDouble());
    c.trailing = MoneyFormatter::quantity(row.value(QStringLiteral("current_stock")).toDouble()) + QLatin1Char(' ')
        + row.value(QStringLiteral("unit")).toString();
    c.caption = l10n.inStock();
    c.action = canEdit();
    c.actionTip = l10n.editItem();
    return c;
}
