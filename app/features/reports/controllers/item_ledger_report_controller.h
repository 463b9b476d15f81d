// The item stock ledger report: the items of the business (by name) to choose from, and every
// bill line of the chosen item, newest first, each stock in (purchase, sale return) or stock out
// (sale, purchase return).
// (1) Opened with an item id, the item of that id is chosen as soon as the items are read; an id
//     no item has leaves nothing chosen.
// (2) The chosen item changes only when its lines have been read: until then the previous item
//     and its lines stay, with the loading flag set.
// (3) The current stock shown is that of the item as read when the screen opened.
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

#include "models/item.h"
#include "report_controller.h"

class ItemLedgerReportController : public ReportController {
    Q_OBJECT
public:
    ItemLedgerReportController(AppScope& scope, const std::optional<QString>& itemId, QObject* parent = nullptr)
        : ReportController(scope, false, parent), _itemId(itemId)
    {
    }

    // Reads the items, then the ledger of the item asked for.
    void start();
    // Reads the ledger of the item at that index of items().
    void choose(int index);
    // What a failed read tried again: the items, or the ledger of the item being chosen.
    void retry();

    const QList<Item>& items() const { return _items; }
    const std::optional<Item>& selected() const { return _selected; }
    int selectedIndex() const;
    const QList<QVariantMap>& rows() const { return _rows; }

    // "Current Stock: 12.0 pcs" and "HSN: 1006" (empty without a code) of the chosen item.
    QString currentStockText() const;
    QString hsnText() const;

    static bool isStockOut(const QVariantMap& row);
    // "Bill #" + number + " (" + TYPE + ")".
    static QString title(const QVariantMap& row);
    static QString date(const QVariantMap& row);
    // "-5.0" for stock out, "+2.5" for stock in.
    static QString quantityText(const QVariantMap& row);

private:
    void _loadLedger(const Item& item);

    std::optional<QString> _itemId;
    QList<Item> _items;
    bool _itemsRead = false;
    std::optional<Item> _selected;
    std::optional<Item> _pending;
    QList<QVariantMap> _rows;
};
