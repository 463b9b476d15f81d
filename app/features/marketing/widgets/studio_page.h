// What the studio's three tabs share in their look: bold headings, small grey notes, the teal of
// selection and the full-width action button whose label turns to "Generating..." while busy.
#pragma once

#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QString>

class QScrollArea;
class QVBoxLayout;

namespace StudioPage {

QColor teal();
QColor grey();
QColor white(); // the face of an unselected tile: white, or the card colour in the dark theme

// The vertically scrolling column of a tab (at most 640 wide, centred), named objectName; column
// receives its layout (no spacing), whose parent widget holds the tab's controls.
QScrollArea* scrollingPage(QWidget* parent, const char* objectName, QVBoxLayout** column);

// A plain-text label: bold (a heading) or small and grey (a note); word-wrapped.
QLabel* heading(QWidget* parent, const char* objectName, const QString& text, double pixelSize = 16);
QLabel* note(QWidget* parent, const char* objectName, const QString& text, Qt::Alignment alignment = Qt::AlignLeft);

// A full-width button with an icon; its colours from the style sheet unless given.
QPushButton* actionButton(QWidget* parent, const char* objectName, const QIcon& icon);
void colourButton(QPushButton* button, const QColor& background, const QColor& text);

} // namespace StudioPage
