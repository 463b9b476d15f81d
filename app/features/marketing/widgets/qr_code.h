// A QR code made with libqrencode: the text as UTF-8 bytes, error correction level L and the
// smallest version that holds it. A text too long for any version gives no code.
#pragma once

#include <QColor>
#include <QString>
#include <QVector>

#include <optional>

class QPainter;
class QRectF;

class QrCode {
public:
    static std::optional<QrCode> encode(const QString& text);

    int size() const { return _size; } // modules along one side
    bool isDark(int x, int y) const { return _modules[y * _size + x]; }

    // Draws the modules into the square centred in rect: the finder patterns whole, the data
    // modules each a little smaller than its cell so that gaps show between neighbours; light
    // modules are left as they are.
    void paint(QPainter& painter, const QRectF& rect, const QColor& color) const;

private:
    int _size = 0;
    QVector<bool> _modules;
};
