// See pdf_statement.h for the rules of the pages.
#include "pdf_statement.h"

#include <QPageLayout>
#include <QPageSize>

#include <algorithm>

#include "services/pdf_canvas.h"
#include "services/pdf_output.h"

namespace {

constexpr double kPageWidth = 595.28;
constexpr double kPageHeight = 841.89;
constexpr double kMargin = 20;
constexpr double kContentWidth = kPageWidth - 2 * kMargin;
constexpr double kFooterGap = 6; // between the content area and the footer

using ColumnWidth = PdfBlock::ColumnWidth;

// Rule 3: every column as a fixed width for the whole table, worked out as a table block would.
QList<ColumnWidth> fixedWidths(const PdfCanvas& canvas, const PdfStatement::Table& table, double width)
{
    QList<ColumnWidth> out;
    for (double w : PdfBlock::columnWidths(canvas, table.widths, table.rows, width)) out << ColumnWidth::fixed(w);
    return out;
}

struct Placed {
    PdfBlock block;
    double y = 0;
    double height = 0;
};

} // namespace

QByteArray PdfStatement::write() const
{
    PdfOutput out;
    PdfCanvas canvas(out.writer());

    const double W = kContentWidth;
    const double footerHeight = _footer ? _footer(1, 1).height(canvas, W) : 0;
    const double H = kPageHeight - 2 * kMargin - (_footer ? footerHeight + kFooterGap : 0);

    QList<QList<Placed>> pages{{}};
    double y = 0;
    const auto nextPage = [&] {
        pages << QList<Placed>{};
        y = 0;
    };
    const auto place = [&](const PdfBlock& block, double height) {
        pages.last() << Placed{block, y, height};
        y += height;
    };

    for (const auto& item : _flow) {
        if (const PdfBlock* block = std::get_if<PdfBlock>(&item)) {
            const double h = block->height(canvas, W);
            if (y > 0 && y + h > H) nextPage(); // rule 1
            place(*block, h);
            continue;
        }
        const Table& table = std::get<Table>(item);
        const QList<ColumnWidth> widths = fixedWidths(canvas, table, W);
        const qsizetype headerCount = std::clamp<qsizetype>(table.headerRows, 0, table.rows.size());
        const QList<QList<PdfBlock>> header = table.rows.mid(0, headerCount);
        const double headerHeight = header.isEmpty() ? 0 : PdfBlock::table(widths, header, {}).height(canvas, W);

        QList<QList<PdfBlock>> segment;
        double segmentHeight = 0;
        const auto closeSegment = [&] {
            const PdfBlock part = PdfBlock::table(widths, header + segment, table.style);
            place(part, headerHeight + segmentHeight);
            segment.clear();
            segmentHeight = 0;
        };
        for (qsizetype r = headerCount; r < table.rows.size(); ++r) {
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

    canvas.begin();
    const int count = int(pages.size());
    for (int p = 0; p < count; ++p) {
        if (p > 0) canvas.newPage();
        for (const Placed& placed : pages[p]) placed.block.paint(canvas, QRectF(kMargin, kMargin + placed.y, W, placed.height));
        if (_footer) {
            const PdfBlock footer = _footer(p + 1, count); // rule 4
            footer.paint(canvas, QRectF(kMargin, kPageHeight - kMargin - footerHeight, W, footerHeight));
        }
    }
    canvas.end();
    return out.bytes();
}
