// What the settings area's pages share: the English catalogue (for texts that read in English in
// every language), a plain-text label, and a vertically scrolling column centred at a readable
// width inside a screen.
#pragma once

#include <QLabel>
#include <QString>
#include <QVBoxLayout>

#include "generated/app_localizations.h"

class QScrollArea;

namespace SettingsPage {

const AppLocalizations& english();

// A word-wrapped plain-text label of that object name.
QLabel* label(QWidget* parent, const char* objectName, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

// A scroll area whose content is a column at most `maxWidth` wide, centred; `column` receives the
// column's layout.
QScrollArea* scrollingColumn(QWidget* parent, int maxWidth, const QMargins& margins, QVBoxLayout** column);

} // namespace SettingsPage
