/*
 * Shows one item's stock movements: a drop-down of items, the chosen item's stock and HSN line,
 * and a list painted row by row by MovementDelegate. Picking an item in the drop-down calls the
 * controller's choose, and mirror then copies the controller's state back. mirror refills the
 * drop-down only when a new read of items was taken, sets the selection and stock line, and
 * replaces the list rows only when the base reports a new read. start() is called last, after the
 * widgets exist and have their texts.
 */
#include "item_ledger_report_screen.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "core/utils/bidi_text.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/report_marks.h"
#include "core/widgets/row_mirror.h"
#include "core/widgets/state_view.h"
#include "features/reports/widgets/report_list.h"
#include "features/reports/widgets/report_palette.h"
#include "providers/theme_provider.h"

namespace {

using ReportPalette::Hue;

// A movement: the arrow badge (out: red, outward arrow; in: green, downward arrow), the title and
// the stored date, and the signed quantity in the row's colour.
class MovementDelegate : public QStyledItemDelegate {
public:
    // Keeps the scope rather than a dark flag, so each paint reads the current theme.
    MovementDelegate(AppScope& scope, QObject* parent) : QStyledItemDelegate(parent), _scope(scope) {}

    // Every row is 68 px high. With uniform item sizes set on the list, this one hint serves all
    // rows.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override { return {ReportList::kRowWidth, 68}; }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QVariantMap row = index.data(RowListModel::RowRole).toMap();
        const bool dark = _scope.themeProvider().isDarkMode();
        const bool out = ItemLedgerReportController::isStockOut(row);
        const QColor color = ReportPalette::color(out ? Hue::Red : Hue::Green, dark);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRect r = option.rect;
        // Boxes are worked out left to right and passed through RowMirror::placed with the row's
        // direction before drawing.
        const auto place = [&](const QRectF& box) { return RowMirror::placed(option.direction, QRectF(r), box); };
        // A 40 px circle 16 px in from the edge, centred vertically. For a row from y 0 to 67,
        // center().y() is 33 and the badge spans 13 to 53.
        const QRectF badge(r.left() + 16, r.center().y() - 20, 40, 40);
        p->setPen(Qt::NoPen);
        p->setBrush(ReportPalette::tint(color, 0.10));
        p->drawEllipse(place(badge));
        // Inset by 10 on each side, the arrow mark fills a 20 px square in the badge's centre.
        ReportMarks::paint(*p, place(badge.adjusted(10, 10, -10, -10)), out ? ReportMarks::Mark::ArrowOut : ReportMarks::Mark::ArrowDown,
                           color);

        QFont big = option.font;
        big.setBold(true);
        big.setPointSizeF(big.pointSizeF() * 1.3);
        const QString quantity = ItemLedgerReportController::quantityText(row);
        // The quantity is measured in its enlarged font with 4 px to spare, and its box ends 16 px
        // from the right edge. A 30 px wide "+12" gets a 34 px box starting at r.right() - 50.
        const int quantityWidth = QFontMetrics(big).horizontalAdvance(quantity) + 4;
        const QRect quantityRect(r.right() - 16 - quantityWidth, r.top(), quantityWidth, r.height());
        p->setFont(big);
        p->setPen(color);
        p->drawText(place(quantityRect), Qt::AlignRight | Qt::AlignVCenter, BidiText::isolated(quantity, p->layoutDirection()));

        // Title and date share one box. It runs from 14 px past the badge to 10 px short of the
        // quantity (hence the 24) and sits 10 px in from top and bottom. The title is drawn at its
        // top, the date at its bottom.
        const QRect texts(int(badge.right()) + 14, r.top() + 10, quantityRect.left() - int(badge.right()) - 24, r.height() - 20);
        QFont bold = option.font;
        bold.setBold(true);
        p->setFont(bold);
        p->setPen(option.palette.color(QPalette::Text));
        // The title is elided to the box width so it never runs under the quantity.
        p->drawText(place(texts), Qt::AlignLeft | Qt::AlignTop,
                    BidiText::isolated(QFontMetrics(bold).elidedText(ItemLedgerReportController::title(row), Qt::ElideRight, texts.width()), p->layoutDirection()));
        QFont small = option.font;
        small.setPointSizeF(small.pointSizeF() * 0.85);
        p->setFont(small);
        p->setPen(ReportPalette::tint(option.palette.color(QPalette::Text), 0.6));
        p->drawText(place(texts), Qt::AlignLeft | Qt::AlignBottom, BidiText::isolated(ItemLedgerReportController::date(row), p->layoutDirection()));
        p->setPen(ReportPalette::tint(option.palette.color(QPalette::Text), 0.08));
        // A faint separator, 16 px in from both ends.
        p->drawLine(r.bottomLeft() + QPoint(16, 0), r.bottomRight() - QPoint(16, 0));
        p->restore();
    }

private:
    AppScope& _scope;
};

} // namespace

ItemLedgerReportScreen::ItemLedgerReportScreen(AppScope& scope, const std::optional<QString>& itemId, QWidget* parent)
    : ReportScreen(scope, _controller, parent), _controller(scope, itemId)
{
    // The mark's colour is taken once here; restyle redraws it when the theme changes.
    const bool dark = scope.themeProvider().isDarkMode();
    _appBar = startReport(QStringLiteral("itemLedgerReportScreen"));
    QVBoxLayout* layout = page();

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(8);
    _selectLabel = new QLabel(body);
    _selectLabel->setObjectName(QStringLiteral("selectItemLabel"));
    _selectLabel->setTextFormat(Qt::PlainText);
    column->addWidget(_selectLabel);
    auto* pick = new QHBoxLayout;
    pick->setSpacing(8);
    _mark = new QLabel(body);
    _mark->setPixmap(ReportMarks::icon(ReportMarks::Mark::Inventory, ReportPalette::color(Hue::Teal, dark)).pixmap(24, 24));
    pick->addWidget(_mark);
    _names.setDisplayText([](const QVariantMap& row) { return row.value(QStringLiteral("name")).toString(); });
    _items = new QComboBox(body);
    _items->setObjectName(QStringLiteral("itemSelector"));
    _items->setModel(&_names);
    // With a minimum of 12 characters, the drop-down sizes to that length and not to the longest
    // item name.
    _items->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _items->setMinimumContentsLength(12);
    _items->setMaxVisibleItems(15);
    pick->addWidget(_items, 1);
    column->addLayout(pick);

    _stockLine = new QWidget(body);
    auto* stockRow = new QHBoxLayout(_stockLine);
    stockRow->setContentsMargins(0, 6, 0, 0);
    _stock = new QLabel(_stockLine);
    _stock->setObjectName(QStringLiteral("currentStockLabel"));
    _stock->setTextFormat(Qt::PlainText);
    QFont bold = _stock->font();
    bold.setBold(true);
    _stock->setFont(bold);
    stockRow->addWidget(_stock, 1);
    _hsn = new QLabel(_stockLine);
    _hsn->setObjectName(QStringLiteral("hsnLabel"));
    _hsn->setTextFormat(Qt::PlainText);
    QFont small = _hsn->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    _hsn->setFont(small);
    stockRow->addWidget(_hsn);
    column->addWidget(_stockLine);
    column->addWidget(ReportPalette::divider(body));

    _list = new QListView(body);
    ReportList::setUp(_list, QStringLiteral("movementList"));
    _list->setModel(&_rows);
    _list->setUniformItemSizes(true);
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    // Parented to the list, the delegate is deleted with it.
    _list->setItemDelegate(new MovementDelegate(scope, _list));
    stateOver(_list, column);
    layout->addWidget(body, 1);

    // activated fires only on a user's pick, so mirror's setCurrentIndex doesn't call choose back.
    connect(_items, &QComboBox::activated, &_controller, &ItemLedgerReportController::choose);
    setDefaultFocus(_items);
    // retranslate runs mirror, which fills the drop-down from whatever the controller holds before
    // start().
    retranslate();
    _controller.start();
}

void ItemLedgerReportScreen::retranslate()
{
    const AppLocalizations t = l10n();
    _appBar->setTitle(t.itemStockLedger());
    _selectLabel->setText(t.selectItem());
    _items->setPlaceholderText(t.selectItem());
    mirror();
}

void ItemLedgerReportScreen::restyle()
{
    // Repainting the viewport lets the delegate pick up the new theme, since it reads the theme at
    // paint time.
    _mark->setPixmap(ReportMarks::icon(
        ReportMarks::Mark::Inventory, ReportPalette::color(Hue::Teal, scope().themeProvider().isDarkMode()))
                         .pixmap(24, 24));
    _list->viewport()->update();
}

void ItemLedgerReportScreen::mirror()
{
    // The item header is brought up to date before the read-state check, so the drop-down and
    // stock line stay current while showsReadState() holds.
    const AppLocalizations t = l10n();
    // The drop-down is filled once per read of the items, with the rows made on the store reader.
    if (_namesTaken != _controller.itemsTaken()) {
        // Recording the count keeps later mirrors from resetting the drop-down's model and its
        // current index.
        _namesTaken = _controller.itemsTaken();
        _names.setRows(_controller.itemRows());
    }
    _items->setCurrentIndex(_controller.selectedIndex());
    _stockLine->setVisible(_controller.selected().has_value());
    _stock->setText(_controller.currentStockText());
    _hsn->setText(_controller.hsnText());
    // The HSN label is hidden, not left blank, when the controller gives no HSN text.
    _hsn->setVisible(!_controller.hsnText().isEmpty());
    if (showsReadState()) return;
    // Rows are copied only for a read newer than _rowsGeneration, so mirrors caused by selection,
    // wording or theme leave the list model as it is.
    if (tookNewRead(_rowsGeneration)) {
        _rows.setRows(_controller.rows());
    }
    // An empty movement list shows the empty state with its own message instead of a bare list.
    if (_controller.rows().isEmpty()) return state()->showEmpty(t.noMovementHistory());
    state()->showContent();
}
