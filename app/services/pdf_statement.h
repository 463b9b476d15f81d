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
#pragma once

#include <QByteArray>
#include <QList>

#include <functional>
#include <variant>

#include "services/pdf_block.h"

class PdfStatement {
public:
    struct Table {
        QList<PdfBlock::ColumnWidth> widths;
        int headerRows = 1;              // the first rows, repeated on every page the table spans
        QList<QList<PdfBlock>> rows;     // header rows first
        PdfBlock::TableStyle style;
    };

    void add(const PdfBlock& block) { _flow.append(block); }
    void add(const Table& table) { _flow.append(table); }
    // Page number (1-based) and page count in, footer block out.
    void setFooter(std::function<PdfBlock(int page, int pages)> footer) { _footer = std::move(footer); }

    // Lays out and paints the document; the finished PDF bytes.
    QByteArray write() const;

private:
    QList<std::variant<PdfBlock, Table>> _flow;
    std::function<PdfBlock(int, int)> _footer;
};
