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
        billSavedNotSent,      // %1: why the bill was not sent
    };
    static constexpr int keyCount = 9;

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
    QString billSavedNotSent(const QString& reason) const { return _with(Key::billSavedNotSent, reason); }

private:
    explicit AppLocalizationsOwn(const QString& languageCode) : _language(languageCode) {}
    // The text with its one "%1" replaced by the argument, which is not searched for markers.
    QString _with(Key key, const QString& argument) const;

    QString _language;
};
