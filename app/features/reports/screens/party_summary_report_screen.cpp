/*
 * Shows the party summary as a list of cards that filter by search and open to show each party's
 * figures. Each time the controller finishes a read, its rows are copied into _rows. The
 * RowFilterProxy _shown hides the rows the controller's shows() rejects. The delegate paints each
 * card and sizes it by whether its source row is in _expanded. Because a card is opened by its
 * source row, an open card stays open while the search changes, and a new read closes them all.
 * mirror() runs on every controller change once stateOver() has connected it, and again from
 * retranslate().
 */
#include "party_summary_report_screen.h"

#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/utils/bidi_text.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/report_marks.h"
#include "core/widgets/row_mirror.h"
#include "core/widgets/search_field.h"
#include "core/widgets/state_view.h"
#include "features/reports/widgets/report_list.h"
#include "features/reports/widgets/report_palette.h"
#include "providers/theme_provider.h"

namespace {

using ReportPalette::Hue;
// Height of a closed card's row: an 80-pixel band, of which the card itself takes 70 after its
// 5-pixel inset above and below.
constexpr int kClosed = 80;
constexpr int kLine = 28;
constexpr int kDivider = 13;
// Six figure lines and two dividers plus a 16-pixel foot: 6*28 + 2*13 + 16 = 210, so an open
// card's row is 80 + 210 = 290 pixels tall.
constexpr int kOpenExtra = 6 * kLine + 2 * kDivider + 16;

// A party's card: the badge (a person in blue for a customer, a building in green otherwise), the
// name and the balance; opened, the figures behind the balance.
class PartySummaryDelegate : public QStyledItemDelegate {
public:
    // Holds references rather than copies, so every paint and size query reads the screen's
    // current expansion set and filter.
    PartySummaryDelegate(PartySummaryReportController& controller, const QSet<int>& expanded, const RowFilterProxy& shown,
                         QObject* parent)
        : QStyledItemDelegate(parent), _controller(controller), _expanded(expanded), _shown(shown)
    {
    }

    // _expanded stores rows of _rows, so the view's index is mapped back through the proxy; shown
    // row numbers shift whenever the filter changes.
    bool isOpen(const QModelIndex& index) const { return _expanded.contains(_shown.mapToSource(index).row()); }

    // The width is fixed, and the height is 80 or 290, so the view must lay out again after a card
    // opens or closes.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {ReportList::kRowWidth, kClosed + (isOpen(index) ? kOpenExtra : 0)};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QVariantMap row = index.data(RowListModel::RowRole).toMap();
        const bool dark = _controller.scope().themeProvider().isDarkMode();
        const AppLocalizations t = _controller.scope().l10n();
        const QColor text = option.palette.color(QPalette::Text);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // Insets the card 12 pixels at each side and 5 at top and bottom; all positions below are
        // measured from this rectangle.
        const QRectF card = QRectF(option.rect).adjusted(12, 5, -12, -5);
        // Boxes are computed left to right and then placed through RowMirror::placed, which uses
        // the row's layout direction, so right-to-left languages get a mirrored card.
        const auto place = [&](const QRectF& box) { return RowMirror::placed(option.direction, card, box); };
        p->setPen(QPen(option.palette.color(QPalette::Mid), 1));
        p->setBrush(option.palette.color(QPalette::Button));
        p->drawRoundedRect(card, 12, 12);

        const bool customer = PartySummaryReportController::isCustomer(row);
        const QColor badgeColor = ReportPalette::color(customer ? Hue::Blue : Hue::Green, dark);
        // Centres the 40-pixel badge in the closed card: (80 - 10 - 40) / 2 = 15 pixels below the
        // card's top.
        const QRectF badge(card.left() + 14, card.top() + (kClosed - 10 - 40) / 2.0, 40, 40);
        p->setPen(Qt::NoPen);
        p->setBrush(ReportPalette::tint(badgeColor, 0.15));
        p->drawEllipse(place(badge));
        ReportMarks::paint(*p, place(badge.adjusted(9, 9, -9, -9)), customer ? ReportMarks::Mark::Person : ReportMarks::Mark::Business,
                           badgeColor);

        // Red when the party is payable and green otherwise; the same colour is reused for the
        // final balance line of an open card.
        const QColor balanceColor = ReportPalette::color(PartySummaryReportController::isPayable(row) ? Hue::Red : Hue::Green, dark);
        // The chevron at the end says the card opens: down while closed, up while open.
        const QRectF chevron(card.right() - 36, badge.center().y() - 10, 20, 20);
        // The save/restore pair keeps the translate and rotate confined to the chevron, so the
        // text drawn afterwards is not rotated.
        p->save();
        p->translate(place(chevron).center());
        p->rotate(isOpen(index) ? -90 : 90);
        ReportMarks::paint(*p, QRectF(-10, -10, 20, 20), ReportMarks::Mark::Chevron, ReportPalette::tint(text, 0.6));
        p->restore();

        // The text block runs from 14 pixels after the badge to 8 pixels before the chevron, hence
        // the width minus 22. It is kClosed - 30 = 50 pixels tall, with the name at its top and
        // the balance at its bottom.
        const QRectF head(badge.right() + 14, card.top() + 10, chevron.left() - badge.right() - 22, kClosed - 30);
        QFont bold = option.font;
        bold.setBold(true);
        p->setFont(bold);
        p->setPen(text);
        // The name is elided to the block's width and then bidi-isolated, so a name in another
        // script does not reorder the text around it.
        p->drawText(place(head), Qt::AlignLeft | Qt::AlignTop,
                    BidiText::isolated(QFontMetrics(bold).elidedText(row.value(QStringLiteral("name")).toString(), Qt::ElideRight, int(head.width())), p->layoutDirection()));
        p->setPen(balanceColor);
        // The balance prefix comes from KitTexts in the app's language, followed by the
        // controller's balance text.
        p->drawText(place(head), Qt::AlignLeft | Qt::AlignBottom, BidiText::isolated(KitTexts::text(KitTexts::Word::BalancePrefix, t.languageCode()) + _controller.balanceText(row), p->layoutDirection()));

        // The figures start right below the closed part, at card.top() + 80, and are indented 18
        // pixels inside the card.
        if (isOpen(index)) {
            double y = card.top() + kClosed;
            const double left = card.left() + 18, right = card.right() - 18;
            // Draws a label on the left in the plain font and its value on the right in bold and
            // the given colour, then moves y down one 28-pixel line.
            const auto line = [&](const QString& label, const QString& value, const QColor& color) {
                const QRectF r(left, y, right - left, kLine);
                p->setFont(option.font);
                p->setPen(text);
                p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, BidiText::isolated(label, p->layoutDirection()));
                p->setFont(bold);
                p->setPen(color);
                p->drawText(r, Qt::AlignRight | Qt::AlignVCenter, BidiText::isolated(value, p->layoutDirection()));
                y += kLine;
            };
            // Draws a faint rule through the middle of a 13-pixel gap and moves y past the gap.
            const auto divider = [&] {
                p->setPen(ReportPalette::tint(text, 0.12));
                p->drawLine(QPointF(left, y + kDivider / 2.0), QPointF(right, y + kDivider / 2.0));
                y += kDivider;
            };
            using C = PartySummaryReportController;
            // Shows the opening balance, then the four movements, and ends with the same balance
            // text as the card's head.
            line(t.openingBalance(), C::figureText(row, "opening_balance"), ReportPalette::color(Hue::Grey, dark));
            divider();
            line(t.totalSales(), C::figureText(row, "total_sales"), ReportPalette::color(Hue::Blue, dark));
            line(t.totalPurchases(), C::figureText(row, "total_purchases"), ReportPalette::color(Hue::Orange, dark));
            line(t.totalReceived(), C::figureText(row, "total_received"), ReportPalette::color(Hue::Green, dark));
            line(t.totalPaid(), C::figureText(row, "total_paid"), ReportPalette::color(Hue::Red, dark));
            divider();
            line(t.finalBalance(), _controller.balanceText(row), balanceColor);
        }
        p->restore();
    }

private:
    PartySummaryReportController& _controller;
    const QSet<int>& _expanded;
    const RowFilterProxy& _shown;
};

} // namespace

// The base receives a reference to _controller before that member is built; it is used only from
// startReport() on. load() is called last, after every connection, so the first read's changes
// reach mirror().
PartySummaryReportScreen::PartySummaryReportScreen(AppScope& scope, QWidget* parent)
    : ReportScreen(scope, _controller, parent), _controller(scope)
{
    _appBar = startReport(QStringLiteral("partySummaryReportScreen"));
    QVBoxLayout* layout = page();
    _recalculate = addBarButton(_appBar, QStringLiteral("recalculateButton"));
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("searchBand"));
    band->setAttribute(Qt::WA_StyledBackground);
    band->setProperty("appBar", true);
    auto* bandRow = new QVBoxLayout(band);
    bandRow->setContentsMargins(12, 0, 12, 10);
    _search = new SearchField(QStringLiteral("partySearchField"), QStringLiteral("partySearchFieldClear"), band);
    _search->setStyleSheet(QStringLiteral("QLineEdit#partySearchField { border-radius: 21px; padding: 8px 16px; }"));
    _search->lineEdit()->setMinimumHeight(42);
    bandRow->addWidget(_search);
    layout->addWidget(band);

    // Each row's display text is the party's name.
    _rows.setDisplayText([](const QVariantMap& row) { return row.value(QStringLiteral("name")).toString(); });
    _shown.setSourceModel(&_rows);
    // The rows are the controller's, so a row's number here is its number there.
    _shown.setRowPredicate([this](int row) { return _controller.shows(row); });
    _list = new QListView(this);
    ReportList::setUp(_list, QStringLiteral("partySummaryList"));
    _list->setModel(&_shown);
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    // The delegate is parented to the list, so the list's lifetime bounds it.
    _list->setItemDelegate(new PartySummaryDelegate(_controller, _expanded, _shown, _list));
    // From here the state view wraps the list, and controller changes call mirror() and theme
    // changes call restyle().
    stateOver(_list);

    connect(_search, &SearchField::textChanged, &_controller, &PartySummaryReportController::setSearch);
    connect(_recalculate, &QToolButton::clicked, &_controller, &PartySummaryReportController::recalculate);
    // Both a click and a keyboard activation toggle the card; the row given is a shown row, and
    // toggle() maps it to its source row.
    connect(_list, &QListView::clicked, this, [this](const QModelIndex& index) { toggle(index.row()); });
    connect(_list, &QListView::activated, this, [this](const QModelIndex& index) { toggle(index.row()); });
    setDefaultFocus(_search->lineEdit());
    restyle();
    retranslate();
    _controller.load();
}

// Ends with mirror() so an empty notice is shown again in the new language.
void PartySummaryReportScreen::retranslate()
{
    const AppLocalizations t = l10n();
    _appBar->setTitle(t.partySummaryReport());
    _recalculate->setText(t.recalculateAllBalances());
    _recalculate->setToolTip(t.recalculateAllBalances());
    _recalculate->setAccessibleName(t.recalculateAllBalances());
    _search->setPlaceholderText(t.searchParty());
    _search->setClearText(t.clear());
    mirror();
}

void PartySummaryReportScreen::restyle()
{
    // The sync icon is recoloured with the current window text colour, and the viewport repaints
    // because the delegate reads dark mode at paint time.
    _recalculate->setIcon(ReportMarks::icon(ReportMarks::Mark::Sync, palette().color(QPalette::WindowText)));
    _list->viewport()->update();
}

// A new read clears _expanded before the rows are replaced, because the stored numbers refer to
// the old rows. Without a new read, only the filter is applied again, as after a search.
void PartySummaryReportScreen::mirror()
{
    if (showsReadState()) return;
    if (tookNewRead(_rowsGeneration)) {
        _expanded.clear();
        _rows.setRows(_controller.rows()); // the proxy filters the new rows as it takes them
    } else {
        _shown.refilter();
    }
    // The empty notice covers both no parties at all and a search that matches none.
    if (_shown.rowCount() == 0) return state()->showEmpty(l10n().noPartiesFound());
    state()->showContent();
}

// Out-of-range rows are ignored. remove() returns true when the card was open, so one call both
// closes an open card and opens a closed one. doItemsLayout() picks up the changed size hint.
void PartySummaryReportScreen::toggle(int shownRow)
{
    if (shownRow < 0 || shownRow >= _shown.rowCount()) return;
    const int source = _shown.mapToSource(_shown.index(shownRow, 0)).row();
    if (!_expanded.remove(source)) _expanded.insert(source);
    _list->doItemsLayout();
    _list->viewport()->update();
}

// Uses the same shown-to-source mapping as toggle(); a row outside the shown range counts as
// closed.
bool PartySummaryReportScreen::isExpanded(int shownRow) const
{
    if (shownRow < 0 || shownRow >= _shown.rowCount()) return false;
    return _expanded.contains(_shown.mapToSource(_shown.index(shownRow, 0)).row());
}
