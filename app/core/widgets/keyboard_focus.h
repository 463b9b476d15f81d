// When a control draws its focus mark: only when the focus came from the keyboard. A screen
// gives its first control the focus as it opens, so that the keyboard starts there; a mark on
// that control would make it look chosen before the user did anything. A click gives no mark
// either; Tab, Shift+Tab and a shortcut do, and the window coming back to the front or a popup
// closing leave the mark as it was.
#pragma once

#include <Qt>

namespace KeyboardFocus {

// Whether the focus just gained shows its mark, given how it came and whether it showed before.
inline bool marks(Qt::FocusReason reason, bool before)
{
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        return before;
    default:
        return false;
    }
}

} // namespace KeyboardFocus
