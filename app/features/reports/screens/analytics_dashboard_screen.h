// The charts ("Visual Analytics Dashboard"): the sales and profit trend of the last six months as
// two lines, the items by ageing bucket as a ring with its legend, and the five best-selling items
// as bars, each on a card of its own; a refresh action reads them again. The figures are
// AnalyticsDashboardController's; the charts are drawn with Qt Charts.
#pragma once

#include <QList>

#include "features/reports/controllers/analytics_dashboard_controller.h"
#include "features/reports/screens/report_screen.h"

class AppBar;
class QChart;
class QChartView;
class QFrame;
class QLabel;
class QToolButton;

class AnalyticsDashboardScreen : public ReportScreen {
    Q_OBJECT
public:
    explicit AnalyticsDashboardScreen(AppScope& scope, QWidget* parent = nullptr);

    AnalyticsDashboardController& controller() { return _controller; }
    QChartView* trendChart() const { return _trend; }
    QChartView* agingChart() const { return _aging; }
    QChartView* topItemsChart() const { return _top; }
    void retranslate() override;

private:
    void mirror() override;
    void retry() override { _controller.load(); }
    void restyle() override;
    void _drawTrend();
    void _drawAging();
    void _drawTopItems();

    AnalyticsDashboardController _controller;
    AppBar* _appBar = nullptr;
    QToolButton* _refresh = nullptr;
    QList<QFrame*> _cards;
    QLabel* _trendTitle = nullptr;
    QLabel* _trendSubtitle = nullptr;
    QLabel* _salesLegend = nullptr;
    QLabel* _profitLegend = nullptr;
    QLabel* _salesDot = nullptr;
    QLabel* _profitDot = nullptr;
    QLabel* _agingTitle = nullptr;
    QLabel* _agingNames[3] = {};
    QLabel* _agingCounts[3] = {};
    QLabel* _agingSquares[3] = {};
    QLabel* _topTitle = nullptr;
    QChartView* _trend = nullptr;
    QChartView* _aging = nullptr;
    QChartView* _top = nullptr;
    int _drawnGeneration = -1;
};
