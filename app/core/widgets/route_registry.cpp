#include "route_registry.h"

#include <QWidget>

#include "core/utils/app_exception.h"
#include "placeholder_screen.h"

RouteRegistry& RouteRegistry::global()
{
    static RouteRegistry registry;
    return registry;
}

void RouteRegistry::add(const QString& route, Factory factory)
{
    _routes.insert(route, Route{std::move(factory), false});
}

void RouteRegistry::addPlaceholder(const QString& route, const QString& screenName)
{
    auto it = _routes.constFind(route);
    if (it != _routes.constEnd() && !it->placeholder) return;
    _routes.insert(route, Route{[screenName](AppScope&, const QVariantMap& arguments) -> QWidget* {
                                    return new PlaceholderScreen(screenName, arguments);
                                },
                                true});
}

bool RouteRegistry::isPlaceholder(const QString& route) const
{
    auto it = _routes.constFind(route);
    return it != _routes.constEnd() && it->placeholder;
}

QStringList RouteRegistry::routes() const
{
    QStringList names = _routes.keys();
    names.sort();
    return names;
}

QWidget* RouteRegistry::build(const QString& route, AppScope& scope, const QVariantMap& arguments) const
{
    auto it = _routes.constFind(route);
    if (it == _routes.constEnd()) throw AppException(QStringLiteral("No screen is registered for ") + route);
    return it->factory(scope, arguments);
}
