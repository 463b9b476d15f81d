// The parties tab: customers or suppliers with their balances, the search, the To Pay and To Get
// totals, the balance re-sync, the party dialog for new and edited parties and, on a wide window,
// the selected party's ledger beside a list 400 pixels wide (on a narrow one the ledger opens on a
// page of its own and the list reloads when it closes). Rows are drawn by a delegate from the
// controller's filtered model; the party list of a large business is read off the UI thread. The
// rules are PartyListController's.
#pragma once

#include "core/widgets/screen.h"
#include "features/parties/controllers/party_list_controller.h"
#include "features/parties/widgets/party_ledger_view.h"

class CardListView;
class EmptyNotice;
class FloatingButton;
class ListDetailLayout;
class PartyDialog;
class QLabel;
class QStackedWidget;
class QToolButton;
class RowCardDelegate;
class SearchField;
class SegmentedSwitch;
class StateView;
class ToneLabel;

class PartyListScreen : public Screen {
    Q_OBJECT
public:
    explicit PartyListScreen(AppScope& scope, QWidget* parent = nullptr);

    PartyListController& controller() { return _controller; }
    CardListView* list() const { return _list; }
    RowCardDelegate* delegate() const { return _delegate; }
    // The ledger beside the list (wide window, a party selected), or null.
    PartyLedgerView* ledgerView() const;
    bool isWide() const;

    void retranslate() override;
    void refresh() override { _controller.load(); }

    void openRow(int shownRow);
    PartyDialog* editRow(int shownRow);
    PartyDialog* addParty();

private:
    void _mirror();
    void _mirrorTotals();
    void _mirrorLedger();
    PartyDialog* _openDialog(const std::optional<Party>& party);

    PartyListController _controller;
    ListDetailLayout* _split = nullptr;
    StateView* _state = nullptr;
    SegmentedSwitch* _types = nullptr;
    SearchField* _search = nullptr;
    QToolButton* _resync = nullptr;
    QLabel* _toPayCaption = nullptr;
    ToneLabel* _toPay = nullptr;
    QLabel* _toGetCaption = nullptr;
    ToneLabel* _toGet = nullptr;
    QStackedWidget* _rows = nullptr;
    CardListView* _list = nullptr;
    RowCardDelegate* _delegate = nullptr;
    EmptyNotice* _nobody = nullptr;
    FloatingButton* _newParty = nullptr;
};
