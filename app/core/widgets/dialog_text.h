// The parts dialogs have alike besides their title (DialogTitle) and their fit to the window
// (DialogFit): a wrapped plain-text message ("dialogMessage") or line, an error line, for a long
// form a column that scrolls vertically between the title and the buttons, and the row of a
// dismissing and a confirming button.
#pragma once

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "plain_label.h"

class QDialog;
class QHBoxLayout;
class QPushButton;

namespace DialogText {

inline QLabel* message(QWidget* parent, const QString& text)
{
    QLabel* label = plainLabel(parent, "dialogMessage");
    label->setText(text);
    return label;
}

// A wrapped plain-text line with no name of its own (a label, a note, a figure).
inline QLabel* line(QWidget* parent, const QString& text)
{
    QLabel* label = plainLabel(parent, "");
    label->setText(text);
    return label;
}

// A wrapped line in the theme's error colour, hidden until it has something to say.
QLabel* errorLine(QWidget* parent, const char* objectName);

// Cancel (flat) on the left of the confirming button, right-aligned. Neither is an auto-default:
// what Enter does is the dialog's form's to say.
QHBoxLayout* buttons(QDialog* dialog, const QString& cancelText, const char* cancelName, QPushButton** cancel,
    const QString& confirmText, const char* confirmName, QPushButton** confirm);

// Adds a vertically scrolling area to `outer` and returns the column to put the fields in. The
// column is never wider than the area's visible part: nothing reaches past an edge where no bar
// would bring it back (the right edge, or the left one on a right-to-left page). A small gap keeps
// the fields off the vertical bar, on whichever side the page's direction puts the bar.
QVBoxLayout* scrollingColumn(QWidget* dialog, QVBoxLayout* outer);

} // namespace DialogText
