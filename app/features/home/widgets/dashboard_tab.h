// The dashboard tab: a scrolling page, centred and at most 1200 pixels wide, with the summary
// cards, a divider, the chips of the three recent lists and the recent list itself (which does not
// scroll on its own), and below the page the action bar (returns and a new bill, or a cashbook
// entry). It shows the home controller's state and forwards every choice to it; where an action
// leads is announced with navigate().
#pragma once

#include <QWidget>

#include <optional>

#include "features/home/controllers/destination.h"
#include "generated/app_localizations.h"

class ChipButton;
class HomeController;
class QLabel;
class QListView;
class QPushButton;
class QScrollArea;
class RowListModel;
class SummaryBlock;

class DashboardTab : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxContentWidth = 1200;

    DashboardTab(HomeController& controller, const AppLocalizations& l10n, QWidget* parent = nullptr);

    void retranslate(const AppLocalizations& l10n);
    // Mirrors the controller's state.
    void mirror();
    void setNarrow(bool narrow);

    SummaryBlock* summary() const { return _summary; }
    QListView* recentList() const { return _recentList; }
    RowListModel* recentModel() const { return _recentModel; }

signals:
    void navigate(const Destination& destination);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _buildChips();
    QWidget* _buildActionBar();
    void _fitListHeight();
    void _retitleRows();

    HomeController& _controller;
    AppLocalizations _l10n;
    QScrollArea* _scroll = nullptr;
    SummaryBlock* _summary = nullptr;
    ChipButton* _chipSale = nullptr;
    ChipButton* _chipPurchase = nullptr;
    ChipButton* _chipExpenseIncome = nullptr;
    QLabel* _empty = nullptr;
    QWidget* _preparing = nullptr; // a recent bill's document is being made for its preview
    QWidget* _recentLoading = nullptr; // the list chosen has not been read yet
    QListView* _recentList = nullptr;
    RowListModel* _recentModel = nullptr;
    QPushButton* _returns = nullptr;
    QPushButton* _newBill = nullptr;
    QPushButton* _addEntry = nullptr;
};
