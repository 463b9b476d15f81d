// See screen_controller.h.
#include "screen_controller.h"

#include <QEvent>
#include <QVariant>

#include <algorithm>

#include "core/database/database_helper.h"

void ScreenController::reloadOnStoreChanges(std::initializer_list<QLatin1String> tables, std::function<void()> reload)
{
    // Without a store nothing is registered, so the reload never runs.
    if (!_scope.database) return;
    // Only the first watch connects to the store's changes, so one connection serves every watch
    // and each change calls _storeChanged once.
    if (_watches.isEmpty())
        connect(&_scope.database->changes(), &StoreChanges::changed, this, &ScreenController::_storeChanged);
    // Watches are held by shared pointer so the copies of the list taken in _storeChanged and
    // eventFilter mark and clear the same stale flag.
    _watches.append(std::make_shared<StoreWatch>(StoreWatch{QList<QLatin1String>(tables), std::move(reload)}));
}

void ScreenController::followView(QObject* view)
{
    // The filter moves from the previous view to the new one; a null view leaves no view followed,
    // so changes reload at once.
    if (_view) _view->removeEventFilter(this);
    _view = view;
    if (_view) _view->installEventFilter(this);
}

void ScreenController::_storeChanged(const QSet<QString>& tables)
{
    // A screen counts as away only when a view is followed and its "visible" property is false.
    const bool away = _view && !_view->property("visible").toBool();
    // Iterating a copy keeps a reload that adds a watch from changing the list being walked.
    const QList<std::shared_ptr<StoreWatch>> watches = _watches; // a reload may add a watch
    for (const auto& watch : watches) {
        const bool concerned = std::any_of(watch->tables.cbegin(), watch->tables.cend(),
                                           [&](const QLatin1String& table) { return tables.contains(table); });
        if (!concerned) continue;
        if (away)
            watch->stale = true;
        else
            watch->reload();
    }
}

bool ScreenController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _view && event->type() == QEvent::Show) {
        const QList<std::shared_ptr<StoreWatch>> watches = _watches;
        for (const auto& watch : watches)
            if (std::exchange(watch->stale, false)) watch->reload();
    }
    // The event is always passed on, never consumed.
    return QObject::eventFilter(watched, event);
}
