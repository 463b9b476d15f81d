/*
 * Shows an app bar titled with the screen's name and a centred, wrapped line saying the screen is
 * not built yet.
 */
#include "placeholder_screen.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app_bar.h"

PlaceholderScreen::PlaceholderScreen(const QString& screenName, const QVariantMap& arguments, QWidget* parent)
    : QWidget(parent), _screenName(screenName), _arguments(arguments)
{
    // The object name carries the screen name, so each placeholder can be found by it.
    setObjectName(QStringLiteral("placeholder_") + screenName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppBar(screenName, this));
    // Plain text, so a screen name is never read as markup.
    auto* label = new QLabel(QStringLiteral("%1 is not built yet.").arg(screenName), this);
    label->setObjectName(QStringLiteral("placeholderText"));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label, 1);
}
