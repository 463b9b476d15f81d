// Due reminders ("Due Date Reminders (FIFO)"): one card per bill with something pending, oldest
// due date first; overdue bills are outlined in red with "OVERDUE" under the amount. Sales wear a
// green incoming badge, other bills a red outgoing one. The rules are DueRemindersController's.
#pragma once

#include "core/widgets/row_list_model.h"
#include "features/reports/controllers/due_reminders_controller.h"
#include "features/reports/screens/report_screen.h"

class AppBar;
class QListView;

// The reminders as the list shows them; DisplayRole is the party's name.
class DueReminderListModel : public QAbstractListModel {
public:
    ~DueReminderListModel() override { releaseRows(std::move(_rows)); }
    void setRows(QList<DueReminder> rows);
    const DueReminder& rowAt(int row) const { return _rows.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(_rows.size()); }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<DueReminder> _rows;
};

class DueRemindersScreen : public ReportScreen {
    Q_OBJECT
public:
    explicit DueRemindersScreen(AppScope& scope, QWidget* parent = nullptr);

    DueRemindersController& controller() { return _controller; }
    QListView* list() const { return _list; }
    void retranslate() override;

private:
    void mirror() override;
    void restyle() override;
    void retry() override { _controller.load(); }

    DueRemindersController _controller;
    DueReminderListModel _rows;
    AppBar* _appBar = nullptr;
    QListView* _list = nullptr;
    int _rowsGeneration = 0;
};
