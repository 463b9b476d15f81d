/*
 * Builds the parties tab around a PartyListController. The constructor lays out the type switch,
 * the search row with the re-sync button, two total boxes, and a stack holding either the card
 * list or an empty notice. That pane sits inside a StateView and then a ListDetailLayout, and each
 * widget's signal goes to the controller. The controller's changed signal runs _mirror, which
 * refreshes state, texts, totals and the ledger pane; filtered refreshes only the totals and the
 * list-or-notice choice. Opening, editing and adding rows end in the split layout or a
 * PartyDialog, and a saved dialog reloads the controller.
 */
#include "party_list_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/utils/display_text.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/empty_notice.h"
#include "core/widgets/floating_button.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/list_detail_layout.h"
#include "core/widgets/row_card_delegate.h"
#include "core/widgets/search_field.h"
#include "core/widgets/segmented_switch.h"
#include "core/widgets/state_view.h"
#include "core/widgets/themed_icon.h"
#include "core/widgets/tone.h"
#include "features/parties/screens/party_dialog.h"
#include "features/parties/screens/party_ledger_screen.h"

namespace {

// A box of one total: its caption above the figure, tinted in the total's tone.
QWidget* totalBox(QWidget* parent, const char* objectName, Tone tone, QLabel** caption, ToneLabel** figure)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QLatin1String(objectName));
    box->setAttribute(Qt::WA_StyledBackground);
    // Only Tone::Negative gets the red hex; every other tone, Positive included, gets the green.
    const QString color = tone == Tone::Negative ? QStringLiteral("E53935") : QStringLiteral("43A047");
    // Colours are #AARRGGBB, so the red box fills with #1FE53935 and borders with #59E53935: the
    // same hue, with the border more opaque than the fill. The #name selector keeps the sheet off
    // the caption and figure, which are QFrames too (QLabel derives from QFrame) but carry other
    // names.
    box->setStyleSheet(
        QStringLiteral("QFrame#%1 { background-color: #1F%2; border: 1px solid #59%2; border-radius: 12px; }")
            .arg(QLatin1String(objectName), color));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(2);
    auto* label = new ToneLabel(box, tone);
    label->setObjectName(QLatin1String(objectName) + QStringLiteral("Caption"));
    column->addWidget(label);
    auto* value = new ToneLabel(box, tone);
    value->setObjectName(QLatin1String(objectName) + QStringLiteral("Total"));
    QFont f = value->font();
    f.setBold(true);
    // The figure is drawn at 1.2 times the caption's size, so a 10-point caption sits over a
    // 12-point total.
    f.setPointSizeF(f.pointSizeF() * 1.2);
    value->setFont(f);
    column->addWidget(value);
    *caption = label;
    *figure = value;
    return box;
}

} // namespace

PartyListScreen::PartyListScreen(AppScope& scope, QWidget* parent) : Screen(scope, parent), _controller(scope)
{
    setObjectName(QStringLiteral("partyListScreen"));
    showMessagesOf(&_controller);
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);

    auto* listPane = new QWidget;
    listPane->setObjectName(QStringLiteral("partyListPane"));
    auto* paneLayout = new QVBoxLayout(listPane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(listPane);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 10, 12, 0);
    column->setSpacing(8);

    // Segment 0 is customers and segment 1 suppliers; the connection below and _mirror() rely on
    // this order.
    _types = new SegmentedSwitch(content);
    _types->setObjectName(QStringLiteral("partyTypeSwitch"));
    _types->addSegment(QStringLiteral("customersTab"), AppIcons::Name::Person);
    _types->addSegment(QStringLiteral("suppliersTab"), AppIcons::Name::Business);
    column->addWidget(_types);

    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(4);
    _search = new SearchField(QStringLiteral("partySearch"), QStringLiteral("clearSearchButton"), content);
    searchRow->addWidget(_search, 1);
    // The re-sync button stands where the clear button does while there is no search text.
    _resync = new QToolButton(content);
    _resync->setObjectName(QStringLiteral("resyncBalancesButton"));
    _resync->setAutoRaise(true);
    ThemedIcon::follow(_resync, AppIcons::Name::Sync);
    searchRow->addWidget(_resync);
    column->addLayout(searchRow);

    auto* totals = new QHBoxLayout;
    totals->setSpacing(10);
    totals->addWidget(totalBox(content, "toPayBox", Tone::Negative, &_toPayCaption, &_toPay), 1);
    totals->addWidget(totalBox(content, "toGetBox", Tone::Positive, &_toGetCaption, &_toGet), 1);
    column->addLayout(totals);

    // The stack shows either the list or _nobody, and _mirrorTotals() picks which from the shown
    // count.
    _rows = new QStackedWidget(content);
    _list = new CardListView(QStringLiteral("partyList"), _rows);
    _list->setSelectionMode(QAbstractItemView::SingleSelection);
    _list->setModel(_controller.shownParties());
    // Each card is built at paint time from the row and the current localizations, so a language
    // change shows on the next repaint.
    _delegate = new RowCardDelegate([this](const QVariantMap& row) { return _controller.card(row, l10n()); },
        RowCardDelegate::Look::Tile, 1, _list);
    _list->setItemDelegate(_delegate);
    _list->setBottomRoom(72);
    _rows->addWidget(_list);
    _nobody = new EmptyNotice(QStringLiteral("noOneFound"), AppIcons::Name::People, 56, _rows);
    _rows->addWidget(_nobody);
    column->addWidget(_rows, 1);

    // The StateView wraps the whole content column, so loading and error states cover the switch,
    // search and totals as well as the rows.
    _state = new StateView(content, listPane);
    paneLayout->addWidget(_state);
    _newParty = new FloatingButton(QStringLiteral("newPartyButton"), listPane);
    _newParty->setIcon(AppIcons::icon(AppIcons::Name::PersonAdd, Qt::white));
    _split = new ListDetailLayout(listPane, this);
    _split->detailPane()->setObjectName(QStringLiteral("partyLedgerPane"));
    _split->hint()->setObjectName(QStringLiteral("selectPartyHint"));
    root->addWidget(_split);

    // Index 1 selects suppliers, and any other index selects customers.
    connect(_types, &SegmentedSwitch::chosen, &_controller,
        [this](int index) { _controller.setType(index == 1 ? PartyType::supplier : PartyType::customer); });
    connect(_search, &SearchField::textChanged, &_controller, &PartyListController::setSearch);
    connect(_resync, &QToolButton::clicked, &_controller, &PartyListController::resync);
    connect(_newParty, &QPushButton::clicked, this, [this] { addParty(); });
    // A click on a card and an activation of the row both open the party; only the card's action
    // button edits it.
    connect(_delegate, &RowCardDelegate::rowClicked, this, [this](const QModelIndex& index) { openRow(index.row()); });
    connect(_list, &QListView::activated, this, [this](const QModelIndex& index) { openRow(index.row()); });
    connect(
        _delegate, &RowCardDelegate::actionClicked, this, [this](const QModelIndex& index) { editRow(index.row()); });
    connect(&_controller, &ScreenController::changed, this, &PartyListScreen::_mirror);
    _controller.followView(this);
    connect(&_controller, &PartyListController::filtered, this, &PartyListScreen::_mirrorTotals);
    connect(_split, &ListDetailLayout::widthChanged, this, &PartyListScreen::_mirrorLedger);

    // retranslate() sets every text and runs _mirror() once, so the widgets match the controller
    // before start() begins loading.
    setDefaultFocus(_search->lineEdit());
    retranslate();
    _controller.start();
}

PartyLedgerView* PartyListScreen::ledgerView() const
{
    // qobject_cast yields null when there is no detail or when the detail is not a
    // PartyLedgerView.
    return qobject_cast<PartyLedgerView*>(_split->detail());
}

bool PartyListScreen::isWide() const
{
    return _split->isWide();
}

void PartyListScreen::retranslate()
{
    const AppLocalizations t = l10n();
    _types->setSegmentText(0, t.customers());
    _types->setSegmentText(1, t.suppliers());
    _search->setPlaceholderText(t.searchHint());
    _search->setClearText(t.clear());
    _resync->setToolTip(t.syncBalancesTooltip());
    _resync->setAccessibleName(t.syncBalancesTooltip());
    _toPayCaption->setText(t.toPay());
    _toGetCaption->setText(t.toGet());
    _nobody->text()->setText(t.noOneFound());
    _split->hint()->setText(t.selectPartyLedger());
    _mirror();
}

void PartyListScreen::_mirror()
{
    const AppLocalizations t = l10n();
    // Loading takes precedence over an error, and an error over content; Retry reloads the
    // controller.
    if (_controller.isLoading())
        _state->showLoading(QString());
    else if (!_controller.error().isEmpty())
        _state->showError(_controller.error(), KitTexts::text(KitTexts::Word::Retry, t.languageCode()),
            [this] { _controller.load(); });
    else
        _state->showContent();
    const bool supplier = _controller.type() == PartyType::supplier;
    // The switch is set only when it shows the other segment, so a state already shown is not set
    // again.
    if (_types->current() != (supplier ? 1 : 0)) _types->setCurrent(supplier ? 1 : 0);
    // The re-sync button shows only while the search is empty.
    _resync->setVisible(_controller.search().isEmpty());
    _newParty->setText((supplier ? t.newSupplier() : t.newCustomer()).toUpper());
    _newParty->reposition();
    _mirrorTotals();
    // The delegate reads the controller as it paints, so the rows are repainted to pick up the new
    // state.
    _list->viewport()->update();
    _mirrorLedger();
}

void PartyListScreen::_mirrorTotals()
{
    _toPay->setText(DisplayText::wholeRupees(_controller.toPayTotal()));
    _toGet->setText(DisplayText::wholeRupees(_controller.toGetTotal()));
    // The cast gives both branches of the conditional one type; the empty notice replaces the list
    // when no party passes the filter.
    _rows->setCurrentWidget(_controller.shownCount() == 0 ? static_cast<QWidget*>(_nobody) : _list);
}

void PartyListScreen::_mirrorLedger()
{
    const std::optional<Party>& selected = _controller.selected();
    // On a narrow window, or with nobody selected, the pane shows the hint and no ledger.
    if (!_split->isWide() || !selected) return _split->showHint();
    // The pane is keyed by the party's id: another party gets a view of its own.
    if (PartyLedgerView* view = ledgerView(); view && view->controller().party().id == selected->id)
        view->setParty(*selected);
    else
        _split->setDetail(new PartyLedgerView(scope(), *selected));
}

void PartyListScreen::openRow(int shownRow)
{
    // Indices outside the shown rows are ignored, so a stale index from the view does nothing.
    if (shownRow < 0 || shownRow >= _controller.shownCount()) return;
    act("Open party", [&] {
        // The party is copied before the layout opens, so the callbacks below work on this row's
        // party.
        const Party party = _controller.partyAt(shownRow);
        // The first callback selects the party for the wide layout, the second builds a page of
        // its own for the narrow one, and the third reloads the list.
        _split->open([&] { _controller.select(party); }, [&] { return new PartyLedgerScreen(scope(), party); },
            [this] { _controller.load(); });
    });
}

PartyDialog* PartyListScreen::editRow(int shownRow)
{
    // This returns null for an index outside the shown rows, and stays null if act() does not run
    // the step.
    if (shownRow < 0 || shownRow >= _controller.shownCount()) return nullptr;
    PartyDialog* dialog = nullptr;
    act("Edit party", [&] { dialog = _openDialog(_controller.partyAt(shownRow)); });
    return dialog;
}

PartyDialog* PartyListScreen::addParty()
{
    // With no party, the dialog opens empty to add a new one.
    return _openDialog(std::nullopt);
}

PartyDialog* PartyListScreen::_openDialog(const std::optional<Party>& party)
{
    PartyDialog* dialog = PartyDialog::open(this, scope(), party);
    // A saved party reloads the controller, so the rows and the To Pay and To Get totals include
    // it.
    connect(dialog, &PartyDialog::saved, &_controller, [this] { _controller.load(); });
    return dialog;
}
