/*
 * Stacks a muted themed mark and a wrapped, centred muted text between stretches of 1 and 2, so
 * the pair sits above the middle. Buttons go just above the lower stretch.
 */
#include "empty_notice.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "themed_icon.h"
#include "tone.h"

EmptyNotice::EmptyNotice(const QString& objectName, AppIcons::Name icon, int markSize, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    auto* mark = new QLabel(this);
    ThemedIcon::follow(mark, icon, Tone::Muted, markSize);
    column->addWidget(mark, 0, Qt::AlignHCenter);
    _text = new ToneLabel(this, Tone::Muted);
    _text->setObjectName(objectName + QStringLiteral("Text"));
    _text->setAlignment(Qt::AlignCenter);
    _text->setWordWrap(true);
    column->addWidget(_text);
    column->addStretch(2);
}

QPushButton* EmptyNotice::addButton(const QString& objectName)
{
    auto* button = new QPushButton(this);
    button->setObjectName(objectName);
    auto* column = static_cast<QVBoxLayout*>(layout());
    // count() - 1 inserts before the trailing stretch, so buttons stack under the text in the
    // order they are added.
    column->insertWidget(column->count() - 1, button, 0, Qt::AlignHCenter);
    return button;
}
