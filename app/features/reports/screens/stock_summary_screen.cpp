#include "stock_summary_screen.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "core/widgets/app_bar.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/navigator.h"
#include "core/widgets/state_view.h"
#include "features/reports/widgets/report_palette.h"
#include "core/widgets/search_field.h"
#include "providers/theme_provider.h"

namespace {
using Column = StockSummaryController::Column;
using ReportPalette::Hue;
} // namespace

void StockSummaryTableModel::setRows(const QList<QVariantMap>& rows)
{
    beginResetModel();
    _rows = rows;
    endResetModel();
}

void StockSummaryTableModel::retranslate()
{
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
    const bool dark = _scope.themeProvider().isDarkMode();
    switch (role) {
    case Qt::DisplayRole:
        return StockSummaryController::cellText(row, column);
    case RowListModel::RowRole:
        return row;
    case Qt::TextAlignmentRole:
        return column >= Column::Opening ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        if (column == Column::ItemName) return ReportPalette::color(Hue::Teal, dark);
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

StockSummaryScreen::StockSummaryScreen(AppScope& scope, QWidget* parent) : Screen(scope, parent), _controller(scope)
{
    setObjectName(QStringLiteral("stockSummaryScreen"));
    showMessagesOf(&_controller);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _appBar = new AppBar(QString(), this);
    layout->addWidget(_appBar);

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(8);
    _search = new SearchField(QStringLiteral("stockSearchField"), QStringLiteral("stockSearchFieldClear"), body);
    column->addWidget(_search);

    _model = new StockSummaryTableModel(scope, this);
    _shown = new RowFilterProxy(this);
    _shown->setSourceModel(_model);
    _shown->setPredicate([this](const QVariantMap& row) { return _controller.matches(row); });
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
    _table->horizontalHeader()->setHighlightSections(false);
    _table->setCursor(Qt::PointingHandCursor);
    _state = new StateView(_table, body);
    column->addWidget(_state, 1);
    layout->addWidget(body, 1);

    connect(_search, &SearchField::textChanged, &_controller, &StockSummaryController::setSearch);
    connect(&_controller, &ScreenController::changed, this, &StockSummaryScreen::_mirror);
    connect(_table, &QTableView::clicked, this, [this](const QModelIndex& index) { openRow(index.row()); });
    connect(_table, &QTableView::activated, this, [this](const QModelIndex& index) { openRow(index.row()); });
    connect(&scope.themeProvider(), &ThemeProvider::changed, this, &StockSummaryScreen::_restyle);
    setDefaultFocus(_search->lineEdit());
    retranslate();
    _controller.load();
}

void StockSummaryScreen::retranslate()
{
    const AppLocalizations t = l10n();
    _appBar->setTitle(t.storeLedgerStockSummary());
    _appBar->setBackText(KitTexts::text(KitTexts::Word::Back, t.languageCode()));
    _search->setPlaceholderText(t.searchByItemOrCategory());
    _search->setClearText(t.clear());
    _model->retranslate();
    _mirror();
}

void StockSummaryScreen::_restyle()
{
    _table->viewport()->update();
}

void StockSummaryScreen::_mirror()
{
    const AppLocalizations t = l10n();
    if (_controller.isLoading()) return _state->showLoading(QString());
    if (!_controller.error().isEmpty())
        return _state->showError(_controller.error(), KitTexts::text(KitTexts::Word::Retry, t.languageCode()),
                                 [this] { _controller.load(); });
    // The rows are handed to the table once per read; a search only filters them again.
    if (_shownGeneration != _controller.generation()) {
        _shownGeneration = _controller.generation();
        _model->setRows(_controller.rows());
        // Columns as wide as their longest text or their heading (the closing stock is bold).
        QFont bold = _table->font();
        bold.setBold(true);
        const QFontMetrics cell(_table->font()), boldCell(bold), heading(_table->horizontalHeader()->font());
        for (int c = 0; c < StockSummaryController::ColumnCount; ++c) {
            const QString longest = _controller.longestTexts().value(c);
            const int text = (c == StockSummaryController::Closing ? boldCell : cell).horizontalAdvance(longest);
            const int title = heading.horizontalAdvance(_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
            _table->setColumnWidth(c, std::max(std::max(text, title) + 32, c == 0 ? 180 : 110));
        }
    }
    _shown->refilter();
    if (_controller.shownCount() == 0) return _state->showEmpty(t.noMatchingItems());
    _state->showContent();
}

void StockSummaryScreen::openRow(int shownRow)
{
    if (shownRow < 0 || shownRow >= _shown->rowCount()) return;
    const QString itemId = StockSummaryController::itemIdOf(_shown->rowAt(shownRow));
    act("Open the item's stock ledger",
        [&] { scope().nav().pushNamed(QStringLiteral("ItemLedgerReportScreen"), {{QStringLiteral("itemId"), itemId}}); });
}
