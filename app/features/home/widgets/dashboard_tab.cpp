/*
 * Lays out the dashboard tab: a scrolling page holding the summary block, a divider, three kind
 * chips and the recent-entries list, with a fixed action bar below the scroll area. Clicks on
 * cards, sections and action buttons ask HomeController for a Destination and pass it on through
 * navigate(). Chip clicks and list taps call the controller directly. mirror() reads the
 * controller's state into the widgets: the chosen kind, the figures or a loading state, the list
 * rows and the receipt ring. It must therefore run after any controller change the tab is meant to
 * show. retranslate() replaces the localisations and ends by mirroring.
 */
#include "dashboard_tab.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "chip_button.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/busy_ring.h"
#include "core/widgets/row_list_model.h"
#include "core/widgets/screen.h"
#include "core/widgets/snack_bar.h"
#include "features/home/controllers/dashboard_texts.h"
#include "features/home/controllers/home_controller.h"
#include "home_colors.h"
#include "recent_entry_delegate.h"
#include "summary_block.h"
#include "summary_card.h"

namespace {

// A row of the page: the widget centred and at most kMaxContentWidth wide.
QWidget* centred(QWidget* content, QWidget* parent)
{
    // The content is capped at kMaxContentWidth and has stretch 1 between two zero-stretch
    // spacers. Below the cap it fills the row; above the cap the spacers share the surplus, which
    // keeps it centred.
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    content->setMaximumWidth(DashboardTab::kMaxContentWidth);
    row->addStretch(0);
    row->addWidget(content, 1);
    row->addStretch(0);
    return holder;
}

// The outlined style for the returns button; its icon colour is set separately when the button is
// built.
const QString kReturnsStyle = QStringLiteral(
    "QPushButton { background-color: transparent; color: #E53935; border: 1.5px solid #E53935; text-align: center; }"
    "QPushButton:hover { background-color: rgba(229, 57, 53, 0.08); }"
    "QPushButton:pressed { background-color: rgba(229, 57, 53, 0.16); }");

} // namespace

DashboardTab::DashboardTab(HomeController& controller, const AppLocalizations& l10n, QWidget* parent)
    : QWidget(parent), _controller(controller), _l10n(l10n)
{
    setObjectName(QStringLiteral("dashboardTab"));
    QVBoxLayout* layout = Screen::pageColumn(this);

    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("dashboardScroll"));
    // The page follows the scroll area's width and never scrolls sideways.
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(_scroll);
    page->setObjectName(QStringLiteral("dashboardPage"));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 16);
    pageLayout->setSpacing(0);

    auto* column = new QWidget(page);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(8);
    _summary = new SummaryBlock(column);
    // Clicks on cards that are not tappable are ignored. A tappable card can still have no
    // destination, and then nothing happens. The narrow flag lets the controller choose by layout
    // width.
    connect(_summary, &SummaryBlock::cardClicked, this, [this](HomeController::Card card) {
        if (!_summary->card(card)->isTappable()) return;
        if (const std::optional<Destination> to = _controller.cardDestination(card, _summary->isNarrow()))
            emit navigate(*to);
    });
    connect(_summary, &SummaryBlock::sectionClicked, this,
        [this](HomeController::Section section) { emit navigate(_controller.sectionDestination(section)); });
    columnLayout->addWidget(_summary);
    auto* divider = new QFrame(column);
    divider->setObjectName(QStringLiteral("dashboardDivider"));
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setStyleSheet(QStringLiteral("color: rgba(128, 128, 128, 0.3);"));
    columnLayout->addWidget(divider);
    columnLayout->addWidget(_buildChips());

    _empty = new QLabel(column);
    _empty->setObjectName(QStringLiteral("recentEmpty"));
    _empty->setTextFormat(Qt::PlainText);
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setStyleSheet(QStringLiteral("color: #888888; padding: 32px;"));
    columnLayout->addWidget(_empty);
    // The larger ring shows while the recent list for the chosen kind is unread, the smaller one
    // while a receipt is being prepared. Both stay hidden until mirror() decides.
    _recentLoading = new BusyRing(HomeColors::teal(this), 28, 3, column);
    _recentLoading->setObjectName(QStringLiteral("recentLoading"));
    _recentLoading->setVisible(false);
    columnLayout->addWidget(_recentLoading, 0, Qt::AlignHCenter);
    _preparing = new BusyRing(HomeColors::teal(this), 24, 2.5, column);
    _preparing->setObjectName(QStringLiteral("receiptPreparing"));
    _preparing->setVisible(false);
    columnLayout->addWidget(_preparing, 0, Qt::AlignHCenter);

    _recentModel = new RowListModel(this);
    _recentList = new QListView(column);
    _recentList->setObjectName(QStringLiteral("recentList"));
    _recentList->setModel(_recentModel);
    _recentList->setItemDelegate(new RecentEntryDelegate(_recentList));
    _recentList->setFrameShape(QFrame::NoFrame);
    // The list never scrolls by itself: _fitListHeight sizes it to hold every row, and the outer
    // scroll area moves the whole page.
    _recentList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _recentList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _recentList->setUniformItemSizes(true);
    _recentList->setSelectionMode(QAbstractItemView::NoSelection);
    _recentList->setMouseTracking(true);
    _recentList->setCursor(Qt::PointingHandCursor);
    _recentList->viewport()->setAutoFillBackground(false);
    _recentList->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // The filter lets Enter open the current row, as a click does; see eventFilter.
    _recentList->installEventFilter(this);
    connect(_recentList, &QListView::clicked, this,
        [this](const QModelIndex& index) { _controller.openReceipt(_recentModel->rowAt(index.row())); });
    columnLayout->addWidget(_recentList);
    pageLayout->addWidget(centred(column, page));
    // The stretch keeps the column at the top when the viewport is taller than the content.
    pageLayout->addStretch(1);
    _scroll->setWidget(page);
    layout->addWidget(_scroll, 1);
    // The action bar sits outside the scroll area, so it stays visible while the page scrolls.
    layout->addWidget(_buildActionBar());

    // This runs last because retranslate and its closing mirror() use the chips, buttons and model
    // built above.
    retranslate(l10n);
}

QWidget* DashboardTab::_buildChips()
{
    auto* strip = new QScrollArea(this);
    strip->setObjectName(QStringLiteral("recentChips"));
    strip->setFrameShape(QFrame::NoFrame);
    strip->setWidgetResizable(true);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // scrolls with the wheel and the focus
    strip->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* row = new QWidget(strip);
    row->setAutoFillBackground(false);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(8);
    // Stretches on both sides centre the chips when the strip is wider than they are.
    layout->addStretch(1);
    // Each entry ties a chip member to its object name, icon and recent kind. The loop fills the
    // members that retranslate and mirror use later.
    const struct {
        ChipButton** chip;
        const char* name;
        AppIcons::Name icon;
        const QString* kind;
    } chips[] = {
        {&_chipSale, "chip_sale", AppIcons::Name::Cart, &HomeController::kSale},
        {&_chipPurchase, "chip_purchase", AppIcons::Name::Bag, &HomeController::kPurchase},
        {&_chipExpenseIncome, "chip_expense_income", AppIcons::Name::Payments, &HomeController::kExpenseIncome},
    };
    for (const auto& c : chips) {
        *c.chip = new ChipButton(QLatin1String(c.name), c.icon, row);
        // The kind is copied into the lambda, so the lambda does not depend on the loop's table
        // entry.
        connect(*c.chip, &ChipButton::clicked, this, [this, kind = *c.kind] {
            _controller.chooseRecentKind(kind);
            mirror(); // the chosen chip stays chosen even when it already was
        });
        layout->addWidget(*c.chip);
    }
    layout->addStretch(1);
    strip->setWidget(row);
    strip->setFixedHeight(56);
    return strip;
}

QWidget* DashboardTab::_buildActionBar()
{
    auto* holder = new QWidget(this);
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // The soft shadow the bar casts upwards: a gradient strip, far cheaper to draw than a blur.
    auto* shadow = new QWidget(holder);
    shadow->setObjectName(QStringLiteral("dashboardActionBarShadow"));
    shadow->setFixedHeight(6);
    shadow->setAttribute(Qt::WA_StyledBackground);
    shadow->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                         "stop:0 rgba(0, 0, 0, 0), stop:1 rgba(0, 0, 0, 28));"));
    stack->addWidget(shadow);
    auto* bar = new QWidget(holder);
    bar->setObjectName(QStringLiteral("dashboardActionBar"));
    SnackBar::keepClearOf(bar);
    bar->setAutoFillBackground(true);
    bar->setBackgroundRole(QPalette::AlternateBase);
    stack->addWidget(bar);

    auto* content = new QWidget(bar);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    _returns = new QPushButton(content);
    _returns->setObjectName(QStringLiteral("returnsButton"));
    _returns->setStyleSheet(kReturnsStyle);
    _returns->setIcon(AppIcons::icon(AppIcons::Name::Reply, QColor(0xE5, 0x39, 0x35)));
    connect(_returns, &QPushButton::clicked, this, [this] { emit navigate(_controller.returnsDestination()); });
    _newBill = new QPushButton(content);
    _newBill->setObjectName(QStringLiteral("newBillButton"));
    _newBill->setStyleSheet(QStringLiteral("QPushButton { text-align: center; }"));
    _newBill->setIcon(AppIcons::icon(AppIcons::Name::AddCart, Qt::white));
    connect(_newBill, &QPushButton::clicked, this, [this] { emit navigate(_controller.newBillDestination()); });
    _addEntry = new QPushButton(content);
    _addEntry->setObjectName(QStringLiteral("addEntryButton"));
    _addEntry->setStyleSheet(QStringLiteral("QPushButton { text-align: center; }"));
    _addEntry->setIcon(AppIcons::icon(AppIcons::Name::AddCircle, Qt::white));
    connect(_addEntry, &QPushButton::clicked, this, [this] { emit navigate(_controller.addEntryDestination()); });
    // The stretches split the row roughly 1:2:1, giving New Bill twice a side button's share. In
    // expense/income mode only Add Entry is visible, and it takes the whole row.
    row->addWidget(_returns, 1);
    row->addWidget(_newBill, 2);
    row->addWidget(_addEntry, 1);

    auto* layout = new QVBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    // The buttons are centred and capped like the page column, so they line up with it on wide
    // windows.
    layout->addWidget(centred(content, bar));
    return holder;
}

void DashboardTab::retranslate(const AppLocalizations& l10n)
{
    // mirror() and the row titles read _l10n later, so it is replaced before they run.
    _l10n = l10n;
    _summary->retranslate(l10n);
    _chipSale->setText(l10n.sales());
    _chipPurchase->setText(l10n.purchases());
    _chipExpenseIncome->setText(l10n.expenses() + QStringLiteral(" \\ ") + l10n.income());
    for (ChipButton* chip : {_chipSale, _chipPurchase, _chipExpenseIncome})
        chip->updateGeometry();
    _empty->setText(QStringLiteral("No recent entries"));
    // New Bill's text is not set here because it depends on the chosen kind; mirror() sets it.
    _returns->setText(l10n.returns().toUpper());
    _addEntry->setText(l10n.addEntry().toUpper());
    _retitleRows();
    mirror();
}

void DashboardTab::mirror()
{
    const QString& kind = _controller.recentKind();
    // At most one chip ends up checked. A kind matching none of the three constants leaves all
    // three unchecked.
    _chipSale->setChecked(kind == HomeController::kSale);
    _chipPurchase->setChecked(kind == HomeController::kPurchase);
    _chipExpenseIncome->setChecked(kind == HomeController::kExpenseIncome);

    // Every kind except expense/income counts as bills. For example, with Purchase chosen, Returns
    // and New Bill show, and New Bill reads the new-purchase text. With expense/income chosen,
    // only Add Entry shows.
    const bool bills = kind != HomeController::kExpenseIncome;
    _returns->setVisible(bills);
    _newBill->setVisible(bills);
    _addEntry->setVisible(!bills);
    _newBill->setText((kind == HomeController::kPurchase ? _l10n.newPurchase() : _l10n.newSale()).toUpper());

    // Books not read yet show that they are coming: no ₹0, no "No recent entries".
    const DashboardFigures& figures = _controller.figures();
    if (_controller.hasFigures())
        _summary->setFigures(figures);
    else
        _summary->showLoading();
    // Until the chosen kind's list is read, the model gets no rows. Only the ring shows then: no
    // list and no "No recent entries".
    const bool listRead = _controller.hasRecentOfKind();
    const QList<QVariantMap> shown = listRead ? figures.recent : QList<QVariantMap>();
    // Rows are replaced only when they differ, so an unchanged refresh does not reset the model.
    if (_recentModel->rows() != shown) _recentModel->setRows(shown);
    _recentLoading->setVisible(!listRead);
    _empty->setVisible(listRead && shown.isEmpty());
    _recentList->setVisible(!shown.isEmpty());
    _preparing->setVisible(_controller.isPreparingReceipt());
    // The height is refitted after every row change, since the list does not scroll by itself.
    _fitListHeight();
}

void DashboardTab::setNarrow(bool narrow)
{
    // Only a real change is passed on to the summary block.
    if (_summary->isNarrow() != narrow) _summary->setNarrow(narrow);
}

bool DashboardTab::eventFilter(QObject* watched, QEvent* event)
{
    // Enter opens the current entry as a tap does.
    if (watched == _recentList && event->type() == QEvent::KeyPress) {
        // Other keys, and Enter with no current row, fall through to the default handling.
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QModelIndex current = _recentList->currentIndex();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && current.isValid()) {
            _controller.openReceipt(_recentModel->rowAt(current.row()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DashboardTab::_fitListHeight()
{
    // With three rows the list is 3 × kRowHeight + 8 pixels tall.
    _recentList->setFixedHeight(_recentModel->rowCount() * RecentEntryDelegate::kRowHeight + 8);
}

void DashboardTab::_retitleRows()
{
    // The lambda keeps its own copy of the localisations, so titles stay in the language in force
    // when it was set. That is why retranslate calls this again.
    const AppLocalizations l10n = _l10n;
    _recentModel->setDisplayText([l10n](const QVariantMap& row) { return DashboardTexts::recentTitle(row, l10n); });
}
