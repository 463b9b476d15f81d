#include "party_list_screen.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/async/guarded.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/floating_button.h"
#include "core/widgets/glyph_icon.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/navigator.h"
#include "core/widgets/responsive_layout.h"
#include "core/widgets/row_card_delegate.h"
#include "core/widgets/segmented_switch.h"
#include "core/widgets/state_view.h"
#include "core/widgets/tone.h"
#include "features/parties/controllers/rupees.h"
#include "features/parties/screens/party_dialog.h"
#include "features/parties/screens/party_ledger_screen.h"

namespace {

QWidget* totalBox(QWidget* parent, const char* objectName, Tone tone, QLabel** caption, ToneLabel** figure)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QLatin1String(objectName));
    box->setAttribute(Qt::WA_StyledBackground);
    const QString color = tone == Tone::Negative ? QStringLiteral("#E53935") : QStringLiteral("#43A047");
    box->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: %2; border: 1px solid %3; border-radius: 12px; }")
                           .arg(QLatin1String(objectName), QStringLiteral("#1F") + color.mid(1),
                                QStringLiteral("#59") + color.mid(1)));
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
    root->setSpacing(0);

    _listPane = new QWidget(this);
    _listPane->setObjectName(QStringLiteral("partyListPane"));
    auto* paneLayout = new QVBoxLayout(_listPane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(_listPane);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 10, 12, 0);
    column->setSpacing(8);

    _types = new SegmentedSwitch(content);
    _types->setObjectName(QStringLiteral("partyTypeSwitch"));
    _types->addSegment(QStringLiteral("customersTab"), Glyph::Person);
    _types->addSegment(QStringLiteral("suppliersTab"), Glyph::Business);
    column->addWidget(_types);

    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(4);
    _search = new QLineEdit(content);
    _search->setObjectName(QStringLiteral("partySearch"));
    GlyphIcon::follow(_search, _search->addAction(QIcon(), QLineEdit::LeadingPosition), Glyph::Search);
    searchRow->addWidget(_search, 1);
    _clearSearch = new QToolButton(content);
    _clearSearch->setObjectName(QStringLiteral("clearSearchButton"));
    _clearSearch->setAutoRaise(true);
    GlyphIcon::follow(_clearSearch, Glyph::Clear);
    searchRow->addWidget(_clearSearch);
    _resync = new QToolButton(content);
    _resync->setObjectName(QStringLiteral("resyncBalancesButton"));
    _resync->setAutoRaise(true);
    GlyphIcon::follow(_resync, Glyph::Refresh);
    searchRow->addWidget(_resync);
    column->addLayout(searchRow);

    auto* totals = new QHBoxLayout;
    totals->setSpacing(10);
    totals->addWidget(totalBox(content, "toPayBox", Tone::Negative, &_toPayCaption, &_toPay), 1);
    totals->addWidget(totalBox(content, "toGetBox", Tone::Positive, &_toGetCaption, &_toGet), 1);
    column->addLayout(totals);

    _rows = new QStackedWidget(content);
    _list = new CardListView(QStringLiteral("partyList"), _rows);
    _list->setSelectionMode(QAbstractItemView::SingleSelection);
    _list->setModel(_controller.shownParties());
    _delegate = new RowCardDelegate([this](const QVariantMap& row) { return _controller.card(row, l10n()); },
                                    RowCardDelegate::Look::Tile, 1, _list);
    _list->setItemDelegate(_delegate);
    _list->setBottomRoom(72);
    _rows->addWidget(_list);
    _nobody = new QWidget(_rows);
    _nobody->setObjectName(QStringLiteral("noOneFound"));
    auto* nobody = new QVBoxLayout(_nobody);
    nobody->addStretch(1);
    auto* people = new QLabel(_nobody);
    GlyphIcon::follow(people, Glyph::People, Tone::Muted, 56);
    nobody->addWidget(people, 0, Qt::AlignHCenter);
    _nobodyText = new ToneLabel(_nobody, Tone::Muted);
    _nobodyText->setObjectName(QStringLiteral("noOneFoundText"));
    _nobodyText->setAlignment(Qt::AlignCenter);
    nobody->addWidget(_nobodyText);
    nobody->addStretch(2);
    _rows->addWidget(_nobody);
    column->addWidget(_rows, 1);

    _state = new StateView(content, _listPane);
    paneLayout->addWidget(_state);
    _newParty = new FloatingButton(QStringLiteral("newPartyButton"), _listPane);
    _newParty->setIcon(GlyphIcon::icon(Glyph::PersonAdd, Qt::white, 20));
    root->addWidget(_listPane);

    _divider = new QWidget(this);
    _divider->setObjectName(QStringLiteral("partyListDivider"));
    _divider->setFixedWidth(1);
    _divider->setAttribute(Qt::WA_StyledBackground);
    _divider->setStyleSheet(QStringLiteral("background-color: palette(mid);"));
    root->addWidget(_divider);
    _ledgerPane = new QStackedWidget(this);
    _ledgerPane->setObjectName(QStringLiteral("partyLedgerPane"));
    _selectHint = new ToneLabel(_ledgerPane, Tone::Muted);
    _selectHint->setObjectName(QStringLiteral("selectPartyHint"));
    _selectHint->setAlignment(Qt::AlignCenter);
    _selectHint->setWordWrap(true);
    _ledgerPane->addWidget(_selectHint);
    root->addWidget(_ledgerPane, 1);

    connect(_types, &SegmentedSwitch::chosen, &_controller,
            [this](int index) { _controller.setType(index == 1 ? PartyType::supplier : PartyType::customer); });
    connect(_search, &QLineEdit::textChanged, &_controller, &PartyListController::setSearch);
    connect(_clearSearch, &QToolButton::clicked, _search, &QLineEdit::clear);
    connect(_resync, &QToolButton::clicked, &_controller, &PartyListController::resync);
    connect(_newParty, &QPushButton::clicked, this, [this] { addParty(); });
    connect(_delegate, &RowCardDelegate::rowClicked, this, [this](const QModelIndex& index) { openRow(index.row()); });
    connect(_list, &QListView::activated, this, [this](const QModelIndex& index) { openRow(index.row()); });
    connect(_delegate, &RowCardDelegate::actionClicked, this, [this](const QModelIndex& index) { editRow(index.row()); });
    connect(&_controller, &ScreenController::changed, this, &PartyListScreen::_mirror);
    connect(&_controller, &PartyListController::filtered, this, &PartyListScreen::_mirrorTotals);

    setDefaultFocus(_search);
    _applyWidth();
    retranslate();
    _controller.start();
}

void PartyListScreen::retranslate()
{
    const AppLocalizations t = l10n();
    _types->setSegmentText(0, t.customers());
    _types->setSegmentText(1, t.suppliers());
    _search->setPlaceholderText(t.searchHint());
    _resync->setToolTip(t.syncBalancesTooltip());
    _resync->setAccessibleName(t.syncBalancesTooltip());
    _clearSearch->setToolTip(t.clear());
    _clearSearch->setAccessibleName(t.clear());
    _toPayCaption->setText(t.toPay());
    _toGetCaption->setText(t.toGet());
    _nobodyText->setText(t.noOneFound());
    _selectHint->setText(t.selectPartyLedger());
    _mirror();
}

void PartyListScreen::resizeEvent(QResizeEvent* event)
{
    Screen::resizeEvent(event);
    _applyWidth();
}

void PartyListScreen::_applyWidth()
{
    _wide = !ResponsiveLayout::isMobile(this);
    if (_wide) {
        _listPane->setFixedWidth(kListPaneWidth);
    } else {
        _listPane->setMinimumWidth(0);
        _listPane->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    _divider->setVisible(_wide);
    _ledgerPane->setVisible(_wide);
    _mirrorLedger();
}

void PartyListScreen::_mirror()
{
    const AppLocalizations t = l10n();
    if (_controller.isLoading())
        _state->showLoading(QString());
    else if (!_controller.error().isEmpty())
        _state->showError(_controller.error(), KitTexts::text(KitTexts::Word::Retry, t.languageCode()),
                          [this] { _controller.load(); });
    else
        _state->showContent();
    const bool supplier = _controller.type() == PartyType::supplier;
    if (_types->current() != (supplier ? 1 : 0)) _types->setCurrent(supplier ? 1 : 0);
    const bool searching = !_controller.search().isEmpty();
    _clearSearch->setVisible(searching);
    _resync->setVisible(!searching);
    _newParty->setText((supplier ? t.newSupplier() : t.newCustomer()).toUpper());
    _newParty->reposition();
    _mirrorTotals();
    _list->viewport()->update();
    _mirrorLedger();
}

void PartyListScreen::_mirrorTotals()
{
    _toPay->setText(Rupees::whole(_controller.toPayTotal()));
    _toGet->setText(Rupees::whole(_controller.toGetTotal()));
    _rows->setCurrentWidget(_controller.shownCount() == 0 ? _nobody : static_cast<QWidget*>(_list));
}

void PartyListScreen::_mirrorLedger()
{
    const std::optional<Party>& selected = _controller.selected();
    if (!_wide || !selected) {
        if (_ledger) _ledger->deleteLater();
        _ledger = nullptr;
        _ledgerPane->setCurrentWidget(_selectHint);
        return;
    }
    // The pane is keyed by the party's id: another party gets a view of its own.
    if (_ledger && _ledger->controller().party().id != selected->id) {
        _ledger->deleteLater();
        _ledger = nullptr;
    }
    if (!_ledger) {
        _ledger = new PartyLedgerView(scope(), *selected, _ledgerPane);
        _ledgerPane->addWidget(_ledger);
    } else {
        _ledger->setParty(*selected);
    }
    _ledgerPane->setCurrentWidget(_ledger);
}

void PartyListScreen::openRow(int shownRow)
{
    if (shownRow < 0 || shownRow >= _controller.shownCount()) return;
    act("Open party", [&] {
        const Party party = _controller.partyAt(shownRow);
        if (_wide) {
            _controller.select(party);
            return;
        }
        onSettled(
            scope().nav().push(new PartyLedgerScreen(scope(), party)), this,
            [this](const QVariant&) { _controller.load(); }, [this](const AppError&) { _controller.load(); });
    });
}

PartyDialog* PartyListScreen::editRow(int shownRow)
{
    if (shownRow < 0 || shownRow >= _controller.shownCount()) return nullptr;
    PartyDialog* dialog = nullptr;
    act("Edit party", [&] { dialog = _openDialog(_controller.partyAt(shownRow)); });
    return dialog;
}

PartyDialog* PartyListScreen::addParty()
{
    return _openDialog(std::nullopt);
}

PartyDialog* PartyListScreen::_openDialog(const std::optional<Party>& party)
{
    PartyDialog* dialog = PartyDialog::open(this, scope(), party);
    connect(dialog, &PartyDialog::saved, &_controller, [this] { _controller.load(); });
    return dialog;
}
