// See log_text.h.
#include "core/utils/log_text.h"

namespace {

// The prefix is measured in UTF-16 code units of the input, and escapes only lengthen the output,
// so a cut text can come out longer than `length` characters.
QString cut(const QString& text, qsizetype length)
{
    // Never split a surrogate pair: the prefix stays valid text.
    qsizetype end = qMin(text.size(), length);
    // With "a😀b" and length 2, end is 2, and text.at(1) is the emoji's high surrogate, so end
    // becomes 1 and the prefix is "a".
    if (end > 0 && end < text.size() && text.at(end - 1).isHighSurrogate()) --end;
    QString out;
    out.reserve(end + 8);
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n')) out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r')) out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t')) out += QStringLiteral("\\t");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f) out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else out += c;
    }
    return out;
}

} // namespace

QString LogText::quoted(const QString& text, qsizetype length)
{
    QString out = QLatin1Char('"') + cut(text, length);
    // The size given is text.size() in UTF-16 code units, so one emoji counts as two characters.
    if (text.size() <= length) return out + QLatin1Char('"');
    return out + QStringLiteral("…\" (%1 characters)").arg(text.size());
}

QString LogText::excerpt(const QString& text, qsizetype length)
{
    // The test is made on the raw text, so a short text full of line breaks is never marked as cut
    // even though its escaped form is longer.
    if (text.size() <= length) return cut(text, length);
    return cut(text, length) + QStringLiteral("… (%1 characters)").arg(text.size());
}
