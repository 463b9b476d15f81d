/*
 * Picks the message catalogue for the scope's language, with English as the default.
 */
#include "app_scope.h"

#include "providers/language_provider.h"

AppLocalizations AppScope::l10n() const
{
    const QLocale locale = language ? language->locale() : QLocale(QStringLiteral("en"));
    // A provider locale that the catalogue does not support also falls back to English.
    return AppLocalizations::isSupported(locale) ? AppLocalizations::lookupAppLocalizations(locale)
                                                 : AppLocalizations::lookupAppLocalizations(QLocale(QStringLiteral("en")));
}
