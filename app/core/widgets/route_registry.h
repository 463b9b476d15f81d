// RouteRegistry: screens by route name. A route is the name the screens' descriptions give
// ("/add_item") or, where they give none, the screen's class name ("CheckoutScreen"). Each feature
// area registers its own screens in its `<area>_routes.cpp` with a static RouteRegistration, so
// adding a screen never touches a central list.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QWidget;
struct AppScope;

class RouteRegistry {
public:
    using Factory = std::function<QWidget*(AppScope& scope, const QVariantMap& arguments)>;

    static RouteRegistry& global();

    void add(const QString& route, Factory factory);

    bool contains(const QString& route) const { return _routes.contains(route); }
    QStringList routes() const;
    // Throws AppException for an unknown route.
    QWidget* build(const QString& route, AppScope& scope, const QVariantMap& arguments = {}) const;

private:
    QHash<QString, Factory> _routes;
};

// Registers routes when the library is loaded: `static const RouteRegistration r([](RouteRegistry& routes) {...});`
struct RouteRegistration {
    explicit RouteRegistration(const std::function<void(RouteRegistry&)>& registerRoutes)
    {
        registerRoutes(RouteRegistry::global());
    }
};
