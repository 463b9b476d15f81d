// The return bill picker: the title names the side ("Select Sale Bill" / "Select Purchase Bill"),
// "Skip Tagging" in the title bar starts a return without a bill, a search field narrows the
// list, and a tap on a bill starts a return against it. Both push the checkout on top without
// waiting; when it closes the picker shows again as it was, without reading again. The rules are
// SelectTransactionController's.
#pragma once

#include "core/widgets/screen.h"
#include "features/billing/controllers/select_transaction_controller.h"

class AppBar;
class CardListView;
class QToolButton;
class RowCardDelegate;
class SearchField;
class StateView;

class SelectTransactionScreen : public Screen {
    Q_OBJECT
public:
    SelectTransactionScreen(AppScope& scope, bool isPurchase, QWidget* parent = nullptr);

    SelectTransactionController& controller() { return _controller; }
    CardListView* list() const { return _list; }

    void retranslate() override;

private:
    void _mirror();
    void _openCheckout(const CheckoutArgs& args);

    SelectTransactionController _controller;
    AppBar* _appBar = nullptr;
    QToolButton* _skip = nullptr;
    SearchField* _search = nullptr;
    CardListView* _list = nullptr;
    RowCardDelegate* _delegate = nullptr;
    StateView* _state = nullptr;
};
