/*
 * Shows the controller's businesses as cards and turns input into either the controller's tap or
 * opening the profile screen. The controller's changed signal drives _mirror, which rebuilds the
 * model's rows from BusinessProfile maps; the delegate turns each row back into a profile to draw
 * its card. Event filters on the list and its viewport run the long-press timer, and _longPressed,
 * set when the timer fires, keeps the following release and click from counting as a tap.
 */
#include "business_list_screen.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "core/widgets/app_bar.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/floating_button.h"
#include "core/widgets/navigator.h"
#include "core/widgets/row_card_delegate.h"
#include "core/widgets/row_list_model.h"
#include "core/widgets/state_view.h"
#include "features/business/widgets/business_fields.h"

BusinessListScreen::BusinessListScreen(AppScope& scope, QWidget* parent) : Screen(scope, parent), _controller(scope)
{
    setObjectName(QStringLiteral("businessListScreen"));
    showMessagesOf(&_controller);
    _appBar = startPage();
    QVBoxLayout* layout = page();

    auto* pane = new QWidget(this);
    auto* paneLayout = new QVBoxLayout(pane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    _list = new CardListView(QStringLiteral("businessList"), pane);
    _model = new RowListModel(_list);
    _model->setDisplayText([](const QVariantMap& row) { return row.value(QStringLiteral("name")).toString(); });
    _list->setModel(_model);
    _delegate = new RowCardDelegate(
        [this](const QVariantMap& row) { return _controller.card(BusinessProfile::fromMap(row)); },
        RowCardDelegate::Look::Card, 1, _list);
    _list->setItemDelegate(_delegate);
    _list->setBottomRoom(80);
    _list->setContextMenuPolicy(Qt::DefaultContextMenu);
    _state = new StateView(_list, pane);
    paneLayout->addWidget(_state);
    layout->addWidget(pane, 1);

    _add = new FloatingButton(QStringLiteral("addBusinessButton"), pane);
    _add->setIcon(AppIcons::icon(AppIcons::Name::Add, Qt::white));

    // Holding the left button on a card for kLongPressMs (500 ms) opens the profile.
    _longPress = new QTimer(this);
    _longPress->setSingleShot(true);
    _longPress->setInterval(kLongPressMs);
    connect(_longPress, &QTimer::timeout, this, [this] {
        _longPressed = true;
        _openProfile();
    });
    _list->viewport()->installEventFilter(this);
    _list->installEventFilter(this);

    connect(_delegate, &RowCardDelegate::rowClicked, this, &BusinessListScreen::_tap);
    connect(_list, &QListView::activated, this, &BusinessListScreen::_tap);
    connect(_add, &QPushButton::clicked, this, &BusinessListScreen::_addBusiness);
    connect(&_controller, &ScreenController::changed, this, &BusinessListScreen::_mirror);
    setDefaultFocus(_list);
    retranslate();
}

void BusinessListScreen::retranslate()
{
    const AppLocalizations t = l10n();
    _appBar->setTitle(t.myBusinesses());
    _add->setText(BusinessFields::buttonText(t.addBusiness()));
    _mirror();
}

void BusinessListScreen::_mirror()
{
    if (_controller.isLoading()) {
        _state->showLoading(QString());
    } else {
        _state->showContent();
    }
    QList<QVariantMap> rows;
    for (const BusinessProfile& b : _controller.businesses()) rows << b.toMap();
    _model->setRows(rows);
    // Visibility follows canAddBusiness on each change, and _addBusiness repeats the check before
    // navigating.
    _add->setVisible(_controller.canAddBusiness());
    _add->reposition();
    _list->viewport()->update();
}

void BusinessListScreen::_tap(const QModelIndex& index)
{
    // Both the delegate's click and the view's activated signal end here; the click that follows a
    // long press is dropped, because that press already opened the profile.
    if (_longPressed || !index.isValid()) return;
    _controller.tap(index.data(RowListModel::IdRole).toString());
}

bool BusinessListScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _list->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* press = static_cast<QMouseEvent*>(event);
            // Each press resets the flag, and only a left press on a card starts the timer, so a
            // press on empty space never becomes a long press.
            _longPressed = false;
            if (press->button() == Qt::LeftButton && _list->indexAt(press->position().toPoint()).isValid())
                _longPress->start();
            break;
        }
        case QEvent::MouseButtonRelease:
            _longPress->stop();
            if (_longPressed) {
                // The press already opened the profile; the release is not a tap.
                event->accept();
                return true;
            }
            break;
        case QEvent::ContextMenu:
            if (_list->indexAt(static_cast<QContextMenuEvent*>(event)->pos()).isValid()) _openProfile();
            // The context-menu event is consumed even when it lands off every card, so the view's
            // own handling never runs.
            return true;
        default:
            break;
        }
    }
    if (watched == _list && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The Menu key or Shift+F10 opens the profile when a row is current, and the key is
        // consumed either way.
        if (key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && key->modifiers() & Qt::ShiftModifier)) {
            if (_list->currentIndex().isValid()) _openProfile();
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}

void BusinessListScreen::_openProfile()
{
    // The profile screen opens on the business active at this moment, not on the card pressed,
    // since nothing here switches first.
    act("Open the business profile", [&] { scope().nav().pushNamed(QStringLiteral("BusinessProfileScreen")); });
}

void BusinessListScreen::_addBusiness()
{
    if (!_controller.canAddBusiness()) return;
    // The set-up screen gets isAddingBusiness true, so when it is done it closes back to this
    // list.
    act("Open the business set-up",
        [&] { scope().nav().pushNamed(QStringLiteral("BusinessSetupScreen"), {{QStringLiteral("isAddingBusiness"), true}}); });
}
