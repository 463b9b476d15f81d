// Keeps a dialog inside the window it opens over (a phone-sized window, say): at most the
// window's size less a margin, at least 360 pixels wide where the window allows it, and as high as
// its wrapped lines need at the width it gets; a scrolling
// body is given the height of its content as far as the window allows, and again whenever that
// content grows or shrinks while the dialog is open (a refusal shown under a field), so the rest
// of the dialog is never pushed under its buttons or below the fold while the window has room.
#pragma once

class QDialog;
class QScrollArea;
class QWidget;

namespace DialogFit {
void toWindow(QDialog* dialog, QWidget* window, QScrollArea* scroll = nullptr);
}
