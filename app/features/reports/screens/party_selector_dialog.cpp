/*
 * Lets the user pick a party and an output format for its ledger. PartySelectorController holds
 * the parties, the search text and the type filter, and exposes the filtered model the list shows.
 * The search field and the three filter chips feed the controller, and each changed signal
 * switches the body between the list and a "no parties" label. PartyRowDelegate paints each row
 * with a PDF button and a workbook button, and reports each left-button release as a click on one
 * of them or on the row. The dialog turns that click into "excel" or "pdf", accepts and emits
 * chosen.
 */
#include "party_selector_dialog.h"

#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/app_scope.h"
#include "core/utils/bidi_text.h"
#include "core/widgets/dialog_fit.h"
#include "core/widgets/dialog_title.h"
#include "core/widgets/report_marks.h"
#include "features/reports/widgets/report_list.h"
#include "features/reports/widgets/report_palette.h"
#include "providers/theme_provider.h"
#include "core/widgets/kit_texts.h"

namespace {
// Fixed row height, and the side of the square PDF and workbook buttons.
constexpr int kRowHeight = 60;
constexpr int kButton = 36;

using ReportPalette::Hue;
} // namespace

// The workbook button sits 8 px in from the right edge, vertically centred. For a row with right()
// 399 and center().y() 30, it is the 36 px square at (355, 12).
QRect PartyRowDelegate::workbookRect(const QRect& row)
{
    return {row.right() - 8 - kButton, row.center().y() - kButton / 2, kButton, kButton};
}

// The PDF button is the workbook square moved left by one button width plus a 4 px gap, so x 315
// in the same example.
QRect PartyRowDelegate::pdfRect(const QRect& row)
{
    return workbookRect(row).translated(-kButton - 4, 0);
}

QSize PartyRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {ReportList::kRowWidth, kRowHeight};
}

void PartyRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariantMap row = index.data(RowListModel::RowRole).toMap();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect;
    // Hover shading relies on the mouse tracking the dialog turns on for the list.
    if (option.state & QStyle::State_MouseOver) painter->fillRect(r, ReportPalette::tint(option.palette.color(QPalette::Highlight), 0.08));
    // Text stops 8 px short of the PDF button, and the name is elided to that width.
    const int textRight = pdfRect(r).left() - 8;
    QFont name = option.font;
    name.setBold(true);
    painter->setFont(name);
    painter->setPen(option.palette.color(QPalette::Text));
    // The name sits in the upper half, bottom-aligned, and the party type in the lower half,
    // top-aligned, so the two lines meet at the middle. A row at y 0 with height 60 gives a name
    // box from 8 to 31 and a type box from 31 to 50.
    const QRect nameRect(r.left() + 16, r.top() + 8, textRight - r.left() - 16, r.height() / 2 - 6);
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignBottom,
                      BidiText::isolated(QFontMetrics(name).elidedText(row.value(QStringLiteral("name")).toString(), Qt::ElideRight, nameRect.width()), painter->layoutDirection()));
    QFont small = option.font;
    small.setPointSizeF(small.pointSizeF() * 0.8);
    painter->setFont(small);
    painter->setPen(ReportPalette::color(Hue::Grey, _dark));
    const QRect typeRect(nameRect.left(), r.center().y() + 2, nameRect.width(), r.height() / 2 - 10);
    painter->drawText(typeRect, Qt::AlignLeft | Qt::AlignTop, BidiText::isolated(row.value(QStringLiteral("party_type")).toString().toUpper(), painter->layoutDirection()));
    // Both marks are inset 6 px, giving a 24 px glyph in each 36 px button.
    ReportMarks::paint(*painter, pdfRect(r).adjusted(6, 6, -6, -6), ReportMarks::Mark::Pdf, ReportPalette::color(Hue::Red, _dark));
    ReportMarks::paint(*painter, workbookRect(r).adjusted(6, 6, -6, -6), ReportMarks::Mark::Table,
                       ReportPalette::color(Hue::Green, _dark));
    painter->setPen(ReportPalette::tint(option.palette.color(QPalette::Text), 0.08));
    painter->drawLine(r.bottomLeft() + QPoint(16, 0), r.bottomRight());
    painter->restore();
}

bool PartyRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Only a left-button release counts; any other event goes back to the view unhandled.
    if (event->type() != QEvent::MouseButtonRelease) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const QPoint at = mouse->position().toPoint();
    // The workbook square is tested first, then the PDF square; any other point counts as the row
    // itself.
    const Part part = workbookRect(option.rect).contains(at) ? Part::Workbook
                      : pdfRect(option.rect).contains(at)    ? Part::Pdf
                                                             : Part::Row;
    emit clicked(index.row(), part);
    // Returning true marks the release as handled by the delegate, so a mouse click reaches the
    // dialog through clicked.
    return true;
}

PartySelectorDialog::PartySelectorDialog(AppScope& scope, const PartySelectorController::Parties& parties, QWidget* parent)
    : QDialog(parent), _controller(scope, parties)
{
    setObjectName(QStringLiteral("partySelectorDialog"));
    // Qt deletes the dialog once it closes, so a caller must not keep its pointer past the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    const AppLocalizations t = scope.l10n();
    const bool dark = scope.themeProvider().isDarkMode();
    setWindowTitle(t.selectPartyLedger());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 12);
    layout->setSpacing(12);
    _heading = new DialogTitle(t.selectPartyLedger(), this);
    _heading->setObjectName(QStringLiteral("partySelectorTitle"));
    layout->addWidget(_heading);

    _search = new QLineEdit(this);
    _search->setObjectName(QStringLiteral("partySearchField"));
    _search->setPlaceholderText(t.searchPartyName());
    _search->addAction(ReportMarks::icon(ReportMarks::Mark::Search, ReportPalette::color(Hue::Grey, dark)),
                       QLineEdit::LeadingPosition);
    layout->addWidget(_search);

    const QColor primary = palette().color(QPalette::Highlight);
    // The chip rule keys on the chip property each button sets. The checked chip gets a 14% tint
    // of the highlight colour.
    setStyleSheet(QStringLiteral("QPushButton[chip=\"true\"] { background-color: transparent; color: palette(text); "
                                 "border: 1px solid palette(mid); border-radius: 16px; min-height: 32px; padding: 0 14px; "
                                 "font-weight: normal; }\n"
                                 "QPushButton[chip=\"true\"]:checked { background-color: %1; color: palette(highlight); "
                                 "border: 1px solid palette(highlight); font-weight: 600; }")
                      .arg(ReportPalette::css(ReportPalette::tint(primary, 0.14))));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    // A QButtonGroup is exclusive by default, so only one chip stays checked.
    auto* group = new QButtonGroup(this);
    const auto chip = [&](const char* objectName, const QString& text, const QString& filter) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(objectName));
        button->setProperty("chip", true);
        button->setCheckable(true);
        // A chip starts checked when its filter is the controller's current one.
        button->setChecked(filter == _controller.filter());
        group->addButton(button);
        chips->addWidget(button);
        // Each chip's lambda holds its own filter string by value.
        connect(button, &QPushButton::clicked, &_controller, [this, filter] { _controller.setFilter(filter); });
        return button;
    };
    _all = chip("chipAll", KitTexts::text(KitTexts::Word::All, t.languageCode()), PartySelectorController::kAll);
    _customers = chip("chipCustomers", t.customers(), PartySelectorController::kCustomer);
    _suppliers = chip("chipSuppliers", t.suppliers(), PartySelectorController::kSupplier);
    chips->addStretch(1);
    layout->addLayout(chips);

    layout->addWidget(ReportPalette::divider(this));

    _body = new QStackedWidget(this);
    _list = new QListView(_body);
    ReportList::setUp(_list, QStringLiteral("partySelectorList"));
    // The list shows the controller's filtered model directly; the dialog keeps no copy of the
    // rows.
    _list->setModel(_controller.shown());
    _list->setUniformItemSizes(true);
    _list->setMouseTracking(true);
    // The delegate is given the dark flag once, at construction.
    auto* delegate = new PartyRowDelegate(dark, _list);
    _list->setItemDelegate(delegate);
    _body->addWidget(_list);
    _none = new QLabel(t.noPartiesFound(), _body);
    _none->setObjectName(QStringLiteral("noPartiesFound"));
    _none->setTextFormat(Qt::PlainText);
    _none->setAlignment(Qt::AlignCenter);
    ReportPalette::setTextColor(_none, ReportPalette::color(Hue::Grey, dark));
    _body->addWidget(_none);
    layout->addWidget(_body, 1);

    auto* close = new QPushButton(t.close().toUpper(), this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setFlat(true);
    // Not auto-default, so Enter in the search field doesn't press Close.
    close->setAutoDefault(false);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(close);
    layout->addLayout(actions);

    connect(_search, &QLineEdit::textChanged, &_controller, &PartySelectorController::setSearch);
    // Every controller change reruns _mirror to choose between the list and the empty label.
    connect(&_controller, &ScreenController::changed, this, &PartySelectorDialog::_mirror);
    connect(delegate, &PartyRowDelegate::clicked, this, [this](int row, PartyRowDelegate::Part part) {
        // Part::Row and Part::Pdf both map to "pdf"; only the workbook button gives "excel".
        _choose(row, part == PartyRowDelegate::Part::Workbook ? QStringLiteral("excel") : QStringLiteral("pdf"));
    });
    // activated covers activations that don't come from a release the delegate handled, such as
    // the keyboard.
    connect(_list, &QListView::activated, this, [this](const QModelIndex& index) { _choose(index.row(), QStringLiteral("pdf")); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    _search->setFocus();
    // Run once now so an empty party list opens on the empty label.
    _mirror();
    // Its own size where the window has room for it, the window's room less a margin where not.
    DialogFit::toWindow(this, parent ? parent->window() : nullptr);
    resize(460, 560);
}

void PartySelectorDialog::_mirror()
{
    // Only the page changes here; the list follows its model by itself.
    _body->setCurrentWidget(_controller.shownCount() == 0 ? static_cast<QWidget*>(_none) : _list);
}

void PartySelectorDialog::_choose(int row, const QString& format)
{
    // Rejects rows outside the filtered list, such as row 5 once the filter shows only 3 parties.
    if (row < 0 || row >= _controller.shownCount()) return;
    // The party is copied before accept() closes the dialog. chosen is emitted after that, so
    // receivers find the dialog already closed.
    const Party party = _controller.shownAt(row);
    accept();
    emit chosen(party, format);
}
