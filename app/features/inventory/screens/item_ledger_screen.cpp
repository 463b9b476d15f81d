/*
 * Builds a page titled with the item's name followed by " Ledger", whose only content is an
 * ItemLedgerView of that item, stretched to fill the page.
 */
#include "item_ledger_screen.h"

#include <QVBoxLayout>

#include "features/inventory/widgets/item_ledger_view.h"

ItemLedgerScreen::ItemLedgerScreen(AppScope& scope, const Item& item, QWidget* parent) : Screen(scope, parent)
{
    setObjectName(QStringLiteral("itemLedgerScreen"));
    startPage(item.name + QStringLiteral(" Ledger"));
    QVBoxLayout* layout = page();
    _view = new ItemLedgerView(scope, item, this);
    layout->addWidget(_view, 1);
}
