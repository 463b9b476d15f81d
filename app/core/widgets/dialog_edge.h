// Every dialog and sheet of the application draws a thin line along its edge. A dialog's
// background is the screen's own colour, so without it a dialog over a screen, or over another
// dialog, reads as one panel (in the dark theme most of all). The line is the palette's Mid colour
// (the text colour faded into the background), drawn over the dialog's own content, so a header
// that fills the dialog to its edges keeps it too; it takes no input and follows the dialog's size.
#pragma once

class QObject;

namespace DialogEdge {
// Gives every dialog the application shows its edge, for as long as `owner` lives.
void install(QObject* owner);
} // namespace DialogEdge
