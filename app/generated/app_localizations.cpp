// How a catalogue is chosen and found: the twelve supported languages, the match of a locale to one
// of them, and the scope through which screens reach the catalogue of their place in the widget
// tree. The texts themselves are in app_localizations_texts.cpp.
//
// A scope is a widget carrying the index of its catalogue's language in a dynamic property; `of`
// walks from a widget up its parents to the nearest scope. Keeping only the index there keeps
// catalogues plain values: two catalogues of one language are interchangeable.
#include "app_localizations.h"

#include <QGuiApplication>
#include <QWidget>

#include "core/utils/app_exception.h"

namespace {

const char* const kScopeProperty = "_appLocalizationsLanguage";

// The language code of a locale, after the platform's normalisation of its language.
QString languageCodeOf(const QLocale& locale)
{
    return QLocale::languageToCode(locale.language());
}

int indexOf(const QLocale& locale)
{
    return AppLocalizations::supportedLanguageCodes().indexOf(languageCodeOf(locale));
}

} // namespace

const QStringList& AppLocalizations::supportedLanguageCodes()
{
    static const QStringList codes = {
        QStringLiteral("bn"), QStringLiteral("en"), QStringLiteral("gu"), QStringLiteral("hi"),
        QStringLiteral("kn"), QStringLiteral("ml"), QStringLiteral("mr"), QStringLiteral("or"),
        QStringLiteral("pa"), QStringLiteral("ta"), QStringLiteral("te"), QStringLiteral("ur"),
    };
    return codes;
}

bool AppLocalizations::isSupported(const QLocale& locale)
{
    return indexOf(locale) >= 0;
}

AppLocalizations AppLocalizations::lookupAppLocalizations(const QLocale& locale)
{
    const int index = indexOf(locale);
    if (index < 0) {
        const QString name = locale.language() == QLocale::C ? QStringLiteral("C") : locale.bcp47Name();
        throw AppException(
            QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"") + name
            + QStringLiteral("\". This is likely an issue with the localizations generation tool. "
                             "Please report it with a reproducible sample and the configuration "
                             "used to generate the catalogue."));
    }
    return AppLocalizations(index);
}

std::optional<AppLocalizations> AppLocalizations::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant language = w->property(kScopeProperty);
        if (language.isValid()) return AppLocalizations(language.toInt());
    }
    return std::nullopt;
}

void AppLocalizations::install(QWidget* scope, const AppLocalizations& catalogue)
{
    scope->setProperty(kScopeProperty, catalogue._language);
    scope->setLayoutDirection(catalogue.textDirection());
    QGuiApplication::setLayoutDirection(catalogue.textDirection());
}

AppLocalizations::AppLocalizations(int language) : _language(language), _texts(textsOf(language)) {}

const QString& AppLocalizations::languageCode() const
{
    return supportedLanguageCodes().at(_language);
}

Qt::LayoutDirection AppLocalizations::textDirection() const
{
    return QLocale(languageCode()).textDirection();
}
