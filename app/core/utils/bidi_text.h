// How a text that a screen draws keeps its figures readable on a right-to-left page.
//
// Amounts, quantities with their units, dates, bill numbers, GSTINs, phone numbers and the many
// messages that have no Urdu text are left-to-right runs. Laid out on a right-to-left line, the
// bidirectional algorithm moves their signs and neutral parts to the other end ("-17 NOS" reads
// "NOS 17-", "02 Mar 2026, 11:15 AM" reads "Mar 2026, 11:15 AM 02"). Each such run is wrapped in
// a left-to-right isolate (U+2066 … U+2069): it then reads exactly as in English, and sits as one
// piece where the right-to-left line puts it. On a left-to-right line the isolates change nothing.
//
// Only drawn texts go through here: stored values, documents, exports and the texts a controller
// hands out stay as they are.
#pragma once

#include <QString>

namespace BidiText {

// The text with each of its left-to-right runs isolated. A run starts at a Latin (or other
// left-to-right) letter or a digit, together with the signs, currency marks and opening brackets
// written before it (blanks between them allowed: "- ₹500"), and ends at the last such letter or digit before the next
// right-to-left letter, with the closing marks and signs after it (")", "%", ".", " --"). Text holding no
// such run, or already holding directional controls, is returned as it is.
QString isolated(const QString& text);
// isolated() for a line laid out in `direction`: a left-to-right line is left as it is, since only
// a right-to-left one moves the parts of a run about.
QString isolated(const QString& text, Qt::LayoutDirection direction);

} // namespace BidiText
