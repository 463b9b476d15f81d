// The picture fields of the business forms: the logo (a circle of radius 50) and the signature or
// stamp (a full-width box 120 high). Each shows the picture at its path, read within the picked
// image's limits, or a placeholder mark (and text) when there is none or it cannot be read. A
// click or Space asks for a new picture.
#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QString>

#include <optional>

class PictureBox : public QAbstractButton {
    Q_OBJECT
public:
    enum class Shape { Circle, Box };

    PictureBox(const QString& objectName, Shape shape, QWidget* parent = nullptr);

    void setPath(const std::optional<QString>& path);
    // Text under the placeholder mark (the box only).
    void setPlaceholderText(const QString& text);
    bool showsPicture() const { return !_image.isNull(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Shape _shape;
    std::optional<QString> _path;
    QImage _image;
    QString _placeholder;
};
