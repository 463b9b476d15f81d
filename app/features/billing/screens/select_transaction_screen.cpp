/*
 * Lists the bills a return can be made against and opens the checkout for the chosen one.
 * SelectTransactionController owns the data: its shownBills model feeds the card list, setQuery
 * narrows it as the search text changes, and each changed() signal redraws the state view through
 * _mirror. A tapped or activated row becomes CheckoutArgs through returnAgainst, Skip Tagging
 * through returnWithoutBill, and _openCheckout pushes the checkout route with them. load() runs at
 * construction, and again after a retry or a saved return.
 */
#include "select_transaction_screen.h"

#include <QDebug>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/async/guarded.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/navigator.h"
#include "core/widgets/row_card_delegate.h"
#include "core/widgets/search_field.h"
#include "core/widgets/state_view.h"

SelectTransactionScreen::SelectTransactionScreen(AppScope& scope, bool isPurchase, QWidget* parent)
    : Screen(scope, parent), _controller(scope, isPurchase)
{
    setObjectName(QStringLiteral("selectTransactionScreen"));
    showMessagesOf(&_controller);
    _appBar = startPage();
    QVBoxLayout* layout = page();
    _skip = _appBar->addAction(QStringLiteral("skipTaggingButton"), QString());
    _skip->setToolButtonStyle(Qt::ToolButtonTextOnly);

    auto* searchRow = new QVBoxLayout;
    searchRow->setContentsMargins(12, 8, 12, 8);
    _search = new SearchField(QStringLiteral("billSearchField"), QStringLiteral("clearBillSearch"), this);
    searchRow->addWidget(_search);
    layout->addLayout(searchRow);

    _list = new CardListView(QStringLiteral("billList"));
    _list->setModel(_controller.shownBills());
    // Each card's content comes from the controller's card() for that row's map, so the delegate
    // holds no bill logic.
    _delegate = new RowCardDelegate([this](const QVariantMap& row) { return _controller.card(row); },
        RowCardDelegate::Look::Card, 1, _list);
    _list->setItemDelegate(_delegate);
    _state = new StateView(_list, this);
    layout->addWidget(_state, 1);

    connect(_skip, &QToolButton::clicked, this, [this] { _openCheckout(_controller.returnWithoutBill()); });
    connect(_search, &SearchField::textChanged, &_controller, &SelectTransactionController::setQuery);
    // A click on a card and keyboard activation share this handler, so both open the same return.
    const auto open = [this](const QModelIndex& index) {
        _openCheckout(_controller.returnAgainst(_controller.billAt(index.row())));
    };
    connect(_delegate, &RowCardDelegate::rowClicked, this, open);
    connect(_list, &QListView::activated, this, open);
    connect(&_controller, &ScreenController::changed, this, &SelectTransactionScreen::_mirror);
    setDefaultFocus(_search->lineEdit());
    // retranslate() sets every text and calls _mirror once before load() starts; later states
    // arrive through changed().
    retranslate();
    _controller.load();
}

void SelectTransactionScreen::retranslate()
{
    const AppLocalizations t = l10n();
    _appBar->setTitle(_controller.isPurchase() ? t.selectPurchaseBill() : t.selectSaleBill());
    _skip->setText(t.skipTagging());
    _skip->setToolTip(t.skipTagging());
    _skip->setAccessibleName(t.skipTagging());
    _search->setPlaceholderText(t.searchBillParty());
    _search->setClearText(t.clear());
    _mirror();
}

void SelectTransactionScreen::_mirror()
{
    const AppLocalizations t = l10n();
    // Loading outranks an error, and an error outranks an empty list; a search that matches
    // nothing, with no error set, shows noMatchingBills, and Retry calls load() again.
    if (_controller.isLoading())
        _state->showLoading(t.loading());
    else if (!_controller.error().isEmpty())
        _state->showError(_controller.error(), KitTexts::text(KitTexts::Word::Retry, t.languageCode()),
            [this] { _controller.load(); });
    else if (_controller.shownCount() == 0)
        _state->showEmpty(t.noMatchingBills());
    else
        _state->showContent();
}

void SelectTransactionScreen::_openCheckout(const CheckoutArgs& args)
{
    act("Open the checkout for a return", [&] {
        // A return saved (the checkout closes with true after DONE) changes what can still be
        // returned: the picker reads its bills again. Left without saving, it stays as it was.
        onSettled(
            scope().nav().pushNamed(QLatin1String(CheckoutArgs::kRoute), args.toMap()), this,
            [this](const QVariant& result) {
                // Only a true result reloads; any other result leaves the list as it is.
                if (result.toBool()) _controller.load();
            },
            [](const AppError& error) {
                // A cancelled navigation stays silent; other errors are only logged, and the
                // screen shows nothing for them.
                if (!error.isCancellation())
                    qWarning().noquote() << QStringLiteral("Return checkout: ") + error.logText();
            });
    });
}
