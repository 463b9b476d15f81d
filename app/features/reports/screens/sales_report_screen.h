// The profit and loss dashboard ("Profit & Loss Dashboard"): figure cards for sales, purchases,
// expenses and net profit, today's collections in cash and online, the five best-selling items
// and a note on where the figures come from. A refresh action reads everything again. The rules
// are SalesReportController's.
#pragma once

#include <QList>

#include "features/reports/controllers/sales_report_controller.h"
#include "features/reports/screens/report_screen.h"

class AppBar;
class QFrame;
class QLabel;
class QToolButton;
class QVBoxLayout;
class StatCard;

class SalesReportScreen : public ReportScreen {
    Q_OBJECT
public:
    explicit SalesReportScreen(AppScope& scope, QWidget* parent = nullptr);

    SalesReportController& controller() { return _controller; }
    void retranslate() override;

private:
    void mirror() override;
    void retry() override { _controller.load(); }
    void restyle() override;
    void _fillTopItems();

    SalesReportController _controller;
    AppBar* _appBar = nullptr;
    QToolButton* _refresh = nullptr;
    StatCard* _sales = nullptr;
    StatCard* _purchases = nullptr;
    StatCard* _expenses = nullptr;
    StatCard* _net = nullptr;
    StatCard* _cash = nullptr;
    StatCard* _online = nullptr;
    QLabel* _collectionsHeading = nullptr;
    QLabel* _topHeading = nullptr;
    QFrame* _topCard = nullptr;
    QVBoxLayout* _topRows = nullptr;
    QLabel* _noSales = nullptr;
    QFrame* _info = nullptr;
    QLabel* _infoMark = nullptr;
    QLabel* _infoText = nullptr;
    int _topGeneration = -1;
};
