/*
 * Installs an application-wide event filter, parented to the owner so that it ends with it. The
 * filter acts only on combo boxes and spin boxes. On Polish it takes wheel focus out of their
 * focus policy. Each wheel event over one is swallowed, and re-sent to the viewport of the scroll
 * area around it, if there is one.
 */
#include "wheel_guard.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QWheelEvent>

namespace {

QAbstractScrollArea* scrollingPageOf(QWidget* widget)
{
    // The nearest scroll-area ancestor takes the turn, not the outermost one.
    for (QWidget* p = widget->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(p)) return area;
    return nullptr;
}

bool isGuarded(QObject* object)
{
    return qobject_cast<QComboBox*>(object) || qobject_cast<QAbstractSpinBox*>(object);
}

class Guard : public QObject {
public:
    explicit Guard(QObject* owner) : QObject(owner) { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish && isGuarded(watched)) {
            // Drop-downs and number boxes take the focus from a wheel turned over them by default,
            // before any filter sees the turn: they get it from a click or Tab only.
            auto* field = static_cast<QWidget*>(watched);
            if ((field->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus) field->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (event->type() != QEvent::Wheel || !isGuarded(watched)) return false;
        auto* field = static_cast<QWidget*>(watched);
        QAbstractScrollArea* page = scrollingPageOf(field);
        // With no scroll area around it, the turn is swallowed and the field's value stays as it
        // is.
        if (!page) return true;
        const auto* wheel = static_cast<QWheelEvent*>(event);
        QWidget* viewport = page->viewport();
        // The copy keeps the deltas, buttons, phase and device, with the position mapped into the
        // viewport, so the page scrolls as it would under a direct turn.
        QWheelEvent moved(viewport->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(), wheel->pixelDelta(),
                          wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
                          wheel->source(), wheel->pointingDevice());
        QCoreApplication::sendEvent(viewport, &moved);
        return true;
    }
};

} // namespace

void WheelGuard::install(QObject* owner)
{
    new Guard(owner);
}
