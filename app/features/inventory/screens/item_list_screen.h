// The items tab: the low-stock banner, the category header with its way back to the top, a row of
// chips for the open level's sub-categories, and the items of the open level as cards drawn by a
// delegate, with a floating "NEW ITEM" button. On a narrow window (under 600 logical pixels) an
// item opens its movements on a page of their own and the list reloads when that page closes; on a
// wide one the list is 400 pixels wide and the selected item's movements fill the pane beside it.
// New and edited items go through the item form ("/add_item"); the list reloads when the form
// returns a saved item. The rules are ItemListController's.
#pragma once

#include "core/widgets/screen.h"
#include "features/inventory/controllers/item_list_controller.h"
#include "features/inventory/widgets/item_ledger_view.h"

class CardListView;
class EmptyNotice;
class FloatingButton;
class ListDetailLayout;
class QLabel;
class QPushButton;
class ChipRow;
class QToolButton;
class RowCardDelegate;
class StateView;
class ToneLabel;

class ItemListScreen : public Screen {
    Q_OBJECT
public:
    explicit ItemListScreen(AppScope& scope, QWidget* parent = nullptr);

    ItemListController& controller() { return _controller; }
    CardListView* list() const { return _list; }
    RowCardDelegate* delegate() const { return _delegate; }
    // The movements beside the list (wide window, an item selected), or null.
    ItemLedgerView* detailView() const;
    bool isWide() const;

    void retranslate() override;
    void refresh() override { _controller.load(); }

    // What a tap on the shown row does (open or select), and the edit button.
    void openRow(int shownRow);
    void editRow(int shownRow);
    void addItem();

private:
    void _mirror();
    void _mirrorChips();
    void _mirrorDetail();
    void _openForm(const QVariantMap& arguments);

    ItemListController _controller;
    ListDetailLayout* _split = nullptr;
    StateView* _state = nullptr;
    QWidget* _banner = nullptr;
    QLabel* _bannerTitle = nullptr;
    QLabel* _bannerSub = nullptr;
    QToolButton* _back = nullptr;
    QLabel* _heading = nullptr;
    QPushButton* _clear = nullptr;
    ChipRow* _chipArea = nullptr;
    int _chipsVersion = -1; // the controller's sub-categories the chips were made for
    CardListView* _list = nullptr;
    EmptyNotice* _noItems = nullptr;
    RowCardDelegate* _delegate = nullptr;
    FloatingButton* _newItem = nullptr;
};
