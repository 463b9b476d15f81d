#include "navigator.h"

#include <QApplication>
#include <QShortcut>

#include "core/app_scope.h"
#include "route_registry.h"

namespace {
// The screen shown takes the focus unless it already gave it to one of its own widgets (its
// default focus, given as it is shown).
void focusInto(QWidget* screen)
{
    if (!screen->isAncestorOf(QApplication::focusWidget())) screen->setFocus();
}
} // namespace

Navigator::Navigator(AppScope& scope, QWidget* parent) : QStackedWidget(parent), _scope(scope)
{
    setObjectName(QStringLiteral("navigator"));
    auto* back = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    back->setContext(Qt::WindowShortcut);
    connect(back, &QShortcut::activated, this, [this] { pop(); });
}

Navigator::~Navigator()
{
    // Screens go with the widget tree; their callers, if still there, hear an empty result.
    for (Entry& entry : _stack) entry.result.resolve(QVariant());
}

void Navigator::keepPrepared(const QString& route, QWidget* screen)
{
    _prepared.reset(screen);
    _preparedRoute = route;
}

QWidget* Navigator::takePrepared(const QString& route)
{
    std::unique_ptr<QWidget> kept = std::move(_prepared);
    return kept && _preparedRoute == route ? kept.release() : nullptr;
}

Navigator* Navigator::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* nav = qobject_cast<Navigator*>(const_cast<QWidget*>(w))) return nav;
    return nullptr;
}

QFuture<QVariant> Navigator::push(QWidget* screen)
{
    Entry entry{screen, {}};
    _stack.append(entry);
    _show(screen);
    emit stackChanged();
    return entry.result.future();
}

QFuture<QVariant> Navigator::pushNamed(const QString& route, const QVariantMap& arguments)
{
    return push(RouteRegistry::global().build(route, _scope, arguments));
}

void Navigator::pop(const QVariant& result)
{
    if (_stack.size() <= 1) return;
    _remove(_stack.takeLast(), result);
    if (QWidget* now = top()) {
        setCurrentWidget(now);
        focusInto(now);
    }
    emit stackChanged();
}

bool Navigator::popScreen(QWidget* screen, const QVariant& result)
{
    if (_stack.size() <= 1 || top() != screen) return false;
    pop(result);
    return true;
}

void Navigator::replaceAll(QWidget* screen)
{
    const QList<Entry> old = _stack;
    _stack.clear();
    _stack.append(Entry{screen, {}});
    _show(screen);
    for (auto it = old.crbegin(); it != old.crend(); ++it) _remove(*it, QVariant());
    emit stackChanged();
}

void Navigator::replaceAllNamed(const QString& route, const QVariantMap& arguments)
{
    QWidget* prepared = arguments.isEmpty() ? takePrepared(route) : nullptr;
    replaceAll(prepared ? prepared : RouteRegistry::global().build(route, _scope, arguments));
}

QWidget* Navigator::top() const
{
    return _stack.isEmpty() ? nullptr : _stack.last().screen.data();
}

QList<QWidget*> Navigator::screens() const
{
    QList<QWidget*> out;
    for (const Entry& entry : _stack) out << entry.screen.data();
    return out;
}

void Navigator::_show(QWidget* screen)
{
    addWidget(screen);
    setCurrentWidget(screen);
    focusInto(screen);
}

void Navigator::_remove(Entry entry, const QVariant& result)
{
    if (QWidget* screen = entry.screen.data()) {
        removeWidget(screen);
        screen->hide();
        screen->deleteLater();
    }
    entry.result.resolve(result);
}
