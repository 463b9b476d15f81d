// The mouse wheel over a closed drop-down, a number box or a date field scrolls the page around it
// instead of changing the field's value: scrolling a long form past a state list must never pick
// another state on the way, even right after the user chose one there (the box still has the
// focus then). The keyboard and the open list change the value; the list of an open drop-down
// scrolls under the wheel as usual. Such a field never takes the focus from the wheel either (a
// pointer resting on it while the page scrolls is no click), and outside any scrolling page the
// wheel leaves it alone.
#pragma once

class QObject;

namespace WheelGuard {
// Watches every widget of the application for as long as `owner` lives.
void install(QObject* owner);
} // namespace WheelGuard
