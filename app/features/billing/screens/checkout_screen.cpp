/*
 * Builds and drives the checkout page for sale, purchase and return bills, on top of a
 * CheckoutController that holds all the bill's state. The constructor builds the form, the item
 * chooser, the cart and the bottom bar inside a scroll area behind a StateView, wires the
 * controller's signals, and only then loads the controller. Every changed signal runs _mirror,
 * which copies controller state into the widgets. The list models are reset only when the
 * controller's listsVersion differs from _shownLists, and retranslate forces that reset. User
 * actions flow the other way: as calls on the controller, or as dialogs and pushed screens whose
 * results come back through onResultReady. The controller's save signals open BillSavedDialog or
 * SaveFailedDialog, and DONE in the first ends the screen with true.
 */
#include "checkout_screen.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QKeyEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "add_to_cart_dialog.h"
#include "attachment_source_sheet.h"
#include "bill_saved_dialog.h"
#include "core/utils/app_exception.h"
#include "core/utils/app_module.h"
#include "core/async/futures.h"
#include "core/utils/money_formatter.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/form_field.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/navigator.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/responsive_layout.h"
#include "core/widgets/row_list_model.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/state_view.h"
#include "core/widgets/themed_icon.h"
#include "core/widgets/tone.h"
#include "features/billing/bill_delivery.h"
#include "generated/app_localizations_own.h"
#include "features/billing/widgets/cart_delegate.h"
#include "features/billing/widgets/date_picker_dialog.h"
#include "features/billing/widgets/despatch_section.h"
#include "features/billing/widgets/two_line_delegate.h"
#include "payment_dialog.h"
#include "photo_module.h"
#include "quantity_dialog.h"

namespace {

// Every amount on the page goes through here, so the currency sign and the number format stay the
// same everywhere.
QString rupees(double amount)
{
    return QStringLiteral("₹") + MoneyFormatter::format(amount);
}

QString dayText(const QDateTime& date)
{
    // The C locale keeps the month abbreviation independent of the system locale: two-digit day,
    // three-letter month, four-digit year.
    return QLocale::c().toString(date, QStringLiteral("dd MMM yyyy"));
}

QListView* listView(QWidget* parent, const char* objectName, QAbstractItemModel* model, QAbstractItemDelegate* delegate)
{
    auto* list = new QListView(parent);
    list->setObjectName(QLatin1String(objectName));
    list->setModel(model);
    list->setItemDelegate(delegate);
    // Uniform sizes let the view measure a single row. _fitLists relies on the same thing when it
    // multiplies the height of row 0 by the row count.
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With no selection and no editing, a row acts only through the view's clicked signal; no
    // chosen row is kept between clicks.
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

QToolButton* toolButton(QWidget* parent, const char* objectName, const QString& text)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setText(text);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::StrongFocus);
    QFont f = button->font();
    // The glyph is drawn at one and a half times the font's point size, in bold, and the minimum
    // size keeps the button at least 40 pixels square whatever its text.
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    button->setFont(f);
    button->setMinimumSize(40, 40);
    return button;
}

// Sets both the tooltip and the accessible name, so a button showing only a glyph or icon still
// has a readable name.
void tip(QWidget* widget, const QString& text)
{
    widget->setToolTip(text);
    widget->setAccessibleName(text);
}

// The large cart drawn over "Cart is empty": a basket with its handle and two wheels.
class CartMark : public QWidget {
public:
    // The painted coordinates below are absolute pixels inside this fixed 72 by 64 box.
    explicit CartMark(QWidget* parent) : QWidget(parent) { setFixedSize(72, 64); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor colour = palette().color(QPalette::WindowText);
        // The mark uses the palette's text colour at 35 % opacity, so it follows the theme instead
        // of carrying a colour of its own.
        colour.setAlphaF(0.35);
        p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({{6, 10}, {16, 10}, {26, 42}, {58, 42}, {66, 18}, {20, 18}}));
        p.setBrush(colour);
        p.drawEllipse(QPointF(30, 54), 4, 4);
        p.drawEllipse(QPointF(54, 54), 4, 4);
    }
};

// A row's title and its selling rate, for the item lists of both kinds of bill.
QString itemTitle(const QVariantMap& row)
{
    // Supplies the first line of TwoLineDelegate for both the search and the browse lists;
    // rateLine in _buildItemChoice supplies the second.
    return row.value(QStringLiteral("name")).toString();
}

} // namespace

CheckoutScreen::CheckoutScreen(
    AppScope& scope, const CheckoutArgs& args, std::shared_ptr<BillDelivery> delivery, QWidget* parent)
    : Screen(scope, parent), _controller(scope, args, std::move(delivery))
{
    setObjectName(QStringLiteral("checkoutScreen"));
    // Routes the controller's messages through the Screen base, which shows them on this page.
    showMessagesOf(&_controller);
    _appBar = startPage();
    QVBoxLayout* layout = page();
    // The action's text and tooltip are set in retranslate, like every other text on the page.
    _seedAction = _appBar->addAction(QStringLiteral("seedDemoDataAction"), QString());
    connect(_seedAction, &QToolButton::clicked, this, &CheckoutScreen::_askSeedDemoData);
    // A return keeps the title of the bill it is made with. So that it is never taken for that
    // bill, at a glance and on any size, its bar and the band under it take the return colour, the
    // band saying which kind of return it is, and a banner across the cart says it again.
    _returnMode = plainLabel(this, "returnModeLine");
    _returnMode->setWordWrap(false);
    _returnMode->setContentsMargins(AppBar::kPageMargin, 0, AppBar::kPageMargin, 8);
    _returnMode->setAttribute(Qt::WA_StyledBackground);
    QFont returnFont = _returnMode->font();
    returnFont.setBold(true);
    _returnMode->setFont(returnFont);
    // Shown only for returns; _tintReturn likewise does nothing for other bills.
    _returnMode->setVisible(args.isReturn());
    layout->addWidget(_returnMode);

    // The frame of the page stands in its place before the form is built into it: a finished form
    // moved into the scroll area and the state view afterwards was restyled whole at each move,
    // twice the work of building it.
    auto* body = new QWidget;
    _scroll = new QScrollArea(body);
    _scroll->setObjectName(QStringLiteral("checkoutScroll"));
    // The content follows the width of the viewport, and sideways scrolling is never offered; only
    // the page scrolls, vertically.
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("checkoutContent"));
    _scroll->setWidget(content);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(_scroll);
    // The StateView holds the whole body and switches between it, a loading view and an error
    // view, as _mirror directs from the controller's load state.
    _state = new StateView(body, this);
    layout->addWidget(_state, 1);
    // A QBoxLayout rather than a fixed vertical one, because _arrange switches its direction
    // between one column and two as the width changes.
    _columns = new QBoxLayout(QBoxLayout::TopToBottom, content);
    _columns->setContentsMargins(16, 12, 16, 16);
    _columns->setSpacing(16);
    auto* left = new QWidget(content);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(10);
    leftLayout->addWidget(_buildForm(left));
    leftLayout->addWidget(_buildItemChoice(left));
    leftLayout->addStretch(1);
    _columns->addWidget(left, 1);
    // The cart is the layout's second item; _arrange sets the stretch of indexes 0 and 1, which
    // counts on this order.
    _columns->addWidget(_buildCart(content), 1);
    layout->addWidget(_buildBottomBar());

    // Every controller change re-mirrors the whole page; the _mirror helpers skip their own work
    // when nothing they show has changed.
    connect(&_controller, &ScreenController::changed, this, &CheckoutScreen::_mirror);
    connect(&_controller, &CheckoutController::billSaved, this, [this] {
        _savedDialog = BillSavedDialog::open(this, _controller);
        // DONE in the success dialog is the only path that ends the checkout with true.
        connect(_savedDialog, &BillSavedDialog::done, this, [this] { finish(true); });
    });
    // An automatic delivery answers when it answers: in the success dialog while that is open,
    // else on the page showing by then (the checkout may have closed).
    QPointer<CheckoutScreen> self(this);
    QPointer<QWidget> pages(scope.navigator);
    // The report is handed to the controller, which can call it after this screen is gone. self
    // then reads null and the navigator's page hosts the snack bar. If both are gone, nothing is
    // shown.
    _controller.setNotSentReport([self, pages](const QString& message) {
        if (self && self->_savedDialog) return self->_savedDialog->showNotSent(message);
        QWidget* where = self && self->isVisible() ? self.data() : pages.data();
        // Shown for twice the snack bar's normal time.
        if (where) SnackBar::show(where, message, SnackBar::Kind::Error, 2 * SnackBar::kShowMs, QString(), {});
    });
    connect(&_controller, &CheckoutController::saveFailed, this,
        [this](const QString& error, bool saysItself) { SaveFailedDialog::open(this, error, l10n(), saysItself); });
    setDefaultFocus(_search);
    // retranslate sets every text and runs _mirror once, so the page matches the controller's
    // initial state before loading starts.
    retranslate();
    // Loads last, after every connection is in place, so the changed signals it emits reach
    // _mirror.
    _controller.load();
}

QWidget* CheckoutScreen::_buildForm(QWidget* parent)
{
    auto* form = new QWidget(parent);
    form->setObjectName(QStringLiteral("checkoutForm"));
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    _partyLabel = plainLabel(form, "partyLabel");
    layout->addWidget(_partyLabel);
    auto* partyRow = new QHBoxLayout;
    _partyCombo = new QComboBox(form);
    _partyCombo->setObjectName(QStringLiteral("partyCombo"));
    // With a minimum contents length of 8 characters, the box is sized from that length rather
    // than from the longest party name, so a long name does not widen the form.
    _partyCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _partyCombo->setMinimumContentsLength(8);
    // The drop-down lists the rows the controller holds: a new load resets the model once, where
    // adding thousands of parties one by one held the window on every load.
    _partyModel = new RowListModel(_partyCombo);
    _partyCombo->setModel(_partyModel);
    // Dropped down, the list shows a few rows around the chosen party and scrolls through the
    // rest. As a pop-up over the field, it was as tall as all the parties: every row's height and
    // text width were measured in the turn it opened (75 ms at five thousand parties).
    _partyCombo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    // The drop-down's own list view also measures a single row instead of every party.
    if (auto* list = qobject_cast<QListView*>(_partyCombo->view())) list->setUniformItemSizes(true);
    _partyLabel->setBuddy(_partyCombo);
    // activated fires only on a user's choice, never on setCurrentIndex, so _mirrorParties can set
    // the shown party without calling selectParty back. The party is found by its id in IdRole,
    // not by its row.
    connect(_partyCombo, &QComboBox::activated, this,
        [this](int index) { _controller.selectParty(_partyCombo->itemData(index, RowListModel::IdRole).toString()); });
    partyRow->addWidget(_partyCombo, 1);
    _addPartyButton = toolButton(form, "addPartyButton", QStringLiteral("+"));
    connect(_addPartyButton, &QToolButton::clicked, this, &CheckoutScreen::_addParty);
    partyRow->addWidget(_addPartyButton);
    layout->addLayout(partyRow);

    _outstanding = plainLabel(form, "outstandingLabel");
    _overdue = plainLabel(form, "overdueWarning");
    // The "role" property is a value that style sheets can select on; both warnings carry it.
    _overdue->setProperty("role", "error");
    _partyGone = plainLabel(form, "partyGoneWarning");
    _partyGone->setProperty("role", "error");
    _reference = plainLabel(form, "referenceLabel");
    layout->addWidget(_outstanding);
    layout->addWidget(_overdue);
    layout->addWidget(_partyGone);
    layout->addWidget(_reference);

    _billNumber = new TextField(QStringLiteral("billNumberField"), QString(), form);
    // textEdited, unlike textChanged, is not emitted by setText, so _mirror writing the
    // controller's number into the field does not echo back into setBillNumber.
    connect(_billNumber->lineEdit(), &QLineEdit::textEdited, this,
        [this](const QString& text) { _controller.setBillNumber(text); });
    layout->addWidget(_billNumber);

    layout->addWidget(_buildAttachmentTile(form));

    auto* billDateRow = new QHBoxLayout;
    _billDate = plainLabel(form, "billDateLabel");
    _billDateButton = new QPushButton(form);
    _billDateButton->setObjectName(QStringLiteral("billDateButton"));
    _billDateButton->setFlat(true);
    connect(_billDateButton, &QPushButton::clicked, this, &CheckoutScreen::_pickBillDate);
    billDateRow->addWidget(_billDate, 1);
    billDateRow->addWidget(_billDateButton);
    layout->addLayout(billDateRow);

    _despatch = new DespatchSection(_controller, form);
    layout->addWidget(_despatch);

    // The due-date label and button sit in their own widget so that _mirror can hide the whole row
    // when showsDueDate is false.
    _dueDateRow = new QWidget(form);
    auto* dueRow = new QHBoxLayout(_dueDateRow);
    dueRow->setContentsMargins(0, 0, 0, 0);
    _dueDate = plainLabel(_dueDateRow, "dueDateLabel");
    _dueDateButton = new QPushButton(_dueDateRow);
    _dueDateButton->setObjectName(QStringLiteral("dueDateButton"));
    _dueDateButton->setFlat(true);
    connect(_dueDateButton, &QPushButton::clicked, this, &CheckoutScreen::_pickDueDate);
    dueRow->addWidget(_dueDate, 1);
    dueRow->addWidget(_dueDateButton);
    layout->addWidget(_dueDateRow);
    return form;
}

QWidget* CheckoutScreen::_buildAttachmentTile(QWidget* parent)
{
    _attachmentTile = new QFrame(parent);
    _attachmentTile->setObjectName(QStringLiteral("attachmentTile"));
    auto* row = new QHBoxLayout(_attachmentTile);
    row->setContentsMargins(4, 4, 4, 4);
    // The whole tile but its remove button is one button, so the keyboard reaches it too.
    _attachButton = new QToolButton(_attachmentTile);
    _attachButton->setObjectName(QStringLiteral("attachButton"));
    _attachButton->setAutoRaise(true);
    _attachButton->setFocusPolicy(Qt::StrongFocus);
    _attachButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A layout inside the tool button places the mark and the text over the button's own face.
    auto* inside = new QHBoxLayout(_attachButton);
    inside->setContentsMargins(8, 8, 8, 8);
    inside->setSpacing(12);
    _attachmentMark = new QLabel(_attachButton);
    _attachmentMark->setObjectName(QStringLiteral("attachmentMark"));
    _attachmentText = new ElidedLabel(_attachButton);
    _attachmentText->setObjectName(QStringLiteral("attachmentText"));
    for (QWidget* w : {static_cast<QWidget*>(_attachmentMark), static_cast<QWidget*>(_attachmentText)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    inside->addWidget(_attachmentMark);
    inside->addWidget(_attachmentText, 1);
    // A QToolButton sizes itself from its own text and icon, not from a layout inside it, so the
    // minimum height is taken from the inner layout to keep the labels from being cut off.
    _attachButton->setMinimumHeight(inside->sizeHint().height());
    connect(_attachButton, &QToolButton::clicked, this, &CheckoutScreen::_pickAttachment);
    row->addWidget(_attachButton, 1);
    _removeAttachment = new QToolButton(_attachmentTile);
    _removeAttachment->setObjectName(QStringLiteral("removeAttachmentButton"));
    _removeAttachment->setAutoRaise(true);
    ThemedIcon::follow(_removeAttachment, AppIcons::Name::Clear, Tone::Negative);
    connect(_removeAttachment, &QToolButton::clicked, this,
        [this] { _controller.setAttachment(std::nullopt, std::nullopt); });
    row->addWidget(_removeAttachment);
    return _attachmentTile;
}

QWidget* CheckoutScreen::_buildItemChoice(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("itemChoice"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto* modes = new QHBoxLayout;
    // A QButtonGroup is exclusive by default, so checking one mode unchecks the other.
    auto* group = new QButtonGroup(box);
    _searchMode = new QPushButton(box);
    _searchMode->setObjectName(QStringLiteral("searchModeButton"));
    _browseMode = new QPushButton(box);
    _browseMode->setObjectName(QStringLiteral("browseModeButton"));
    for (QPushButton* b : {_searchMode, _browseMode}) {
        b->setCheckable(true);
        b->setAutoDefault(false);
        group->addButton(b);
        modes->addWidget(b, 1);
    }
    // The click only tells the controller. Which button shows as checked, and which view is
    // visible, is set back by _mirrorItemChoice.
    connect(_searchMode, &QPushButton::clicked, this, [this] { _controller.setBrowseMode(false); });
    connect(_browseMode, &QPushButton::clicked, this, [this] { _controller.setBrowseMode(true); });
    layout->addLayout(modes);

    // Search: the field, the new-item button and, while text is typed, the matching items.
    _searchView = new QWidget(box);
    auto* searchLayout = new QVBoxLayout(_searchView);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    auto* searchRow = new QHBoxLayout;
    _search = new QLineEdit(_searchView);
    _search->setObjectName(QStringLiteral("itemSearchField"));
    _search->setClearButtonEnabled(true);
    // textChanged also fires for the field's clear button. _mirrorItemChoice blocks this field's
    // signals when it writes the controller's text, so there is no loop.
    connect(_search, &QLineEdit::textChanged, this, [this](const QString& text) { _controller.setSearchText(text); });
    searchRow->addWidget(_search, 1);
    _newItemButton = toolButton(_searchView, "newItemButton", QStringLiteral("+"));
    connect(_newItemButton, &QToolButton::clicked, this, [this] { _addItem(std::nullopt); });
    searchRow->addWidget(_newItemButton);
    searchLayout->addLayout(searchRow);
    _searchModel = new RowListModel(this);
    const AppScope* s = &scope();
    // The lambda keeps the scope pointer, not the text, so the label is read in the current
    // language each time a row is painted. A row without default_rate reads as 0.
    const auto rateLine = [s](const QVariantMap& row) {
        return s->l10n().sellingRate() + QStringLiteral(": ") + rupees(row.value(QStringLiteral("default_rate")).toDouble());
    };
    _searchList
        = listView(_searchView, "searchResultsList", _searchModel, new TwoLineDelegate(itemTitle, rateLine, this));
    connect(_searchList, &QListView::clicked, this,
        [this](const QModelIndex& index) { _openAddToCart(_searchModel->rowAt(index.row())); });
    searchLayout->addWidget(_searchList);
    layout->addWidget(_searchView);

    // Browse: the category header, its child categories and its items.
    _browseView = new QWidget(box);
    auto* browseLayout = new QVBoxLayout(_browseView);
    browseLayout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    // The way back up the categories is the page's own back arrow, drawn and turned round with the
    // page by the one rule that turns the rows' onwards marks, not a typed character whose turn
    // is left to the text's direction.
    _categoryBack = toolButton(_browseView, "categoryBackButton", QString());
    _categoryBack->setIconSize(QSize(20, 20));
    ThemedIcon::follow(_categoryBack, AppIcons::Name::Back);
    connect(_categoryBack, &QToolButton::clicked, this, [this] { _controller.backCategory(); });
    _categoryMark = plainLabel(_browseView, "categoryMark");
    _categoryMark->setText(QStringLiteral("▦"));
    _categoryTitle = plainLabel(_browseView, "categoryTitle");
    _categoryTitle->setProperty("headline", true);
    _quickAddCategoryItem = toolButton(_browseView, "quickAddCategoryItemButton", QStringLiteral("+"));
    connect(_quickAddCategoryItem, &QToolButton::clicked, this, [this] {
        // At the top level the category name is empty, so no category is suggested. Inside a
        // category, its name is given to the new item.
        _addItem(_controller.currentCategoryName().isEmpty()
                ? std::nullopt
                : std::optional<QString>(_controller.currentCategoryName()));
    });
    header->addWidget(_categoryBack);
    header->addWidget(_categoryMark);
    header->addWidget(_categoryTitle, 1);
    header->addWidget(_quickAddCategoryItem);
    browseLayout->addLayout(header);
    _categoryModel = new RowListModel(this);
    // Category rows have only a title line; the onwards mark drawn on them signals that a click
    // opens the category.
    auto* categoryRows = new TwoLineDelegate(
        [](const QVariantMap& row) { return row.value(QStringLiteral("name")).toString(); }, {}, this);
    categoryRows->setOnwardsMark(true);
    _categoryList = listView(_browseView, "categoryList", _categoryModel, categoryRows);
    connect(_categoryList, &QListView::clicked, this, [this](const QModelIndex& index) {
        // Category::fromMap rebuilds the category from the clicked row's map before the controller
        // opens it.
        act("Open category", [&] { _controller.openCategory(Category::fromMap(_categoryModel->rowAt(index.row()))); });
    });
    browseLayout->addWidget(_categoryList);
    _browseEmpty = plainLabel(_browseView, "browseEmptyLabel");
    _browseEmpty->setAlignment(Qt::AlignCenter);
    browseLayout->addWidget(_browseEmpty);
    _browseModel = new RowListModel(this);
    _browseList
        = listView(_browseView, "browseItemsList", _browseModel, new TwoLineDelegate(itemTitle, rateLine, this));
    connect(_browseList, &QListView::clicked, this,
        [this](const QModelIndex& index) { _openAddToCart(_browseModel->rowAt(index.row())); });
    browseLayout->addWidget(_browseList);
    layout->addWidget(_browseView);
    return box;
}

QWidget* CheckoutScreen::_buildCart(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("cartSection"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    _returnBanner = new QFrame(box);
    _returnBanner->setObjectName(QStringLiteral("returnBanner"));
    _returnBanner->setAttribute(Qt::WA_StyledBackground);
    auto* bannerRow = new QHBoxLayout(_returnBanner);
    bannerRow->setContentsMargins(14, 10, 14, 10);
    bannerRow->setSpacing(10);
    _returnBannerMark = new QLabel(_returnBanner);
    _returnBannerMark->setObjectName(QStringLiteral("returnBannerMark"));
    bannerRow->addWidget(_returnBannerMark);
    _returnBannerText = plainLabel(_returnBanner, "returnBannerText");
    QFont bannerFont = _returnBannerText->font();
    bannerFont.setBold(true);
    bannerFont.setPointSizeF(bannerFont.pointSizeF() * 1.15);
    _returnBannerText->setFont(bannerFont);
    bannerRow->addWidget(_returnBannerText, 1);
    // The banner is shown only for returns.
    _returnBanner->setVisible(_controller.args().isReturn());
    layout->addWidget(_returnBanner);

    auto* divider = new QFrame(box);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);

    _cartModel = new RowListModel(this);
    _cartDelegate = new CartDelegate(this);
    _cartList = listView(box, "cartList", _cartModel, _cartDelegate);
    // The cart never scrolls on its own. _fitLists makes it as tall as all its rows, so the outer
    // scroll area scrolls the cart together with the form.
    _cartList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Queued: a control may remove its own row, which must not happen inside the view's event.
    connect(
        _cartDelegate, &CartDelegate::clicked, this,
        [this](int row, CartDelegate::Part part) { _cartClicked(row, int(part)); }, Qt::QueuedConnection);
    layout->addWidget(_cartList);

    _emptyCart = new QWidget(box);
    _emptyCart->setObjectName(QStringLiteral("emptyCartView"));
    auto* emptyLayout = new QVBoxLayout(_emptyCart);
    auto* mark = new CartMark(_emptyCart);
    _emptyCartText = plainLabel(_emptyCart, "emptyCartText");
    _emptyCartText->setAlignment(Qt::AlignCenter);
    _emptyCartSeed = new QPushButton(_emptyCart);
    _emptyCartSeed->setObjectName(QStringLiteral("emptyCartSeedButton"));
    _emptyCartSeed->setFlat(true);
    connect(_emptyCartSeed, &QPushButton::clicked, this, &CheckoutScreen::_askSeedDemoData);
    emptyLayout->addWidget(mark, 0, Qt::AlignHCenter);
    emptyLayout->addWidget(_emptyCartText);
    emptyLayout->addWidget(_emptyCartSeed, 0, Qt::AlignHCenter);
    layout->addWidget(_emptyCart);
    // The stretch keeps the cart and the empty-cart view at the top of the column.
    layout->addStretch(1);
    return box;
}

QWidget* CheckoutScreen::_buildBottomBar()
{
    _bottomBar = new QWidget(this);
    _bottomBar->setObjectName(QStringLiteral("actionBar"));
    _bottomBar->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(_bottomBar);
    row->setContentsMargins(16, 8, 16, 8);
    auto* totals = new QVBoxLayout;
    totals->setSpacing(0);
    _totalTitle = plainLabel(_bottomBar, "totalTitleLabel");
    _total = plainLabel(_bottomBar, "totalAmountLabel");
    _total->setProperty("headline", true);
    QFont f = _total->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    _total->setFont(f);
    totals->addWidget(_totalTitle);
    totals->addWidget(_total);
    row->addLayout(totals, 1);
    _confirmButton = new QPushButton(_bottomBar);
    _confirmButton->setObjectName(QStringLiteral("confirmBillButton"));
    SnackBar::keepClearOf(_confirmButton);
    connect(_confirmButton, &QPushButton::clicked, this, &CheckoutScreen::_confirmBill);
    row->addWidget(_confirmButton);
    return _bottomBar;
}

void CheckoutScreen::retranslate()
{
    const AppLocalizations texts = l10n();
    const CheckoutArgs& args = _controller.args();
    // A transactionId means a stored bill is being edited. Together with isPurchase, this picks
    // one of four titles.
    if (args.transactionId)
        _appBar->setTitle(args.isPurchase ? texts.editPurchaseBill() : texts.editSaleBill());
    else
        _appBar->setTitle(args.isPurchase ? texts.registerPurchase() : texts.newSaleBill());
    // Only purchaseReturn gets the purchase wording; any other return type shows the sale-return
    // word.
    _returnMode->setText(KitTexts::text(args.type() == TransactionType::purchaseReturn ? KitTexts::Word::PurchaseReturn : KitTexts::Word::SaleReturn,
        texts.languageCode()));
    // The banner repeats the band's text, so it always follows the same choice of wording.
    _returnBannerText->setText(_returnMode->text());
    _tintReturn();
    // The seed action shows a fixed glyph; its meaning is carried by the tooltip and the
    // accessible name set by tip.
    _seedAction->setText(QStringLiteral("✦"));
    tip(_seedAction, texts.seedDemoData());
    const QString side = args.isPurchase ? texts.supplier() : texts.customer();
    _partyLabel->setText(side);
    tip(_addPartyButton, texts.addNew() + QLatin1Char(' ') + side);
    _billNumber->setLabel(args.isPurchase ? texts.supplierBillNoRequired() : texts.saleBillNo());
    tip(_removeAttachment, texts.clear());
    _despatch->retranslate();
    _searchMode->setText(texts.search());
    _browseMode->setText(texts.browseCategories());
    _search->setPlaceholderText(texts.searchItemsHint());
    tip(_newItemButton, texts.newItem());
    tip(_categoryBack, KitTexts::text(KitTexts::Word::Back, texts.languageCode()));
    tip(_quickAddCategoryItem, texts.quickAddItemCategory());
    _browseEmpty->setText(texts.noItemsSubCategories());
    _emptyCartText->setText(QStringLiteral("Cart is empty"));
    _emptyCartSeed->setText(texts.seedDemoData());
    _totalTitle->setText(texts.totalAmount());
    _confirmButton->setText(texts.confirmBill());
    _shownLists = ~quint64(0); // list rows carry translated texts
    // _mirror then rebuilds every list model in the new language and stores the controller's real
    // version in _shownLists again.
    _mirror();
}

void CheckoutScreen::refresh()
{
    // The reloaded lists arrive through the controller's changed signal like any other change.
    _controller.refreshLists();
}

bool CheckoutScreen::hasUnsavedWork() const
{
    return _controller.hasUnsavedLines();
}

QFuture<bool> CheckoutScreen::mayLeave()
{
    // Asked in the bill's own words: what is lost is its lines.
    if (!hasUnsavedWork()) return readyFuture(true);
    const AppLocalizationsOwn own(l10n());
    // Focus starts on the stay choice, so pressing Enter keeps the bill's lines.
    return ConfirmDialog::ask(this, own.leaveBillTitle(), own.leaveBillMessage(), own.leave(), own.stay(), true,
        ConfirmDialog::Focus::Cancel);
}

void CheckoutScreen::changeEvent(QEvent* event)
{
    Screen::changeEvent(event);
    // The return colours depend on the palette, and the banner's icon depends on the layout
    // direction, so either change repaints them.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange
        || event->type() == QEvent::LayoutDirectionChange)
        _tintReturn();
}

// The return colour is the theme's negative tone: a deep red under white text on the light
// theme, a light red under dark text on the dark one.
void CheckoutScreen::_tintReturn()
{
    if (!_controller.args().isReturn()) return;
    const QColor fill = ToneColor::of(Tone::Negative, palette());
    // The lightness threshold picks the text colour. For example, a fill with lightness 90 gets
    // white text, and one with lightness 200 gets the dark text colour.
    const QColor text = fill.lightness() < 150 ? QColor(Qt::white) : QColor(0x1C, 0x1B, 0x1F);
    // Each sheet is set only when it changes: a new one changes that widget's palette.
    const auto restyle = [](QWidget* w, const QString& sheet) {
        if (w->styleSheet() != sheet) w->setStyleSheet(sheet);
    };
    // In each sheet, %1 is the fill colour and %2 the text colour.
    restyle(_appBar, QStringLiteral("QWidget#appBar { background-color: %1; } QLabel#appBarTitle { color: %2; } "
                                    "QWidget#appBar QToolButton { color: %2; }")
                         .arg(fill.name(), text.name()));
    restyle(_returnMode, QStringLiteral("QLabel#returnModeLine { background-color: %1; color: %2; }").arg(fill.name(), text.name()));
    restyle(_returnBanner, QStringLiteral("QFrame#returnBanner { background-color: %1; border-radius: 12px; } "
                                          "QFrame#returnBanner QLabel { color: %2; background: transparent; }")
                               .arg(fill.name(), text.name()));
    // The icon is made for the page's direction and at the screen's device pixel ratio, so it is
    // turned for right-to-left pages and stays sharp on high-density screens.
    _returnBannerMark->setPixmap(
        ThemedIcon::forPage(AppIcons::Name::Reply, text, layoutDirection()).pixmap(QSize(22, 22), devicePixelRatioF()));
}

void CheckoutScreen::resizeEvent(QResizeEvent* event)
{
    Screen::resizeEvent(event);
    _arrange();
    // Each resize can change both the column arrangement and the window-relative limits of the
    // lists.
    _fitLists();
}

void CheckoutScreen::_arrange()
{
    // ResponsiveLayout::isDesktop decides between two columns side by side and one column below
    // the other.
    const bool wide = ResponsiveLayout::isDesktop(this);
    _columns->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Side by side both columns share the width; one below the other, the room left goes under
    // the cart.
    _columns->setStretch(0, wide ? 1 : 0);
    _columns->setStretch(1, 1);
}

// --- Mirroring the controller ----------------------------------------------------------------------

void CheckoutScreen::_mirror()
{
    const AppLocalizations texts = l10n();
    switch (_controller.loadState()) {
    case CheckoutController::LoadState::loading:
        _state->showLoading(texts.loading());
        break;
    case CheckoutController::LoadState::failed:
        _state->showError(QStringLiteral("Error: ") + _controller.loadError(),
            KitTexts::text(KitTexts::Word::Retry, texts.languageCode()), [this] { _controller.load(); });
        break;
    case CheckoutController::LoadState::ready:
        _state->showContent();
        break;
    }
    // The bottom bar, with the total and the confirm button, appears only once loading is done, so
    // a bill cannot be confirmed before its data is there.
    _bottomBar->setVisible(_controller.loadState() == CheckoutController::LoadState::ready);

    _mirrorParties();
    const std::optional<Party>& party = _controller.selectedParty();
    _outstanding->setVisible(party.has_value());
    if (party)
        _outstanding->setText(texts.currentOutstanding() + QStringLiteral(": ") + rupees(party->outstandingBalance));
    _overdue->setText(texts.overdueWarning());
    _overdue->setVisible(_controller.showsOverdueWarning());
    _partyGone->setText(CheckoutController::partyGoneMessage());
    // The warning appears only while the controller reports the bill's party as missing and no
    // party is selected in its place.
    _partyGone->setVisible(_controller.partyMissing() && !party);
    _reference->setVisible(_controller.referenceBillNumber().has_value());
    if (_controller.referenceBillNumber())
        _reference->setText(texts.referenceLinkedTo(*_controller.referenceBillNumber()));
    // The field is rewritten only when the controller's number differs from it. This keeps the
    // cursor where it is while the user types, because each keystroke already reached the
    // controller.
    if (_billNumber->lineEdit()->text() != _controller.billNumber()) _billNumber->setText(_controller.billNumber());

    _mirrorAttachment();
    _billDate->setText(texts.billDate(dayText(_controller.billDate())));
    _billDateButton->setText(texts.change());
    _dueDateRow->setVisible(_controller.showsDueDate());
    // With a due date, the row shows it and offers Change. Without one, it says none is set and
    // offers Set Due Date.
    if (const std::optional<QDateTime>& due = _controller.dueDate()) {
        _dueDate->setText(texts.dueDateWithDate(dayText(*due)));
        _dueDateButton->setText(texts.change());
    } else {
        _dueDate->setText(texts.noDueDateSet());
        _dueDateButton->setText(texts.setDueDate());
    }

    _despatch->mirror();
    _mirrorItemChoice();
    _mirrorCart();
    _total->setText(rupees(_controller.totalAmount()));
    // Fitting comes after every model has been reset, because the heights depend on the new row
    // counts.
    _fitLists();
}

void CheckoutScreen::_mirrorAttachment()
{
    // The attachment tile exists only on purchase bills.
    _attachmentTile->setVisible(_controller.isPurchase());
    const bool attached = _controller.hasAttachment();
    _attachmentText->setText(_controller.attachmentText());
    _attachmentText->setToolTip(_attachmentText->text());
    _attachButton->setAccessibleName(_attachmentText->text());
    _removeAttachment->setVisible(attached);
    // The mark and the border are rebuilt only when the attached state changes. On the first call
    // the pixmap is still null, so the tile is always styled once.
    if (_attachmentTile->property("attached").toBool() == attached && !_attachmentMark->pixmap().isNull()) return;
    _attachmentTile->setProperty("attached", attached);
    // Grey while nothing is attached; a paper clip in a highlighted border once something is.
    const QColor accent = ToneColor::of(Tone::Accent, palette());
    const QColor grey = ToneColor::of(Tone::Muted, palette());
    _attachmentMark->setPixmap(
        AppIcons::icon(attached ? AppIcons::Name::Attach : AppIcons::Name::AddPhoto, attached ? accent : grey)
            .pixmap(24, 24));
    // An attachment gets a 2-pixel accent border; no attachment gets a 1-pixel grey one. The
    // colour is written with its alpha via HexArgb.
    _attachmentTile->setStyleSheet(QStringLiteral("QFrame#attachmentTile { border: %1px solid %2; border-radius: 10px; }")
                                       .arg(attached ? 2 : 1)
                                       .arg((attached ? accent : grey).name(QColor::HexArgb)));
}

void CheckoutScreen::_mirrorParties()
{
    const std::optional<Party>& chosen = _controller.selectedParty();
    // Skipped when the lists are the ones already shown and the box already shows the chosen
    // party's id. With no party chosen, the id is compared with an empty string.
    if (_shownLists == _controller.listsVersion()
        && _partyCombo->currentData(RowListModel::IdRole).toString() == (chosen ? chosen->id : QString()))
        return;
    QSignalBlocker block(_partyCombo);
    QList<QVariantMap> entries = _controller.partyRows();
    // partyPlace gives the chosen party's row in the controller's list. A result below zero means
    // the party is not there, and -1 with no party leaves the box with nothing selected.
    qsizetype current = chosen ? _controller.partyPlace(chosen->id) : -1;
    // A stored bill's party from the other side is offered too, so it shows as chosen.
    if (chosen && current < 0) {
        entries.prepend(chosen->toMap());
        // For example, with three parties listed and the chosen one missing, it is put first at
        // row 0 and the others move down to rows 1 to 3.
        current = 0;
    }
    _partyModel->setRows(std::move(entries));
    _partyCombo->setCurrentIndex(int(current));
}

void CheckoutScreen::_mirrorItemChoice()
{
    const bool browse = _controller.isBrowseMode();
    _searchMode->setChecked(!browse);
    _browseMode->setChecked(browse);
    _searchMode->setFlat(browse); // the chosen way is filled, the other plain
    _browseMode->setFlat(!browse);
    _searchView->setVisible(!browse);
    _browseView->setVisible(browse);
    // Signals are blocked while writing, so the controller's own text is not sent back to
    // setSearchText.
    if (_search->text() != _controller.searchText()) {
        QSignalBlocker block(_search);
        _search->setText(_controller.searchText());
    }
    const bool listsChanged = _shownLists != _controller.listsVersion();
    // Search results are rebuilt when the lists or the search text change; empty text always gives
    // an empty model, whatever the controller holds.
    if (listsChanged || _shownSearch != _controller.searchText()) {
        _searchModel->setRows(
            _controller.searchText().isEmpty() ? QList<QVariantMap>{} : _controller.searchResultRows());
        _shownSearch = _controller.searchText();
    }
    _searchList->setVisible(!_controller.searchText().isEmpty());

    // The top level is the state with no current category: the back button is hidden, the category
    // mark is shown, and the title says all items.
    const bool top = !_controller.currentCategoryId().has_value();
    _categoryBack->setVisible(!top);
    _categoryMark->setVisible(top);
    _categoryTitle->setText(top ? l10n().allItems() : _controller.currentCategoryName());
    if (listsChanged) {
        _categoryModel->setRows(_controller.categoryRows());
        _browseModel->setRows(_controller.browseItemRows());
    }
    // The empty label shows only when there are neither child categories nor items; each list is
    // hidden on its own when it has no rows.
    const bool nothing = _controller.categories().isEmpty() && _controller.browseItems().isEmpty();
    _browseEmpty->setVisible(nothing);
    _categoryList->setVisible(!_controller.categories().isEmpty());
    _browseList->setVisible(!_controller.browseItems().isEmpty());
    // Recorded last, after the parties were compared in _mirrorParties, which _mirror runs before
    // this method. In the other order, the parties would always look up to date and never be
    // rebuilt.
    _shownLists = _controller.listsVersion();
}

void CheckoutScreen::_mirrorCart()
{
    // The cart is rebuilt from the controller on every mirror, with no version check.
    QList<QVariantMap> rows;
    for (const CartItem& line : _controller.cart()) {
        QString subtitle = QStringLiteral("Rate: ") + rupees(line.rate);
        // Discount appears only when above zero. For a line at rate 100 with discount 5 and GST
        // 18, the subtitle reads Rate, then Disc, then GST: 18%.
        if (line.discount > 0) subtitle += QStringLiteral(" | Disc: ") + rupees(line.discount);
        if (const std::optional<double> gst = _controller.lineGstRate(line))
            subtitle += QStringLiteral(" | GST: ") + QString::number(*gst, 'f', QLocale::FloatingPointShortest) + QLatin1Char('%');
        rows.append({
            {QStringLiteral("title"), line.item.name + QStringLiteral(" x ") + MoneyFormatter::quantity(line.quantity)},
            {QStringLiteral("subtitle"), subtitle},
            {QStringLiteral("amount"), rupees(line.amount())},
            {QStringLiteral("quantity"), MoneyFormatter::quantity(line.quantity)},
        });
    }
    _cartModel->setRows(rows);
    _cartList->setVisible(!rows.isEmpty());
    _emptyCart->setVisible(rows.isEmpty());
}

void CheckoutScreen::_fitLists()
{
    // The lists sit in the scrolling column: each is as tall as its rows, the search results at
    // most 30 % of the window and the browse lists at most 40 %, scrolling inside beyond that.
    const int window = std::max(300, this->window() ? this->window()->height() : height());
    const auto fit = [](QListView* list, int maxHeight) {
        const int rows = list->model()->rowCount();
        const int rowHeight = rows > 0 ? list->sizeHintForRow(0) : 0;
        // For example, five rows of 40 pixels with no frame need 200 pixels, which fits under 240;
        // twenty such rows are capped at 240 and scroll inside. An empty list gets height 0.
        list->setFixedHeight(std::min(maxHeight, rows * rowHeight + 2 * list->frameWidth()));
    };
    fit(_searchList, window * 30 / 100);
    fit(_categoryList, window * 40 / 100);
    fit(_browseList, window * 40 / 100);
    const int rows = _cartModel->rowCount();
    // The cart has no limit: it takes every row's height and leaves the scrolling to the page.
    _cartList->setFixedHeight(rows > 0 ? rows * _cartList->sizeHintForRow(0) : 0);
}

// --- Actions -------------------------------------------------------------------------------------

void CheckoutScreen::_addParty()
{
    act("Add party", [&] {
        const QFuture<QVariant> result = scope().nav().pushNamed(
            QStringLiteral("AddPartyScreen"), {{QStringLiteral("isSupplier"), _controller.isPurchase()}});
        onResultReady(result, this, [this](const QVariant& value) {
            // A result that is not a map, such as leaving the add-party screen without saving, is
            // ignored.
            if (value.typeId() != QMetaType::QVariantMap) return;
            act("Add party", [&] { _controller.partyAdded(Party::fromMap(value.toMap())); });
        });
    });
}

void CheckoutScreen::_addItem(const std::optional<QString>& categoryName)
{
    act("Add item", [&] {
        QVariantMap args;
        // A given category name is sent as the initial category name, and the current category's
        // id is sent too whenever one is open.
        if (categoryName) args.insert(QStringLiteral("initialCategoryName"), *categoryName);
        if (_controller.currentCategoryId())
            args.insert(QStringLiteral("initialCategoryId"), *_controller.currentCategoryId());
        const QFuture<QVariant> result = scope().nav().pushNamed(QStringLiteral("/add_item"), args);
        onResultReady(result, this, [this](const QVariant& value) {
            if (value.typeId() != QMetaType::QVariantMap) return;
            act("Add item", [&] {
                const Item item = Item::fromMap(value.toMap());
                _controller.itemAdded(item);
                // The new item is first given to the controller, then offered straight away in the
                // add-to-cart dialog.
                AddToCartDialog::open(this, _controller, item);
            });
        });
    });
}

void CheckoutScreen::_openAddToCart(const QVariantMap& itemRow)
{
    act("Add to cart", [&] { AddToCartDialog::open(this, _controller, Item::fromMap(itemRow)); });
}

void CheckoutScreen::_pickBillDate()
{
    const AppLocalizations texts = l10n();
    // The picker is bounded by the controller's earliest and latest bill dates. A cancelled pick
    // yields nullopt and leaves the date as it was.
    const QFuture<std::optional<QDate>> picked = DatePickerDialog::pick(this, _controller.billDate().date(),
        _controller.earliestBillDate(), _controller.latestBillDate(), texts.ok(), texts.cancel());
    onResultReady(picked, this, [this](const std::optional<QDate>& day) {
        if (day) _controller.setBillDate(*day);
    });
}

void CheckoutScreen::_pickDueDate()
{
    const AppLocalizations texts = l10n();
    // The picker starts at the due date if one is set, otherwise at the bill date.
    const QDate current = _controller.dueDate() ? _controller.dueDate()->date() : _controller.billDate().date();
    const QFuture<std::optional<QDate>> picked = DatePickerDialog::pick(
        this, current, _controller.earliestDueDate(), _controller.latestDueDate(), texts.ok(), texts.cancel());
    onResultReady(picked, this, [this](const std::optional<QDate>& day) {
        if (day) _controller.setDueDate(*day);
    });
}

void CheckoutScreen::_askSeedDemoData()
{
    const AppLocalizations texts = l10n();
    const QFuture<bool> answer = ConfirmDialog::ask(this, QStringLiteral("Seed Demo Data?"),
        QStringLiteral("This will add some demo items and parties to your local database."), QStringLiteral("Seed"),
        texts.cancel());
    onResultReady(answer, this, [this](bool seed) {
        if (seed) _controller.seedDemoData();
    });
}

void CheckoutScreen::_pickAttachment()
{
    const AppLocalizations texts = l10n();
    AttachmentSourceSheet* sheet = AttachmentSourceSheet::open(this, texts);
    connect(sheet, &AttachmentSourceSheet::chosen, this, [this](CheckoutController::AttachmentSource source) {
        // Every source other than the camera is handled by the controller itself.
        if (source != CheckoutController::AttachmentSource::camera) {
            _controller.pickAttachmentFile(source);
            return;
        }
        // Failures from the photo module are reported to the controller the same way, whether they
        // come through the callback or as a thrown AppException.
        const auto failed = [this](const QString& error) { _controller.attachmentPickFailed(error); };
        try {
            AppModule::get<PhotoModule>().takePhoto(this, l10n(), this, [this](const QString& photo) {
                _controller.attachFile(photo);
                QFile::remove(photo); // the attachment store keeps its own copy
            }, failed);
        } catch (const AppException& e) {
            failed(e.message());
        }
    });
}

void CheckoutScreen::_cartClicked(int row, int part)
{
    // The int carried through the queued connection is turned back into the delegate's Part.
    switch (CartDelegate::Part(part)) {
    case CartDelegate::Part::remove:
        _controller.removeLine(row);
        break;
    case CartDelegate::Part::minus:
        _controller.decrementLine(row);
        break;
    case CartDelegate::Part::plus:
        _controller.incrementLine(row);
        break;
    case CartDelegate::Part::quantity:
        // Typing an exact quantity opens a dialog for that row instead of changing it here.
        QuantityDialog::open(this, _controller, row);
        break;
    }
}

void CheckoutScreen::_confirmBill()
{
    if (!_despatch->validate()) return; // refused at its field, the section opened to show it
    // startPayment gives no draft when the bill cannot go to payment yet; then no dialog opens.
    if (const std::optional<CheckoutController::PaymentDraft> draft = _controller.startPayment())
        PaymentDialog::open(this, _controller, *draft);
}
