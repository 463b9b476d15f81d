// The side catalogue: the few texts the message catalogue (AppLocalizations) does not hold, in its
// twelve languages. The kit's words for the controls every screen shares (back, share, print, page
// orientation, retry, a number that is not one), and the texts of start-up and sign-in: what the
// device says before it deletes bills that were never uploaded, why a start-up step failed, the
// window shown when the local data cannot be opened. A text with "%1" takes its argument with
// QString::arg; one that ends in ": " is followed by the reason.
#pragma once

#include <QString>

namespace KitTexts {
enum class Word {
    Back,
    Share,
    Print,
    Portrait,
    Landscape,
    Retry,
    InvalidNumber,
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
} // namespace KitTexts
