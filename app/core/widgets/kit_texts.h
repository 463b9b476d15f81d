// The few words the screen kit itself shows (back, share, print, page orientation, retry, a number
// that is not one), in the twelve languages of the catalogue. Screens' own texts come from the
// message catalogue (AppLocalizations); these are the kit's, for the controls every screen shares.
#pragma once

#include <QString>

namespace KitTexts {
enum class Word { Back, Share, Print, Portrait, Landscape, Retry, InvalidNumber };
// The word in the language of the code; English for a code it does not know.
QString text(Word word, const QString& languageCode);
} // namespace KitTexts
