/*
 * Builds the items tab as a list pane and puts it into a ListDetailLayout, which shows either the
 * pane alone or the pane beside a detail area. The pane holds the low-stock banner, a header with
 * back and clear buttons, a chip row of sub-categories, and the card list or an empty notice, all
 * wrapped in a StateView, with a floating button over it. Every changed signal from the controller
 * runs _mirror, which brings the state, banner, header, chips, empty notice and detail pane up to
 * date. Taps go through openRow, and edits and additions go through _openForm. The controller owns
 * both the item list model and the filtering state; the screen only reads it and forwards user
 * actions.
 */
#include "item_list_screen.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/async/guarded.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/empty_notice.h"
#include "core/widgets/floating_button.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/list_detail_layout.h"
#include "core/widgets/navigator.h"
#include "core/widgets/row_card_delegate.h"
#include "core/widgets/state_view.h"
#include "core/widgets/themed_icon.h"
#include "core/widgets/tone.h"
#include "features/inventory/screens/item_ledger_screen.h"
#include "features/inventory/widgets/item_ledger_view.h"

ItemListScreen::ItemListScreen(AppScope& scope, QWidget* parent) : Screen(scope, parent), _controller(scope)
{
    setObjectName(QStringLiteral("itemListScreen"));
    showMessagesOf(&_controller);
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* listPane = new QWidget;
    listPane->setObjectName(QStringLiteral("itemListPane"));
    auto* paneLayout = new QVBoxLayout(listPane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(listPane);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(6);

    // WA_StyledBackground lets the style sheet paint this frame's background. The eight-digit
    // colours are #AARRGGBB, so the fill and the border are the same colour at two alphas.
    _banner = new QFrame(content);
    _banner->setObjectName(QStringLiteral("lowStockBanner"));
    _banner->setAttribute(Qt::WA_StyledBackground);
    _banner->setStyleSheet(
        QStringLiteral("QFrame#lowStockBanner { background-color: #26E53935; border: 1px solid #66E53935;"
                       " border-radius: 12px; }"));
    auto* bannerRow = new QHBoxLayout(_banner);
    bannerRow->setContentsMargins(12, 10, 12, 10);
    auto* warning = new QLabel(_banner);
    warning->setObjectName(QStringLiteral("lowStockMark"));
    ThemedIcon::follow(warning, AppIcons::Name::Warning, Tone::Negative, 28);
    bannerRow->addWidget(warning, 0, Qt::AlignTop);
    auto* bannerText = new QVBoxLayout;
    bannerText->setSpacing(2);
    _bannerTitle = new ToneLabel(_banner, Tone::Negative);
    _bannerTitle->setObjectName(QStringLiteral("lowStockTitle"));
    // The same bold font is reused for the header's heading below.
    QFont bold = _bannerTitle->font();
    bold.setBold(true);
    _bannerTitle->setFont(bold);
    _bannerTitle->setWordWrap(true);
    bannerText->addWidget(_bannerTitle);
    _bannerSub = new ToneLabel(_banner, Tone::Muted);
    _bannerSub->setObjectName(QStringLiteral("lowStockSub"));
    _bannerSub->setWordWrap(true);
    bannerText->addWidget(_bannerSub);
    bannerRow->addLayout(bannerText, 1);
    // The column has no side margins, so the banner is wrapped to get an inset of 12 pixels on
    // each side, while the list keeps the full width.
    auto* bannerMargin = new QHBoxLayout;
    bannerMargin->setContentsMargins(12, 0, 12, 0);
    bannerMargin->addWidget(_banner);
    column->addLayout(bannerMargin);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(8, 0, 12, 0);
    _back = new QToolButton(content);
    _back->setObjectName(QStringLiteral("backToAllButton"));
    _back->setAutoRaise(true);
    ThemedIcon::follow(_back, AppIcons::Name::Back);
    header->addWidget(_back);
    _heading = new QLabel(content);
    _heading->setObjectName(QStringLiteral("itemListHeading"));
    _heading->setTextFormat(Qt::PlainText);
    _heading->setFont(bold);
    // An ignored horizontal size policy and a zero minimum width keep a long category name from
    // widening the pane; the label is clipped instead.
    _heading->setMinimumWidth(0);
    _heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addSpacing(4);
    header->addWidget(_heading, 1);
    _clear = new QPushButton(content);
    _clear->setObjectName(QStringLiteral("clearFilterButton"));
    _clear->setFlat(true);
    header->addWidget(_clear);
    column->addLayout(header);

    _chipArea = new ChipRow(QStringLiteral("categoryChips"), content);
    column->addWidget(_chipArea);

    _list = new CardListView(QStringLiteral("itemList"), content);
    _list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The model belongs to the controller, so filtering changes the rows without the screen
    // touching the model.
    _list->setModel(_controller.shownItems());
    // Each card is built from its row map when it is drawn, using the current localizations. That
    // is why _mirror only needs a viewport update to show new texts.
    _delegate = new RowCardDelegate([this](const QVariantMap& row) { return _controller.card(row, l10n()); },
        RowCardDelegate::Look::Card, 1, _list);
    _list->setItemDelegate(_delegate);
    // Room under the last card for the floating button.
    _list->setBottomRoom(72);
    column->addWidget(_list, 1);
    _noItems = new EmptyNotice(QStringLiteral("noItemsNotice"), AppIcons::Name::Inventory, 56, content);
    _noItems->hide();
    column->addWidget(_noItems, 1);

    // The StateView wraps the content, so loading and error states replace the whole column,
    // including the banner and chips.
    _state = new StateView(content, listPane);
    paneLayout->addWidget(_state);
    // The floating button is a child of the pane but not in its layout, so it floats over the list
    // and must be repositioned when its text changes.
    _newItem = new FloatingButton(QStringLiteral("newItemButton"), listPane);
    _newItem->setIcon(AppIcons::icon(AppIcons::Name::Add, Qt::white));
    _split = new ListDetailLayout(listPane, this);
    _split->detailPane()->setObjectName(QStringLiteral("itemDetailPane"));
    _split->hint()->setObjectName(QStringLiteral("selectItemHint"));
    root->addWidget(_split);

    connect(_back, &QToolButton::clicked, &_controller, &ItemListController::resetFilter);
    connect(_clear, &QPushButton::clicked, &_controller, &ItemListController::resetFilter);
    connect(_newItem, &QPushButton::clicked, this, &ItemListScreen::addItem);
    // A mouse click on a card and keyboard activation both lead to openRow.
    connect(_delegate, &RowCardDelegate::rowClicked, this, [this](const QModelIndex& index) { openRow(index.row()); });
    connect(_list, &QListView::activated, this, [this](const QModelIndex& index) { openRow(index.row()); });
    connect(
        _delegate, &RowCardDelegate::actionClicked, this, [this](const QModelIndex& index) { editRow(index.row()); });
    // Crossing between a narrow and a wide width only needs the detail pane updated, not a full
    // _mirror.
    connect(&_controller, &ScreenController::changed, this, &ItemListScreen::_mirror);
    _controller.followView(this);
    connect(_split, &ListDetailLayout::widthChanged, this, &ItemListScreen::_mirrorDetail);

    setDefaultFocus(_list);
    // retranslate ends in _mirror, so the widgets show the controller's state before start()
    // begins loading.
    retranslate();
    _controller.start();
}

void ItemListScreen::retranslate()
{
    // Fixed texts are set here; texts that depend on the controller's state are left to _mirror.
    const AppLocalizations t = l10n();
    _back->setToolTip(t.backToAll());
    _back->setAccessibleName(t.backToAll());
    _clear->setText(t.clear());
    _bannerSub->setText(t.lowStockSub());
    _split->hint()->setText(t.selectItemLedger());
    _newItem->setText(t.newItem().toUpper());
    // The button's size follows its text, so it is placed again after the text changes.
    _newItem->reposition();
    _mirror();
}

void ItemListScreen::_mirror()
{
    const AppLocalizations t = l10n();
    // Loading wins over an error, and an error wins over content. Retry reloads through the
    // controller.
    if (_controller.isLoading())
        _state->showLoading(QString());
    else if (!_controller.error().isEmpty())
        _state->showError(_controller.error(), KitTexts::text(KitTexts::Word::Retry, t.languageCode()),
            [this] { _controller.load(); });
    else
        _state->showContent();

    // No count yet hides the banner and keeps its last title. A count of 3 shows "3 " followed by
    // the alert text; a count of 0 hides the banner.
    const std::optional<int> low = _controller.lowStockCount();
    _banner->setVisible(low && *low > 0);
    if (low) _bannerTitle->setText(QString::number(*low) + QLatin1Char(' ') + t.lowStockAlert());

    // At the top level the back and clear buttons are hidden and the heading names all items.
    // Inside a category both buttons reset the filter, and the heading reads "<filtering>:
    // <category name>".
    const bool top = _controller.atTop();
    _back->setVisible(!top);
    _clear->setVisible(!top);
    _heading->setText(top ? t.allItems() : t.filtering() + QStringLiteral(": ") + _controller.openCategoryName());
    _mirrorChips();
    // A level with no items says so: an open category has none of its own, or the business has
    // no items (and, at the top, no categories either).
    const bool none = _controller.shownCount() == 0;
    _noItems->text()->setText(
        top && _controller.subCategories().isEmpty() ? t.noItemsSubCategories() : t.noItemsInCategory());
    _noItems->setVisible(none);
    _list->setVisible(!none);
    // The cards read the controller when they paint, so an update is enough to redraw them with
    // the new state and texts.
    _list->viewport()->update();
    _mirrorDetail();
}

void ItemListScreen::_mirrorChips()
{
    // Visibility is checked on every call, but the chips are rebuilt only when the controller's
    // sub-categories version differs from the one they were made for.
    _chipArea->setVisible(!_controller.subCategories().isEmpty());
    if (_controller.subCategoriesVersion() == _chipsVersion) return;
    _chipsVersion = _controller.subCategoriesVersion();
    // A shop that imported its catalogue has thousands of categories: the row makes the chips it
    // comes near, a batch at a time.
    const QList<Category> categories = _controller.subCategories();
    // The list is captured by value, so chips made later in a batch still see the categories as
    // they were when the row was filled.
    _chipArea->setChips(int(categories.size()), [this, categories](int i) {
        const Category& category = categories.at(i);
        auto* chip = new QToolButton;
        // The category id in the object name makes each chip's name unique to its category.
        chip->setObjectName(QStringLiteral("categoryChip_") + category.id);
        chip->setText(category.name);
        ThemedIcon::follow(chip, AppIcons::Name::Folder);
        chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        chip->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid palette(mid); border-radius: 16px;"
                                           " padding: 6px 12px; }"));
        // The category is captured by value, so a click opens exactly the category shown on that
        // chip.
        connect(chip, &QToolButton::clicked, &_controller, [this, category] { _controller.openCategory(category); });
        return chip;
    });
}

// Returns null when the split has no detail or its detail is not an ItemLedgerView.
ItemLedgerView* ItemListScreen::detailView() const
{
    return qobject_cast<ItemLedgerView*>(_split->detail());
}

bool ItemListScreen::isWide() const
{
    return _split->isWide();
}

void ItemListScreen::_mirrorDetail()
{
    const std::optional<Item>& selected = _controller.selectedItem();
    // On a narrow window, or with nothing selected, the split shows its hint.
    if (!_split->isWide() || !selected) return _split->showHint();
    // The pane is keyed by the item's id: another item gets a view of its own.
    if (ItemLedgerView* view = detailView(); view && view->controller().item().id == selected->id)
        view->setItem(*selected);
    else
        _split->setDetail(new ItemLedgerView(scope(), *selected));
}

void ItemListScreen::openRow(int shownRow)
{
    // Indexes outside the shown items are ignored.
    if (shownRow < 0 || shownRow >= _controller.shownCount()) return;
    act("Open item", [&] {
        const Item item = _controller.itemAt(shownRow);
        // The split receives three callbacks: selecting in place for a wide window, building a
        // page of its own for a narrow one, and reloading the list, which the header says runs
        // when that page closes.
        _split->open([&] { _controller.select(item); }, [&] { return new ItemLedgerScreen(scope(), item); },
            [this] { _controller.load(); });
    });
}

void ItemListScreen::editRow(int shownRow)
{
    // Editing is allowed only when the controller permits it and the row is in range.
    if (!_controller.canEdit() || shownRow < 0 || shownRow >= _controller.shownCount()) return;
    // The form receives the item as a map under "item"; a new item opens the form with no
    // arguments.
    act("Edit item", [&] { _openForm({{QStringLiteral("item"), _controller.itemAt(shownRow).toMap()}}); });
}

void ItemListScreen::addItem()
{
    act("New item", [&] { _openForm({}); });
}

void ItemListScreen::_openForm(const QVariantMap& arguments)
{
    // The form's result decides whether the list reloads. Errors other than cancellation are only
    // logged.
    onSettled(
        scope().nav().pushNamed(QStringLiteral("/add_item"), arguments), this,
        [this](const QVariant& result) {
            // The form returns the saved item; left without saving it returns nothing.
            if (result.isValid() && !result.isNull()) _controller.load();
        },
        [](const AppError& error) {
            if (!error.isCancellation()) qWarning().noquote() << QStringLiteral("Item form: ") + error.logText();
        });
}
