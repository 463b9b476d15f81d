/*
 * Shows a scrolling page of three cards filled from AnalyticsDashboardController: a sales and
 * profit trend drawn as lines over tinted areas, a stock-ageing ring with a legend of counts, and
 * a bar chart of top-selling items. The constructor builds the widgets once; retranslate sets
 * texts, restyle sets colours and calls mirror. The refresh button and the constructor's last call
 * load the controller. mirror leaves loading and errors to the shared read state and rebuilds all
 * three charts from scratch only when tookNewRead reports a read not yet drawn.
 */
#include "analytics_dashboard_screen.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFrame>
#include <QGraphicsLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPieSeries>
#include <QScrollArea>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

#include "core/utils/app_module.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/report_marks.h"
#include "core/widgets/state_view.h"
#include "features/reports/screens/report_viewer_modules.h"
#include "features/reports/widgets/report_palette.h"
#include "providers/theme_provider.h"

namespace {

using ReportPalette::Hue;

// A plain-text wrapping label whose font is the default scaled by scale, e.g. 1.3 for card titles
// and 0.85 for subtitles and legends.
QLabel* titleLabel(QWidget* parent, const char* objectName, double scale, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont f = label->font();
    f.setBold(bold);
    f.setPointSizeF(f.pointSizeF() * scale);
    label->setFont(f);
    return label;
}

// An empty chart with legend, backgrounds and margins removed, so the plot fills the fixed-height
// view and the card's colour shows through; the draw methods add series and axes later.
QChartView* chartView(QWidget* parent, const char* objectName, int height)
{
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    auto* view = new QChartView(chart, parent);
    view->setObjectName(QLatin1String(objectName));
    view->setRenderHint(QPainter::Antialiasing);
    view->setFixedHeight(height);
    view->setStyleSheet(QStringLiteral("background: transparent;"));
    view->setFrameShape(QFrame::NoFrame);
    return view;
}

// A dot or square of a legend, drawn as a label with a coloured background.
QLabel* swatch(QWidget* parent, int size, bool round)
{
    auto* label = new QLabel(parent);
    label->setFixedSize(size, size);
    label->setProperty("round", round);
    return label;
}

// Round swatches get half their width as radius, so a 12-pixel dot becomes a circle; squares keep
// a 1-pixel corner.
void paintSwatch(QLabel* label, const QColor& color)
{
    const int radius = label->property("round").toBool() ? label->width() / 2 : 1;
    label->setStyleSheet(QStringLiteral("QLabel { background-color: %1; border-radius: %2px; }").arg(ReportPalette::css(color)).arg(radius));
}

// removeAllSeries deletes the series, while removeAxis only detaches an axis, so each axis is
// deleted here; otherwise every redraw would leave the old axes undeleted.
void clear(QChart* chart)
{
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
}

} // namespace

AnalyticsDashboardScreen::AnalyticsDashboardScreen(AppScope& scope, QWidget* parent)
    : ReportScreen(scope, _controller, parent), _controller(scope)
{
    _appBar = startReport(QStringLiteral("analyticsDashboardScreen"));
    _refresh = addBarButton(_appBar, QStringLiteral("refreshButton"));

    QWidget* page = nullptr;
    QScrollArea* scroll = scrollingPage(&page);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(24);
    // Each card is a QFrame recorded in _cards for restyle and added to the page column; the
    // lambda returns its inner layout for the card's contents.
    const auto card = [&](const char* objectName) {
        auto* frame = new QFrame(page);
        frame->setObjectName(QLatin1String(objectName));
        _cards.append(frame);
        column->addWidget(frame);
        auto* inner = new QVBoxLayout(frame);
        inner->setContentsMargins(16, 16, 16, 16);
        inner->setSpacing(6);
        return inner;
    };

    QVBoxLayout* trend = card("trendCard");
    _trendTitle = titleLabel(page, "trendTitle", 1.3, true);
    _trendSubtitle = titleLabel(page, "trendSubtitle", 0.85, false);
    _trend = chartView(page, "trendChart", 250);
    trend->addWidget(_trendTitle);
    trend->addWidget(_trendSubtitle);
    trend->addWidget(_trend);
    // Stretches on both sides centre the sales and profit legend under the chart.
    auto* legend = new QHBoxLayout;
    legend->setSpacing(8);
    legend->addStretch(1);
    _salesDot = swatch(page, 12, true);
    _salesLegend = titleLabel(page, "salesLegend", 0.85, true);
    _profitDot = swatch(page, 12, true);
    _profitLegend = titleLabel(page, "profitLegend", 0.85, true);
    legend->addWidget(_salesDot);
    legend->addWidget(_salesLegend);
    legend->addSpacing(16);
    legend->addWidget(_profitDot);
    legend->addWidget(_profitLegend);
    legend->addStretch(1);
    trend->addLayout(legend);

    QVBoxLayout* aging = card("agingCard");
    _agingTitle = titleLabel(page, "agingTitle", 1.3, true);
    aging->addWidget(_agingTitle);
    auto* ringRow = new QHBoxLayout;
    ringRow->setSpacing(16);
    _aging = chartView(page, "agingChart", 150);
    _aging->setFixedWidth(150);
    ringRow->addWidget(_aging);
    // Three rows of square, name and right-aligned count; column 1 stretches so the counts line up
    // at the right. Names get their text in retranslate and squares their colour in restyle.
    auto* legends = new QGridLayout;
    legends->setVerticalSpacing(10);
    const char* countNames[] = {"agingActiveCount", "agingSlowCount", "agingDormantCount"};
    for (int i = 0; i < 3; ++i) {
        _agingSquares[i] = swatch(page, 8, false);
        _agingNames[i] = titleLabel(page, "", 0.85, false);
        _agingCounts[i] = titleLabel(page, countNames[i], 1.0, true);
        _agingCounts[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        legends->addWidget(_agingSquares[i], i, 0, Qt::AlignVCenter);
        legends->addWidget(_agingNames[i], i, 1);
        legends->addWidget(_agingCounts[i], i, 2);
    }
    legends->setColumnStretch(1, 1);
    // Stretches above and below centre the legend grid vertically beside the 150-pixel ring.
    auto* legendBox = new QVBoxLayout;
    legendBox->addStretch(1);
    legendBox->addLayout(legends);
    legendBox->addStretch(1);
    ringRow->addLayout(legendBox, 1);
    aging->addLayout(ringRow);

    QVBoxLayout* top = card("topItemsCard");
    _topTitle = titleLabel(page, "topItemsTitle", 1.3, true);
    _top = chartView(page, "topItemsChart", 200);
    top->addWidget(_topTitle);
    top->addWidget(_top);
    // Blank space under the last card, then a stretch that holds the cards at the top of a taller
    // page.
    column->addSpacing(100 - 24);
    column->addStretch(1);
    scroll->setWidget(page);
    stateOver(scroll);

    // Refresh reloads the controller; retranslate and restyle run before the first load, so the
    // texts and colours are set before any chart is drawn.
    connect(_refresh, &QToolButton::clicked, &_controller, &AnalyticsDashboardController::load);
    retranslate();
    restyle();
    _controller.load();
}

void AnalyticsDashboardScreen::retranslate()
{
    const AppLocalizations t = l10n();
    _appBar->setTitle(t.visualAnalytics());
    _trendTitle->setText(t.salesProfitTrend());
    _trendSubtitle->setText(t.lastSixMonthsPerformance());
    _salesLegend->setText(t.salesK());
    _profitLegend->setText(t.profitK());
    _agingTitle->setText(t.inventoryAging());
    _agingNames[0]->setText(t.active());
    _agingNames[1]->setText(t.slow());
    _agingNames[2]->setText(t.dormant());
    _topTitle->setText(t.topSellingItems());
}

void AnalyticsDashboardScreen::restyle()
{
    const bool dark = scope().themeProvider().isDarkMode();
    _refresh->setIcon(ReportMarks::icon(ReportMarks::Mark::Refresh, palette().color(QPalette::WindowText)));
    // The ID selector styles only the card frame itself; the chart views inside are QFrames too
    // and would otherwise take the border and background.
    for (QFrame* f : std::as_const(_cards))
        f->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: %2; border: 1px solid %3; border-radius: 16px; }")
                             .arg(f->objectName(), ReportPalette::css(palette().color(QPalette::Button)),
                                  ReportPalette::css(palette().color(QPalette::Mid))));
    ReportPalette::setTextColor(_trendSubtitle, ReportPalette::color(Hue::Grey, dark));
    paintSwatch(_salesDot, ReportPalette::color(Hue::Blue, dark));
    paintSwatch(_profitDot, ReportPalette::color(Hue::Green, dark));
    const Hue hues[] = {Hue::Green, Hue::Orange, Hue::Red};
    // The ring keeps its strong colours in both themes (its labels are white); the legend matches it.
    for (int i = 0; i < 3; ++i) paintSwatch(_agingSquares[i], ReportPalette::color(hues[i], false));
    // -1 matches no drawn read, so mirror's tookNewRead check lets the charts be rebuilt in the
    // new theme's colours.
    _drawnGeneration = -1;
    mirror();
}

void AnalyticsDashboardScreen::mirror()
{
    // When showsReadState returns true, the read state has been shown and nothing else is done.
    if (showsReadState()) return;
    // The three charts are rebuilt only when tookNewRead, given _drawnGeneration, returns true;
    // otherwise the charts drawn last are kept as they are.
    if (tookNewRead(_drawnGeneration)) {
        _drawTrend();
        _drawAging();
        _drawTopItems();
    }
    state()->showContent();
}

void AnalyticsDashboardScreen::_drawTrend()
{
    const bool dark = scope().themeProvider().isDarkMode();
    QChart* chart = _trend->chart();
    clear(chart);
    const QList<QPointF> sales = _controller.salesPoints();
    const QList<QPointF> profit = _controller.profitPoints();
    // low and high start at 0, so the range always includes zero: sales up to 40 and profit down
    // to -10 give a span of 50, pad 5, bottom -15 and top 45.
    double low = 0, high = 0;
    for (const QList<QPointF>* line : {&sales, &profit})
        for (const QPointF& p : *line) {
            low = std::min(low, p.y());
            high = std::max(high, p.y());
        }
    // The pad is at least 0.5, so all-zero data gets the range 0 to 0.5 instead of an empty one;
    // without negative values the axis starts at 0.
    const double pad = std::max((high - low) * 0.1, 0.5);
    const double bottom = low < 0 ? low - pad : 0;
    const double top = high + pad;

    auto* x = new QCategoryAxis;
    x->setObjectName(QStringLiteral("monthAxis"));
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const QStringList months = _controller.monthLabels();
    for (int i = 0; i < months.size(); ++i) x->append(months.at(i), i);
    // Each month sits at its index with a quarter step of margin each side: six months give -0.25
    // to 5.25, while one or none give -0.25 to 1.25, so the range never collapses.
    x->setRange(-0.25, std::max<qsizetype>(months.size() - 1, 1) + 0.25);
    x->setGridLineVisible(false);
    x->setLineVisible(false);
    QFont small = font();
    small.setPointSizeF(8);
    x->setLabelsFont(small);
    x->setLabelsColor(palette().color(QPalette::WindowText));
    auto* y = new QValueAxis;
    y->setRange(bottom, top);
    y->setVisible(false);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);

    // Each line is drawn as a tinted area between its points and the same x values at the axis
    // bottom, then as the line itself with a 4-pixel round-capped pen; the area is added first so
    // the line lies over it.
    const auto add = [&](const QList<QPointF>& points, Hue hue, const char* name) {
        const QColor color = ReportPalette::color(hue, dark);
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        for (const QPointF& p : points) {
            upper->append(p);
            lower->append(p.x(), bottom);
        }
        auto* area = new QAreaSeries(upper, lower);
        // The boundary lines are reparented to the area, so they are deleted with it when clear
        // removes the series.
        upper->setParent(area);
        lower->setParent(area);
        area->setObjectName(QLatin1String(name) + QStringLiteral("Area"));
        area->setPen(Qt::NoPen);
        area->setBrush(ReportPalette::tint(color, 0.10));
        chart->addSeries(area);
        area->attachAxis(x);
        area->attachAxis(y);
        auto* line = new QLineSeries;
        line->setObjectName(QLatin1String(name));
        line->append(points);
        QPen pen(color, 4);
        pen.setCapStyle(Qt::RoundCap);
        line->setPen(pen);
        line->setPointsVisible(true);
        chart->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
    };
    add(sales, Hue::Blue, "salesLine");
    add(profit, Hue::Green, "profitLine");
}

void AnalyticsDashboardScreen::_drawAging()
{
    const bool dark = scope().themeProvider().isDarkMode();
    QChart* chart = _aging->chart();
    clear(chart);
    auto* ring = new QPieSeries;
    ring->setObjectName(QStringLiteral("agingRing"));
    ring->setPieSize(1.0);
    ring->setHoleSize(0.45); // a ring 50 thick around a centre of 40
    const QColor gap = palette().color(QPalette::Button);
    QFont small = font();
    small.setPointSizeF(8);
    small.setBold(true);
    // counts is read before the branch because the legend counts below are set from it in both
    // cases.
    const std::array<int, 3>& counts = _controller.agingCounts();
    // With no items the slices would have no weight, so a single slice of weight 1 draws the ring
    // whole.
    if (_controller.agingTotal() == 0) {
        // Nothing to share out: an empty grey ring.
        QPieSlice* empty = ring->append(QString(), 1);
        empty->setColor(ReportPalette::tint(ReportPalette::color(Hue::Grey, dark), 0.35));
        empty->setBorderColor(gap);
    } else {
        const Hue hues[] = {Hue::Green, Hue::Orange, Hue::Red};
        for (int i = 0; i < 3; ++i) {
            // Each slice is weighted by its count and labelled with agingShare(i); a border in the
            // card's colour leaves gaps between slices, and labels of empty buckets are hidden.
            QPieSlice* slice = ring->append(_controller.agingShare(i), counts[i]);
            slice->setColor(ReportPalette::color(hues[i], false));
            slice->setBorderColor(gap);
            slice->setBorderWidth(2);
            slice->setLabelColor(Qt::white);
            slice->setLabelFont(small);
            slice->setLabelPosition(QPieSlice::LabelInsideHorizontal);
            slice->setLabelVisible(counts[i] > 0);
        }
    }
    chart->addSeries(ring);
    for (int i = 0; i < 3; ++i) _agingCounts[i]->setText(QString::number(counts[i]));
}

void AnalyticsDashboardScreen::_drawTopItems()
{
    const bool dark = scope().themeProvider().isDarkMode();
    QChart* chart = _top->chart();
    clear(chart);
    const QList<double> values = _controller.barValues();
    auto* set = new QBarSet(QString());
    set->setObjectName(QStringLiteral("topItemsSet"));
    set->append(values);
    set->setColor(ReportPalette::color(Hue::Teal, dark));
    set->setBorderColor(ReportPalette::color(Hue::Teal, dark));
    auto* bars = new QBarSeries;
    bars->setObjectName(QStringLiteral("topItemsBars"));
    bars->append(set);
    chart->addSeries(bars);
    auto* x = new QBarCategoryAxis;
    x->setObjectName(QStringLiteral("itemAxis"));
    x->append(_controller.barLabels());
    x->setGridLineVisible(false);
    x->setLineVisible(false);
    QFont small = font();
    small.setPointSizeF(7);
    x->setLabelsFont(small);
    x->setLabelsColor(palette().color(QPalette::WindowText));
    auto* y = new QValueAxis;
    // The top of the axis is 10% above the largest value, but no lower than 1.1: a largest value
    // of 250 gives 275, and no values or values under 1 give 1.1.
    const double most = values.isEmpty() ? 1 : *std::max_element(values.begin(), values.end());
    y->setRange(0, std::max(most, 1.0) * 1.1);
    y->setVisible(false);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(x);
    bars->attachAxis(y);
    // Bars stay about 16 pixels wide whatever the width of the plot.
    const auto width = [bars, chart, count = values.size()] {
        if (count == 0) return;
        const double slot = chart->plotArea().width() / count;
        bars->setBarWidth(slot > 0 ? std::clamp(16.0 / slot, 0.05, 1.0) : 0.5);
    };
    // The bars are the connection's context, so the connection ends when clear deletes them on the
    // next redraw; the direct call sizes them for the current plot area.
    connect(chart, &QChart::plotAreaChanged, bars, width);
    width();
}

namespace {
// The factory handed to the charts module table; it returns a dashboard without a parent.
QWidget* makeAnalyticsDashboard(AppScope& scope)
{
    return new AnalyticsDashboardScreen(scope);
}
} // namespace

QUILLORA_MODULE_TABLE(charts, ChartsModule, &makeAnalyticsDashboard)
