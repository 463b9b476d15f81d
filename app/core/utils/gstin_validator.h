// Validation of a GSTIN (the 15-character GST identification number): format, state code, the
// state chosen beside it, then check character. Stateless. It is the one check of every GSTIN the
// program takes in: the business set-up and profile, both party forms, the review of a supplier
// bill and the spreadsheet import, so that a GSTIN one of them refuses none of them stores.
#pragma once

#include <QRegularExpression>
#include <QString>

#include <optional>

class GstinValidator {
public:
    // A form-field validator: nothing when the text is acceptable (an absent or empty GSTIN is,
    // since the field is optional), else the error text to show under the field. The text is
    // trimmed and upper-cased first; the state code quoted in an error is as typed after that.
    static std::optional<QString> validate(const std::optional<QString>& value);
    // The same, and a GSTIN of another state than the one chosen on the form (when a known one is
    // chosen) is refused: "GSTIN must start with <code> for <state>". That comes after the state
    // code is known to be real and before the check character, whose failure would hide it.
    static std::optional<QString> validate(const std::optional<QString>& value,
                                           const std::optional<QString>& chosenState);
    // The state a valid GSTIN names by its first two digits (its name in the state table), or
    // nothing for an absent, empty or invalid GSTIN. A party saved without a state takes this one,
    // so that a bill to it is taxed as inter-state or not by where the party is registered.
    static std::optional<QString> stateOf(const std::optional<QString>& value);

private:
    // Two digits, five capitals, four digits, a capital, 1-9 or a capital, "Z", a digit or
    // capital; matched case-sensitively against the whole text.
    static const QRegularExpression& _gstinRegex();
    // The published check-character scheme: Luhn's algorithm in base 36 over the first 14
    // characters, the 15th being the check character.
    static bool _checkChecksum(const QString& gstin);
};
