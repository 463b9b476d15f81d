// See studio_text.h.
#include "studio_text.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

#include "core/widgets/letter_spacing.h"

namespace {

// The lines of the text in the width: at most maxLines, the last cut with "…" when text is left.
QStringList linesOf(const QString& text, const QFont& font, double width, int maxLines)
{
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option;
    // A word wider than the width is broken inside itself instead of running past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        // With maxLines 3, two lines are appended and the third takes the rest; with maxLines 1
        // the first line takes everything. When maxLines is 0 or less, this never matches and
        // every line is kept.
        if (lines.size() == maxLines - 1) {
            // The last line allowed takes the rest of the text, cut to the width.
            const QString rest = text.mid(line.textStart()).simplified();
            lines.append(QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width));
            break;
        }
        // The blanks at the wrap point are trimmed so they do not shift centred or right-aligned
        // lines.
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

} // namespace

namespace StudioText {

QFont font(double pixelSize, bool bold, double letterSpacing)
{
    QFont f = QGuiApplication::font();
    // The pixel size is rounded: 11.5 becomes 12.
    f.setPixelSize(int(std::lround(pixelSize)));
    f.setBold(bold);
    // A spacing of 0 leaves the font's own letter spacing untouched.
    if (letterSpacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

double height(const QString& text, const QFont& spaced, double width, int maxLines)
{
    // height and paint derive the font the same way, so the height measured here is the height
    // paint draws.
    const QFont font = LetterSpacing::forText(spaced, text);
    // An empty text lays out no lines; it is counted as one so that an empty field still takes a
    // line's height.
    const int lines = int(std::max<qsizetype>(1, linesOf(text, font, width, maxLines).size()));
    return lines * QFontMetricsF(font).height();
}

double paint(QPainter& p, const QPointF& topLeft, double width, const QString& text, const QFont& spaced, const QColor& color,
             int maxLines, Qt::Alignment alignment)
{
    const QFont font = LetterSpacing::forText(spaced, text);
    const QFontMetricsF metrics(font);
    const QStringList lines = linesOf(text, font, width, maxLines);
    p.save();
    p.setFont(font);
    p.setPen(color);
    double y = topLeft.y();
    for (const QString& line : lines) {
        const QRectF box(topLeft.x(), y, width, metrics.height());
        // Each line is centred vertically in a box one line high; TextSingleLine keeps drawText
        // from wrapping it again.
        p.drawText(box, int(alignment | Qt::AlignVCenter) | Qt::TextSingleLine, line);
        y += metrics.height();
    }
    p.restore();
    // At least one line's height is returned even when nothing is drawn, matching height().
    return std::max<double>(metrics.height(), y - topLeft.y());
}

} // namespace StudioText
