// The program's own messages beside the catalogue's keys: refusals and states that the screens
// gained after the message tables were agreed (a record of another business, a bill returned
// already, the admin PIN resting, a supplier bill accepted but not booked). Unlike the catalogue's
// keys, each has a text of its own in every one of the twelve languages. They are kept apart so
// that the catalogue's keys, and which of them each language translates, stay as agreed.
//
// Reached through the catalogue of the screen (or the scope) that shows them, so they follow a
// language change like every other text. Arguments are inserted exactly as passed, as the
// catalogue's own messages do.
#pragma once

#include <QString>
#include <QStringList>

#include "app_localizations.h"

class AppLocalizationsOwn {
public:
    enum class Key : int {
        recordOfAnotherBusiness,
        deleteAccountWhileActingAs,
        billAlreadyReturned,   // %1: the bill number
        tooManyWrongPins,      // %1: the seconds left
        acceptedNotBooked,     // followed by the reason the booking failed
        retrySave,
        unconfirmedAcceptance, // the bill's acceptance was sent and no answer came back
        checkAgain,
        returnAboveRemaining,  // %1: the item, %2: the quantity still returnable, %3: the bill number
        billHasReturn,         // %1: the return's number, %2: the returned bill's number
        returnToOtherParty,    // %1: the returned bill's number
        dueDateBeyondYear9999, // a credit period that puts the due date past what a date can hold
        leaveBillTitle,   // asked before leaving a bill whose lines are not saved
        leaveBillMessage,
        leave,
        stay,
        companionNoAnswer,    // a request to the companion server ran out of time
        companionUnreachable, // the companion server could not be reached
        billSavedNotSent,      // %1: why the bill was not sent
        returnAboveCharged,    // %1: the item (or the bill number), %2: the bill number, %3: the most it may credit
        billSettledApart,      // %1: the bill number
        leaveFormTitle,        // asked before leaving a form with typed work not saved
        leaveFormMessage,
        companionRefusedBill,  // the companion server answered a delivery with a refusal
        companionSendFailed,   // a delivery failed below HTTP for another reason
        storeBeingReplaced,    // a write while a restore copies the cloud's data into the store
        figureTooLarge,        // %1: the field whose figure a double cannot hold to the paisa
        // Changes on the device that are not in the cloud yet; each with its form for exactly one,
        // which names the one itself.
        logoutWaiting,         // %1: the number of changes
        logoutWaitingOne,
        changesWaiting,        // %1: the number of changes, %2: since when
        changesWaitingOne,     // %2: since when
        changesWaitingInfo,    // %1: the number of changes, %2: since when
        changesWaitingInfoOne, // %2: since when
        signedOutNothingChanged, // a sign-in stopped before it would have deleted changes
        // An export (a workbook, a document, a report) that failed: the first word, then why.
        exportFailed,          // followed by the reason
        exportNoSpace,
        exportNoPermission,
        exportNotWritten,      // followed, in brackets, by the system's own words
        // How far a long export has come, beside its ring.
        exportPagesWritten,    // %1: the pages written, %2: the pages in all
        exportRowsWritten,     // %1: the rows written, %2: the rows in all
    };
    static constexpr int keyCount = 40;

    explicit AppLocalizationsOwn(const AppLocalizations& catalogue) : _language(catalogue.languageCode()) {}
    // The English texts: what the data layer and the logs carry.
    static AppLocalizationsOwn english() { return AppLocalizationsOwn(QStringLiteral("en")); }

    // The text of the key in the catalogue's language, "%1" still in it where it takes an argument.
    const QString& text(Key key) const;

    QString recordOfAnotherBusiness() const { return text(Key::recordOfAnotherBusiness); }
    QString deleteAccountWhileActingAs() const { return text(Key::deleteAccountWhileActingAs); }
    QString billAlreadyReturned(const QString& billNumber) const;
    QString tooManyWrongPins(int seconds) const;
    QString acceptedNotBooked(const QString& reason) const { return text(Key::acceptedNotBooked) + reason; }
    QString retrySave() const { return text(Key::retrySave); }
    QString unconfirmedAcceptance() const { return text(Key::unconfirmedAcceptance); }
    QString checkAgain() const { return text(Key::checkAgain); }
    QString returnAboveRemaining(const QString& item, const QString& quantity, const QString& billNumber) const;
    QString billHasReturn(const QString& returnNumber, const QString& billNumber) const;
    QString returnToOtherParty(const QString& billNumber) const;
    QString dueDateBeyondYear9999() const { return text(Key::dueDateBeyondYear9999); }
    QString leaveBillTitle() const { return text(Key::leaveBillTitle); }
    QString leaveBillMessage() const { return text(Key::leaveBillMessage); }
    QString leave() const { return text(Key::leave); }
    QString stay() const { return text(Key::stay); }
    QString companionNoAnswer() const { return text(Key::companionNoAnswer); }
    QString companionUnreachable() const { return text(Key::companionUnreachable); }
    QString billSavedNotSent(const QString& reason) const { return _with(Key::billSavedNotSent, reason); }
    QString returnAboveCharged(const QString& item, const QString& billNumber, const QString& amount) const;
    QString billSettledApart(const QString& billNumber) const { return _with(Key::billSettledApart, billNumber); }
    QString leaveFormTitle() const { return text(Key::leaveFormTitle); }
    QString leaveFormMessage() const { return text(Key::leaveFormMessage); }
    QString companionRefusedBill() const { return text(Key::companionRefusedBill); }
    QString companionSendFailed() const { return text(Key::companionSendFailed); }
    QString storeBeingReplaced() const { return text(Key::storeBeingReplaced); }
    QString figureTooLarge(const QString& field) const { return _with(Key::figureTooLarge, field); }
    // Said before signing out while changes wait for the cloud.
    QString logoutWaiting(int count) const { return _counted(Key::logoutWaiting, Key::logoutWaitingOne, count); }
    // How many changes wait for the cloud and since when (a short line, and the whole of it).
    QString changesWaiting(int count, const QString& since) const
    {
        return _counted(Key::changesWaiting, Key::changesWaitingOne, count, since);
    }
    QString changesWaitingInfo(int count, const QString& since) const
    {
        return _counted(Key::changesWaitingInfo, Key::changesWaitingInfoOne, count, since);
    }
    QString signedOutNothingChanged() const { return text(Key::signedOutNothingChanged); }
    QString exportFailed() const { return text(Key::exportFailed); }
    QString exportNoSpace() const { return text(Key::exportNoSpace); }
    QString exportNoPermission() const { return text(Key::exportNoPermission); }
    QString exportNotWritten() const { return text(Key::exportNotWritten); }
    QString exportPagesWritten(const QString& written, const QString& total) const
    {
        return _with(Key::exportPagesWritten, QStringList{written, total});
    }
    QString exportRowsWritten(const QString& written, const QString& total) const
    {
        return _with(Key::exportRowsWritten, QStringList{written, total});
    }

private:
    explicit AppLocalizationsOwn(const QString& languageCode) : _language(languageCode) {}
    // The text with its one "%1" replaced by the argument, which is not searched for markers.
    QString _with(Key key, const QString& argument) const;
    // The same for "%1", "%2", ... each replaced by its argument in one pass.
    QString _with(Key key, const QStringList& arguments) const;
    // The count as "%1" and since as "%2", in the form of `one` for exactly one, else of `other`.
    QString _counted(Key other, Key one, int count, const QString& since = QString()) const;

    QString _language;
};
