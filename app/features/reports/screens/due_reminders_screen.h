// Due reminders ("Due Date Reminders (FIFO)"): one card per bill with something pending, oldest
// due date first; overdue bills are outlined in red with "OVERDUE" under the amount. Sales wear a
// green incoming badge, other bills a red outgoing one. The rules are DueRemindersController's.
#pragma once

#include "core/widgets/row_list_model.h"
#include "core/widgets/screen.h"
#include "features/reports/controllers/due_reminders_controller.h"

class AppBar;
class QListView;
class StateView;

class DueRemindersScreen : public Screen {
    Q_OBJECT
public:
    explicit DueRemindersScreen(AppScope& scope, QWidget* parent = nullptr);

    DueRemindersController& controller() { return _controller; }
    QListView* list() const { return _list; }
    void retranslate() override;

private:
    void _mirror();

    DueRemindersController _controller;
    RowListModel _rows;
    AppBar* _appBar = nullptr;
    StateView* _state = nullptr;
    QListView* _list = nullptr;
    int _rowsGeneration = 0;
};
