/*
 * Builds the transaction history page and keeps it in step with its TransactionsListController.
 * The constructor wires the refresh button, the filter chips, the list view with its
 * HistoryRowDelegate and a StateView, then starts the controller. Controller and model signals all
 * lead into _mirror, which syncs the checked chip and picks the loading, empty or content view.
 * Row clicks and the Return key open a preview through the controller. The menu path runs from
 * openMenu or the delegate's menuRequested to _showMenu, then _run, which may ask in a dialog
 * before calling the controller or navigating through _go.
 */
#include "transactions_list_screen.h"

#include <algorithm>

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/async/guarded.h"
#include "core/utils/date_codec.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/navigator.h"
#include "core/widgets/popup_place.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/state_view.h"
#include "debit_note_dialog.h"
#include "features/reports/widgets/history_row_delegate.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/kit_texts.h"

namespace {

using MenuAction = TransactionsListController::MenuAction;
using Glyph = AppIcons::Name;

// The menu entries: object name, glyph.
struct Entry {
    // Set as the QAction's object name, so a menu item can be looked up by name.
    const char* name;
    Glyph glyph;
};

// Gives each menu action its object name and glyph; the fallback after the switch is reached only
// for a value outside the enum, and gives an empty name with the overflow glyph.
Entry entryOf(MenuAction action)
{
    switch (action) {
    case MenuAction::Edit: return {"menuEdit", Glyph::Edit};
    case MenuAction::Return: return {"menuReturn", Glyph::Reply};
    case MenuAction::PrintA4: return {"menuPrintA4", Glyph::Print};
    case MenuAction::PrintThermal: return {"menuPrintThermal", Glyph::Receipt};
    case MenuAction::PreviewThermal: return {"menuPreviewThermal", Glyph::Eye};
    case MenuAction::ViewAttachment: return {"menuViewAttachment", Glyph::Attach};
    case MenuAction::Delete: return {"menuDelete", Glyph::Delete};
    }
    return {"", Glyph::MoreVertical};
}

// Menu label in the current language, except ViewAttachment, which is a fixed literal; a value
// outside the enum gets an empty string.
QString entryText(MenuAction action, const AppLocalizations& t)
{
    switch (action) {
    case MenuAction::Edit: return t.edit();
    case MenuAction::Return: return t.processReturn();
    case MenuAction::PrintA4: return t.printReceiptA4();
    case MenuAction::PrintThermal: return t.thermalPrint();
    case MenuAction::PreviewThermal: return t.thermalPreview();
    case MenuAction::ViewAttachment: return QStringLiteral("View Attached Bill");
    case MenuAction::Delete: return t.deleteLabel();
    }
    return {};
}

// Label for a chip's filter value; any value other than the four types falls through to the kit's
// All word, so every chip still gets a label.
QString chipText(const QString& value, const AppLocalizations& t)
{
    if (value == QLatin1String("sale")) return t.sales();
    // The catalogue translates "Sales" and "Purchases" but not the returns or "All": those come
    // from the kit's side table, so the row reads in one language.
    using KitTexts::Word;
    if (value == QLatin1String("saleReturn")) return KitTexts::text(Word::SaleReturns, t.languageCode());
    if (value == QLatin1String("purchase")) return t.purchases();
    if (value == QLatin1String("purchaseReturn")) return KitTexts::text(Word::PurchaseReturns, t.languageCode());
    return KitTexts::text(Word::All, t.languageCode());
}

// Accepts a QDateTime (an invalid one gives nullopt), a QDate (taken at midnight), or any other
// value handed to DateCodec::decode, such as date text.
std::optional<QDateTime> dateArgument(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime d = value.toDateTime();
        return d.isValid() ? std::optional<QDateTime>(d) : std::nullopt;
    }
    if (value.typeId() == QMetaType::QDate) return QDateTime(value.toDate(), QTime(0, 0));
    return DateCodec::decode(value);
}

} // namespace

// initialType is used only when it holds a QString; a missing or non-text value gives nullopt.
TransactionsListScreen* TransactionsListScreen::fromArguments(AppScope& scope, const QVariantMap& arguments)
{
    const QVariant type = arguments.value(QStringLiteral("initialType"));
    return new TransactionsListScreen(scope, type.typeId() == QMetaType::QString ? std::optional<QString>(type.toString()) : std::nullopt,
                                      dateArgument(arguments.value(QStringLiteral("fromDate"))));
}

TransactionsListScreen::TransactionsListScreen(AppScope& scope, const std::optional<QString>& initialType,
                                               const std::optional<QDateTime>& fromDate, QWidget* parent)
    : Screen(scope, parent), _controller(scope, initialType, fromDate)
{
    setObjectName(QStringLiteral("transactionsListScreen"));
    showMessagesOf(&_controller);
    _appBar = startPage();
    QVBoxLayout* layout = page();
    // Added with no text; retranslate gives it its icon, tooltip and accessible name.
    _refresh = _appBar->addAction(QStringLiteral("refreshButton"), QString());
    connect(_refresh, &QToolButton::clicked, &_controller, &TransactionsListController::load);
    layout->addWidget(_buildChips());

    _list = new QListView(this);
    _list->setObjectName(QStringLiteral("transactionsList"));
    _list->setModel(_controller.model());
    // Lets the view take one size hint for every row; this holds because the delegate's sizeHint
    // never looks at the index.
    _list->setUniformItemSizes(true);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Nothing is selected; the current index alone marks the active card, which the delegate draws
    // with a highlight border when it has focus.
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setFrameShape(QFrame::NoFrame);
    // Hover moves reach the view, so the delegate's darker fill under the mouse follows the
    // pointer.
    _list->setMouseTracking(true);
    _list->verticalScrollBar()->setSingleStep(24);
    _list->setAutoFillBackground(false);
    _list->viewport()->setAutoFillBackground(false);
    // The delegate asks the controller for the time on each paint, so the due and overdue marks
    // use the controller's clock.
    _delegate = new HistoryRowDelegate([this] { return _controller.now(); }, _list);
    _list->setItemDelegate(_delegate);
    // The screen filters the list's key presses to open rows and menus from the keyboard; see
    // eventFilter.
    _list->installEventFilter(this);
    connect(_delegate, &HistoryRowDelegate::rowClicked, this, [this](const QModelIndex& index) {
        // The card just used becomes current, so keyboard focus stays on it afterwards.
        _list->setCurrentIndex(index);
        _controller.openDocument(_controller.model()->rowAt(index.row()), TransactionsListController::Document::PreviewA4);
    });
    connect(_delegate, &HistoryRowDelegate::menuRequested, this, [this](const QModelIndex& index, const QRect& button) {
        _list->setCurrentIndex(index);
        _showMenu(_controller.model()->rowAt(index.row()), button);
    });

    // The StateView holds the list and is what goes into the layout; _mirror tells it to show
    // loading, empty or the list.
    _state = new StateView(_list, this);
    // A large receipt above the empty list's text.
    if (auto* empty = _state->findChild<QWidget*>(QStringLiteral("stateEmpty"))) {
        auto* icon = new QLabel(empty);
        icon->setObjectName(QStringLiteral("emptyIcon"));
        icon->setAlignment(Qt::AlignCenter);
        // The icon goes in at position 1 of the empty view's layout, above its text. When no
        // stateEmpty child is found, _emptyIcon stays null and retranslate skips it.
        static_cast<QVBoxLayout*>(empty->layout())->insertWidget(1, icon);
        _emptyIcon = icon;
    }
    layout->addWidget(_state, 1);

    // A controller change, a model reset and appended rows all re-run _mirror, so the chips and
    // the state view follow every load.
    connect(&_controller, &ScreenController::changed, this, &TransactionsListScreen::_mirror);
    connect(_controller.model(), &QAbstractItemModel::modelReset, this, &TransactionsListScreen::_mirror);
    connect(_controller.model(), &QAbstractItemModel::rowsInserted, this, &TransactionsListScreen::_mirror);
    connect(&_controller, &TransactionsListController::navigate, this, &TransactionsListScreen::_go);
    setDefaultFocus(_list);
    retranslate();
    // changeEvent acts only from here on, since a palette change can arrive before _appBar,
    // _refresh and _delegate exist.
    _built = true;
    _controller.followView(this);
    // Started last, after every signal is connected, so its first results reach _mirror.
    _controller.start();
}

QWidget* TransactionsListScreen::_buildChips()
{
    _chipScroller = new ChipRow(QStringLiteral("chipScroller"), this);
    _chipScroller->widget()->setObjectName(QStringLiteral("chipRow"));
    _chipScroller->setChipMargins(QMargins(12, 8, 12, 8));
    _chips = new QButtonGroup(this);
    // Exclusive, so checking one chip unchecks the rest, matching the single filter the controller
    // holds.
    _chips->setExclusive(true);
    for (const QString& value : TransactionsListController::filterValues()) {
        auto* chip = new QPushButton;
        // Named after its value, such as chip_sale; the value is also kept as a property that
        // retranslate and _mirror read.
        chip->setObjectName(QStringLiteral("chip_") + value);
        chip->setProperty("chip", true);
        chip->setProperty("value", value);
        chip->setCheckable(true);
        chip->setAutoDefault(false);
        chip->setFocusPolicy(Qt::StrongFocus);
        _chips->addButton(chip);
        _chipButtons << chip;
        _chipScroller->addChip(chip);
        connect(chip, &QPushButton::clicked, this, [this, value] {
            // The controller owns the filter; the chip's checked and bold state is then set from
            // it in _mirror.
            _controller.setFilter(value);
            _shownFilter.clear(); // the chip just tapped is drawn again, selected
            _mirror();
        });
    }
    _styleChips();
    return _chipScroller;
}

void TransactionsListScreen::_styleChips()
{
    // The selected chip's background is the palette highlight at 15% alpha. A highlight of rgb(0,
    // 120, 215) becomes rgba(0, 120, 215, about 0.15). The sheet is set on the chip row, so it
    // reaches only its chips.
    const QPalette pal = palette();
    QColor tint = pal.color(QPalette::Highlight);
    tint.setAlphaF(0.15f);
    const QString rgba = QStringLiteral("rgba(%1, %2, %3, %4)").arg(tint.red()).arg(tint.green()).arg(tint.blue()).arg(tint.alphaF());
    _chipScroller->widget()->setStyleSheet(QStringLiteral(
        "QPushButton[chip=\"true\"] { min-height: 20px; padding: 5px 14px; border-radius: 15px; font-weight: 400;"
        " border: 1px solid palette(mid); background: palette(alternate-base); color: palette(text); }"
        "QPushButton[chip=\"true\"]:hover { background: palette(midlight); }"
        "QPushButton[chip=\"true\"][selected=\"true\"] { font-weight: 700; border: 1px solid palette(highlight);"
        " background: %1; color: palette(highlight); }"
        "QPushButton[chip=\"true\"]:focus { border: 2px solid palette(highlight); }").arg(rgba));
}

void TransactionsListScreen::changeEvent(QEvent* event)
{
    Screen::changeEvent(event);
    // The chip sheet and the glyph icons bake palette colours into fixed strings and pixmaps, so
    // both are rebuilt when the palette changes.
    if (event->type() == QEvent::PaletteChange && _built) {
        _styleChips();
        retranslate(); // the glyphs take the new colours
    }
}

void TransactionsListScreen::retranslate()
{
    const AppLocalizations t = l10n();
    _appBar->setTitle(t.transactionHistory());
    // Icons are drawn in the current text colour, so each call renders them again.
    _refresh->setIcon(AppIcons::icon(Glyph::Refresh, palette().color(QPalette::WindowText)));
    _refresh->setToolTip(QStringLiteral("Refresh"));
    _refresh->setAccessibleName(QStringLiteral("Refresh"));
    // Each chip's label comes from its stored value property, never from its current text.
    for (QPushButton* chip : _chipButtons) chip->setText(chipText(chip->property("value").toString(), t));
    if (_emptyIcon) _emptyIcon->setPixmap(AppIcons::icon(Glyph::Receipt, palette().color(QPalette::PlaceholderText)).pixmap(72, 72));
    HistoryRowDelegate::Texts texts;
    texts.overdue = t.overdue();
    texts.returnBadge = t.returnLabel();
    // New badge words reach the delegate here; the viewport repaint below shows them on rows
    // already visible.
    _delegate->setTexts(texts);
    _list->viewport()->update();
    // Also refreshes the loading and empty messages in the new language.
    _mirror();
}

void TransactionsListScreen::_mirror()
{
    // The chip loop runs only when the controller's filter differs from the one last drawn; a
    // cleared _shownFilter forces it.
    if (_shownFilter != _controller.filter()) {
        _shownFilter = _controller.filter();
        for (QPushButton* chip : _chipButtons) {
            const bool selected = chip->property("value").toString() == _shownFilter;
            chip->setChecked(selected);
            // The selected chip's label is bold: the style sheet says so for the property.
            chip->setProperty("selected", selected);
            // Unpolish and polish make the style sheet read the changed selected property again;
            // without them the bold, tinted look would not move to the new chip.
            chip->style()->unpolish(chip);
            chip->style()->polish(chip); // the row shows its chosen chip whole, also once it is bold
        }
    }
    const AppLocalizations t = l10n();
    // Loading comes before the row count, so a reload shows the loading view even while old rows
    // remain.
    if (_controller.isLoading())
        _state->showLoading(t.loading());
    else if (_controller.model()->rowCount() == 0)
        _state->showEmpty(t.noTransactionsFound());
    else
        _state->showContent();
}

QMenu* TransactionsListScreen::openMenu(int row)
{
    // A row outside the model gives null and leaves any open menu as it is.
    if (row < 0 || row >= _controller.model()->rowCount()) return nullptr;
    const QModelIndex index = _controller.model()->index(row);
    _list->setCurrentIndex(index);
    const QRect rect = _list->visualRect(index);
    // The button's place is computed from the row's visual rect in viewport coordinates, as the
    // delegate draws it, then mapped to global coordinates.
    const QRect button = _delegate->menuRect(rect, _list->layoutDirection());
    _showMenu(_controller.model()->rowAt(row), QRect(_list->viewport()->mapToGlobal(button.topLeft()), button.size()));
    return _menu;
}

void TransactionsListScreen::_showMenu(const HistoryRow& row, const QRect& globalButton)
{
    // Only one menu is open at a time. _menu is a QPointer, so it is already null once a closed
    // menu has deleted itself.
    if (_menu) _menu->close();
    const AppLocalizations t = l10n();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("transactionMenu"));
    // Deleted when closed, so each call builds a fresh menu for its row.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QColor color = palette().color(QPalette::WindowText);
    // Only the actions the controller lists for this row are added, in its order.
    for (MenuAction action : _controller.menuFor(row)) {
        const Entry entry = entryOf(action);
        QAction* item = menu->addAction(AppIcons::icon(entry.glyph, color), entryText(action, t));
        item->setObjectName(QLatin1String(entry.name));
        // The row is copied into the lambda, so the action runs on the row as it was when the menu
        // opened.
        connect(item, &QAction::triggered, this, [this, action, row] { _run(action, row); });
    }
    _menu = menu;
    // Under its button, inside the window: the button stands at a row's end, and a menu opened
    // outward from it would pass the window's edge on a narrow window.
    PopupPlace::open(menu, globalButton, this->window()->geometry());
}

void TransactionsListScreen::_run(MenuAction action, const HistoryRow& row)
{
    using Document = TransactionsListController::Document;
    switch (action) {
    case MenuAction::Edit:
        // mayEdit is checked again at run time; when it refuses, nothing happens.
        if (_controller.mayEdit(row)) _go(_controller.editDestination(row));
        break;
    case MenuAction::Return: _askReturn(row); break;
    case MenuAction::PrintA4: _controller.openDocument(row, Document::PrintA4); break;
    case MenuAction::PrintThermal: _controller.openDocument(row, Document::PrintThermal); break;
    case MenuAction::PreviewThermal: _controller.openDocument(row, Document::PreviewThermal); break;
    case MenuAction::ViewAttachment: _go(_controller.attachmentDestination(row)); break;
    case MenuAction::Delete: _askDelete(row); break;
    }
}

void TransactionsListScreen::_askReturn(const HistoryRow& row)
{
    // A return the controller refuses stops here, with no dialog.
    if (!_controller.mayReturn(row)) return;
    const AppLocalizations t = l10n();
    const QString message = t.processReturnConfirm(row.billNumber);
    // Rows that return as a sale get a yes/no confirmation. Other rows go through DebitNoteDialog,
    // whose optional number is passed to processReturn; a cancel gives nullopt and does nothing.
    if (TransactionsListController::returnsAsSale(row)) {
        onResultReady(ConfirmDialog::ask(this, t.confirmReturn(), message, t.confirmReturn(), t.cancel()), this,
                      [this, row](bool yes) {
                          if (yes) _controller.processReturn(row);
                      });
        return;
    }
    onResultReady(DebitNoteDialog::ask(this, message, t.cancel()), this, [this, row](const std::optional<QString>& number) {
        if (number) _controller.processReturn(row, *number);
    });
}

void TransactionsListScreen::_askDelete(const HistoryRow& row)
{
    const AppLocalizations t = l10n();
    // The dialog is marked destructive, and only a yes answer deletes the row copied into the
    // lambda.
    onResultReady(ConfirmDialog::ask(this, t.deleteTransactionQuestion(), t.deleteTransactionConfirm(row.billNumber), t.deleteLabel(),
                                     t.cancel(), /*destructive=*/true),
                  this, [this, row](bool yes) {
                      if (yes) _controller.deleteBill(row);
                  });
}

void TransactionsListScreen::_go(const TransactionsListController::Destination& destination)
{
    act("Open a screen", [&] {
        const QFuture<QVariant> closed = scope().nav().pushNamed(destination.route, destination.arguments);
        // Without reloadOnReturn, the future of the pushed screen is not watched.
        if (!destination.reloadOnReturn) return;
        // Whatever the screen returns, the list is read again.
        onSettled(closed, this, [this](const QVariant&) { _controller.load(); }, [this](const AppError&) { _controller.load(); });
    });
}

bool TransactionsListScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the list with a valid current index are handled. Return or Enter
    // previews the A4 document as a click would. Menu or Shift+F10 opens the row's menu. Returning
    // true keeps the list from handling the key too; everything else goes to Screen.
    if (watched == _list && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = _list->currentIndex();
        if (current.isValid() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            _controller.openDocument(_controller.model()->rowAt(current.row()), TransactionsListController::Document::PreviewA4);
            return true;
        }
        if (current.isValid() && (key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && key->modifiers() & Qt::ShiftModifier))) {
            openMenu(current.row());
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}
