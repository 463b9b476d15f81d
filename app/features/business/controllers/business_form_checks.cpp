/*
 * Free check functions for the business forms. Each returns an empty string when the input passes
 * and the message to show otherwise, except for the two text-shaping helpers at the end.
 */
#include "business_form_checks.h"

#include "core/utils/gstin_validator.h"

QString BusinessFormChecks::required(const QString& typed, const QString& message)
{
    return typed.isEmpty() ? message : QString();
}

QString BusinessFormChecks::gstin(const QString& typed, const std::optional<QString>& state)
{
    // value_or turns the validator's "no problem" into the empty string the forms treat as
    // passing.
    return GstinValidator::validate(typed, state).value_or(QString());
}

QString BusinessFormChecks::state(const std::optional<QString>& state)
{
    return state ? QString() : QStringLiteral("State is required for GST calculations");
}

QString BusinessFormChecks::gstinTyping(const QString& typed)
{
    QString kept;
    for (const QChar c : typed) {
        const QChar upper = c.toUpper();
        // Anything else is dropped: for example, "ab-12 c" becomes "AB12C".
        if ((upper >= QLatin1Char('0') && upper <= QLatin1Char('9')) || (upper >= QLatin1Char('A') && upper <= QLatin1Char('Z')))
            kept += upper;
    }
    return kept;
}

std::optional<QString> BusinessFormChecks::noneIfEmpty(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Text of only blanks comes back as nullopt, not as an empty string.
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}
