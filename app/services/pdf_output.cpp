// See pdf_output.h.
#include "pdf_output.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

namespace {

// The buffer, opened for the writer, which expects an open device.
QIODevice* opened(QBuffer& buffer)
{
    buffer.open(QIODevice::WriteOnly);
    return &buffer;
}

} // namespace

PdfOutput::PdfOutput() : _buffer(&_bytes), _writer(opened(_buffer))
{
    _writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    _writer.setCreator(QStringLiteral("Quillora"));
}
