#include "whole_figures.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString kEllipsis = QStringLiteral("…");

struct Part {
    QString text;
    bool figure = false; // holds a digit: kept whole
    bool separator = false;
};

QList<Part> partsOf(const QString& line)
{
    static const QRegularExpression separator(QStringLiteral(" \\| | • "));
    QList<Part> parts;
    qsizetype at = 0;
    for (auto it = separator.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() > at) parts.append({line.mid(at, m.capturedStart() - at)});
        parts.append({m.captured(), false, true});
        at = m.capturedEnd();
    }
    if (at < line.size()) parts.append({line.mid(at)});
    for (Part& p : parts)
        if (!p.separator) p.figure = std::any_of(p.text.cbegin(), p.text.cend(), [](QChar c) { return c.isDigit(); });
    return parts;
}

int widthOf(const QFontMetrics& fm, const QList<Part>& parts)
{
    QString joined;
    for (const Part& p : parts) joined += p.text;
    return fm.horizontalAdvance(joined);
}

// The start of the figure in a part: its first digit, with the signs and currency marks written
// just before it ("-₹", "₹ ", "#").
qsizetype figureStart(const QString& text)
{
    qsizetype at = 0;
    while (at < text.size() && !text.at(at).isDigit()) ++at;
    while (at > 0) {
        const QChar c = text.at(at - 1);
        if (c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('#') || c.category() == QChar::Symbol_Currency
            || (c == QLatin1Char(' ') && at >= 2 && text.at(at - 2).category() == QChar::Symbol_Currency))
            --at;
        else
            break;
    }
    return at;
}

} // namespace

QString WholeFigures::elided(const QFontMetrics& fm, const QString& line, int width)
{
    if (fm.horizontalAdvance(line) <= width) return line;
    QList<Part> parts = partsOf(line);
    // The words give way, the longest first, each down to an ellipsis at the least.
    while (widthOf(fm, parts) > width) {
        Part* longest = nullptr;
        for (Part& p : parts)
            if (!p.figure && !p.separator && p.text != kEllipsis
                && (!longest || fm.horizontalAdvance(p.text) > fm.horizontalAdvance(longest->text)))
                longest = &p;
        if (!longest) break;
        const int over = widthOf(fm, parts) - width;
        const int room = std::max(0, fm.horizontalAdvance(longest->text) - over);
        const QString shorter = fm.elidedText(longest->text, Qt::ElideRight, room);
        longest->text = shorter.isEmpty() || shorter.size() >= longest->text.size() ? kEllipsis : shorter;
    }
    // Then the labels in front of the figures, the last part first. Figures too wide for the line
    // even so are left whole for the painter to clip at the row's end rather than cut in the middle.
    for (qsizetype i = parts.size() - 1; i >= 0 && widthOf(fm, parts) > width; --i) {
        Part& p = parts[i];
        if (!p.figure) continue;
        const qsizetype start = figureStart(p.text);
        if (start == 0) continue;
        const QString label = p.text.left(start);
        const QString figure = p.text.mid(start);
        const int over = widthOf(fm, parts) - width;
        const int room = std::max(0, fm.horizontalAdvance(label) - over);
        QString shorter = fm.elidedText(label, Qt::ElideRight, room);
        if (shorter.isEmpty()) shorter = kEllipsis;
        p.text = shorter + figure;
    }
    QString shown;
    for (const Part& p : parts) shown += p.text;
    return shown;
}
