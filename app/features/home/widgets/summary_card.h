// One money card of the dashboard: an optional icon and the label in capitals, the amount in
// whole rupees beneath it in the card's colour (shrunk to fit the card), on a diagonal tint of the
// colour with a thin border of it. A button, so it takes clicks and the keyboard; a card without
// an action says so (isTappable) and its clicks are ignored by the dashboard.
#pragma once

#include <QAbstractButton>
#include <QColor>

#include <optional>

#include "core/widgets/app_icons.h"

class SummaryCard : public QAbstractButton {
    Q_OBJECT
public:
    SummaryCard(const QString& objectName, const QColor& color, QWidget* parent = nullptr);

    void setLabel(const QString& label); // shown in capitals
    QString label() const { return text(); }
    void setAmount(double amount);
    // Until the figure has been read: a mark that it is coming in place of an amount.
    void setLoading();
    bool isLoading() const { return _loading; }
    QString amountText() const { return _amountText; }
    void setIcon(std::optional<AppIcons::Name> icon);
    bool hasIcon() const { return _icon.has_value(); }
    void setTappable(bool tappable);
    bool isTappable() const { return _tappable; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _color;
    QString _amountText;
    std::optional<AppIcons::Name> _icon;
    bool _tappable = true;
    bool _loading = true;
};
