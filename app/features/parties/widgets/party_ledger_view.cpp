/*
 * Shows one party's ledger from its own PartyLedgerController. The constructor builds a header
 * band with the name, phone and balance, a search field, and a card list over the controller's
 * shownEntries model inside a StateView. It then mirrors once and starts loading. Each changed
 * signal from the controller reruns _mirror(), which refreshes the header and picks loading,
 * error, empty or content. The header's tint follows the palette's highlight colour and is worked
 * out again when the palette changes.
 */
#include "party_ledger_view.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/widgets/card_list_view.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/row_card_delegate.h"
#include "core/widgets/screen.h"
#include "core/widgets/search_field.h"
#include "core/widgets/state_view.h"
#include "core/widgets/tone.h"

PartyLedgerView::PartyLedgerView(AppScope& scope, const Party& party, QWidget* parent)
    : QWidget(parent), _controller(scope, party)
{
    setObjectName(QStringLiteral("partyLedgerView"));
    QVBoxLayout* layout = Screen::pageColumn(this);

    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("partyLedgerHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    _header = header;
    // _header must be assigned before this call, because _tintHeader() styles it.
    _tintHeader();
    auto* band = new QHBoxLayout(header);
    band->setContentsMargins(16, 14, 16, 14);
    auto* who = new QVBoxLayout;
    who->setSpacing(2);
    _name = new ElidedLabel(header);
    _name->setObjectName(QStringLiteral("partyLedgerName"));
    QFont big = _name->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.25);
    _name->setFont(big);
    who->addWidget(_name);
    _phone = new QLabel(header);
    _phone->setObjectName(QStringLiteral("partyLedgerPhone"));
    // Plain text, so a phone string is never read as markup.
    _phone->setTextFormat(Qt::PlainText);
    who->addWidget(_phone);
    band->addLayout(who, 1);
    auto* figure = new QVBoxLayout;
    figure->setSpacing(0);
    auto* caption = new ToneLabel(header, Tone::Muted);
    caption->setObjectName(QStringLiteral("partyLedgerBalanceCaption"));
    caption->setText(QStringLiteral("Current Balance"));
    caption->setAlignment(Qt::AlignRight);
    figure->addWidget(caption);
    _balance = new ToneLabel(header);
    _balance->setObjectName(QStringLiteral("partyLedgerBalance"));
    QFont bold = _balance->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    _balance->setFont(bold);
    _balance->setAlignment(Qt::AlignRight);
    figure->addWidget(_balance);
    band->addLayout(figure);
    layout->addWidget(header);

    _search = new SearchField(QStringLiteral("ledgerSearch"), QStringLiteral("clearLedgerSearch"), this);
    _search->setPlaceholderText(QStringLiteral("Search ledger (bill no, type)..."));
    _search->setContentsMargins(12, 10, 12, 6);
    layout->addWidget(_search);

    _list = new CardListView(QStringLiteral("partyLedgerList"), this);
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setModel(_controller.shownEntries());
    // Each entry's card comes from PartyLedgerController::card called with its row.
    _list->setItemDelegate(new RowCardDelegate(&PartyLedgerController::card, RowCardDelegate::Look::Tile, 1, _list));
    _state = new StateView(_list, this);
    layout->addWidget(_state, 1);

    connect(_search, &SearchField::textChanged, &_controller, &PartyLedgerController::setSearch);
    _controller.followView(this);
    connect(&_controller, &ScreenController::changed, this, &PartyLedgerView::_mirror);
    // Mirroring before load() shows the party's name and balance while the entries are still
    // loading.
    _mirror();
    _controller.load();
}

void PartyLedgerView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Both an application-wide and a widget's own palette change retint the header, for example on
    // a switch between light and dark themes.
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange) _tintHeader();
}

void PartyLedgerView::_tintHeader()
{
    // A light tint of the primary colour.
    QColor tint = QApplication::palette(this).color(QPalette::Highlight);
    // The header is tinted with the highlight colour at 10% opacity; HexArgb keeps that alpha in
    // the name, and plain name() would drop it and paint the full colour.
    tint.setAlphaF(0.10f);
    const QString sheet
        = QStringLiteral("QFrame#partyLedgerHeader { background-color: %1; }").arg(tint.name(QColor::HexArgb));
    // The sheet is set only when it differs, so a repeated palette event does not restyle the
    // header for nothing.
    if (_header->styleSheet() != sheet) _header->setStyleSheet(sheet);
}

void PartyLedgerView::_mirror()
{
    const Party& party = _controller.party();
    _name->setText(party.name);
    _phone->setText(_controller.phoneText());
    // The phone line is hidden when the controller has no phone text.
    _phone->setVisible(!_controller.phoneText().isEmpty());
    _balance->setText(_controller.balanceText());
    // A To Pay balance is drawn red, and any other balance green.
    _balance->setTone(_controller.isToPay() ? Tone::Negative : Tone::Positive);
    // Loading comes before an error, an error before an empty result, and an empty result before
    // content, so "No matching entries." shows only after a load succeeds.
    if (_controller.isLoading())
        _state->showLoading(QString());
    else if (!_controller.error().isEmpty())
        _state->showError(_controller.error(),
            KitTexts::text(KitTexts::Word::Retry, _controller.scope().l10n().languageCode()),
            [this] { _controller.load(); });
    else if (_controller.shownEntries()->rowCount() == 0)
        _state->showEmpty(QStringLiteral("No matching entries."));
    else
        _state->showContent();
    _list->viewport()->update();
}
