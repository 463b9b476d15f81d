// The page layout of the report statements (party ledger, balance sheet, profit and loss, trial
// balance): A4 portrait with 20 pt margins, a column of blocks flowing down the pages, and
// tables that continue on the next page when they do not fit. One paginating table serves every
// statement.
//
// Pages:
// (1) Blocks go down the page in order; a block that does not fit on the rest of a page starts
//     the next page (a block taller than a whole page is painted and cut at the page's end).
// (2) A table is placed row by row. When the next row does not fit, the table continues on the
//     next page, which repeats the table's header rows; a page never holds the header alone.
// (3) Column widths are worked out once for the whole table, so a table continued over pages
//     keeps its columns.
// (4) With a footer, every page carries it at the bottom of its content area, made for that
//     page's number and the page count; the content above never runs into it.
//
// A table of text rows (TextTable) of any length is never held whole: its rows are made by the
// caller's walk, once to lay the pages out (a row's height is all that is kept, as a count of
// rows per page) and once more to paint them, so a statement of a hundred thousand rows holds one
// page of rows at a time. Its columns come from rules (fixed widths and shares), never from its
// cells, and each cell is laid out as a padded box of one paragraph (PdfBlock::box of
// PdfBlock::text, centred vertically), the same as a Table of such cells: a cell of plain Latin
// text on one line is measured and painted directly, any other through PdfBlock.
#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <variant>

#include "services/pdf_block.h"

class PdfCanvas;
class PdfOutput;

class PdfStatement {
public:
    struct Table {
        QList<PdfBlock::ColumnWidth> widths;
        int headerRows = 1;              // the first rows, repeated on every page the table spans
        QList<QList<PdfBlock>> rows;     // header rows first
        PdfBlock::TableStyle style;
    };

    struct TextTable {
        QList<PdfBlock::ColumnWidth> widths; // fixed widths and shares only
        QList<PdfBlock::Align> aligns;       // one per column
        QStringList header;                  // repeated on every page the table spans
        PdfTextStyle headerStyle;
        PdfTextStyle style;
        PdfBlock::Edges padding;             // inside every cell
        PdfBlock::TableStyle rules;
        // A walk over the rows from the first: each call gives the next row's cells into its
        // argument, false after the last. Asked for once per pass; every walk gives the same rows.
        std::function<std::function<bool(QStringList&)>()> walk;
    };

    PdfStatement();
    ~PdfStatement();
    PdfStatement(PdfStatement&&) noexcept;
    PdfStatement& operator=(PdfStatement&&) noexcept;

    // What the document is measured with (widths of texts for a caller's column rules).
    const PdfCanvas& canvas() const;
    static double contentWidth();

    void add(const PdfBlock& block) { _flow.append(block); }
    void add(const Table& table) { _flow.append(table); }
    void add(const TextTable& table) { _flow.append(table); }
    // Page number (1-based) and page count in, footer block out.
    void setFooter(std::function<PdfBlock(int page, int pages)> footer) { _footer = std::move(footer); }

    // Lays out and paints the document; the finished PDF bytes. Once only.
    QByteArray write();

private:
    std::unique_ptr<PdfOutput> _out;
    std::unique_ptr<PdfCanvas> _canvas;
    QList<std::variant<PdfBlock, Table, TextTable>> _flow;
    std::function<PdfBlock(int, int)> _footer;
};
