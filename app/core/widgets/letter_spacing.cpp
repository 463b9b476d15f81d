/*
 * Scans the text's code points for Arabic script and, when it finds one, sets the font back to
 * plain 100% letter spacing.
 */
#include "letter_spacing.h"

bool LetterSpacing::joinsLetters(const QString& text)
{
    for (const char32_t c : text.toUcs4())
        if (QChar::script(c) == QChar::Script_Arabic) return true;
    return false;
}

QFont LetterSpacing::forText(QFont font, const QString& text)
{
    if (joinsLetters(text)) font.setLetterSpacing(QFont::PercentageSpacing, 100);
    return font;
}
