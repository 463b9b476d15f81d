// How the report screens set up a list drawn by a delegate: no frame, the page's background
// showing through, rows as wide as the view (never a sideways scroll), smooth scrolling, and a
// long list laid out a batch of rows per turn of the event loop.
#pragma once

#include <QString>

class QListView;

namespace ReportList {

// Width a delegate asks for: the view stretches every row to its own width.
constexpr int kRowWidth = 200;

void setUp(QListView* list, const QString& objectName);

} // namespace ReportList
