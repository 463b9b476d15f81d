// The stock movements of one item on a page of their own (the items tab on a narrow window): the
// title "<name> Ledger" and the item's ItemLedgerView. It returns nothing.
#pragma once

#include "core/widgets/screen.h"
#include "models/item.h"

class ItemLedgerView;

class ItemLedgerScreen : public Screen {
    Q_OBJECT
public:
    ItemLedgerScreen(AppScope& scope, const Item& item, QWidget* parent = nullptr);

    ItemLedgerView* view() const { return _view; }

private:
    ItemLedgerView* _view = nullptr;
};
