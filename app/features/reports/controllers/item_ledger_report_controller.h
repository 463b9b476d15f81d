// The item stock ledger report: the items of the business (by name) to choose from, and every
// bill line of the chosen item, newest first, each stock in (purchase, sale return) or stock out
// (sale, purchase return).
// (1) Opened with an item id, the item of that id is chosen as soon as the items are read; an id
//     no item has leaves nothing chosen.
// (2) The chosen item changes only when its lines have been read: until then the previous item
//     and its lines stay, with the loading flag set.
// (3) The current stock shown is that of the item as read when the screen opened.
// (4) With the items, the store reader makes their rows for the drop-down ({name, id}) and the
//     index of every id, so neither opening nor a choice walks ten thousand items on the UI thread.
#pragma once

#include <QHash>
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
    // Ten thousand items, and a busy item's tens of thousands of lines, are freed off the UI thread.
    ~ItemLedgerReportController() override;

    // Reads the items, then the ledger of the item asked for.
    void start();
    // Reads the ledger of the item at that index of items().
    void choose(int index);
    // What a failed read tried again: the items, or the ledger of the item being chosen.
    void retry();

    const QList<Item>& items() const { return _items; }
    // The items as rows of "name" and "id", in the same order, for the drop-down's model.
    const QList<QVariantMap>& itemRows() const { return _itemRows; }
    // Counts the reads of the items taken: the drop-down is filled when this moves.
    int itemsTaken() const { return _itemsTaken; }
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
    QList<QVariantMap> _itemRows;
    QHash<QString, int> _indexOf; // item id -> its index in _items
    bool _itemsRead = false;
    int _itemsTaken = 0;
    std::optional<Item> _selected;
    std::optional<Item> _pending;
    QList<QVariantMap> _rows;
};
