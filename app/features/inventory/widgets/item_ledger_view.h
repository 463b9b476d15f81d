// The stock movements of one item: a header band with the item's name and its current stock (of
// the record given, green above zero, red otherwise) and the movement rows, oldest first, drawn by
// a delegate. The item list shows it beside the list on a wide window; ItemLedgerScreen holds it on
// a page of its own. Its texts are the same in every language.
#pragma once

#include <QWidget>

#include "features/inventory/controllers/item_ledger_controller.h"

class ElidedLabel;
class CardListView;
class StateView;
class ToneLabel;

class ItemLedgerView : public QWidget {
    Q_OBJECT
public:
    ItemLedgerView(AppScope& scope, const Item& item, QWidget* parent = nullptr);

    ItemLedgerController& controller() { return _controller; }
    void setItem(const Item& item) { _controller.setItem(item); }

private:
    void _mirror();

    ItemLedgerController _controller;
    ElidedLabel* _name = nullptr;
    ToneLabel* _stock = nullptr;
    StateView* _state = nullptr;
    CardListView* _list = nullptr;
};
