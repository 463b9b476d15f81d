/*
 * Shows StockSummaryController's stock summary as a searchable table, or as one painted card per
 * item where the table's columns do not fit. StockSummaryTableModel serves the controller's rows
 * with texts, colours, fonts and alignment, and a RowFilterProxy over it asks the controller which
 * rows match. The table and the card list (painted by StockCardDelegate) both show that one proxy
 * inside a stacked widget. mirror hands the rows to the model once per read, sizes the columns and
 * calls _arrange; a changed search only refilters the proxy. A click or activation in either view
 * opens the row's item ledger through openRow.
 */
#include "stock_summary_screen.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

#include "core/utils/bidi_text.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/isolating_item_delegate.h"
#include "core/widgets/navigator.h"
#include "core/widgets/responsive_layout.h"
#include "core/widgets/search_field.h"
#include "core/widgets/state_view.h"
#include "features/reports/widgets/report_palette.h"
#include "providers/theme_provider.h"

namespace {
using Column = StockSummaryController::Column;
using ReportPalette::Hue;

// One item on a phone, where the six columns do not fit side by side: the name (teal) with its
// category at the end, then the four quantities two to a line, each under its column's heading
// text, in the table's colours. Drawn from the same model as the table.
class StockCardDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // kPad is the card's inner padding on every side. kGap separates the name from the category,
    // and the two halves of each quantity line from each other.
    static constexpr int kPad = 12;
    static constexpr int kGap = 16;

    // Every card has the same height: the padding twice, one bold line, then two quantity lines
    // each 6 px taller than the normal font. With a 17 px bold line and a 16 px normal line that
    // is 24 + 17 + 44 = 85 px.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        QFont bold = option.font;
        bold.setBold(true);
        return {200, kPad * 2 + QFontMetrics(bold).height() + 2 * (QFontMetrics(option.font).height() + 6)};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QAbstractItemModel* model = index.model();
        const QRect row = option.rect;
        const QRect inner = row.adjusted(kPad, kPad, -kPad, -kPad);
        // Rects are worked out left to right; place mirrors them within the row when the item's
        // direction is right to left.
        const auto place = [&](const QRect& ltr) { return QStyle::visualRect(option.direction, row, ltr); };
        const auto cell = [&](int column) { return model->index(index.row(), column); };
        const QColor text = option.palette.color(QPalette::Text);
        QColor muted = text;
        muted.setAlphaF(0.6f);
        p->save();
        // Odd rows take the alternate base colour, as the table's alternating rows do.
        if (index.row() % 2) p->fillRect(row, option.palette.color(QPalette::AlternateBase));

        QFont bold = option.font;
        bold.setBold(true);
        const QFontMetrics bm(bold), fm(option.font);
        // Name and category.
        const QString category = cell(Column::Category).data().toString();
        // The category gets its text width plus 2 px, capped at half the inner width, and the name
        // gets the rest less kGap. An inner width of 300 and a 180 px category give 150 for the
        // category and 134 for the name.
        const int categoryWidth = std::min(fm.horizontalAdvance(category) + 2, inner.width() / 2);
        p->setFont(option.font);
        p->setPen(muted);
        // The category box is as tall as the bold line, so it sits level with the name.
        p->drawText(place(QRect(inner.right() - categoryWidth + 1, inner.top(), categoryWidth, bm.height())),
                    Qt::AlignRight | Qt::AlignVCenter,
                    BidiText::isolated(fm.elidedText(category, Qt::ElideRight, categoryWidth), p->layoutDirection()));
        const int nameWidth = inner.width() - categoryWidth - kGap;
        p->setFont(bold);
        // The name's colour is the model's ForegroundRole for that cell, which the model gives as
        // teal.
        p->setPen(cell(Column::ItemName).data(Qt::ForegroundRole).value<QColor>());
        p->drawText(place(QRect(inner.left(), inner.top(), nameWidth, bm.height())), Qt::AlignLeft | Qt::AlignVCenter,
                    BidiText::isolated(bm.elidedText(cell(Column::ItemName).data().toString(), Qt::ElideRight, nameWidth), p->layoutDirection()));

        // The quantities: heading text at the start of its half, the figure at its end.
        const int half = (inner.width() - kGap) / 2;
        const int lineHeight = fm.height() + 6;
        const Column columns[] = {Column::Opening, Column::Inward, Column::Outward, Column::Closing};
        for (int i = 0; i < 4; ++i) {
            const QModelIndex figure = cell(columns[i]);
            // i % 2 picks the half and i / 2 the line below the name: opening and inward share the
            // first line, outward and closing the second.
            const QRect box(inner.left() + (i % 2) * (half + kGap), inner.top() + bm.height() + 6 + (i / 2) * lineHeight,
                            half, fm.height());
            // A figure is bold when the model gives it a font, and the model gives one only for
            // the closing stock.
            const QFont figureFont = figure.data(Qt::FontRole).isValid() ? bold : option.font;
            const QString value = figure.data().toString();
            // The figure is drawn whole at the box's end. The heading text gets what is left less
            // 6 px and is elided, and its width never goes below zero.
            const int valueWidth = std::min(QFontMetrics(figureFont).horizontalAdvance(value) + 2, box.width());
            p->setFont(figureFont);
            const QVariant tone = figure.data(Qt::ForegroundRole);
            // Without a model colour (opening, closing, or inward and outward at zero or below),
            // the figure takes the normal text colour.
            p->setPen(tone.isValid() ? tone.value<QColor>() : text);
            p->drawText(place(QRect(box.right() - valueWidth + 1, box.top(), valueWidth, box.height())),
                        Qt::AlignRight | Qt::AlignVCenter, BidiText::isolated(value, p->layoutDirection()));
            const int captionWidth = std::max(0, box.width() - valueWidth - 6);
            p->setFont(option.font);
            p->setPen(muted);
            p->drawText(place(QRect(box.left(), box.top(), captionWidth, box.height())), Qt::AlignLeft | Qt::AlignVCenter,
                        BidiText::isolated(fm.elidedText(model->headerData(columns[i], Qt::Horizontal).toString(),
                                                         Qt::ElideRight, captionWidth), p->layoutDirection()));
        }
        p->restore();
    }
};
} // namespace

StockSummaryTableModel::~StockSummaryTableModel()
{
    releaseRows(std::move(_rows));
}

void StockSummaryTableModel::setRows(const QList<QVariantMap>& rows)
{
    beginResetModel();
    // The new list is swapped in between the reset calls, and the old one goes to releaseRows only
    // after endResetModel.
    QList<QVariantMap> old = std::exchange(_rows, rows);
    endResetModel();
    releaseRows(std::move(old));
}

void StockSummaryTableModel::retranslate()
{
    // Every column's heading is announced as changed, so the views ask headerData again in the
    // current language.
    emit headerDataChanged(Qt::Horizontal, 0, Column::ColumnCount - 1);
}

int StockSummaryTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

int StockSummaryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Column::ColumnCount;
}

QVariant StockSummaryTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size()) return {};
    const QVariantMap& row = _rows.at(index.row());
    const int column = index.column();
    // The theme is read on every call, so colours follow it on the next paint; restyle only
    // repaints.
    const bool dark = _scope.themeProvider().isDarkMode();
    switch (role) {
    case Qt::DisplayRole:
        return StockSummaryController::cellText(row, column);
    case RowListModel::RowRole:
        return row;
    case Qt::TextAlignmentRole:
        // Opening and every column after it in Column hold quantities and are right-aligned; item
        // name and category are left-aligned.
        return column >= Column::Opening ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        if (column == Column::ItemName) return ReportPalette::color(Hue::Teal, dark);
        // Inward and outward are coloured only above zero; a zero or lower quantity keeps the
        // view's text colour.
        if (column == Column::Inward && StockSummaryController::quantity(row, column) > 0) return ReportPalette::color(Hue::Green, dark);
        if (column == Column::Outward && StockSummaryController::quantity(row, column) > 0) return ReportPalette::color(Hue::Red, dark);
        return {};
    case Qt::FontRole:
        if (column == Column::Closing) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

QVariant StockSummaryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::TextAlignmentRole)
        return section >= Column::Opening ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    const AppLocalizations t = _scope.l10n();
    switch (section) {
    case Column::ItemName:
        return t.itemName();
    case Column::Category:
        return t.category();
    case Column::Opening:
        return t.openingStock();
    case Column::Inward:
        return t.inward();
    case Column::Outward:
        return t.outward();
    case Column::Closing:
        return t.closingStock();
    default:
        return {};
    }
}

StockSummaryScreen::StockSummaryScreen(AppScope& scope, QWidget* parent)
    : ReportScreen(scope, _controller, parent), _controller(scope)
{
    _appBar = startReport(QStringLiteral("stockSummaryScreen"));
    QVBoxLayout* layout = page();

    auto* body = new QWidget(this);
    _body = body;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(8);
    _search = new SearchField(QStringLiteral("stockSearchField"), QStringLiteral("stockSearchFieldClear"), body);
    column->addWidget(_search);

    _model = new StockSummaryTableModel(scope, this);
    // One proxy feeds both views, so a shown row number means the same row in the table and in the
    // cards.
    _shown = new RowFilterProxy(this);
    _shown->setSourceModel(_model);
    // The rows as read are the table's rows, so a row's number in the model is its number in the
    // controller, which knows whether it matches.
    _shown->setRowPredicate([this](int row) { return _controller.shows(row); });
    _table = new QTableView(body);
    _table->setObjectName(QStringLiteral("stockSummaryTable"));
    _table->setModel(_shown);
    _table->setSelectionMode(QAbstractItemView::NoSelection);
    _table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    _table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _table->setShowGrid(false);
    _table->setAlternatingRowColors(true);
    _table->setWordWrap(false);
    _table->verticalHeader()->hide();
    _table->verticalHeader()->setDefaultSectionSize(40);
    // The item name takes what width is left; on a narrow window the table scrolls sideways.
    _table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    _table->horizontalHeader()->setSectionResizeMode(StockSummaryController::ItemName, QHeaderView::Stretch);
    _table->horizontalHeader()->setMinimumSectionSize(90);
    _table->setColumnWidth(StockSummaryController::ItemName, kNameMinimum);
    _table->horizontalHeader()->setHighlightSections(false);
    _table->setCursor(Qt::PointingHandCursor);
    _table->setItemDelegate(new IsolatingItemDelegate(_table));
    // On a phone the same rows as cards, every figure in sight without a sideways scroll.
    _cards = new CardListView(QStringLiteral("stockSummaryCards"), body);
    _cards->setModel(_shown);
    _cards->setSelectionMode(QAbstractItemView::NoSelection);
    _cards->setItemDelegate(new StockCardDelegate(_cards));
    _cards->setCursor(Qt::PointingHandCursor);
    _views = new QStackedWidget(body);
    _views->addWidget(_table);
    _views->addWidget(_cards);
    stateOver(_views, column);
    layout->addWidget(body, 1);

    connect(_search, &SearchField::textChanged, &_controller, &StockSummaryController::setSearch);
    // Clicks and activation in both views pass the proxy's row number, which is what openRow
    // expects.
    connect(_table, &QTableView::clicked, this, [this](const QModelIndex& index) { openRow(index.row()); });
    connect(_table, &QTableView::activated, this, [this](const QModelIndex& index) { openRow(index.row()); });
    connect(_cards, &QListView::clicked, this, [this](const QModelIndex& index) { openRow(index.row()); });
    connect(_cards, &QListView::activated, this, [this](const QModelIndex& index) { openRow(index.row()); });
    setDefaultFocus(_search->lineEdit());
    retranslate();
    _controller.load();
}

void StockSummaryScreen::retranslate()
{
    const AppLocalizations t = l10n();
    _appBar->setTitle(t.storeLedgerStockSummary());
    _search->setPlaceholderText(t.searchByItemOrCategory());
    _search->setClearText(t.clear());
    _model->retranslate();
    mirror();
}

void StockSummaryScreen::restyle()
{
    // Colours come from the model's data and the delegate at paint time, so repainting both views
    // is enough after a theme change.
    _table->viewport()->update();
    _cards->viewport()->update();
}

void StockSummaryScreen::resizeEvent(QResizeEvent* event)
{
    Screen::resizeEvent(event);
    // Each resize may move the window across the point where the table fits.
    _arrange();
}

// The width the table needs to show every column whole, the item name at its narrowest.
int StockSummaryScreen::_tableWidth() const
{
    // The item name counts at kNameMinimum rather than its stretched width, and room is kept for a
    // vertical scroll bar. With a frame of 1, a 12 px scroll bar and five other columns of 110,
    // that is 2 + 180 + 12 + 550 = 744.
    int width = 2 * _table->frameWidth() + kNameMinimum + _table->verticalScrollBar()->sizeHint().width();
    for (int c = 1; c < StockSummaryController::ColumnCount; ++c) width += _table->columnWidth(c);
    return width;
}

void StockSummaryScreen::_arrange()
{
    // The cards on a phone, and wherever the table's columns would not all fit (a narrow tablet):
    // no figure is left beyond a sideways scroll.
    const QMargins margins = _body->layout()->contentsMargins();
    // The table's width is compared with the screen's width less the body's margins. A 700 px
    // window leaves 676, below 744, so the cards are shown.
    const bool tableFits = _tableWidth() <= width() - margins.left() - margins.right();
    QAbstractItemView* shown = ResponsiveLayout::isMobile(this) || !tableFits ? static_cast<QAbstractItemView*>(_cards) : _table;
    // Nothing is done when the right view is already current, so repeated resizes leave focus
    // alone.
    if (_views->currentWidget() == shown) return;
    // Focus moves to the newly shown view only if the hidden one had it.
    const bool focused = _views->currentWidget() && _views->currentWidget()->hasFocus();
    _views->setCurrentWidget(shown);
    if (focused) shown->setFocus();
}

void StockSummaryScreen::mirror()
{
    const AppLocalizations t = l10n();
    if (showsReadState()) return;
    // The rows are handed to the table once per read; a search only filters them again.
    if (tookNewRead(_shownGeneration)) {
        _model->setRows(_controller.rows());
        // Columns as wide as their longest text or their heading (the closing stock is bold).
        QFont bold = _table->font();
        bold.setBold(true);
        const QFontMetrics cell(_table->font()), boldCell(bold), heading(_table->horizontalHeader()->font());
        for (int c = 0; c < StockSummaryController::ColumnCount; ++c) {
            const QString longest = _controller.longestTexts().value(c);
            const int text = (c == StockSummaryController::Closing ? boldCell : cell).horizontalAdvance(longest);
            const int title = heading.horizontalAdvance(_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
            // Each column gets its longest text or its heading, whichever is wider, plus 32. It is
            // never narrower than kNameMinimum for the first column or 110 for the others, so a
            // longest text of 96 and a heading of 70 give 128.
            _table->setColumnWidth(c, std::max(std::max(text, title) + 32, c == 0 ? kNameMinimum : 110));
        }
        // New widths change _tableWidth, so the choice between table and cards is made again.
        _arrange();
    } else if (_controller.search() != _filteredOn) {
        // In one go: ten thousand items matched here and there went out and came back a
        // stretch at a time, for up to 20 ms a keystroke.
        _shown->refilterAtOnce();
    }
    // The search is recorded after either branch, so the next mirror refilters only if the search
    // has moved on.
    _filteredOn = _controller.search();
    // "No matching items" answers a search; with nothing searched there is simply nothing yet.
    if (_controller.shownCount() == 0)
        return state()->showEmpty(_controller.search().trimmed().isEmpty() ? t.noDataFound() : t.noMatchingItems());
    state()->showContent();
}

void StockSummaryScreen::openRow(int shownRow)
{
    // Row numbers outside the shown rows are ignored.
    if (shownRow < 0 || shownRow >= _shown->rowCount()) return;
    // _shown->rowAt gives the shown row's map, and the item id is taken from it.
    const QString itemId = StockSummaryController::itemIdOf(_shown->rowAt(shownRow));
    act("Open the item's stock ledger",
        [&] { scope().nav().pushNamed(QStringLiteral("ItemLedgerReportScreen"), {{QStringLiteral("itemId"), itemId}}); });
}
