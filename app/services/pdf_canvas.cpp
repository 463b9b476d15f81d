// See pdf_canvas.h.
#include "pdf_canvas.h"

#include <QFontMetricsF>
#include <QPen>

#include "services/pdf_fonts.h"

namespace {
QString styleKey(const PdfTextStyle& s)
{
    return QStringLiteral("%1|%2|%3|%4").arg(s.size).arg(s.bold).arg(s.italic).arg(s.letterSpacing);
}
} // namespace

PdfCanvas::PdfCanvas(QPdfWriter& writer) : _writer(writer), _scale(writer.resolution() / 72.0) {}

PdfCanvas::~PdfCanvas()
{
    end();
}

const PdfCanvas::Face& PdfCanvas::face(const PdfTextStyle& style) const
{
    const QString key = styleKey(style);
    auto it = _faces.find(key);
    if (it != _faces.end()) return *it;
    QFont f;
    f.setFamilies(PdfFonts::families());
    f.setPointSizeF(style.size); // the writer's resolution turns points into device units
    f.setWeight(style.bold ? QFont::Bold : QFont::Normal);
    f.setItalic(style.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures in Latin text (they would read back as one ligature character), while the
    // Indian scripts, which need shaping to be legible, are still shaped.
    f.setStyleStrategy(QFont::PreferNoShaping);
    if (style.letterSpacing > 0) f.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    return *_faces.insert(key, Face{f, QFontMetricsF(f, &_writer)});
}

double PdfCanvas::advance(const PdfTextStyle& style, const QString& text) const
{
    return face(style).metrics.horizontalAdvance(text) / _scale;
}

double PdfCanvas::ascent(const PdfTextStyle& style) const
{
    return face(style).metrics.ascent() / _scale;
}

double PdfCanvas::lineHeight(const PdfTextStyle& style) const
{
    const QFontMetricsF& m = face(style).metrics;
    return (m.ascent() + m.descent()) / _scale;
}

void PdfCanvas::begin()
{
    if (_painter) return;
    _painter = std::make_unique<QPainter>();
    if (!_painter->begin(&_writer)) {
        _painter.reset();
        return;
    }
    _painter->setRenderHint(QPainter::Antialiasing);
}

void PdfCanvas::newPage()
{
    _writer.newPage();
}

void PdfCanvas::end()
{
    if (_painter) {
        _painter->end();
        _painter.reset();
    }
}

void PdfCanvas::drawText(const PdfTextStyle& style, double x, double top, const QString& text)
{
    if (!_painter || text.isEmpty()) return;
    _painter->setFont(font(style));
    _painter->setPen(style.color);
    _painter->drawText(dev(x, top + ascent(style)), text);
}

void PdfCanvas::fillRect(const QRectF& rect, const QColor& color)
{
    if (!_painter) return;
    _painter->fillRect(QRectF(dev(rect.left(), rect.top()), dev(rect.right(), rect.bottom())), color);
}

void PdfCanvas::line(double x1, double y1, double x2, double y2, double width, const QColor& color, double dash)
{
    if (!_painter || width <= 0) return;
    QPen pen(color, width * _scale);
    pen.setCapStyle(Qt::FlatCap);
    if (dash > 0) pen.setDashPattern({dash / width, dash / width}); // pattern counts in pen widths
    _painter->setPen(pen);
    _painter->drawLine(dev(x1, y1), dev(x2, y2));
}

void PdfCanvas::drawImage(const QRectF& target, const QImage& image)
{
    if (!_painter || image.isNull()) return;
    _painter->setRenderHint(QPainter::SmoothPixmapTransform);
    _painter->drawImage(QRectF(dev(target.left(), target.top()), dev(target.right(), target.bottom())), image);
}
