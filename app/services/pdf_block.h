// The layout blocks that bill documents are built from: paragraphs of styled text, columns,
// padded and ruled boxes, tables with fixed, shared and content-sized columns, rules, images and
// label/value lines. A block is measured for a width (height, natural width) and painted into a
// rectangle on a PdfCanvas; blocks are cheap values that share their content.
//
// Rules of the layout:
// (1) Borders and rules take no room: they are drawn centred on the edges they belong to, so
//     column widths add up to the full width whatever the rules.
// (2) A paragraph keeps its text exactly (leading spaces included) while it fits its width;
//     only a paragraph that does not fit is broken at spaces, and a word wider than the whole
//     width at character boundaries. Line breaks in the text always start a new line.
// (3) A table row is as tall as its tallest cell; every cell is painted over the full row
//     height, so a box cell can centre its content vertically.
// (4) Measuring is cached per block for the last width asked, so measuring a table and then
//     painting it lays each paragraph out once.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

#include "services/pdf_text_style.h"

class PdfCanvas;

class PdfBlock {
public:
    enum class Align { Left, Center, Right };

    struct Run {
        QString text;
        PdfTextStyle style;
    };

    struct Edges {
        double left = 0, top = 0, right = 0, bottom = 0;
        static Edges all(double v) { return {v, v, v, v}; }
        static Edges symmetric(double horizontal, double vertical)
        {
            return {horizontal, vertical, horizontal, vertical};
        }
    };

    struct BoxStyle {
        Edges padding;
        std::optional<double> width;  // fixed outer width
        std::optional<double> height; // fixed outer height
        QColor fill;                  // invalid: no fill
        Edges border;                 // rule widths per edge; 0: none
        QColor borderColor = Qt::black;
        Align align = Align::Left;    // horizontal placement of the child
        bool centreVertically = false;
    };

    struct ColumnWidth {
        enum Kind { Fixed, Share, Content } kind = Content;
        double value = 0;
        // Never narrower than the widest cell's natural width (a column of amounts, whose
        // figures must not be broken): when its share would be narrower, it takes that width
        // and the other columns divide what is left.
        bool atLeastContent = false;
        static ColumnWidth fixed(double pt) { return {Fixed, pt}; }
        static ColumnWidth share(double n) { return {Share, n}; }
        static ColumnWidth content() { return {Content, 0}; }
        ColumnWidth noNarrowerThanContent() const
        {
            ColumnWidth w = *this;
            w.atLeastContent = true;
            return w;
        }
    };

    struct TableStyle {
        double top = 0, bottom = 0, left = 0, right = 0; // outer rules
        double betweenRows = 0, betweenColumns = 0;      // inner rules
        QColor color = Qt::black;
    };

    static PdfBlock text(const QString& text, const PdfTextStyle& style, Align align = Align::Left);
    static PdfBlock runs(const QList<Run>& runs, Align align = Align::Left);
    static PdfBlock column(const QList<PdfBlock>& children, Align cross = Align::Left);
    static PdfBlock gap(double height);
    static PdfBlock box(const PdfBlock& child, const BoxStyle& style);
    static PdfBlock table(const QList<ColumnWidth>& widths, const QList<QList<PdfBlock>>& rows,
                          const TableStyle& style, const QList<QColor>& rowFills = {});
    // `left` at the left end and `right` at the right end of one band.
    static PdfBlock spread(const PdfBlock& left, const PdfBlock& right);
    // Scaled to fit the rectangle it is painted into, proportions kept, centred; it has no
    // height of its own, so it lives in a box of fixed height.
    static PdfBlock image(const QImage& image);
    // A horizontal rule across the width, in the middle of a band of the given height.
    static PdfBlock rule(double band, double thickness, const QColor& color, double dash = 0);
    // `corner` painted over the top right corner of `base`; the height is the base's.
    static PdfBlock overlay(const PdfBlock& base, const PdfBlock& corner);

    // The widths of a table's columns in `width`: fixed columns as given, shares of what is
    // left, content columns by their widest cell (sharing the rest in proportion to it when no
    // column has a share), and no column that must hold its content narrower than it.
    static QList<double> columnWidths(const PdfCanvas& canvas, const QList<ColumnWidth>& widths,
                                      const QList<QList<PdfBlock>>& rows, double width);

    double height(const PdfCanvas& canvas, double width) const;
    double naturalWidth(const PdfCanvas& canvas) const;
    void paint(PdfCanvas& canvas, const QRectF& rect) const;

    struct Node;

private:
    explicit PdfBlock(std::shared_ptr<Node> node) : _node(std::move(node)) {}
    std::shared_ptr<Node> _node;
};
