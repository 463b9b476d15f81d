/*
 * Builds the ledger page for one item and keeps it in step with its ItemLedgerController. The
 * header band holds the item's name and, on the right, a "Current Stock" caption over the stock
 * value. Below it, the controller's movement model fills a card list, and a StateView wraps that
 * list. Each changed signal from the controller runs _mirror, which refreshes the header from the
 * controller and picks what the StateView shows: loading, an error with a retry that reloads, an
 * empty text, or the rows.
 */
#include "item_ledger_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QVBoxLayout>

#include "core/widgets/card_list_view.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/row_card_delegate.h"
#include "core/widgets/screen.h"
#include "core/widgets/state_view.h"
#include "core/widgets/tone.h"

ItemLedgerView::ItemLedgerView(AppScope& scope, const Item& item, QWidget* parent)
    : QWidget(parent), _controller(scope, item)
{
    setObjectName(QStringLiteral("itemLedgerView"));
    QVBoxLayout* layout = Screen::pageColumn(this);

    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("itemLedgerHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    // The selector names this frame alone, so the labels inside it, which are frames themselves,
    // do not take the band's background.
    header->setStyleSheet(QStringLiteral("QFrame#itemLedgerHeader { background-color: palette(alternate-base); }"));
    auto* band = new QHBoxLayout(header);
    band->setContentsMargins(16, 14, 16, 14);
    _name = new ElidedLabel(header);
    _name->setObjectName(QStringLiteral("itemLedgerName"));
    QFont big = _name->font();
    big.setBold(true);
    // Scales the inherited size, for example 10 pt to 12 pt.
    big.setPointSizeF(big.pointSizeF() * 1.2);
    _name->setFont(big);
    band->addWidget(_name, 1);
    auto* stockBox = new QVBoxLayout;
    stockBox->setSpacing(0);
    auto* caption = new ToneLabel(header, Tone::Muted);
    caption->setObjectName(QStringLiteral("itemLedgerStockCaption"));
    caption->setText(QStringLiteral("Current Stock"));
    caption->setAlignment(Qt::AlignRight);
    stockBox->addWidget(caption);
    _stock = new ToneLabel(header);
    _stock->setObjectName(QStringLiteral("itemLedgerStock"));
    QFont bold = _stock->font();
    bold.setBold(true);
    _stock->setFont(bold);
    _stock->setAlignment(Qt::AlignRight);
    stockBox->addWidget(_stock);
    band->addLayout(stockBox);
    layout->addWidget(header);

    _list = new CardListView(QStringLiteral("itemMovementList"), this);
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setModel(_controller.movements());
    // Each row is drawn as a tile by ItemLedgerController::card, with the unit read from the
    // controller's item at paint time, so a later setItem shows the new unit.
    _list->setItemDelegate(new RowCardDelegate(
        [this](const QVariantMap& row) { return ItemLedgerController::card(row, _controller.item().unit); },
        RowCardDelegate::Look::Tile, 2, _list));
    _state = new StateView(_list, this);
    layout->addWidget(_state, 1);

    // The order matters. Connect first, so that no change is missed. Mirror once, so the header is
    // filled before any signal arrives. Only then start the load.
    connect(&_controller, &ScreenController::changed, this, &ItemLedgerView::_mirror);
    _controller.followView(this);
    _mirror();
    _controller.load();
}

void ItemLedgerView::_mirror()
{
    _name->setText(_controller.item().name);
    _stock->setText(_controller.stockText());
    _stock->setTone(_controller.stockTone());
    // Loading wins over an error, and an error wins over an empty list.
    if (_controller.isLoading())
        _state->showLoading(QString());
    else if (!_controller.error().isEmpty())
        _state->showError(_controller.error(),
            KitTexts::text(KitTexts::Word::Retry, _controller.scope().l10n().languageCode()),
            [this] { _controller.load(); });
    else if (_controller.movements()->rowCount() == 0)
        _state->showEmpty(QStringLiteral("No transactions yet for this item."));
    else
        _state->showContent();
    // Repaints the cards, whose text depends on the controller's item and not only on the model's
    // rows.
    _list->viewport()->update();
}
