#include "bidi_text.h"

namespace {

constexpr QChar kIsolateStart(0x2066); // LRI
constexpr QChar kIsolateEnd(0x2069); // PDI

bool rightToLeft(QChar c)
{
    const QChar::Direction d = c.direction();
    return d == QChar::DirR || d == QChar::DirAL;
}

// A letter or digit that a left-to-right run is made of (a vowel sign belongs to its letter).
bool runCore(QChar c)
{
    switch (c.direction()) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirAN:
    case QChar::DirNSM:
        return true;
    default:
        return false;
    }
}

// Written straight before a figure: "-", "+", "₹", "#", "(" ...
bool leadingMark(QChar c)
{
    const QChar::Direction d = c.direction();
    return d == QChar::DirES || d == QChar::DirET || c == QLatin1Char('(') || c == QLatin1Char('[');
}

// Written straight after one: ")", "%", "." ...
bool trailingMark(QChar c)
{
    const QChar::Direction d = c.direction();
    return d == QChar::DirET || c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('.');
}

bool directionalControl(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

} // namespace

QString BidiText::isolated(const QString& text)
{
    for (const QChar c : text)
        if (directionalControl(c)) return text;
    QString out;
    qsizetype done = 0; // text before this index is in `out`
    qsizetype segment = 0;
    while (segment < text.size()) {
        // One stretch without right-to-left letters: [segment, end).
        qsizetype end = segment;
        while (end < text.size() && !rightToLeft(text.at(end))) ++end;
        qsizetype first = segment;
        while (first < end && !runCore(text.at(first))) ++first;
        if (first < end) {
            qsizetype last = end - 1;
            while (!runCore(text.at(last))) --last;
            // Signs and marks before it, also across blanks ("- ₹500").
            for (qsizetype before = first - 1; before >= segment; --before) {
                if (leadingMark(text.at(before)))
                    first = before;
                else if (!text.at(before).isSpace())
                    break;
            }
            qsizetype after = last + 1;
            // Marks after it, also across blanks ("-- No Category --").
            for (qsizetype next = after; next < end; ++next) {
                if (trailingMark(text.at(next)) || text.at(next).direction() == QChar::DirES)
                    after = next + 1;
                else if (!text.at(next).isSpace())
                    break;
            }
            // A text cut short ends in an ellipsis, which belongs to the run it cuts.
            qsizetype tail = end;
            while (tail > after && text.at(tail - 1).isSpace()) --tail;
            if (tail > after && text.at(tail - 1) == QChar(0x2026)) after = tail;
            out += QStringView(text).mid(done, first - done);
            out += kIsolateStart;
            out += QStringView(text).mid(first, after - first);
            out += kIsolateEnd;
            done = after;
        }
        segment = end;
        while (segment < text.size() && rightToLeft(text.at(segment))) ++segment;
    }
    if (done == 0 && out.isEmpty()) return text;
    out += QStringView(text).mid(done);
    return out;
}

QString BidiText::isolated(const QString& text, Qt::LayoutDirection direction)
{
    return direction == Qt::RightToLeft ? isolated(text) : text;
}
