/*
 * Keeps one factory per route name in a hash; adding a route whose name is already taken replaces
 * its factory.
 */
#include "route_registry.h"

#include <QWidget>

#include "core/utils/app_exception.h"

RouteRegistry& RouteRegistry::global()
{
    static RouteRegistry registry;
    return registry;
}

void RouteRegistry::add(const QString& route, Factory factory)
{
    _routes.insert(route, std::move(factory));
}

QStringList RouteRegistry::routes() const
{
    // The hash keeps no order, so the names are sorted to give a stable list.
    QStringList names = _routes.keys();
    names.sort();
    return names;
}

QWidget* RouteRegistry::build(const QString& route, AppScope& scope, const QVariantMap& arguments) const
{
    auto it = _routes.constFind(route);
    // An unknown route throws, so a caller never gets a null screen.
    if (it == _routes.constEnd()) throw AppException(QStringLiteral("No screen is registered for ") + route);
    return (*it)(scope, arguments);
}
