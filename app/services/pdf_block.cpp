// Measuring and painting of layout blocks. See pdf_block.h for the rules they keep.
#include "pdf_block.h"

#include <QTextBoundaryFinder>

#include <algorithm>

#include "services/pdf_canvas.h"

namespace {

// One kind per factory below; the kind decides which of the node's fields are read and how the
// block is measured and painted.
enum class Kind { Paragraph, Column, Gap, Box, Table, Spread, Image, Rule, Overlay };

// One piece of a laid-out line: text drawn in one style from an x offset.
struct Segment {
    QString text;
    PdfTextStyle style;
    // Offset from the line's left edge, before the line is aligned in its width.
    double x = 0;
    double width = 0;
};

// One laid-out line of a paragraph; height is always ascent plus descent, and the baseline sits
// ascent below the line's top.
struct Line {
    QList<Segment> segments;
    double width = 0;
    double height = 0;
    double ascent = 0;
    double descent = 0;
};

} // namespace

// The content behind a block, shared by every copy of that block together with its caches; each
// factory fills only the fields its kind reads.
struct PdfBlock::Node {
    Kind kind = Kind::Gap;
    // paragraph
    QList<Run> runs;
    Align align = Align::Left;
    // column, spread, overlay, box (first child)
    QList<PdfBlock> children;
    // gap, rule
    double extent = 0;
    double thickness = 0;
    double dash = 0;
    QColor color;
    // box
    BoxStyle box;
    // table
    QList<ColumnWidth> widths;
    QList<QList<PdfBlock>> rows;
    TableStyle table;
    QList<QColor> fills;
    // image
    QImage image;

    // caches (rule 4)
    mutable double measuredWidth = -1;
    // Height cached for measuredWidth; measuredWidth, natural and linesWidth start at -1, so the
    // first request always computes. Only the last width is kept, so measuring one block at two
    // widths in turn redoes the work each time.
    mutable double measuredHeight = 0;
    mutable double natural = -1;
    mutable double linesWidth = -1;
    // Lines laid out for linesWidth; layoutLines hands out a reference to this list, which the
    // next call at another width replaces.
    mutable QList<Line> lines;

    const QList<Line>& layoutLines(const PdfCanvas& canvas, double width) const;
    QList<double> columnWidths(const PdfCanvas& canvas, double width) const;
    QList<double> rowHeights(const PdfCanvas& canvas, const QList<double>& cols) const;
    // Only a box with a set width counts; a column gives such a child that width, capped at its
    // own, whatever the column's alignment.
    bool hasFixedWidth() const { return kind == Kind::Box && box.width.has_value(); }
};

namespace {

// Splits a word into pieces no wider than `width`, at character (grapheme) boundaries.
QStringList breakWord(const PdfCanvas& canvas, const PdfTextStyle& style, const QString& word, double width)
{
    // Greedy: each piece takes graphemes until the next one would push the whole piece,
    // re-measured each time, past width. E.g. width 10 and graphemes 4 wide each: "abcd" gives
    // "ab" and "cd". A single grapheme wider than width still becomes a piece of its own, since a
    // piece is only cut when it is not empty, and an empty word gives no pieces.
    QStringList pieces;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    QString current;
    int start = 0;
    while (finder.toNextBoundary() != -1) {
        const int end = finder.position();
        const QString grapheme = word.mid(start, end - start);
        if (!current.isEmpty() && canvas.advance(style, current + grapheme) > width) {
            pieces << current;
            current.clear();
        }
        current += grapheme;
        start = end;
    }
    if (!current.isEmpty()) pieces << current;
    return pieces;
}

// A space-separated piece of a hard line; spaceBefore is set when a space parted it from the word
// before, and that space is measured in the word's style.
struct Word {
    QString text;
    PdfTextStyle style;
    bool spaceBefore = false;
};

// A line with no segments (an empty hard line, or a paragraph with empty text) takes the fallback
// style's metrics, so a blank line between two line breaks still takes one line's height.
void finishLine(const PdfCanvas& canvas, QList<Line>& lines, Line& line, const PdfTextStyle& fallback)
{
    if (line.segments.isEmpty()) {
        line.ascent = canvas.ascent(fallback);
        line.descent = canvas.descent(fallback);
        line.height = line.ascent + line.descent;
    }
    lines << line;
    // Resets the caller's line so the next text starts a fresh line at x 0.
    line = Line{};
}

// Text in the same style as the line's last segment, and touching its end, is merged into that
// segment, and the joined string is re-measured, so the width is that of the whole string rather
// than a sum of the parts' widths.
void addToLine(const PdfCanvas& canvas, Line& line, const QString& text, const PdfTextStyle& style, double width)
{
    if (!line.segments.isEmpty() && line.segments.last().style == style
        && line.segments.last().x + line.segments.last().width == line.width) {
        Segment& last = line.segments.last();
        last.text += text;
        last.width = canvas.advance(style, last.text);
        line.width = last.x + last.width;
    } else {
        line.segments << Segment{text, style, line.width, width};
        line.width += width;
    }
    // Ascent and descent grow to the tallest text on the line, measured for the text itself, so a
    // line can end up taller than its style alone would make it.
    line.ascent = std::max(line.ascent, canvas.ascent(style, text));
    line.descent = std::max(line.descent, canvas.descent(style, text));
    line.height = line.ascent + line.descent;
}

} // namespace

const QList<Line>& PdfBlock::Node::layoutLines(const PdfCanvas& canvas, double width) const
{
    // Cache hit only for exactly the same width, compared as doubles.
    if (linesWidth == width) return lines;
    lines.clear();
    linesWidth = width;
    // Used for blank lines; a paragraph with no runs at all falls back to a default style.
    const PdfTextStyle fallback = runs.isEmpty() ? PdfTextStyle{} : runs.first().style;

    // Hard lines: the runs cut at every line break.
    QList<QList<Run>> hardLines{{}};
    // Starts with one empty hard line; a run's text is cut at each line break, its first piece
    // joins the current hard line and each later piece opens a new one. E.g. runs "a\nb" and "c"
    // give the hard lines [a] and [b, c].
    for (const Run& run : runs) {
        const QStringList parts = run.text.split(QLatin1Char('\n'));
        for (int i = 0; i < parts.size(); ++i) {
            if (i > 0) hardLines << QList<Run>{};
            hardLines.last() << Run{parts[i], run.style};
        }
    }

    for (const QList<Run>& hard : hardLines) {
        double total = 0;
        for (const Run& r : hard) total += canvas.advance(r.style, r.text);
        Line line;
        // The 1e-6 slack keeps text whose width equals the available width, up to rounding, on one
        // line.
        if (total <= width + 1e-6) {
            // Rule 2: a line that fits keeps its text exactly.
            for (const Run& r : hard) {
                if (!r.text.isEmpty()) addToLine(canvas, line, r.text, r.style, canvas.advance(r.style, r.text));
            }
            // An empty hard line is still finished, so it produces a blank line.
            finishLine(canvas, lines, line, hard.isEmpty() ? fallback : hard.first().style);
            continue;
        }
        QList<Word> words;
        for (const Run& r : hard) {
            // Splitting at single spaces turns two spaces in a row into an empty word with
            // spaceBefore, which adds just a space to the line.
            const QStringList parts = r.text.split(QLatin1Char(' '));
            for (int i = 0; i < parts.size(); ++i) {
                // A run continues the previous run's word unless it starts with a space.
                words << Word{parts[i], r.style, i > 0};
            }
        }
        for (const Word& w : words) {
            const double space = w.spaceBefore ? canvas.advance(w.style, QStringLiteral(" ")) : 0;
            const double advance = canvas.advance(w.style, w.text);
            // A word goes on the current line when the line is empty or the word and its space fit
            // after what is there; a word that starts a line drops its space.
            if (line.segments.isEmpty() || line.width + space + advance <= width + 1e-6) {
                if (!line.segments.isEmpty() && w.spaceBefore) {
                    addToLine(canvas, line, QStringLiteral(" ") + w.text, w.style, space + advance);
                    continue;
                }
                if (advance <= width + 1e-6) {
                    if (!w.text.isEmpty()) addToLine(canvas, line, w.text, w.style, advance);
                    continue;
                }
            } else {
                // The word does not fit after what is on the line: close that line and start the
                // next one with the word, without its space.
                finishLine(canvas, lines, line, w.style);
                if (advance <= width + 1e-6) {
                    if (!w.text.isEmpty()) addToLine(canvas, line, w.text, w.style, advance);
                    continue;
                }
            }
            // A word wider than the whole width: break it by characters.
            const QStringList pieces = breakWord(canvas, w.style, w.text, width);
            // Only the first piece may join the current line, and only while that line is empty;
            // each later piece starts a new line, and the last piece stays open for the words that
            // follow.
            for (int i = 0; i < pieces.size(); ++i) {
                if (i > 0 || !line.segments.isEmpty()) finishLine(canvas, lines, line, w.style);
                addToLine(canvas, line, pieces[i], w.style, canvas.advance(w.style, pieces[i]));
            }
        }
        // Closes the hard line's last line, so every hard line yields at least one line.
        finishLine(canvas, lines, line, hard.isEmpty() ? fallback : hard.first().style);
    }
    return lines;
}

QList<double> PdfBlock::Node::columnWidths(const PdfCanvas& canvas, double width) const
{
    return PdfBlock::columnWidths(canvas, widths, rows, width);
}

QList<double> PdfBlock::columnWidths(const PdfCanvas& canvas, const QList<ColumnWidth>& widths,
                                     const QList<QList<PdfBlock>>& rows, double width)
{
    const qsizetype n = widths.size();
    QList<double> result(n, 0.0);
    QList<double> naturals(n, 0.0);
    double fixed = 0;
    // First pass: fixed columns get their value, and natural widths are measured only for content
    // columns and for columns that must hold their content.
    for (int c = 0; c < n; ++c) {
        if (widths[c].kind == ColumnWidth::Fixed) {
            result[c] = widths[c].value;
            fixed += widths[c].value;
        } else if (widths[c].kind == ColumnWidth::Content || widths[c].atLeastContent) {
            for (const auto& row : rows) {
                if (c < row.size()) naturals[c] = std::max(naturals[c], row[c].naturalWidth(canvas));
            }
        }
    }
    // Columns held at their content's width take it first; the rest is shared as before, and a
    // column that comes out narrower than its floor is held too, until none does.
    QList<bool> held(n, false);
    // Each pass either holds at least one more column or returns, and a held column stays held, so
    // the loop ends after at most n + 1 passes.
    for (;;) {
        // rest is the width left after the fixed columns and the naturals of the held columns;
        // only unheld columns add to shares and content.
        double rest = width - fixed, shares = 0, content = 0;
        for (int c = 0; c < n; ++c) {
            if (held[c]) rest -= naturals[c];
            else if (widths[c].kind == ColumnWidth::Share) shares += widths[c].value;
            else if (widths[c].kind == ColumnWidth::Content) content += naturals[c];
        }
        // When fixed and held columns overrun the width, rest becomes 0 rather than negative, so
        // the shares come out 0.
        rest = std::max(0.0, rest);
        bool more = false;
        for (int c = 0; c < n; ++c) {
            if (held[c]) {
                result[c] = naturals[c];
                continue;
            }
            // E.g. width 300, a fixed 60 and two shares of 1, the second held to its natural 150:
            // pass one gives 120 each, 120 < 150 holds the second; pass two gives the first 90 and
            // the second 150, which sum with the fixed 60 to 300.
            if (widths[c].kind == ColumnWidth::Share && shares > 0) {
                result[c] = rest * widths[c].value / shares;
            } else if (widths[c].kind == ColumnWidth::Content) {
                // Content columns share what the fixed columns leave, in proportion to their content.
                result[c] = shares > 0 ? naturals[c] : (content > 0 ? rest * naturals[c] / content : 0);
            }
            if (widths[c].atLeastContent && result[c] + 1e-6 < naturals[c]) held[c] = more = true;
        }
        if (!more) return result;
    }
}

QList<double> PdfBlock::Node::rowHeights(const PdfCanvas& canvas, const QList<double>& cols) const
{
    // One height per row: its tallest cell, measured at that cell's column width. Cells past the
    // last column are ignored, and an empty row has height 0.
    QList<double> heights;
    heights.reserve(rows.size());
    for (const auto& row : rows) {
        double h = 0;
        for (int c = 0; c < row.size() && c < cols.size(); ++c) h = std::max(h, row[c].height(canvas, cols[c]));
        heights << h;
    }
    return heights;
}

PdfBlock PdfBlock::text(const QString& text, const PdfTextStyle& style, Align align)
{
    return runs({Run{text, style}}, align);
}

PdfBlock PdfBlock::runs(const QList<Run>& runs, Align align)
{
    // Each factory makes a fresh node, so blocks built separately never share caches.
    auto n = std::make_shared<Node>();
    n->kind = Kind::Paragraph;
    n->runs = runs;
    n->align = align;
    return PdfBlock(n);
}

PdfBlock PdfBlock::column(const QList<PdfBlock>& children, Align cross)
{
    auto n = std::make_shared<Node>();
    n->kind = Kind::Column;
    n->children = children;
    n->align = cross;
    return PdfBlock(n);
}

PdfBlock PdfBlock::gap(double height)
{
    auto n = std::make_shared<Node>();
    n->kind = Kind::Gap;
    n->extent = height;
    return PdfBlock(n);
}

PdfBlock PdfBlock::box(const PdfBlock& child, const BoxStyle& style)
{
    auto n = std::make_shared<Node>();
    n->kind = Kind::Box;
    // The child is held as the first and only entry of children.
    n->children = {child};
    n->box = style;
    return PdfBlock(n);
}

PdfBlock PdfBlock::table(const QList<ColumnWidth>& widths, const QList<QList<PdfBlock>>& rows,
                         const TableStyle& style, const QList<QColor>& rowFills)
{
    auto n = std::make_shared<Node>();
    n->kind = Kind::Table;
    n->widths = widths;
    n->rows = rows;
    n->table = style;
    n->fills = rowFills;
    return PdfBlock(n);
}

PdfBlock PdfBlock::spread(const PdfBlock& left, const PdfBlock& right)
{
    auto n = std::make_shared<Node>();
    n->kind = Kind::Spread;
    // children[0] is the left end and children[1] the right; measuring and painting index them
    // directly.
    n->children = {left, right};
    return PdfBlock(n);
}

PdfBlock PdfBlock::image(const QImage& image)
{
    auto n = std::make_shared<Node>();
    n->kind = Kind::Image;
    n->image = image;
    return PdfBlock(n);
}

PdfBlock PdfBlock::rule(double band, double thickness, const QColor& color, double dash)
{
    auto n = std::make_shared<Node>();
    n->kind = Kind::Rule;
    n->extent = band;
    n->thickness = thickness;
    n->color = color;
    n->dash = dash;
    return PdfBlock(n);
}

PdfBlock PdfBlock::overlay(const PdfBlock& base, const PdfBlock& corner)
{
    auto n = std::make_shared<Node>();
    n->kind = Kind::Overlay;
    // children[0] is the base and children[1] the corner.
    n->children = {base, corner};
    return PdfBlock(n);
}

namespace {
// The width a container gives a child within `available`: a fixed box width capped at available,
// the whole width when aligned left, and otherwise the child's natural width capped at available,
// so that it can be centred or pushed right.
double childWidth(const PdfCanvas& canvas, const PdfBlock& child, bool fixedWidth, double fixed,
                  PdfBlock::Align align, double available)
{
    if (fixedWidth) return std::min(fixed, available);
    if (align == PdfBlock::Align::Left) return available;
    return std::min(child.naturalWidth(canvas), available);
}

// The left x of `used` width placed in `available` from `left`; e.g. left 10, available 100 and
// used 40 give 10, 40 or 70 for left, centre and right.
double alignedX(PdfBlock::Align align, double left, double available, double used)
{
    switch (align) {
    case PdfBlock::Align::Left: return left;
    case PdfBlock::Align::Center: return left + (available - used) / 2;
    case PdfBlock::Align::Right: return left + available - used;
    }
    // Not reached for the three enumerators; it keeps every path returning.
    return left;
}
} // namespace

// The width the block would take without any wrapping; cached in natural on the first call, for
// every width alike.
double PdfBlock::naturalWidth(const PdfCanvas& canvas) const
{
    const Node& n = *_node;
    if (n.natural >= 0) return n.natural;
    double w = 0;
    switch (n.kind) {
    // Widest hard line: advances of the pieces between line breaks, added across runs, so a run
    // carries on the line of the run before until a line break.
    case Kind::Paragraph: {
        double line = 0;
        for (const Run& r : n.runs) {
            const QStringList parts = r.text.split(QLatin1Char('\n'));
            for (int i = 0; i < parts.size(); ++i) {
                if (i > 0) {
                    w = std::max(w, line);
                    line = 0;
                }
                line += canvas.advance(r.style, parts[i]);
            }
        }
        w = std::max(w, line);
        break;
    }
    case Kind::Column:
        for (const PdfBlock& c : n.children) w = std::max(w, c.naturalWidth(canvas));
        break;
    case Kind::Box:
        // A fixed width stands as given; otherwise the child's natural width plus the horizontal
        // padding.
        w = n.box.width ? *n.box.width
                        : n.children.first().naturalWidth(canvas) + n.box.padding.left + n.box.padding.right;
        break;
    case Kind::Table:
        // Sum over the columns of the fixed value, or of the widest cell's natural width for share
        // and content columns alike.
        for (int c = 0; c < n.widths.size(); ++c) {
            double col = n.widths[c].kind == ColumnWidth::Fixed ? n.widths[c].value : 0;
            if (n.widths[c].kind != ColumnWidth::Fixed) {
                for (const auto& row : n.rows) {
                    if (c < row.size()) col = std::max(col, row[c].naturalWidth(canvas));
                }
            }
            w += col;
        }
        break;
    case Kind::Spread:
        w = n.children[0].naturalWidth(canvas) + n.children[1].naturalWidth(canvas);
        break;
    case Kind::Overlay:
        w = std::max(n.children[0].naturalWidth(canvas), n.children[1].naturalWidth(canvas));
        break;
    case Kind::Gap:
    // Gaps, images and rules have no width of their own; they take what their container gives
    // them.
    case Kind::Image:
    case Kind::Rule:
        break;
    }
    n.natural = w;
    return w;
}

double PdfBlock::height(const PdfCanvas& canvas, double width) const
{
    const Node& n = *_node;
    // Cache hit only for the same width; the cache is shared by every copy of this block.
    if (n.measuredWidth == width) return n.measuredHeight;
    double h = 0;
    switch (n.kind) {
    case Kind::Paragraph:
        for (const Line& l : n.layoutLines(canvas, width)) h += l.height;
        break;
    case Kind::Column:
        for (const PdfBlock& c : n.children) {
            const Node& cn = *c._node;
            // Each child is measured at the width paint will give it, so the measured height and
            // the painted one agree.
            h += c.height(canvas, childWidth(canvas, c, cn.hasFixedWidth(), cn.box.width.value_or(0), n.align, width));
        }
        break;
    case Kind::Gap:
    case Kind::Rule:
        h = n.extent;
        break;
    case Kind::Box:
        if (n.box.height) {
            h = *n.box.height;
        } else {
            // The fixed width capped by the offered width, less the horizontal padding; clamped to
            // 0 below when passed on.
            const double inner = (n.box.width ? std::min(*n.box.width, width) : width) - n.box.padding.left
                                 - n.box.padding.right;
            const PdfBlock& child = n.children.first();
            const double cw = childWidth(canvas, child, false, 0, n.box.align, std::max(0.0, inner));
            h = child.height(canvas, cw) + n.box.padding.top + n.box.padding.bottom;
        }
        break;
    case Kind::Table: {
        // Row heights added up; the table's rules add nothing (rule 1).
        for (double rh : n.rowHeights(canvas, n.columnWidths(canvas, width))) h += rh;
        break;
    }
    case Kind::Spread: {
        // The right end gets its natural width and the left the rest; when the two do not fit, the
        // right is capped at half. E.g. width 200 and naturals 150 and 120: right 100, left 100.
        const double lw = n.children[0].naturalWidth(canvas);
        const double rw = n.children[1].naturalWidth(canvas);
        double rightWidth = rw, leftWidth = width - rw;
        if (lw + rw > width) {
            rightWidth = std::min(rw, width / 2);
            leftWidth = width - rightWidth;
        }
        h = std::max(n.children[0].height(canvas, leftWidth), n.children[1].height(canvas, rightWidth));
        break;
    }
    case Kind::Overlay:
        // The corner adds nothing to the height, even when it is taller than the base.
        h = n.children[0].height(canvas, width);
        break;
    // An image has height 0; a box of fixed height around it supplies the height.
    case Kind::Image:
        break;
    }
    n.measuredWidth = width;
    n.measuredHeight = h;
    return h;
}

void PdfBlock::paint(PdfCanvas& canvas, const QRectF& rect) const
{
    const Node& n = *_node;
    switch (n.kind) {
    case Kind::Paragraph: {
        double y = rect.top();
        for (const Line& l : n.layoutLines(canvas, rect.width())) {
            // Each line is aligned on its own width.
            const double x0 = alignedX(n.align, rect.left(), rect.width(), l.width);
            for (const Segment& s : l.segments) {
                // Runs of different sizes on one line share a baseline.
                canvas.drawText(s.style, x0 + s.x, y + l.ascent, s.text);
            }
            y += l.height;
        }
        break;
    }
    case Kind::Column: {
        double y = rect.top();
        for (const PdfBlock& c : n.children) {
            const Node& cn = *c._node;
            const double cw =
                childWidth(canvas, c, cn.hasFixedWidth(), cn.box.width.value_or(0), n.align, rect.width());
            const double ch = c.height(canvas, cw);
            // Children are stacked from the top at their measured heights; rect.height() is not
            // consulted.
            c.paint(canvas, QRectF(alignedX(n.align, rect.left(), rect.width(), cw), y, cw, ch));
            y += ch;
        }
        break;
    }
    case Kind::Gap:
        break;
    case Kind::Rule: {
        // The rule sits in the middle of its band.
        const double y = rect.top() + n.extent / 2;
        canvas.line(rect.left(), y, rect.right(), y, n.thickness, n.color, n.dash);
        break;
    }
    case Kind::Box: {
        const BoxStyle& b = n.box;
        // Fill first, then the child, then the borders on top of both.
        if (b.fill.isValid()) canvas.fillRect(rect, b.fill);
        const QRectF inner = rect.adjusted(b.padding.left, b.padding.top, -b.padding.right, -b.padding.bottom);
        const PdfBlock& child = n.children.first();
        // An image child gets the whole inner rectangle, since it has no height of its own.
        if (child._node->kind == Kind::Image) {
            child.paint(canvas, inner);
        } else {
            const double cw = childWidth(canvas, child, false, 0, b.align, std::max(0.0, inner.width()));
            const double ch = child.height(canvas, cw);
            // Centred when the box is taller than its content, e.g. a table cell stretched to its
            // row (rule 3); otherwise placed at the inner top.
            const double y = b.centreVertically ? inner.top() + (inner.height() - ch) / 2 : inner.top();
            child.paint(canvas, QRectF(alignedX(b.align, inner.left(), inner.width(), cw), y, cw, ch));
        }
        // Each border lies on the outer edge, centred on it (rule 1).
        if (b.border.top > 0) canvas.line(rect.left(), rect.top(), rect.right(), rect.top(), b.border.top, b.borderColor);
        if (b.border.bottom > 0)
            canvas.line(rect.left(), rect.bottom(), rect.right(), rect.bottom(), b.border.bottom, b.borderColor);
        if (b.border.left > 0) canvas.line(rect.left(), rect.top(), rect.left(), rect.bottom(), b.border.left, b.borderColor);
        if (b.border.right > 0)
            canvas.line(rect.right(), rect.top(), rect.right(), rect.bottom(), b.border.right, b.borderColor);
        break;
    }
    case Kind::Table: {
        // Widths and heights are worked out again as height() did; the cells' own caches keep this
        // from laying them out twice (rule 4).
        const QList<double> cols = n.columnWidths(canvas, rect.width());
        const QList<double> heights = n.rowHeights(canvas, cols);
        const TableStyle& t = n.table;
        double y = rect.top();
        for (int r = 0; r < n.rows.size(); ++r) {
            // One fill per row; rows past the list, or with an invalid colour, get none.
            if (r < n.fills.size() && n.fills[r].isValid()) {
                canvas.fillRect(QRectF(rect.left(), y, rect.width(), heights[r]), n.fills[r]);
            }
            double x = rect.left();
            for (int c = 0; c < n.rows[r].size() && c < cols.size(); ++c) {
                // Each cell is painted over the full row height (rule 3).
                n.rows[r][c].paint(canvas, QRectF(x, y, cols[c], heights[r]));
                x += cols[c];
            }
            // The rule above each row after the first, drawn after that row's cells so it lies
            // over them.
            if (r > 0 && t.betweenRows > 0) canvas.line(rect.left(), y, rect.right(), y, t.betweenRows, t.color);
            y += heights[r];
        }
        const double bottom = y;
        // Column rules run the full table height at each inner boundary, drawn after all rows.
        if (t.betweenColumns > 0) {
            double x = rect.left();
            for (int c = 0; c + 1 < cols.size(); ++c) {
                x += cols[c];
                canvas.line(x, rect.top(), x, bottom, t.betweenColumns, t.color);
            }
        }
        // Outer rules come last, over everything else.
        if (t.top > 0) canvas.line(rect.left(), rect.top(), rect.right(), rect.top(), t.top, t.color);
        if (t.bottom > 0) canvas.line(rect.left(), bottom, rect.right(), bottom, t.bottom, t.color);
        if (t.left > 0) canvas.line(rect.left(), rect.top(), rect.left(), bottom, t.left, t.color);
        if (t.right > 0) canvas.line(rect.right(), rect.top(), rect.right(), bottom, t.right, t.color);
        break;
    }
    case Kind::Spread: {
        const double lw = n.children[0].naturalWidth(canvas);
        const double rw = n.children[1].naturalWidth(canvas);
        // The same split between the two ends as in height().
        double rightWidth = rw, leftWidth = rect.width() - rw;
        if (lw + rw > rect.width()) {
            rightWidth = std::min(rw, rect.width() / 2);
            leftWidth = rect.width() - rightWidth;
        }
        // Each end is painted at its own height from the top of the band.
        n.children[0].paint(canvas, QRectF(rect.left(), rect.top(), leftWidth, n.children[0].height(canvas, leftWidth)));
        n.children[1].paint(canvas, QRectF(rect.right() - rightWidth, rect.top(), rightWidth,
                                           n.children[1].height(canvas, rightWidth)));
        break;
    }
    case Kind::Overlay: {
        n.children[0].paint(canvas, rect);
        // The corner at its natural width, capped by the rect, flush with the top right, painted
        // after the base so it lies on top.
        const double cw = std::min(n.children[1].naturalWidth(canvas), rect.width());
        n.children[1].paint(canvas, QRectF(rect.right() - cw, rect.top(), cw, n.children[1].height(canvas, cw)));
        break;
    }
    case Kind::Image: {
        // Nothing is drawn for a null image or an empty rect.
        if (n.image.isNull() || rect.width() <= 0 || rect.height() <= 0) break;
        QSizeF size = n.image.size();
        // Scaled to fit with its proportions kept, then centred; e.g. a 200x100 image in a 100x100
        // rect becomes 100x50, placed 25 points down.
        size.scale(rect.size(), Qt::KeepAspectRatio);
        canvas.drawImage(QRectF(rect.left() + (rect.width() - size.width()) / 2,
                                rect.top() + (rect.height() - size.height()) / 2, size.width(), size.height()),
                         n.image);
        break;
    }
    }
}
