// A word-wrapped label of plain text with an object name (for tests and style sheets). Plain text,
// because what labels show (names, bill numbers, server replies) must never be read as markup.
#pragma once

#include <QLabel>

inline QLabel* plainLabel(QWidget* parent, const char* objectName, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    label->setWordWrap(true);
    return label;
}
