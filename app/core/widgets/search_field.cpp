/*
 * Builds the search box from a line edit and a clear button side by side, with the edit taking the
 * spare width. The edit's textChanged drives both the button's visibility and the widget's own
 * textChanged, so clearing with the button also emits an empty text.
 */
#include "search_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "themed_icon.h"

SearchField::SearchField(const QString& editName, const QString& clearName, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    _edit = new QLineEdit(this);
    _edit->setObjectName(editName);
    // The leading action carries the search icon, which ThemedIcon sets again on a palette change.
    ThemedIcon::follow(_edit, _edit->addAction(QIcon(), QLineEdit::LeadingPosition), AppIcons::Name::Search);
    row->addWidget(_edit, 1);
    _clear = new QToolButton(this);
    _clear->setObjectName(clearName);
    _clear->setAutoRaise(true);
    _clear->hide();
    ThemedIcon::follow(_clear, AppIcons::Name::Clear);
    row->addWidget(_clear);
    // Emptied, the box takes the keyboard back (the button hides as it empties it).
    connect(_clear, &QToolButton::clicked, _edit, [this] {
        _edit->clear();
        _edit->setFocus();
    });
    connect(_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        // This also fires for setText() and clear(), not only for typing.
        _clear->setVisible(!text.isEmpty());
        emit textChanged(text);
    });
}

void SearchField::setPlaceholderText(const QString& text)
{
    _edit->setPlaceholderText(text);
}

void SearchField::setClearText(const QString& text)
{
    _clear->setToolTip(text);
    _clear->setAccessibleName(text);
}
