// The "Transaction History" page: the title bar with a refresh button, a row of five type chips,
// and the bills as cards in one list view drawn by a delegate (never a widget per row). A tap on a
// card previews its A4 invoice; its menu button (or the context-menu key) opens the bill's menu.
// Returns and deletions are confirmed in a dialog first. The rules are the controller's.
#pragma once

#include <QDateTime>
#include <QMenu>
#include <QPointer>
#include <QString>

#include <optional>

#include "core/widgets/screen.h"
#include "features/reports/controllers/transactions_list_controller.h"

class AppBar;
class HistoryRowDelegate;
class QButtonGroup;
class QLabel;
class QListView;
class QPushButton;
class ChipRow;
class QToolButton;
class StateView;

class TransactionsListScreen : public Screen {
    Q_OBJECT
public:
    TransactionsListScreen(AppScope& scope, const std::optional<QString>& initialType = std::nullopt,
                           const std::optional<QDateTime>& fromDate = std::nullopt, QWidget* parent = nullptr);

    // Arguments by route: "initialType" (text) and "fromDate" (a date-time, or its ISO text).
    static TransactionsListScreen* fromArguments(AppScope& scope, const QVariantMap& arguments);

    TransactionsListController& controller() { return _controller; }
    QListView* list() const { return _list; }
    // The menu of the row, opened as its menu button would (null for a row that is not there).
    QMenu* openMenu(int row);
    QMenu* menu() const { return _menu; }

    void retranslate() override;
    void refresh() override { _controller.load(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* _buildChips();
    void _styleChips();
    void _mirror();
    void _showMenu(const HistoryRow& row, const QRect& globalButton);
    void _run(TransactionsListController::MenuAction action, const HistoryRow& row);
    void _askReturn(const HistoryRow& row);
    void _askDelete(const HistoryRow& row);
    void _go(const TransactionsListController::Destination& destination);

    TransactionsListController _controller;
    AppBar* _appBar = nullptr;
    QToolButton* _refresh = nullptr;
    ChipRow* _chipScroller = nullptr;
    QButtonGroup* _chips = nullptr;
    QList<QPushButton*> _chipButtons;
    StateView* _state = nullptr;
    QListView* _list = nullptr;
    HistoryRowDelegate* _delegate = nullptr;
    QPointer<QMenu> _menu;
    QLabel* _emptyIcon = nullptr;
    QString _shownFilter;
    bool _built = false;
};
