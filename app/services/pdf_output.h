// PdfOutput: where every document of the program is written: a PDF in memory, made by "Quillora",
// on A4 portrait pages without margins until the page layout is set otherwise (the thermal
// receipt sets its own once it has measured its content). A PdfCanvas paints on writer(); bytes()
// holds the document once that canvas has ended.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QPdfWriter>

class PdfOutput {
public:
    PdfOutput();
    PdfOutput(const PdfOutput&) = delete;
    PdfOutput& operator=(const PdfOutput&) = delete;

    QPdfWriter& writer() { return _writer; }
    const QByteArray& bytes() const { return _bytes; }

private:
    QByteArray _bytes;
    QBuffer _buffer;
    QPdfWriter _writer;
};
