// See pdf_statement.h for the rules of the pages.
#include "pdf_statement.h"

#include <QHash>
#include <QPageLayout>
#include <QPageSize>

#include <algorithm>

#include "services/pdf_canvas.h"
#include "services/pdf_output.h"

namespace {

// A4 portrait in points (210 × 297 mm at 72 pt per inch).
constexpr double kPageWidth = 595.28;
constexpr double kPageHeight = 841.89;
constexpr double kMargin = 20;
constexpr double kContentWidth = kPageWidth - 2 * kMargin;
constexpr double kFooterGap = 6; // between the content area and the footer

using ColumnWidth = PdfBlock::ColumnWidth;
using TextTable = PdfStatement::TextTable;

// Rule 3: every column as a fixed width for the whole table, worked out as a table block would.
QList<ColumnWidth> fixedWidths(const PdfCanvas& canvas, const PdfStatement::Table& table, double width)
{
    QList<ColumnWidth> out;
    // Widths are worked out over every row, header rows included, so each segment painted later
    // with these fixed widths keeps the same columns whatever rows it holds.
    for (double w : PdfBlock::columnWidths(canvas, table.widths, table.rows, width)) out << ColumnWidth::fixed(w);
    return out;
}

// A piece of a page: a block, or the next `rows` rows of a text table under its header.
struct Placed {
    PdfBlock block;
    int textTable = -1; // index of the text table in the flow; -1 for a block
    int rows = 0;
    // Top of the piece within the page's content area, starting from 0; height is what place
    // advances the running y by.
    double y = 0;
    double height = 0;
};

// The rows of a text table as they are measured and painted: each cell a padded box of one
// paragraph, centred vertically, as PdfBlock lays it out.
class TextRows {
public:
    // Column widths come from the width rules alone (no rows are passed), so the cells never
    // change the columns.
    TextRows(const PdfCanvas& canvas, const TextTable& table, double width)
        : _canvas(canvas), _table(table), _columns(PdfBlock::columnWidths(canvas, table.widths, {}, width))
    {
    }

    // A row is as tall as its tallest cell; cells past the last column are ignored, and an empty
    // row measures 0.
    double height(const QStringList& cells, const PdfTextStyle& style) const
    {
        double h = 0;
        for (qsizetype c = 0; c < cells.size() && c < _columns.size(); ++c) {
            // Clamped at 0 so a column narrower than its padding yields no negative width.
            const double inner = std::max(0.0, _columns[c] - _table.padding.left - _table.padding.right);
            h = std::max(h, plain(cells[c], style, inner) ? plainHeight(style) : cell(cells[c], style, c).height(_canvas, _columns[c]));
        }
        return h;
    }

    void paint(PdfCanvas& canvas, const QStringList& cells, const PdfTextStyle& style, double left, double top, double height) const
    {
        const PdfBlock::Edges& pad = _table.padding;
        double x = left;
        for (qsizetype c = 0; c < cells.size() && c < _columns.size(); ++c) {
            const double inner = std::max(0.0, _columns[c] - pad.left - pad.right);
            const QString& text = cells[c];
            if (plain(text, style, inner)) {
                const double advance = _canvas.advance(style, text);
                // Centres the face's line inside the row less its padding: with row height 20,
                // padding 2 above and below and line height 10, the line's top is top + 2 + (20 −
                // 4 − 10) / 2 = top + 5.
                const double lineTop = top + pad.top + (height - pad.top - pad.bottom - lineHeight(style)) / 2;
                double at = x + pad.left;
                // Right and centre alignment shift the text by all or half of the inner width it
                // leaves unused.
                if (align(c) == PdfBlock::Align::Right) at += inner - advance;
                else if (align(c) == PdfBlock::Align::Center) at += (inner - advance) / 2;
                // drawText takes a baseline, so the ascent is added to the line's top.
                canvas.drawText(style, at, lineTop + _canvas.ascent(style), text);
            } else {
                // Any other cell is painted as its box over the full column width and row height,
                // and the box centres itself vertically.
                cell(text, style, c).paint(canvas, QRectF(x, top, _columns[c], height));
            }
            x += _columns[c];
        }
    }

    const QList<double>& columns() const { return _columns; }

private:
    PdfBlock::Align align(qsizetype column) const { return _table.aligns.value(column, PdfBlock::Align::Left); }
    double lineHeight(const PdfTextStyle& style) const { return _canvas.ascent(style) + _canvas.descent(style); }
    double plainHeight(const PdfTextStyle& style) const { return _table.padding.top + _table.padding.bottom + lineHeight(style); }

    // One line of Latin text (letters, digits, signs) that fits its cell: laid out as it stands,
    // with the face's own line height.
    bool plain(const QString& text, const PdfTextStyle& style, double inner) const
    {
        // Code points below 0x250 cover Basic Latin through Latin Extended-B; anything else, or a
        // newline, goes through full paragraph layout.
        for (const QChar ch : text)
            if (ch.unicode() >= 0x250 || ch == QLatin1Char('\n')) return false;
        // The small tolerance keeps a text exactly as wide as its cell counted as fitting.
        return _canvas.advance(style, text) <= inner + 1e-6;
    }

    PdfBlock cell(const QString& text, const PdfTextStyle& style, qsizetype column) const
    {
        PdfBlock::BoxStyle box;
        box.padding = _table.padding;
        box.centreVertically = true;
        return PdfBlock::box(PdfBlock::text(text, style, align(column)), box);
    }

    const PdfCanvas& _canvas;
    const TextTable& _table;
    QList<double> _columns;
};

// The rules of a table around its rows, as a table block draws them.
void drawRules(PdfCanvas& canvas, const PdfBlock::TableStyle& t, const QList<double>& cols, double left, double top, double width,
               double bottom)
{
    if (t.betweenColumns > 0) {
        double x = left;
        // Rules between columns sit at the running sums of the widths: for columns 100, 200 and 50
        // they fall at left + 100 and left + 300.
        for (int c = 0; c + 1 < cols.size(); ++c) {
            x += cols[c];
            canvas.line(x, top, x, bottom, t.betweenColumns, t.color);
        }
    }
    const double right = left + width;
    if (t.top > 0) canvas.line(left, top, right, top, t.top, t.color);
    if (t.bottom > 0) canvas.line(left, bottom, right, bottom, t.bottom, t.color);
    if (t.left > 0) canvas.line(left, top, left, bottom, t.left, t.color);
    if (t.right > 0) canvas.line(right, top, right, bottom, t.right, t.color);
}

} // namespace

// The canvas paints onto the output's writer; _out is declared before _canvas, so it is built
// first and destroyed last.
PdfStatement::PdfStatement() : _out(std::make_unique<PdfOutput>()), _canvas(std::make_unique<PdfCanvas>(_out->writer())) {}
PdfStatement::~PdfStatement() = default;
PdfStatement::PdfStatement(PdfStatement&&) noexcept = default;
PdfStatement& PdfStatement::operator=(PdfStatement&&) noexcept = default;

const PdfCanvas& PdfStatement::canvas() const
{
    return *_canvas;
}

double PdfStatement::contentWidth()
{
    return kContentWidth;
}

QByteArray PdfStatement::write()
{
    PdfCanvas& canvas = *_canvas;

    const double W = kContentWidth;
    // The footer is measured once, as page 1 of 1, and every page's footer is painted into that
    // height.
    const double footerHeight = _footer ? _footer(1, 1).height(canvas, W) : 0;
    // H is the height of the content area that blocks and rows may fill on each page.
    const double H = kPageHeight - 2 * kMargin - (_footer ? footerHeight + kFooterGap : 0);

    // Layout starts with one empty page; nextPage appends another and resets y to its top.
    QList<QList<Placed>> pages{{}};
    double y = 0;
    const auto nextPage = [&] {
        pages << QList<Placed>{};
        y = 0;
    };
    const auto place = [&](const Placed& placed) {
        pages.last() << placed;
        y += placed.height;
    };

    for (int i = 0; i < _flow.size(); ++i) {
        const auto& item = _flow[i];
        if (const PdfBlock* block = std::get_if<PdfBlock>(&item)) {
            const double h = block->height(canvas, W);
            // Only a page that already holds something is left, so a block taller than a page
            // lands on a fresh page and is cut there.
            if (y > 0 && y + h > H) nextPage(); // rule 1
            place(Placed{*block, -1, 0, y, h});
            continue;
        }
        if (const TextTable* text = std::get_if<TextTable>(&item)) {
            // Rules 2 and 3, keeping only how many rows each page takes.
            const TextRows layout(canvas, *text, W);
            // An empty header takes no height, and no header is painted.
            const double headerHeight = text->header.isEmpty() ? 0 : layout.height(text->header, text->headerStyle);
            int rows = 0;
            double rowsHeight = 0;
            const auto closeSegment = [&] {
                // The placeholder block is never painted; only the table's index and its row count
                // for this page are kept, and painting walks the rows again.
                place(Placed{PdfBlock::gap(0), i, rows, y, headerHeight + rowsHeight});
                rows = 0;
                rowsHeight = 0;
            };
            const std::function<bool(QStringList&)> next = text->walk();
            QStringList cells;
            while (next(cells)) {
                const double h = layout.height(cells, text->style);
                // The header is counted again on each page, because every piece of the table
                // repeats it.
                const bool fits = y + headerHeight + rowsHeight + h <= H;
                if (!fits && rows > 0) {
                    closeSegment();
                    nextPage();
                } else if (!fits && y > 0) {
                    nextPage(); // not even the header and one row fit here
                }
                ++rows;
                rowsHeight += h;
            }
            // A table with a header but no rows still places a piece of its header; one with
            // neither places nothing.
            if (rows > 0 || !text->header.isEmpty()) closeSegment();
            continue;
        }
        const Table& table = std::get<Table>(item);
        const QList<ColumnWidth> widths = fixedWidths(canvas, table, W);
        // headerRows is kept within the number of rows: a headerRows of 1 over an empty table
        // gives 0.
        const qsizetype headerCount = std::clamp<qsizetype>(table.headerRows, 0, table.rows.size());
        const QList<QList<PdfBlock>> header = table.rows.mid(0, headerCount);
        const double headerHeight = header.isEmpty() ? 0 : PdfBlock::table(widths, header, {}).height(canvas, W);

        QList<QList<PdfBlock>> segment;
        double segmentHeight = 0;
        const auto closeSegment = [&] {
            const PdfBlock part = PdfBlock::table(widths, header + segment, table.style);
            place(Placed{part, -1, 0, y, headerHeight + segmentHeight});
            segment.clear();
            segmentHeight = 0;
        };
        for (qsizetype r = headerCount; r < table.rows.size(); ++r) {
            // Each row is measured on its own, as a one-row table with the fixed widths.
            const double h = PdfBlock::table(widths, {table.rows[r]}, {}).height(canvas, W);
            const bool fits = y + headerHeight + segmentHeight + h <= H;
            if (!fits && !segment.isEmpty()) { // rule 2
                closeSegment();
                nextPage();
            } else if (!fits && y > 0) {
                nextPage(); // not even the header and one row fit here
            }
            segment << table.rows[r];
            segmentHeight += h;
        }
        if (!segment.isEmpty() || headerCount > 0) closeSegment();
    }

    // The rows of each text table are walked again as its pieces come, page after page.
    QHash<int, std::function<bool(QStringList&)>> walks;
    // Each text table's walk is kept by its flow index across pages, so every piece continues
    // where the previous one stopped.
    const auto paintRows = [&](const Placed& placed, double top) {
        const TextTable& text = std::get<TextTable>(_flow[placed.textTable]);
        const TextRows rows(canvas, text, W);
        auto walk = walks.find(placed.textTable);
        if (walk == walks.end()) walk = walks.insert(placed.textTable, text.walk());
        double y = top;
        bool first = true;
        const auto paintRow = [&](const QStringList& cells, const PdfTextStyle& style) {
            const double h = rows.height(cells, style);
            rows.paint(canvas, cells, style, kMargin, y, h);
            // A row after the first gets the between-rows rule along its top, including the first
            // data row below a header.
            if (!first && text.rules.betweenRows > 0) canvas.line(kMargin, y, kMargin + W, y, text.rules.betweenRows, text.rules.color);
            first = false;
            y += h;
        };
        if (!text.header.isEmpty()) paintRow(text.header, text.headerStyle);
        QStringList cells;
        // Stops at the row count laid out for this piece, or earlier if the walk ends.
        for (int r = 0; r < placed.rows && (*walk)(cells); ++r) paintRow(cells, text.style);
        // The outer and column rules span the piece from its top to the bottom of its last row.
        drawRules(canvas, text.rules, rows.columns(), kMargin, top, W, y);
    };

    canvas.begin();
    // The page count is known only now that layout is done, so each footer can be given it.
    const int count = int(pages.size());
    for (int p = 0; p < count; ++p) {
        if (p > 0) canvas.newPage();
        for (const Placed& placed : std::as_const(pages[p])) {
            // Placed tops count from the content area, so the top margin is added here.
            if (placed.textTable >= 0) paintRows(placed, kMargin + placed.y);
            else placed.block.paint(canvas, QRectF(kMargin, kMargin + placed.y, W, placed.height));
        }
        if (_footer) {
            const PdfBlock footer = _footer(p + 1, count); // rule 4
            // The footer sits at the foot of the content area; kFooterGap was kept free above it
            // during layout.
            footer.paint(canvas, QRectF(kMargin, kPageHeight - kMargin - footerHeight, W, footerHeight));
        }
    }
    canvas.end();
    return _out->bytes();
}
