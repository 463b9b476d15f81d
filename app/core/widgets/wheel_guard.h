// The mouse wheel over a drop-down or a number box that the user has not put the focus in
// scrolls the page around it instead of changing the field's value: scrolling a long form past a
// state list must never pick another state on the way. A field with the focus takes the wheel as
// usual, and one outside any scrolling page keeps it too.
#pragma once

class QObject;

namespace WheelGuard {
// Watches every widget of the application for as long as `owner` lives.
void install(QObject* owner);
} // namespace WheelGuard
