// Pictures of barcodes for the tests of the scanner, drawn with zxing-cpp's writer: the code black
// on white, scaled up, with a quiet zone around it, optionally on a larger grey background as a
// camera would see it; and a camera frame made of a picture.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <cstring>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace BarcodeImages {

inline QImage draw(const QString& value, ZXing::BarcodeFormat format, int width = 400, int height = 160)
{
    const ZXing::BitMatrix bits = ZXing::MultiFormatWriter(format).setMargin(10).encode(value.toStdString(), width, height);
    QImage image(bits.width(), bits.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < bits.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < bits.width(); ++x)
            line[x] = bits.get(x, y) ? 0 : 255;
    }
    return image;
}

// The code in the middle of a larger, grey, colour picture (a frame of a camera, say).
inline QImage inScene(const QImage& code, QSize scene = QSize(640, 480))
{
    QImage frame(scene, QImage::Format_ARGB32);
    frame.fill(QColor(120, 130, 125));
    QPainter painter(&frame);
    painter.drawImage((scene.width() - code.width()) / 2, (scene.height() - code.height()) / 2, code);
    return frame;
}

// A camera frame of the picture, in a pixel format cameras deliver (BGRA).
inline QVideoFrame cameraFrame(const QImage& picture)
{
    QVideoFrame frame(QVideoFrameFormat(picture.size(), QVideoFrameFormat::Format_BGRA8888));
    if (!frame.map(QVideoFrame::WriteOnly)) return {};
    const QImage bgra = picture.convertToFormat(QImage::Format_ARGB32); // B, G, R, A in memory
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), bgra.constScanLine(y), size_t(picture.width()) * 4);
    frame.unmap();
    return frame;
}

} // namespace BarcodeImages
