// What a typed figure may be: the one check that every number field of the forms, the checkout's
// cart and the controllers that check a form's texts without its widgets share. A figure is
// taken as it was typed or refused, never rounded to another: a quantity, a stock or a weight
// holds thousandths, money and percentages (GST rates, discounts) hold hundredths, and none may
// go beyond what the store holds at that precision (core/utils/money.h). A refusal names the
// field as the screen labels it, in the user's language.
#pragma once

#include <QString>

class AppLocalizations;

namespace TypedFigure {
constexpr int kMoneyDecimals = 2; // rupees to the paisa, percentages to the hundredth
constexpr int kQuantityDecimals = 3; // to the thousandth

// Why the text cannot stand as a figure of at most `decimals` decimals in the field labelled
// `field`: finer than that ("Rate (₹) takes at most 2 digits after the decimal point."), or too
// large to hold at that precision. Empty for a figure that fits, for a blank text, and for a text
// that is no number at all (the field's own refusal says that).
QString problem(const QString& text, int decimals, const QString& field, const AppLocalizations& l10n);

// Whether the text is blank or a number that problem() takes: what a form may save.
bool takes(const QString& text, int decimals);

// The catalogue of a language code, English for one the program does not have.
AppLocalizations catalogueOf(const QString& languageCode);
} // namespace TypedFigure
