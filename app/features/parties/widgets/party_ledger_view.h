// The statement of account of one party: a header band with its name, its WhatsApp number and the
// balance (To Receive in green, To Pay in red), a search over the entries, and the entries drawn by
// a delegate, oldest first. The parties tab places it beside the list on a wide window;
// PartyLedgerScreen holds it on a page of its own. Its texts are the same in every language.
#pragma once

#include <QWidget>

#include "features/parties/controllers/party_ledger_controller.h"

class CardListView;
class ElidedLabel;
class QLabel;
class SearchField;
class StateView;
class ToneLabel;

class PartyLedgerView : public QWidget {
    Q_OBJECT
public:
    PartyLedgerView(AppScope& scope, const Party& party, QWidget* parent = nullptr);

    PartyLedgerController& controller() { return _controller; }
    void setParty(const Party& party) { _controller.setParty(party); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void _mirror();
    void _tintHeader();

    PartyLedgerController _controller;
    QWidget* _header = nullptr;
    ElidedLabel* _name = nullptr;
    QLabel* _phone = nullptr;
    ToneLabel* _balance = nullptr;
    SearchField* _search = nullptr;
    StateView* _state = nullptr;
    CardListView* _list = nullptr;
};
