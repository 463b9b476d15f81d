// The rules of an item's stock movements: every bill line of the item, oldest bill first, with the
// direction in which its bill moved the stock. A sale or a purchase return took stock out; a
// purchase or a sale return brought it in (the directions of the bill save). Stock set by hand in
// the item form moved no bill line and is not a movement.
//
// The header shows the item record the controller was given, not a fresh read. A record of the
// same item (same id) replaces the header's record without reading the movements again; an item
// with another id reads them anew. A failed read leaves the loading state with "Error: " and the
// reason.
#pragma once

#include "core/read_state.h"
#include "core/row_card.h"
#include "core/screen_controller.h"
#include "core/widgets/row_list_model.h"
#include "models/item.h"

class ItemLedgerController : public ScreenController {
    Q_OBJECT
public:
    ItemLedgerController(AppScope& scope, const Item& item, QObject* parent = nullptr);

    void load();
    void setItem(const Item& item);
    const Item& item() const { return _item; }

    bool isLoading() const { return _read.isLoading(); }
    const QString& error() const { return _read.error(); }
    RowListModel* movements() { return &_rows; }
    int loads() const { return _loads; } // reads started, for the views' tests

    // "12.50 KGS": the record's stock with two decimals and its unit.
    QString stockText() const;
    // Green above zero, red at zero and below.
    Tone stockTone() const { return _item.currentStock > 0 ? Tone::Positive : Tone::Negative; }

    // One movement row of the store (bill line with its bill's type, date, number and party).
    static RowCard card(const QVariantMap& row, const QString& unit);
    // "Sale Bill (7)", "Purchase Bill (7)", "Sale Return (7)", "Purchase Return (7)".
    static QString title(const QString& transactionType, const QString& billNumber);
    static bool isOutgoing(const QString& transactionType);

private:
    Item _item;
    RowListModel _rows;
    ReadState _read;
    int _loads = 0;
};
