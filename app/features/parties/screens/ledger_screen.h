// The cashbook, "Cashbook & Ledger": every expense, other income and party payment of the active
// business, newest first, as cards drawn by a delegate; a refresh action; and the entry dialog
// (from "ADD ENTRY", or "Log First Entry" while the book is empty). After an entry is written the
// dialog closes and the book reloads; a failed reload shows in the book, never as a failed save.
// The rules are CashbookController's.
#pragma once

#include "core/widgets/screen.h"
#include "features/parties/controllers/cashbook_controller.h"

class AppBar;
class CardListView;
class CashbookEntryDialog;
class EmptyNotice;
class FloatingButton;
class QPushButton;
class QStackedWidget;
class QToolButton;
class StateView;

class LedgerScreen : public Screen {
    Q_OBJECT
public:
    explicit LedgerScreen(AppScope& scope, QWidget* parent = nullptr);

    CashbookController& controller() { return _controller; }
    CardListView* list() const { return _list; }

    void retranslate() override;
    void refresh() override { _controller.load(); }

    CashbookEntryDialog* addEntry();

private:
    void _mirror();

    CashbookController _controller;
    AppBar* _appBar = nullptr;
    QToolButton* _refresh = nullptr;
    StateView* _state = nullptr;
    QStackedWidget* _pages = nullptr;
    CardListView* _list = nullptr;
    EmptyNotice* _empty = nullptr;
    QPushButton* _firstEntry = nullptr;
    FloatingButton* _add = nullptr;
};
