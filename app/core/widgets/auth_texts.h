// The few texts of start-up and sign-in that the message catalogue does not hold: what the device
// says before it deletes bills that were never uploaded, why a start-up step failed, the window
// shown when the local data cannot be opened. Twelve languages, like the catalogue; a text with
// "%1" takes its argument with QString::arg.
#pragma once

#include <QString>

namespace AuthTexts {
enum class Word {
    UnsyncedPushFailed, // %1: the number of bills that stayed unsynced
    OtherAccountBillsTitle,
    OtherAccountBillsMessage, // %1: the number of bills of other accounts
    DeleteAndSignIn,
    ActedAsBillsMessage, // %1: the number of bills of the account acted as that are not uploaded
    EndAnyway,
    StoreErrorTitle,
    Close,
    Member,
    AnimationFailed, // followed by the reason
    BusinessesNotLoaded, // followed by the reason
    SignInCheckFailed, // followed by the reason
};
// The text in the language of the code; English for a code it does not know.
QString text(Word word, const QString& languageCode);
} // namespace AuthTexts
