#include "item_ledger_screen.h"

#include <QVBoxLayout>

#include "core/widgets/app_bar.h"
#include "core/widgets/kit_texts.h"
#include "features/inventory/widgets/item_ledger_view.h"

ItemLedgerScreen::ItemLedgerScreen(AppScope& scope, const Item& item, QWidget* parent) : Screen(scope, parent)
{
    setObjectName(QStringLiteral("itemLedgerScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _appBar = new AppBar(item.name + QStringLiteral(" Ledger"), this);
    layout->addWidget(_appBar);
    _view = new ItemLedgerView(scope, item, this);
    layout->addWidget(_view, 1);
    retranslate();
}

void ItemLedgerScreen::retranslate()
{
    _appBar->setBackText(KitTexts::text(KitTexts::Word::Back, l10n().languageCode()));
}
