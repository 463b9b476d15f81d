// The mouse wheel over a drop-down, a number box or a date field that the user has not put the
// focus in scrolls the page around it instead of changing the field's value: scrolling a long form
// past a state list must never pick another state on the way. A field with the focus takes the
// wheel as usual. Such a field never takes the focus from the wheel itself (a pointer resting on it
// while the page scrolls is no click), and outside any scrolling page the wheel leaves it alone.
#pragma once

class QObject;

namespace WheelGuard {
// Watches every widget of the application for as long as `owner` lives.
void install(QObject* owner);
} // namespace WheelGuard
