// "My Businesses": the account's businesses on the device as cards (the active one outlined, bold
// and marked with a check), redrawn on every change of the business provider. A click or Enter
// switches to a business and says so; a long press, a right click or the context-menu key opens
// the profile of the business active then. An owner gets the floating "Add Business" button.
#pragma once

#include <QModelIndex>

#include "core/widgets/screen.h"
#include "features/business/controllers/business_list_controller.h"

class AppBar;
class CardListView;
class FloatingButton;
class RowCardDelegate;
class StateView;
class QTimer;
class RowListModel;

class BusinessListScreen : public Screen {
    Q_OBJECT
public:
    static constexpr int kLongPressMs = 500;

    explicit BusinessListScreen(AppScope& scope, QWidget* parent = nullptr);

    BusinessListController& controller() { return _controller; }
    CardListView* list() const { return _list; }
    void retranslate() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _mirror();
    void _openProfile();
    void _tap(const QModelIndex& index);
    void _addBusiness();

    BusinessListController _controller;
    AppBar* _appBar = nullptr;
    StateView* _state = nullptr;
    RowCardDelegate* _delegate = nullptr;
    CardListView* _list = nullptr;
    RowListModel* _model = nullptr;
    FloatingButton* _add = nullptr;
    QTimer* _longPress = nullptr;
    bool _longPressed = false;
};
