/*
 * A line edit with a leading search mark and a clear button laid over its right end. textChanged
 * shows the button only while there is text; resizeEvent repositions it through _place; setDark
 * recolours both icons.
 */
#include "search_box.h"

#include <QAction>
#include <QToolButton>

#include "report_marks.h"
#include "report_palette.h"

SearchBox::SearchBox(const QString& objectName, bool dark, QWidget* parent) : QLineEdit(parent)
{
    setObjectName(objectName);
    // The icon starts empty; setDark, called at the end of the constructor, supplies it.
    _mark = addAction(QIcon(), QLineEdit::LeadingPosition);
    _clear = new QToolButton(this);
    _clear->setObjectName(objectName + QStringLiteral("Clear"));
    _clear->setAutoRaise(true);
    _clear->setCursor(Qt::ArrowCursor);
    // With no focus of its own, the button leaves keyboard focus where it is; setFocus then puts
    // it back on the field after clearing.
    _clear->setFocusPolicy(Qt::NoFocus);
    _clear->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"));
    _clear->hide();
    // The 28 px right margin keeps typed text out from under the clear button.
    setTextMargins(0, 0, 28, 0);
    connect(_clear, &QToolButton::clicked, this, [this] {
        clear();
        setFocus();
    });
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { _clear->setVisible(!text.isEmpty()); });
    setDark(dark);
}

void SearchBox::setDark(bool dark)
{
    const QColor grey = ReportPalette::color(ReportPalette::Hue::Grey, dark);
    _mark->setIcon(ReportMarks::icon(ReportMarks::Mark::Search, grey));
    _clear->setIcon(ReportMarks::icon(ReportMarks::Mark::Close, grey));
}

void SearchBox::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    _place();
}

void SearchBox::_place()
{
    // The side is capped at 28: a field 30 px high gets a 22 px button at x = width − 30, y = 4.
    const int side = std::min(height() - 8, 28);
    _clear->setGeometry(width() - side - 8, (height() - side) / 2, side, side);
}
