// One row that opens something: a leading icon (on a faint circle of its colour when asked), a
// title, an optional smaller subtitle under it, and a trailing mark (a chevron, an open-externally
// mark, an upload arrow). The whole row is the button; it takes focus and answers Space and Enter.
// Texts are plain and wrap; the row grows to hold them. Colours follow the theme when painted.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <functional>

#include "core/widgets/app_icons.h"

class LinkTile : public QAbstractButton {
    Q_OBJECT
public:
    using ColorFn = std::function<QColor()>;

    LinkTile(AppIcons::Name icon, ColorFn iconColor, AppIcons::Name trailing, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    QString title() const { return text(); }
    const QString& subtitle() const { return _subtitle; }
    // The leading icon sits on a faint circle of its colour.
    void setCircled(bool circled);
    // Drawn as a card of its own (rounded, filled) rather than as a row of a card.
    void setFramed(bool framed);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    struct Geometry {
        QRect icon, title, subtitle, trailing;
        int height = 0;
    };
    Geometry _layout(int width) const;

    AppIcons::Name _icon;
    ColorFn _iconColor;
    AppIcons::Name _trailing;
    QString _subtitle;
    bool _circled = false;
    bool _framed = false;
    bool _focusMark = false; // the focus came from the keyboard
};
