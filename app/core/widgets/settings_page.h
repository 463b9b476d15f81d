// What the settings-style pages share (the settings screens, the business forms, the item and
// party forms, the marketing studio): the English catalogue (for texts that read in English in
// every language) and a vertically scrolling column centred at a readable width inside a screen.
// Their labels are the kit's plainLabel (core/widgets/plain_label.h).
#pragma once

#include <QLabel>
#include <QString>
#include <QVBoxLayout>

#include "generated/app_localizations.h"

class QScrollArea;

namespace SettingsPage {

const AppLocalizations& english();

// A scroll area whose content is a column at most `maxWidth` wide, centred; `column` receives the
// column's layout.
QScrollArea* scrollingColumn(QWidget* parent, int maxWidth, const QMargins& margins, QVBoxLayout** column);

} // namespace SettingsPage
