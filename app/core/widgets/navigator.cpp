/*
 * Keeps the screen stack as a list of entries, each a guarded pointer to its screen and a
 * settle-once result handed to the caller of push. Screens are added through _show and taken off
 * only through _remove, which resolves the result. goBack and a close of the watched window ask
 * screens (and, for a close, open form dialogs) through mayLeave. An answer not ready at once sets
 * _asking, which turns away further back and close requests until it settles. The navigator
 * filters the events of its top-level window; that window is looked up again when the navigator is
 * shown, since it may not have one when built.
 */
#include "navigator.h"

#include <QApplication>
#include <QCloseEvent>
#include <QShortcut>

#include "core/async/futures.h"
#include "core/async/guarded.h"

#include "core/app_scope.h"
#include "form_dialog.h"
#include "route_registry.h"
#include "screen.h"

namespace {
// The screen shown takes the focus unless it already gave it to one of its own widgets (its
// default focus, given as it is shown).
void focusInto(QWidget* screen)
{
    // With no focus widget at all, isAncestorOf returns false and the screen takes the focus.
    if (!screen->isAncestorOf(QApplication::focusWidget())) screen->setFocus();
}
} // namespace

Navigator::Navigator(AppScope& scope, QWidget* parent) : QStackedWidget(parent), _scope(scope)
{
    setObjectName(QStringLiteral("navigator"));
    auto* back = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    back->setContext(Qt::WindowShortcut);
    connect(back, &QShortcut::activated, this, &Navigator::goBack);
    // A navigator built without a parent is its own window() here, so nothing is watched yet;
    // showEvent tries again.
    _watchWindow();
}

void Navigator::showEvent(QShowEvent* event)
{
    QStackedWidget::showEvent(event);
    _watchWindow();
}

void Navigator::_watchWindow()
{
    QWidget* now = window();
    if (now == this || now == _watchedWindow) return;
    // The window left behind stops asking, so its closes no longer reach this navigator.
    if (_watchedWindow) _watchedWindow->removeEventFilter(this);
    _watchedWindow = now;
    now->installEventFilter(this);
}

QWidget* Navigator::_askToLeave(QFuture<bool>* answer)
{
    // A form dialog open over the window holds the newest typed work: asked before the screens.
    if (_watchedWindow) {
        for (FormDialog* dialog : _watchedWindow->findChildren<FormDialog*>()) {
            if (!dialog->isVisible()) continue;
            const QFuture<bool> asked = dialog->mayLeave();
            // Only an answer that is already finished and true counts as agreement; a pending,
            // false or empty one stops the search.
            if (asked.isFinished() && asked.resultCount() > 0 && asked.result()) continue;
            *answer = asked;
            return dialog;
        }
    }
    // Screens are asked from the top of the stack down; deleted screens and widgets that are not
    // Screens count as agreeing.
    for (auto it = _stack.crbegin(); it != _stack.crend(); ++it) {
        auto* screen = qobject_cast<Screen*>(it->screen.data());
        if (!screen) continue;
        const QFuture<bool> asked = screen->mayLeave();
        if (asked.isFinished() && asked.resultCount() > 0 && asked.result()) continue;
        *answer = asked;
        return screen;
    }
    return nullptr;
}

void Navigator::goBack()
{
    QWidget* screen = top();
    // The root is never popped, and a back request that arrives while the user is still being
    // asked is dropped.
    if (_stack.size() <= 1 || !screen || _asking) return;
    auto* asked = qobject_cast<Screen*>(screen);
    const QFuture<bool> answer = asked ? asked->mayLeave() : readyFuture(true);
    if (answer.isFinished()) {
        if (answer.resultCount() > 0 && answer.result()) popScreen(screen);
        return;
    }
    _asking = true;
    // The screen may be deleted while the user answers; the guard then skips the pop, and
    // popScreen also refuses it unless the screen is still on top.
    const QPointer<QWidget> guard(screen);
    const auto settle = [this, guard](bool leave) {
        _asking = false;
        if (leave && guard) popScreen(guard);
    };
    // A failed answer counts as no.
    onSettled(answer, this, settle, [settle](const AppError&) { settle(false); });
}

bool Navigator::eventFilter(QObject* watched, QEvent* event)
{
    // _closeAgreed lets through the one close that settle sends after the screens agreed.
    if (watched != _watchedWindow || event->type() != QEvent::Close || _closeAgreed) return false;
    if (_asking) {
        event->ignore();
        return true;
    }
    QFuture<bool> answer;
    QWidget* asker = _askToLeave(&answer);
    if (!asker) return false;
    event->ignore();
    // A finished answer here is a no (or empty), so the close is refused without waiting.
    if (answer.isFinished()) return true;
    _asking = true;
    // A dialog that agreed has closed; the screens under it are asked on the close tried again.
    const bool dialogAsked = qobject_cast<FormDialog*>(asker) != nullptr;
    const auto settle = [this, dialogAsked](bool leave) {
        _asking = false;
        if (!leave || !_watchedWindow) return;
        // Closing again runs this filter once more, which asks any other open dialogs and then the
        // screens.
        if (dialogAsked) {
            _watchedWindow->close();
            return;
        }
        // close() delivers the Close event to this filter before it returns, so the flag covers
        // exactly that close and is cleared for later ones.
        _closeAgreed = true;
        _watchedWindow->close();
        _closeAgreed = false;
    };
    onSettled(answer, this, settle, [settle](const AppError&) { settle(false); });
    return true;
}

Navigator::~Navigator()
{
    // Screens go with the widget tree; their callers, if still there, hear an empty result.
    for (Entry& entry : _stack) entry.result.resolve(QVariant());
}

void Navigator::keepPrepared(const QString& route, QWidget* screen)
{
    // reset deletes any screen that was kept before.
    _prepared.reset(screen);
    _preparedRoute = route;
}

QWidget* Navigator::takePrepared(const QString& route)
{
    // Moving out leaves nothing kept either way; a screen kept for another route is deleted when
    // kept goes out of scope.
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
    // The screen is shown before stackChanged, so listeners already see it as top().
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
    // top() is null when the new top screen has already been deleted.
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
    // The new screen is shown first, then the old entries are removed top-down, each caller
    // getting an empty result.
    const QList<Entry> old = _stack;
    _stack.clear();
    _stack.append(Entry{screen, {}});
    _show(screen);
    for (auto it = old.crbegin(); it != old.crend(); ++it) _remove(*it, QVariant());
    emit stackChanged();
}

void Navigator::replaceAllNamed(const QString& route, const QVariantMap& arguments)
{
    // A prepared screen was built with no arguments, so it is used only when none are given.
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
        // The screen is hidden at once and deleted later, so the result resolved below reaches its
        // caller while the screen still exists.
        removeWidget(screen);
        screen->hide();
        screen->deleteLater();
    }
    entry.result.resolve(result);
}
