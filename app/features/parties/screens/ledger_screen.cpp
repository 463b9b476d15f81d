/*
 * Shows the active business's cashbook as a card list and opens the entry dialog. The controller's
 * entries model feeds the list, and a RowCardDelegate asks the controller to turn each row into a
 * card in the current language. The controller's changed signal drives _mirror, which picks
 * loading, error with retry, empty notice or list. The refresh action, the retry and each saved
 * entry all call load on the controller.
 */
#include "ledger_screen.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/widgets/app_bar.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/empty_notice.h"
#include "core/widgets/floating_button.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/row_card_delegate.h"
#include "core/widgets/state_view.h"
#include "core/widgets/themed_icon.h"
#include "features/parties/screens/cashbook_entry_dialog.h"

LedgerScreen::LedgerScreen(AppScope& scope, QWidget* parent) : Screen(scope, parent), _controller(scope)
{
    setObjectName(QStringLiteral("ledgerScreen"));
    showMessagesOf(&_controller);
    _appBar = startPage(QStringLiteral("Cashbook & Ledger"));
    QVBoxLayout* layout = page();
    _refresh = _appBar->addAction(QStringLiteral("refreshButton"), QString());
    ThemedIcon::follow(_refresh, AppIcons::Name::Sync);

    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    _pages = new QStackedWidget(body);
    _list = new CardListView(QStringLiteral("cashbookList"), _pages);
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setModel(_controller.entries());
    // The delegate calls back into the controller for each row it paints, so card text follows the
    // current localisation without the model changing.
    _list->setItemDelegate(new RowCardDelegate([this](const QVariantMap& row) { return _controller.card(row, l10n()); },
        RowCardDelegate::Look::Card, 1, _list));
    _list->setBottomRoom(72);
    _pages->addWidget(_list);

    _empty = new EmptyNotice(QStringLiteral("cashbookEmpty"), AppIcons::Name::Book, 64, _pages);
    _firstEntry = _empty->addButton(QStringLiteral("logFirstEntryButton"));
    _pages->addWidget(_empty);

    _state = new StateView(_pages, body);
    bodyLayout->addWidget(_state);
    layout->addWidget(body, 1);
    _add = new FloatingButton(QStringLiteral("addEntryButton"), body);
    _add->setIcon(AppIcons::icon(AppIcons::Name::Add, Qt::white));

    connect(_refresh, &QToolButton::clicked, &_controller, &CashbookController::load);
    connect(_add, &QPushButton::clicked, this, [this] { addEntry(); });
    connect(_firstEntry, &QPushButton::clicked, this, [this] { addEntry(); });
    connect(&_controller, &ScreenController::changed, this, &LedgerScreen::_mirror);
    _controller.followView(this);

    setDefaultFocus(_list);
    retranslate();
    // Called last, after the signals are connected and the texts are set, so the controller's
    // first changes reach _mirror.
    _controller.start();
}

void LedgerScreen::retranslate()
{
    const AppLocalizations t = l10n();
    _empty->text()->setText(t.noCashbookEntries());
    _firstEntry->setText(t.logFirstEntry());
    _add->setText(t.addEntry());
    _add->reposition();
    _mirror();
}

void LedgerScreen::_mirror()
{
    // Loading wins over an error. The empty notice or the list shows only when neither applies,
    // and zero entries picks the notice.
    if (_controller.isLoading()) {
        _state->showLoading(QString());
    } else if (!_controller.error().isEmpty()) {
        _state->showError(_controller.error(), KitTexts::text(KitTexts::Word::Retry, l10n().languageCode()),
            [this] { _controller.load(); });
    } else {
        _state->showContent();
        _pages->setCurrentWidget(_controller.entryCount() == 0 ? static_cast<QWidget*>(_empty) : _list);
    }
    // Repainted on every call because the cards read l10n when painted, and retranslate reaches
    // here without the model signalling any change.
    _list->viewport()->update();
}

// The dialog gets the book's current parties, and a saved entry makes the book reload. The
// returned pointer lasts only until the dialog closes.
CashbookEntryDialog* LedgerScreen::addEntry()
{
    auto* dialog = CashbookEntryDialog::open(this, scope(), _controller.parties());
    connect(dialog, &CashbookEntryDialog::saved, &_controller, &CashbookController::load);
    return dialog;
}
