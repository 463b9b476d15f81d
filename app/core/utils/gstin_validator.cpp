// GSTIN validation; see gstin_validator.h.
#include "core/utils/gstin_validator.h"

#include "core/utils/gst_state_codes.h"

namespace {
// The check alphabet: a character's value is its position, so digits keep their value and
// A to Z count 10 to 35.
constexpr QLatin1StringView kCheckAlphabet("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
} // namespace

const QRegularExpression& GstinValidator::_gstinRegex()
{
    // Fifteen characters: two digits, five letters, four digits, a letter, a digit 1 to 9 or a
    // letter, a literal Z, then a digit or letter; anchored, so nothing may come before or after.
    static const QRegularExpression regex(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9]{2}[A-Z]{5}[0-9]{4}[A-Z]{1}[1-9A-Z]{1}Z[0-9A-Z]{1}")));
    return regex;
}

bool GstinValidator::_checkChecksum(const QString& gstin)
{
    if (gstin.size() != 15) return false;
    int sum = 0;
    for (int i = 0; i < 14; ++i) {
        const qsizetype value = kCheckAlphabet.indexOf(gstin[i]);
        if (value < 0) return false;
        // Odd positions are doubled, and a product of 36 or more folds to quotient plus remainder:
        // "Z" (35) doubled is 70, giving 1 + 34 = 35.
        const int product = int(value) * (i % 2 == 0 ? 1 : 2);
        sum += product / 36 + product % 36;
    }
    // The check value brings the sum up to a multiple of 36; a sum of 72 gives (36 - 0) % 36 = 0,
    // the character "0".
    const int check = (36 - sum % 36) % 36;
    return gstin[14] == QLatin1Char(kCheckAlphabet[check]);
}

std::optional<QString> GstinValidator::validate(const std::optional<QString>& value)
{
    return validate(value, std::nullopt);
}

std::optional<QString> GstinValidator::validate(const std::optional<QString>& value,
                                                const std::optional<QString>& chosenState)
{
    // An absent or empty value counts as valid (nullopt). Blank-only text gets past this and fails
    // the format check.
    if (!value || value->isEmpty()) return std::nullopt;
    const QString gstin = value->trimmed().toUpper();
    if (!_gstinRegex().match(gstin).hasMatch())
        return QStringLiteral("Invalid GSTIN format (e.g. 27AAACR4837R1Z1)");

    const QString code = gstin.left(2);
    const int number = code.toInt();
    // The range check comes before the table look-up, so code 25 passes it and is reported as
    // unknown rather than invalid.
    if ((number < 1 || number > 37) && number != 38 && number != 97)
        return QStringLiteral("Invalid State Code (%1)").arg(code);
    bool known = false;
    for (const GstStateCode& s : gstStateCodes) known = known || code == QLatin1String(s.code);
    if (!known) return QStringLiteral("Unknown State Code (%1)").arg(code);
    if (chosenState) {
        const std::optional<QString> chosenCode = gstStateCodeOf(*chosenState);
        // A chosen state missing from the table imposes no prefix.
        if (chosenCode && *chosenCode != code)
            return QStringLiteral("GSTIN must start with %1 for %2").arg(*chosenCode, *chosenState);
    }

    if (!_checkChecksum(gstin)) return QStringLiteral("Invalid Checksum (Typo detected)");
    return std::nullopt;
}

std::optional<QString> GstinValidator::stateOf(const std::optional<QString>& value)
{
    // Only a GSTIN that validate() accepts with no chosen state gives a state name.
    if (!value || value->trimmed().isEmpty() || validate(value)) return std::nullopt;
    const QString code = value->trimmed().left(2);
    for (const GstStateCode& s : gstStateCodes)
        if (code == QLatin1String(s.code)) return QString::fromUtf8(s.name);
    return std::nullopt;
}
