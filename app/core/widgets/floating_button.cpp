/*
 * Places the button at a fixed margin from its parent's bottom corner, on the left or right side
 * by the parent's direction. The placement runs again whenever the parent resizes, changes
 * direction, shows or gains a child, or the button's font or style changes.
 */
#include "floating_button.h"

#include <QEvent>

#include "snack_bar.h"

namespace {
constexpr int kMargin = 16;
}

FloatingButton::FloatingButton(const QString& objectName, QWidget* parent) : QPushButton(parent)
{
    setObjectName(objectName);
    setProperty("fab", true);
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(false);
    SnackBar::keepClearOf(this);
    parent->installEventFilter(this);
    reposition();
}

void FloatingButton::reposition()
{
    QWidget* host = parentWidget();
    if (!host) return;
    adjustSize();
    const int x = host->layoutDirection() == Qt::RightToLeft ? kMargin : host->width() - width() - kMargin;
    move(x, host->height() - height() - kMargin);
    // Raising keeps the button above children added later, which is why ChildAdded also
    // repositions it.
    raise();
}

bool FloatingButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()
        && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange
            || event->type() == QEvent::Show || event->type() == QEvent::ChildAdded))
        reposition();
    return QPushButton::eventFilter(watched, event);
}

void FloatingButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) reposition();
}
