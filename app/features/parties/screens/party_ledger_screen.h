// A party's ledger on a page of its own (the parties tab on a narrow window): the title
// "<name> Ledger" and the party's PartyLedgerView. It returns nothing.
#pragma once

#include "core/widgets/screen.h"
#include "models/party.h"

class AppBar;
class PartyLedgerView;

class PartyLedgerScreen : public Screen {
    Q_OBJECT
public:
    PartyLedgerScreen(AppScope& scope, const Party& party, QWidget* parent = nullptr);

    PartyLedgerView* view() const { return _view; }
    AppBar* appBar() const { return _appBar; }
    void retranslate() override;

private:
    AppBar* _appBar = nullptr;
    PartyLedgerView* _view = nullptr;
};
