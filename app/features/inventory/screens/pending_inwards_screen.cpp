/*
 * Shows the pending supplier bills in a card list inside a StateView, with an empty notice in its
 * place when there are none. A Refresh action in the app bar and the constructor both load through
 * the controller. Each changed signal runs _mirror, which copies the controller's rows into the
 * local model only when their generation has changed. Opening a row pushes an InwardReviewScreen
 * with the controller's time limits, and a true result reloads the list.
 */
#include "pending_inwards_screen.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/async/guarded.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/empty_notice.h"
#include "core/widgets/navigator.h"
#include "core/widgets/row_card_delegate.h"
#include "core/widgets/state_view.h"
#include "core/widgets/themed_icon.h"
#include "features/inventory/screens/inward_review_screen.h"

PendingInwardsScreen::PendingInwardsScreen(AppScope& scope, B2BService::TimeLimits limits, QWidget* parent)
    : Screen(scope, parent), _controller(scope, limits)
{
    setObjectName(QStringLiteral("pendingInwardsScreen"));
    showMessagesOf(&_controller);
    _appBar = startPage();
    QVBoxLayout* layout = page();
    QToolButton* reload = _appBar->addAction(QStringLiteral("refreshButton"), QStringLiteral("Refresh"));
    ThemedIcon::follow(reload, AppIcons::Name::Refresh);

    _body = new QStackedWidget(this);
    _list = new CardListView(QStringLiteral("pendingInwardsList"), _body);
    _list->setModel(&_rows);
    // Each card's content comes from the controller, built from its row map.
    _delegate = new RowCardDelegate([this](const QVariantMap& row) { return _controller.card(row); },
                                    RowCardDelegate::Look::Card, 2, _list);
    _list->setItemDelegate(_delegate);
    _body->addWidget(_list);
    _empty = new EmptyNotice(QStringLiteral("noPendingInwards"), AppIcons::Name::Download, 72, _body);
    _empty->text()->setText(QStringLiteral("No pending B2B inwards found\nIncoming bills from suppliers will appear here."));
    _body->addWidget(_empty);
    // The StateView wraps the whole stack, so loading and errors cover both the list and the empty
    // notice.
    _state = new StateView(_body, this);
    layout->addWidget(_state, 1);

    connect(reload, &QToolButton::clicked, &_controller, &PendingInwardsController::load);
    connect(_delegate, &RowCardDelegate::rowClicked, this, [this](const QModelIndex& index) { openRow(index.row()); });
    connect(_list, &QListView::activated, this, [this](const QModelIndex& index) { openRow(index.row()); });
    connect(&_controller, &ScreenController::changed, this, &PendingInwardsScreen::_mirror);
    setDefaultFocus(_list);
    retranslate();
    // retranslate already runs _mirror, so the state is shown before the first load starts.
    _controller.load();
}

void PendingInwardsScreen::retranslate()
{
    _appBar->setTitle(QStringLiteral("Pending Inwards"));
    _mirror();
}

void PendingInwardsScreen::_mirror()
{
    // Loading is checked first, then an error with a retry action, and otherwise the content is
    // shown.
    if (_controller.isLoading()) return _state->showLoading(QString());
    if (!_controller.error().isEmpty())
        return _state->showError(_controller.error(), QStringLiteral("RETRY"), [this] { _controller.load(); });
    // Rows are copied only for a new generation, so a changed signal that brings no new rows
    // leaves the model as it is.
    if (_rowsGeneration != _controller.generation()) {
        _rowsGeneration = _controller.generation();
        _rows.setRows(_controller.rows());
    }
    // With no rows the empty notice replaces the list.
    _body->setCurrentWidget(_controller.rows().isEmpty() ? static_cast<QWidget*>(_empty) : _list);
    _state->showContent();
}

void PendingInwardsScreen::openRow(int row)
{
    // The bounds are those of the local model, which is what the view shows.
    if (row < 0 || row >= _rows.rowCount()) return;
    act("Open inward bill", [&] {
        auto* review = new InwardReviewScreen(scope(), PendingInwardsController::inwardIdOf(_rows.rowAt(row)), _controller.limits());
        // The review closes with true once the bill is booked; any other result leaves the list as
        // it is.
        onResultReady(scope().nav().push(review), this, [this](const QVariant& result) {
            if (result.toBool()) _controller.load();
        });
    });
}
