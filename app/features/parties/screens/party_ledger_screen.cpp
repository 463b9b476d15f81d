#include "party_ledger_screen.h"

#include <QVBoxLayout>

#include "core/widgets/app_bar.h"
#include "core/widgets/kit_texts.h"
#include "features/parties/widgets/party_ledger_view.h"

PartyLedgerScreen::PartyLedgerScreen(AppScope& scope, const Party& party, QWidget* parent) : Screen(scope, parent)
{
    setObjectName(QStringLiteral("partyLedgerScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _appBar = new AppBar(party.name + QStringLiteral(" Ledger"), this);
    // This page's bar is in the primary colour with white text.
    _appBar->setStyleSheet(QStringLiteral("QWidget#appBar { background-color: palette(highlight); }"
                                          " QLabel#appBarTitle { color: white; }"));
    layout->addWidget(_appBar);
    _view = new PartyLedgerView(scope, party, this);
    layout->addWidget(_view, 1);
    setDefaultFocus(_view);
    retranslate();
}

void PartyLedgerScreen::retranslate()
{
    _appBar->setBackText(KitTexts::text(KitTexts::Word::Back, l10n().languageCode()));
}
