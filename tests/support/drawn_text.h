// What a widget draws as text, read back in the order the eye meets it on the screen.
//
// The widget is rendered onto a recording paint device. Qt's text layout hands every run of one
// direction to the paint engine as one text item, in its logical order, at the place it is drawn.
// The items of one line (one baseline) are put in order from left to right; a right-to-left item
// is read backwards, as it appears. The result is the text as it shows, left to right: "-17 NOS"
// drawn correctly reads "-17 NOS"; scrambled by a right-to-left layout it reads "17 NOS-".
// Directional controls are dropped.
#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class QWidget;

struct DrawnLine {
    QString text; // left to right as shown
    QRectF box; // in the widget's coordinates
};

// Every line of text drawn by `widget` and its children, top to bottom.
QList<DrawnLine> drawnLines(QWidget* widget);

// The lines whose shown text contains `part`.
QList<DrawnLine> drawnLinesContaining(QWidget* widget, const QString& part);
