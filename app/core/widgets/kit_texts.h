// The side catalogue: the few texts the message catalogue (AppLocalizations) does not hold, in its
// twelve languages. The kit's words for the controls every screen shares (back, share, print, page
// orientation, retry, a number that is not one, not whole or below 0), the texts of start-up and
// sign-in (what the device says before it deletes changes that were never uploaded, why a start-up
// step failed, the window shown when the local data cannot be opened), the words of dialogs and
// filter chips that stand beside texts the catalogue translates (so the row or the dialog reads in
// one language), and what a wait is for. A text with "%1" takes its argument with
// QString::arg; one that ends in ": " is followed by the reason.
#pragma once

#include <QString>

#include "core/utils/waiting_work.h"

namespace KitTexts {
enum class Word {
    Back,
    Share,
    Print,
    Portrait,
    Landscape,
    Retry,
    InvalidNumber,
    WholeNumber,
    NotNegative,
    // Before the device's data is wiped or replaced while changes are not in the cloud.
    UnpushedTitle,
    UnpushedMessage, // %1: the number of changes not in the cloud
    TryLater,
    DiscardThem,
    DiscardConfirmTitle,
    DiscardConfirmMessage, // %1: the number of changes not in the cloud
    DeletionDiscards,      // %1: the number of changes not in the cloud
    // The same three for exactly one change (see counted()).
    UnpushedMessageOne,
    DiscardConfirmMessageOne,
    DeletionDiscardsOne,
    StoreErrorTitle,
    Close,
    Member,
    AnimationFailed, // followed by the reason
    BusinessesNotLoaded, // followed by the reason
    SignInCheckFailed, // followed by the reason
    // Words of dialogs and filters that stand beside texts the catalogue translates.
    Cancel,
    All,
    SaleReturns,
    PurchaseReturns,
    SaleReturn,
    PurchaseReturn,
    Expense,
    ToReceive,
    LogoutQuestion,
    BalancePrefix, // followed by the amount
    // What a wait is for, beside its busy ring.
    PleaseWait,
    SwitchingAccount,
    LoadingReport,
    NothingToShow, // the last word: kWordCount counts up to it
};
constexpr int kWordCount = int(Word::NothingToShow) + 1;
// The text in the language of the code; English for a code it does not know.
QString text(Word word, const QString& languageCode);
// A text that takes the work waiting for the cloud as "%1" (AppLocalizationsOwn::waitingWork: "2
// bills and 1 payment"), in the form that agrees with it: the word's own "One" form when exactly
// one thing waits (every language here treats 1 alone as singular), the word itself otherwise.
QString counted(Word word, const WaitingWork& work, const QString& languageCode);
} // namespace KitTexts
