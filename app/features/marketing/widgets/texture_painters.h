// The textures that lie between a business card's background and its content. Each painter holds
// one field, its colour, and draws over the whole card area of width w and height h (origin top
// left, logical units); the card clips what falls outside. They are kept together here because
// they are one family: five variations on a single small interface.
//   PatternPainter    diagonal hairlines, one every 20 along the top, each running 50 to the right
//   GridPainter       a grid of 0.5-wide lines every 15
//   WavePainter       a filled wave over the lower third
//   GeometricPainter  two overlapping squares at the top right and a disc at the lower left
//   StripePainter     wide slanted stripes, one every 30
#pragma once

#include <QColor>
#include <QSizeF>

class QPainter;

class TexturePainter {
public:
    explicit TexturePainter(QColor color) : color(color) {}
    virtual ~TexturePainter() = default;
    virtual void paint(QPainter& painter, const QSizeF& size) const = 0;

    const QColor color;
};

class PatternPainter : public TexturePainter {
public:
    using TexturePainter::TexturePainter;
    void paint(QPainter& painter, const QSizeF& size) const override;
};

class GridPainter : public TexturePainter {
public:
    using TexturePainter::TexturePainter;
    void paint(QPainter& painter, const QSizeF& size) const override;
};

class WavePainter : public TexturePainter {
public:
    using TexturePainter::TexturePainter;
    void paint(QPainter& painter, const QSizeF& size) const override;
};

class GeometricPainter : public TexturePainter {
public:
    using TexturePainter::TexturePainter;
    void paint(QPainter& painter, const QSizeF& size) const override;
};

class StripePainter : public TexturePainter {
public:
    using TexturePainter::TexturePainter;
    void paint(QPainter& painter, const QSizeF& size) const override;
};
