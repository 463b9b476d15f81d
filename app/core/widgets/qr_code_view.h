// QR codes drawn from a text: the text's UTF-8 bytes encoded in byte mode at the medium error
// correction level unless asked for another (libqrencode picks the smallest version that holds
// them), drawn black on white
// with the four-module quiet zone that scanners need, in a light and a dark theme alike.
//
// QrCode is the encoding alone; QrCodeView is a fixed-size square that draws one. A text too long
// for any QR code (some 2,300 bytes at this level) gives no code: the view then stays a blank
// white square, and isEncoded() says so.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVector>
#include <QWidget>

#include <optional>

struct QrCode {
    static constexpr int kQuietZone = 4; // modules of white around the code

    int width = 0;        // modules per side, without the quiet zone
    QVector<bool> dark;   // width × width, row by row

    bool isDark(int x, int y) const { return dark[y * width + x]; }

    // Error correction: about 7, 15, 25 or 30 % of the code may be lost and still read.
    enum class Level { L, M, Q, H };

    // None when the bytes do not fit in a QR code at that level.
    static std::optional<QrCode> encode(const QByteArray& bytes, Level level = Level::M);
    static std::optional<QrCode> encode(const QString& text, Level level = Level::M) { return encode(text.toUtf8(), level); }

    // The code with its quiet zone drawn into a side × side image (modules scaled to fill it).
    QImage image(int side) const;
};

class QrCodeView : public QWidget {
    Q_OBJECT
public:
    explicit QrCodeView(int side, QWidget* parent = nullptr);

    // Encodes the text (only when it differs from the one shown) and redraws.
    void setText(const QString& text);
    const QString& text() const { return _text; }
    bool isEncoded() const { return _code.has_value(); }
    // What the view draws, at its own size.
    QImage image() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _text;
    std::optional<QrCode> _code;
};
