/*
 * Keeps the interface language code, loaded from the preferences and written back to them when
 * there are any, and builds AppScope's localisation catalogue from it.
 */
#include "language_provider.h"

#include "core/app_scope.h"
#include "platform/preferences.h"

LanguageProvider::LanguageProvider(Preferences* preferences, QObject* parent)
    : QObject(parent), _preferences(preferences), _languageCode(QStringLiteral("en"))
{
    if (_preferences) _languageCode = _preferences->getString(preferenceKey, QStringLiteral("en"));
}

void LanguageProvider::setLanguage(const QString& code)
{
    _languageCode = code;
    emit changed();
    if (_preferences) _preferences->setValue(preferenceKey, code);
}

AppLocalizations AppScope::l10n() const
{
    // English is used when there is no language provider or the catalogue lacks the locale, so a
    // stored code such as "xx" yields the English catalogue.
    const QLocale locale = language ? language->locale() : QLocale(QStringLiteral("en"));
    return AppLocalizations::isSupported(locale) ? AppLocalizations::lookupAppLocalizations(locale)
                                                 : AppLocalizations::lookupAppLocalizations(QLocale(QStringLiteral("en")));
}
