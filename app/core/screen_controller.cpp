// See screen_controller.h.
#include "screen_controller.h"

#include <QList>

#include "core/database/database_helper.h"

void ScreenController::reloadOnStoreChanges(std::initializer_list<QLatin1String> tables, std::function<void()> reload)
{
    if (!_scope.database) return;
    connect(&_scope.database->changes(), &StoreChanges::changed, this,
            [watched = QList<QLatin1String>(tables), reload = std::move(reload)](const QSet<QString>& changed) {
                for (const QLatin1String& table : watched) {
                    if (changed.contains(table)) return reload();
                }
            });
}
