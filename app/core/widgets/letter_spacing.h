// Letter spacing that respects the script it spaces. Arabic script (Urdu) joins its letters; space
// put between them breaks the joins and pulls the word apart. A font spaced for a heading or a
// label is therefore given to Arabic-script text unspaced, and to every other script as it is.
#pragma once

#include <QFont>
#include <QString>

namespace LetterSpacing {
// Whether the text holds a letter of Arabic script.
bool joinsLetters(const QString& text);
// The font for drawing the text: its letter spacing removed when the text is Arabic script.
QFont forText(QFont font, const QString& text);
} // namespace LetterSpacing
