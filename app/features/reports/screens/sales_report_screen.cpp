/*
 * Shows SalesReportController's figures as six figure cards in pairs, a ranked list of top-selling
 * items and an info note, all on one scrolling page under the report's state view. The constructor
 * builds the widgets, runs retranslate and restyle (both end in mirror) and only then starts the
 * first load. mirror writes the figures whenever the read state is not shown. It rebuilds the
 * top-item rows only when tookNewRead accepts _topGeneration; retranslate and restyle set that
 * field to -1 because the rows keep the language and colours they were built with.
 */
#include "sales_report_screen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/widgets/app_bar.h"
#include "core/widgets/report_marks.h"
#include "core/widgets/state_view.h"
#include "features/reports/controllers/report_text.h"
#include "features/reports/widgets/report_palette.h"
#include "features/reports/widgets/stat_card.h"
#include "providers/theme_provider.h"

namespace {

using Mark = ReportMarks::Mark;
using ReportPalette::Hue;

// Section headings are bold at 1.3 times the inherited point size, so a 9 pt font gives 11.7 pt.
// They use plain text so a translated string is never read as markup.
QLabel* heading(QWidget* parent, const char* objectName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    label->setFont(f);
    return label;
}

// Both cards get equal stretch, so each takes half of the row's width less the 12 px gap.
QHBoxLayout* pair(StatCard* left, StatCard* right)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(left, 1);
    row->addWidget(right, 1);
    return row;
}

using ReportPalette::setTextColor;

} // namespace

// Texts and looks are applied before the first load so the cards never show without titles. load
// is started last, after every widget that mirror touches exists.
SalesReportScreen::SalesReportScreen(AppScope& scope, QWidget* parent)
    : ReportScreen(scope, _controller, parent), _controller(scope)
{
    _appBar = startReport(QStringLiteral("salesReportScreen"));
    _refresh = addBarButton(_appBar, QStringLiteral("refreshButton"));

    QWidget* page = nullptr;
    QScrollArea* scroll = scrollingPage(&page);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(14);
    _sales = new StatCard(QStringLiteral("salesCard"), page);
    _purchases = new StatCard(QStringLiteral("purchasesCard"), page);
    _expenses = new StatCard(QStringLiteral("expensesCard"), page);
    _net = new StatCard(QStringLiteral("netProfitCard"), page);
    _cash = new StatCard(QStringLiteral("cashCard"), page);
    _online = new StatCard(QStringLiteral("onlineCard"), page);
    column->addLayout(pair(_sales, _purchases));
    column->addLayout(pair(_expenses, _net));
    _collectionsHeading = heading(page, "collectionsHeading");
    column->addWidget(_collectionsHeading);
    column->addLayout(pair(_cash, _online));
    _topHeading = heading(page, "topItemsHeading");
    column->addWidget(_topHeading);
    _topCard = new QFrame(page);
    _topCard->setObjectName(QStringLiteral("topItemsCard"));
    _topRows = new QVBoxLayout(_topCard);
    _topRows->setContentsMargins(16, 10, 16, 10);
    _topRows->setSpacing(0);
    // _noSales stays at index 0 of _topRows for the screen's life; _fillTopItems removes only the
    // items after it and toggles its visibility.
    _noSales = new QLabel(_topCard);
    _noSales->setObjectName(QStringLiteral("noSalesLabel"));
    _noSales->setTextFormat(Qt::PlainText);
    _noSales->setAlignment(Qt::AlignCenter);
    _noSales->setMinimumHeight(56);
    _topRows->addWidget(_noSales);
    column->addWidget(_topCard);
    _info = new QFrame(page);
    _info->setObjectName(QStringLiteral("statsInfoBox"));
    auto* infoRow = new QHBoxLayout(_info);
    infoRow->setContentsMargins(14, 12, 14, 12);
    infoRow->setSpacing(12);
    _infoMark = new QLabel(_info);
    _infoMark->setFixedSize(24, 24);
    infoRow->addWidget(_infoMark, 0, Qt::AlignTop);
    _infoText = new QLabel(_info);
    _infoText->setObjectName(QStringLiteral("statsInfoText"));
    _infoText->setTextFormat(Qt::PlainText);
    _infoText->setWordWrap(true);
    QFont italic = _infoText->font();
    italic.setItalic(true);
    italic.setPointSizeF(italic.pointSizeF() * 0.85);
    _infoText->setFont(italic);
    infoRow->addWidget(_infoText, 1);
    column->addWidget(_info);
    column->addStretch(1);
    scroll->setWidget(page);
    // The state view covers the scroll area; mirror switches it to content once the figures are
    // written.
    stateOver(scroll);

    // Refresh and retry both call load, so a manual refresh goes through the same read as the
    // first one.
    connect(_refresh, &QToolButton::clicked, &_controller, &SalesReportController::load);
    retranslate();
    restyle();
    _controller.load();
}

void SalesReportScreen::retranslate()
{
    const AppLocalizations t = l10n();
    _appBar->setTitle(t.profitAndLossDashboard());
    _sales->setTitle(t.totalIncomeSales());
    _purchases->setTitle(t.totalPurchases());
    _expenses->setTitle(t.totalExpenses());
    _net->setTitle(t.netProfit());
    _cash->setTitle(t.cashCollectedDrawer());
    _online->setTitle(t.onlineCollectedBank());
    _collectionsHeading->setText(t.todaysCollections());
    _topHeading->setText(t.topSellingItems());
    _noSales->setText(t.noSalesRecorded());
    _infoText->setText(t.statsCalculationInfo());
    _topGeneration = -1; // the "Sold" texts are in the language
    mirror();
}

void SalesReportScreen::restyle()
{
    const bool dark = scope().themeProvider().isDarkMode();
    // The icon is set here, not in the constructor, so its colour follows the window text colour
    // after a theme change.
    _refresh->setIcon(ReportMarks::icon(Mark::Refresh, palette().color(QPalette::WindowText)));
    _sales->setLook(Mark::ArrowDown, Hue::Green, dark);
    _purchases->setLook(Mark::Cart, Hue::Orange, dark);
    _expenses->setLook(Mark::MoneyOff, Hue::Red, dark);
    _cash->setLook(Mark::Banknote, Hue::Green, dark);
    _online->setLook(Mark::Phone, Hue::Blue, dark);
    const QColor teal = ReportPalette::color(Hue::Teal, dark);
    // The selectors name the object, so the background and border reach only the card frame and
    // not the divider frames or labels inside it.
    _topCard->setStyleSheet(QStringLiteral("QFrame#topItemsCard { background-color: %1; border: 1px solid %2; border-radius: 12px; }")
                                .arg(ReportPalette::css(palette().color(QPalette::Button)), ReportPalette::css(palette().color(QPalette::Mid))));
    _info->setStyleSheet(QStringLiteral("QFrame#statsInfoBox { background-color: %1; border: none; border-radius: 12px; }")
                             .arg(ReportPalette::css(ReportPalette::tint(teal, 0.08))));
    _infoMark->setPixmap(ReportMarks::icon(Mark::Insights, teal).pixmap(24, 24));
    setTextColor(_noSales, ReportPalette::color(Hue::Grey, dark));
    // The place badges and sold labels take their colours when built, so the rows must be rebuilt
    // on a theme change.
    _topGeneration = -1;
    mirror();
}

void SalesReportScreen::mirror()
{
    // Nothing is written while showsReadState() returns true; the state view is left as it is.
    if (showsReadState()) return;
    const SalesReportController::Figures& f = _controller.figures();
    _sales->setValue(ReportText::rupees(f.sales));
    _purchases->setValue(ReportText::rupees(f.purchases));
    _expenses->setValue(ReportText::rupees(f.expenses));
    // The net card's look depends on the figures as well as the theme: a loss shows a red falling
    // trend, otherwise a teal rising one. That is why it is set here and not in restyle.
    _net->setLook(_controller.isLoss() ? Mark::TrendDown : Mark::TrendUp, _controller.isLoss() ? Hue::Red : Hue::Teal,
                  scope().themeProvider().isDarkMode());
    _net->setValue(ReportText::rupees(f.netProfit));
    _cash->setValue(ReportText::rupees(f.cashToday));
    _online->setValue(ReportText::rupees(f.onlineToday));
    // The top rows are torn down and rebuilt, so this runs only when tookNewRead accepts
    // _topGeneration, not on every mirror.
    if (tookNewRead(_topGeneration)) {
        _fillTopItems();
    }
    state()->showContent();
}

void SalesReportScreen::_fillTopItems()
{
    // At most five rows: plain widgets, rebuilt with each read.
    while (_topRows->count() > 1) {
        // Always taking index 1 leaves _noSales at index 0, and each widget (a row or a divider)
        // is deleted along with its layout item. Three items leave six entries, so five passes
        // run.
        QLayoutItem* item = _topRows->takeAt(1);
        delete item->widget();
        delete item;
    }
    const QList<QVariantMap>& top = _controller.figures().topItems;
    // The placeholder shows only when the list is empty; when there are items it is hidden and the
    // rows follow it.
    _noSales->setVisible(top.isEmpty());
    const bool dark = scope().themeProvider().isDarkMode();
    const QColor teal = ReportPalette::color(Hue::Teal, dark);
    const AppLocalizations t = l10n();
    for (int i = 0; i < top.size(); ++i) {
        // A divider goes before every row but the first, so n items give n - 1 dividers.
        if (i > 0) {
            _topRows->addWidget(ReportPalette::divider(_topCard));
        }
        auto* row = new QWidget(_topCard);
        row->setObjectName(QStringLiteral("topItem%1").arg(i));
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 8, 0, 8);
        h->setSpacing(12);
        auto* place = new QLabel(QString::number(i + 1), row);
        place->setObjectName(QStringLiteral("topItemPlace"));
        place->setAlignment(Qt::AlignCenter);
        place->setFixedSize(30, 30);
        place->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; border-radius: 15px; font-weight: bold; }")
                                 .arg(ReportPalette::css(ReportPalette::tint(teal, 0.15)), ReportPalette::css(teal)));
        auto* name = new QLabel(SalesReportController::topItemName(top.at(i)), row);
        name->setObjectName(QStringLiteral("topItemName"));
        name->setTextFormat(Qt::PlainText);
        // The quantity goes through the translated sold text, which is why a language change must
        // rebuild the rows.
        auto* sold = new QLabel(t.sold(SalesReportController::topItemQuantity(top.at(i))), row);
        sold->setObjectName(QStringLiteral("topItemSold"));
        sold->setTextFormat(Qt::PlainText);
        QFont bold = sold->font();
        bold.setBold(true);
        sold->setFont(bold);
        setTextColor(sold, teal);
        h->addWidget(place);
        h->addWidget(name, 1);
        h->addWidget(sold);
        _topRows->addWidget(row);
    }
}
