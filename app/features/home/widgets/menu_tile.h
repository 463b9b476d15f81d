// One entry of a menu: a card with an icon (indigo for the special entries, teal otherwise), the
// title in medium weight (wrapped when longer than the row) and a trailing mark (a chevron, a check, or nothing). Without an icon and
// a card it is a plain row, as in the language dialog.
#pragma once

#include <QAbstractButton>
#include <QColor>

#include <optional>

#include "core/widgets/app_icons.h"

class MenuTile : public QAbstractButton {
    Q_OBJECT
public:
    enum class Trailing { Chevron, Check, None };

    MenuTile(const QString& objectName, std::optional<AppIcons::Name> icon, bool special, QWidget* parent = nullptr);

    void setTrailing(Trailing trailing);
    Trailing trailing() const { return _trailing; }
    void setCard(bool card);
    bool isSpecial() const { return _special; }
    // A fixed colour for the icon and title (the red of a warning entry, say); none: the theme's.
    void setAccent(std::optional<QColor> accent);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont _titleFont() const;
    int _textWidth(int width) const; // of the title, on a row that wide

    std::optional<AppIcons::Name> _icon;
    bool _special = false;
    bool _card = true;
    Trailing _trailing = Trailing::Chevron;
    std::optional<QColor> _accent;
};
