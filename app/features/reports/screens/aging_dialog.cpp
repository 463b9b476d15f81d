/*
 * Builds the stock-ageing dialog and its per-bucket details dialog on top of AgingController.
 * AgingDialog makes one AgingRow per bucket inside a StateView, starts the controller's load and,
 * on each changed signal, mirrors the controller: a loading text, an error with a retry, or the
 * rows' labels, counts and fractions with the total. A click on a row calls openDetails, which
 * copies that bucket's items into an AgingDetailsDialog. That dialog's list paints each item as a
 * card through AgingItemDelegate. Both dialogs are modal and delete themselves when closed.
 */
#include "aging_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "core/app_scope.h"
#include "core/utils/bidi_text.h"
#include "core/widgets/dialog_fit.h"
#include "core/widgets/dialog_title.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/report_marks.h"
#include "core/widgets/row_list_model.h"
#include "core/widgets/state_view.h"
#include "features/reports/widgets/report_list.h"
#include "providers/theme_provider.h"

namespace {

using Bucket = AgingController::Bucket;
using ReportPalette::Hue;

// Active maps to green, Slow to orange and any other bucket to red; the row uses the same hue for
// its bar and its tap mark.
Hue hueOf(Bucket bucket)
{
    return bucket == Bucket::Active ? Hue::Green : bucket == Bucket::Slow ? Hue::Orange : Hue::Red;
}

// A wrapping DialogTitle with the given object name, used as the heading of both dialogs.
QLabel* headline(const QString& text, QWidget* parent, const char* objectName)
{
    auto* label = new DialogTitle(text, parent);
    label->setObjectName(QLatin1String(objectName));
    label->setWordWrap(true);
    return label;
}

// A right-aligned flat button that rejects the dialog; autoDefault is off so the button does not
// become the dialog's default button when it receives focus.
QHBoxLayout* closeRow(QDialog* dialog, const QString& text)
{
    auto* close = new QPushButton(text, dialog);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setFlat(true);
    close->setAutoDefault(false);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(close);
    return row;
}

// An item of a bucket as a card: the inventory mark in a light teal circle, the name and the stock,
// and at the right "Days Dormant" above the number of days.
class AgingItemDelegate : public QStyledItemDelegate {
public:
    AgingItemDelegate(AppScope& scope, QObject* parent) : QStyledItemDelegate(parent), _scope(scope) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override { return {ReportList::kRowWidth, 72}; }

    // Reads the item map from RowRole and paints between save and restore, so pen, brush and font
    // are handed back unchanged for the next item.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QVariantMap item = index.data(RowListModel::RowRole).toMap();
        const bool dark = _scope.themeProvider().isDarkMode();
        const AppLocalizations t = _scope.l10n();
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // The card is inset 2 pixels at the sides and 4 at top and bottom, so neighbouring
        // 72-pixel rows show an 8-pixel gap.
        const QRectF card = QRectF(option.rect).adjusted(2, 4, -2, -4);
        p->setPen(QPen(option.palette.color(QPalette::Mid), 1));
        p->setBrush(option.palette.color(QPalette::Button));
        p->drawRoundedRect(card, 10, 10);
        const QColor teal = ReportPalette::color(Hue::Teal, dark);
        // A 36-pixel circle 12 pixels from the card's left edge, centred vertically; the inventory
        // mark fills its inner 20-pixel square.
        const QRectF circle(card.left() + 12, card.center().y() - 18, 36, 36);
        p->setPen(Qt::NoPen);
        p->setBrush(ReportPalette::tint(teal, 0.15));
        p->drawEllipse(circle);
        ReportMarks::paint(*p, circle.adjusted(8, 8, -8, -8), ReportMarks::Mark::Inventory, teal);

        const QFont base = option.font;
        QFont small = base;
        small.setPointSizeF(base.pointSizeF() * 0.8);
        QFont bold = base;
        bold.setBold(true);
        const QString daysLabel = t.daysDormant();
        // The right column is as wide as the dormant label in the small font, but at least 40,
        // plus 4: a label 70 pixels wide gives 74.
        const int rightWidth = std::max(QFontMetrics(small).horizontalAdvance(daysLabel), 40) + 4;
        const QRectF right(card.right() - 12 - rightWidth, card.top() + 8, rightWidth, card.height() - 16);
        p->setFont(small);
        p->setPen(ReportPalette::color(Hue::Grey, dark));
        p->drawText(right, Qt::AlignRight | Qt::AlignTop, BidiText::isolated(daysLabel, p->layoutDirection()));
        p->setFont(bold);
        p->setPen(option.palette.color(QPalette::Text));
        p->drawText(right, Qt::AlignRight | Qt::AlignBottom, BidiText::isolated(AgingController::daysDormant(item), p->layoutDirection()));

        // The text column runs from 12 pixels past the circle to 8 pixels before the right column;
        // the name, still in the bold font set above, is elided to that width.
        const QRectF texts(circle.right() + 12, card.top() + 8, right.left() - circle.right() - 20, card.height() - 16);
        p->drawText(texts, Qt::AlignLeft | Qt::AlignTop,
                    BidiText::isolated(QFontMetrics(bold).elidedText(AgingController::itemName(item), Qt::ElideRight, int(texts.width())), p->layoutDirection()));
        p->setFont(base);
        // The stock line goes at the bottom of the same column, in the base font and grey.
        p->setPen(ReportPalette::color(Hue::Grey, dark));
        p->drawText(texts, Qt::AlignLeft | Qt::AlignBottom,
                    BidiText::isolated(t.stockWithUnit(AgingController::stockNumber(item), AgingController::unit(item)), p->layoutDirection()));
        p->restore();
    }

private:
    AppScope& _scope;
};

} // namespace

// Strong focus lets the row be reached by keyboard; paintEvent tints it while it has focus or the
// mouse is over it.
AgingRow::AgingRow(const QString& objectName, Hue hue, bool dark, QWidget* parent)
    : QAbstractButton(parent), _hue(hue), _dark(dark)
{
    setObjectName(objectName);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The accessible name joins label and count text, e.g. Slow with 4 items (20%) reads "Slow: 4
// items (20%)". The fraction is clamped to 0..1, so 1.3 draws a full bar and -0.2 an empty one;
// update() schedules the repaint.
void AgingRow::setFigures(const QString& label, const QString& countText, double fraction)
{
    setText(label);
    setAccessibleName(label + QStringLiteral(": ") + countText);
    _countText = countText;
    _fraction = std::clamp(fraction, 0.0, 1.0);
    update();
}

void AgingRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = ReportPalette::color(_hue, _dark);
    if (hasFocus() || underMouse()) p.fillRect(rect(), ReportPalette::tint(color, 0.06));
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    const int lineHeight = fm.height();
    const int countWidth = QFontMetrics(font()).horizontalAdvance(_countText);
    p.setFont(bold);
    p.setPen(palette().color(QPalette::Text));
    // The label gets the width left after the count and 36 pixels for margins and the tap mark,
    // never below zero, and is elided to it.
    const int labelWidth = std::max(0, width() - countWidth - 36);
    const QString label = fm.elidedText(text(), Qt::ElideRight, labelWidth);
    p.drawText(QRect(4, 6, labelWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, BidiText::isolated(label, p.layoutDirection()));
    // The 16-pixel tap mark sits 4 pixels after the elided label's end, centred on the text line.
    ReportMarks::paint(p, QRectF(8 + fm.horizontalAdvance(label), 6 + (lineHeight - 16) / 2.0, 16, 16), ReportMarks::Mark::Tap, color);
    p.setFont(font());
    // The count is measured and drawn in the normal font, right-aligned 4 pixels from the edge.
    p.drawText(QRect(width() - countWidth - 4, 6, countWidth, lineHeight), Qt::AlignRight | Qt::AlignVCenter, BidiText::isolated(_countText, p.layoutDirection()));
    // The bar is 8 pixels tall, 8 below the text line, and spans the row less 4 pixels each side;
    // its track is a light tint of the hue.
    const QRectF bar(4, 6 + lineHeight + 8, width() - 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(ReportPalette::tint(color, 0.15));
    p.drawRoundedRect(bar, 4, 4);
    // At zero only the track is drawn; at 0.5 the fill covers half the track's width.
    if (_fraction > 0) {
        p.setBrush(color);
        p.drawRoundedRect(QRectF(bar.left(), bar.top(), bar.width() * _fraction, bar.height()), 4, 4);
    }
}

AgingDialog::AgingDialog(AppScope& scope, QWidget* parent) : QDialog(parent), _scope(scope), _controller(scope)
{
    setObjectName(QStringLiteral("agingDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    const AppLocalizations t = scope.l10n();
    const bool dark = scope.themeProvider().isDarkMode();
    setWindowTitle(t.inventoryAgingIcon());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 12);
    layout->setSpacing(12);
    layout->addWidget(headline(t.inventoryAgingIcon(), this, "agingTitle"));

    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // Object names and _rows are indexed by int(b), so buckets() must yield the values 0 to 2 in
    // the order active, slow, dormant that these names and the labels in _mirror assume.
    const char* names[] = {"agingActiveRow", "agingSlowRow", "agingDormantRow"};
    for (Bucket b : AgingController::buckets()) {
        auto* row = new AgingRow(QLatin1String(names[int(b)]), hueOf(b), dark, content);
        _rows[int(b)] = row;
        column->addWidget(row);
        // b is captured by value, so each row opens its own bucket.
        connect(row, &QAbstractButton::clicked, this, [this, b] { openDetails(b); });
    }
    _total = new QLabel(content);
    _total->setObjectName(QStringLiteral("agingTotal"));
    _total->setTextFormat(Qt::PlainText);
    QFont italic = _total->font();
    italic.setItalic(true);
    italic.setPointSizeF(italic.pointSizeF() * 0.85);
    _total->setFont(italic);
    column->addWidget(_total);
    _state = new StateView(content, this);
    _state->setMinimumHeight(220);
    layout->addWidget(_state, 1);
    layout->addLayout(closeRow(this, t.close()));

    // The connection is made before load so every change the load reports reaches _mirror; the
    // direct _mirror call draws the state as it stands when load returns.
    connect(&_controller, &ScreenController::changed, this, &AgingDialog::_mirror);
    _controller.load();
    _mirror();
    DialogFit::toWindow(this, parent ? parent->window() : nullptr);
    // DialogFit sizes the dialog to the parent's window first; the 380-pixel minimum is capped by
    // the maximum width so the two never conflict.
    setMinimumWidth(std::min(380, maximumWidth()));
}

// Shows, in this order of precedence, the loading text, the error with a retry that loads again,
// or the figures.
void AgingDialog::_mirror()
{
    const AppLocalizations t = _scope.l10n();
    if (_controller.isLoading()) return _state->showLoading(KitTexts::text(KitTexts::Word::LoadingReport, t.languageCode()));
    if (!_controller.error().isEmpty())
        return _state->showError(_controller.error(), KitTexts::text(KitTexts::Word::Retry, t.languageCode()),
                                 [this] { _controller.load(); });
    const QString labels[] = {t.activeLessThan30d(), t.slow30To90d(), t.dormantGreaterThan90d()};
    // Each row gets its label, the controller's count text and its fraction, which setFigures
    // clamps.
    for (Bucket b : AgingController::buckets())
        _rows[int(b)]->setFigures(labels[int(b)], _controller.rowText(b), _controller.fraction(b));
    _total->setText(t.totalItemsAnalyzed(QString::number(_controller.total())));
    _state->showContent();
}

// The title is chosen by bucket index, and the items are copied from the controller at the moment
// of the call, so a later load leaves an open details dialog unchanged. open() shows it
// window-modal and returns at once; the returned dialog deletes itself when closed.
AgingDetailsDialog* AgingDialog::openDetails(Bucket bucket)
{
    const AppLocalizations t = _scope.l10n();
    const QString titles[] = {t.activeItems(), t.slowMovingItems(), t.dormantItems()};
    auto* details = new AgingDetailsDialog(_scope, titles[int(bucket)], _controller.items(bucket), this);
    details->open();
    return details;
}

AgingDetailsDialog::AgingDetailsDialog(AppScope& scope, const QString& title, const QList<QVariantMap>& items, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("agingDetailsDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(title);
    const AppLocalizations t = scope.l10n();
    // The application's window, under the aging dialog that opens this one.
    QWidget* window = parent ? parent->window() : nullptr;
    if (window && window->parentWidget()) window = window->parentWidget()->window();
    // Without any parent the height falls back to 800 pixels.
    const int screenHeight = window ? window->height() : 800;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 12);
    layout->setSpacing(12);
    layout->addWidget(headline(title, this, "agingDetailsTitle"));
    auto* body = new QStackedWidget(this);
    // The list area is fixed at 60% of that height, e.g. 420 pixels under a 700-pixel window.
    body->setFixedHeight(int(screenHeight * 0.6));
    // The model is parented to the dialog and the delegate to the list, so both are deleted with
    // the dialog.
    auto* model = new RowListModel(this);
    model->setRows(items);
    _list = new QListView(body);
    ReportList::setUp(_list, QStringLiteral("agingItemsList"));
    _list->setModel(model);
    _list->setUniformItemSizes(true);
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setItemDelegate(new AgingItemDelegate(scope, _list));
    body->addWidget(_list);
    auto* none = new QLabel(t.noItemsInCategory(), body);
    none->setObjectName(QStringLiteral("noItemsInCategory"));
    none->setTextFormat(Qt::PlainText);
    none->setAlignment(Qt::AlignCenter);
    body->addWidget(none);
    // The list or the empty label is chosen once, from whether items is empty; the static_cast
    // gives the conditional a common pointer type.
    body->setCurrentWidget(items.isEmpty() ? static_cast<QWidget*>(none) : _list);
    layout->addWidget(body, 1);
    layout->addLayout(closeRow(this, t.close()));
    // The dialog is fitted to the application window found above, not to the aging dialog; its
    // 400-pixel minimum is then capped by the maximum width.
    DialogFit::toWindow(this, window);
    setMinimumWidth(std::min(400, maximumWidth()));
}
