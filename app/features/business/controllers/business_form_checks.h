// The field checks the business forms share: a required text (tested on the text as typed, so
// blanks pass and are stored trimmed, that is empty), the GSTIN and the state a GST business needs.
#pragma once

#include <QString>

#include <optional>

namespace BusinessFormChecks {
// "Required" (or the given text) when the text is empty as typed.
QString required(const QString& typed, const QString& message = QStringLiteral("Required"));
// The GSTIN validator's message for the GSTIN beside the chosen state; an empty field passes.
QString gstin(const QString& typed, const std::optional<QString>& state);
// "State is required for GST calculations" when no state is chosen.
QString state(const std::optional<QString>& state);
// Keeps only 0-9 and A-Z, upper-casing letters, as a GSTIN field accepts typing.
QString gstinTyping(const QString& typed);
// The trimmed text, or nothing when that is empty.
std::optional<QString> noneIfEmpty(const QString& text);
} // namespace BusinessFormChecks
