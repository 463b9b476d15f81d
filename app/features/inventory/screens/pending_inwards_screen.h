// "Pending Inwards": the supplier bills waiting on the companion server for the active business,
// one card each (supplier, bill number, when it was sent, total, "REVIEW"). A card opens the
// review; when the review closes having accepted the bill, the list loads again. The rules are
// PendingInwardsController's.
#pragma once

#include <QStackedWidget>

#include "core/widgets/row_list_model.h"
#include "core/widgets/screen.h"
#include "features/inventory/controllers/pending_inwards_controller.h"

class AppBar;
class CardListView;
class EmptyNotice;
class RowCardDelegate;
class StateView;

class PendingInwardsScreen : public Screen {
    Q_OBJECT
public:
    explicit PendingInwardsScreen(AppScope& scope, B2BService::TimeLimits limits = {}, QWidget* parent = nullptr);

    PendingInwardsController& controller() { return _controller; }
    CardListView* list() const { return _list; }
    void retranslate() override;
    void refresh() override { _controller.load(); }

    // Opens the review of the bill in that row.
    void openRow(int row);

private:
    void _mirror();

    PendingInwardsController _controller;
    RowListModel _rows;
    AppBar* _appBar = nullptr;
    StateView* _state = nullptr;
    QStackedWidget* _body = nullptr;
    CardListView* _list = nullptr;
    RowCardDelegate* _delegate = nullptr;
    EmptyNotice* _empty = nullptr;
    int _rowsGeneration = -1;
};
