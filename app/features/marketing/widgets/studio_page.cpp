// See studio_page.h.
#include "studio_page.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "core/widgets/plain_label.h"
#include "core/widgets/settings_colors.h"
#include "core/widgets/settings_page.h"

namespace StudioPage {

QColor teal()
{
    return SettingsColors::teal();
}

QColor grey()
{
    return SettingsColors::grey();
}

QColor white()
{
    return SettingsColors::dark() ? SettingsColors::card() : QColor(Qt::white);
}

QScrollArea* scrollingPage(QWidget* parent, const char* objectName, QVBoxLayout** column)
{
    // Margins are 20 at the left, top and right and 24 at the bottom.
    QScrollArea* scroll = SettingsPage::scrollingColumn(parent, 640, QMargins(20, 20, 20, 24), column);
    scroll->setObjectName(QLatin1String(objectName));
    (*column)->setSpacing(0);
    return scroll;
}

QLabel* heading(QWidget* parent, const char* objectName, const QString& text, double pixelSize)
{
    QLabel* label = plainLabel(parent, objectName);
    label->setText(text);
    QFont font = label->font();
    // The size is truncated, not rounded: 16.7 becomes 16.
    font.setPixelSize(int(pixelSize));
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel* note(QWidget* parent, const char* objectName, const QString& text, Qt::Alignment alignment)
{
    QLabel* label = plainLabel(parent, objectName, alignment);
    label->setText(text);
    QFont font = label->font();
    font.setPixelSize(13);
    label->setFont(font);
    // Set through a style sheet, so a later setStyleSheet on the label replaces the grey.
    label->setStyleSheet(QStringLiteral("color: %1;").arg(grey().name()));
    return label;
}

QPushButton* actionButton(QWidget* parent, const char* objectName, const QIcon& icon)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setIcon(icon);
    button->setIconSize(QSize(20, 20));
    // Expanding across and fixed in height, so the button fills the column's width at its own
    // height.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void colourButton(QPushButton* button, const QColor& background, const QColor& text)
{
    // The disabled colours are SettingsColors::faint of the given ones, written with HexArgb so
    // their alpha reaches the sheet; the enabled colours use name(), which writes #RRGGBB and
    // drops any alpha.
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; }"
                                         "QPushButton:disabled { background-color: %3; color: %4; }")
                              .arg(background.name(), text.name(), SettingsColors::faint(background, 0.45).name(QColor::HexArgb),
                                   SettingsColors::faint(text, 0.8).name(QColor::HexArgb)));
}

} // namespace StudioPage
