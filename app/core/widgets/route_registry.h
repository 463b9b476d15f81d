// RouteRegistry: screens by route name. A route is the name the screens' descriptions give
// ("/add_item") or, where they give none, the screen's class name ("CheckoutScreen"). Each feature
// area registers its own screens in its `<area>_routes.cpp` with a static RouteRegistration, so
// adding a screen never touches a central list.
//
// A screen that is not built yet is registered as a placeholder: a plainly named screen that
// records the arguments it was opened with, so the wiring of its callers is tested before it
// exists. Registering a real screen under the same route replaces the placeholder.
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

    // A real screen; it wins over a placeholder of the same route whatever the order.
    void add(const QString& route, Factory factory);
    // A placeholder named after the screen it stands for (its class name).
    void addPlaceholder(const QString& route, const QString& screenName);

    bool contains(const QString& route) const { return _routes.contains(route); }
    bool isPlaceholder(const QString& route) const;
    QStringList routes() const;
    // Throws AppException for an unknown route.
    QWidget* build(const QString& route, AppScope& scope, const QVariantMap& arguments = {}) const;

private:
    struct Route {
        Factory factory;
        bool placeholder = false;
    };
    QHash<QString, Route> _routes;
};

// Registers routes when the library is loaded: `static const RouteRegistration r([](RouteRegistry& routes) {...});`
struct RouteRegistration {
    explicit RouteRegistration(const std::function<void(RouteRegistry&)>& registerRoutes)
    {
        registerRoutes(RouteRegistry::global());
    }
};
