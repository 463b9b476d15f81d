// The mouse as the user moves it, beside the screen harness: a click into a field and a turn of
// the wheel, each delivered through the application's handling of real input (focus given by the
// widgets' focus policies, an ignored turn passed to the parents), then the application settled.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <qtestspontaneevent.h>

#include "screen_harness.h"

namespace PointerInput {

// Turns the wheel over the middle of the widget; a negative number of notches scrolls down.
inline void wheel(ScreenHarness& h, QWidget* over, int notches = -1)
{
    h.settle();
    const QPointF at(over->width() / 2.0, over->height() / 2.0);
    QWheelEvent turn(at, over->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&turn);
    qApp->notify(over, &turn);
    h.settle();
}

// Clicks into the middle of the widget with the left button.
inline void clickInto(ScreenHarness& h, QWidget* widget)
{
    h.settle();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    h.settle();
}

} // namespace PointerInput
