// The pieces the checkout's dialogs (and the quick category dialog) share: a bold title, a plain
// text line, an error line, a framed warning, a checkable toggle button and the row of a
// dismissing and a confirming button.
#pragma once

#include <QString>

class QColor;
class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

namespace DialogParts {
QLabel* title(QWidget* parent, const QString& text);
QLabel* text(QWidget* parent, const QString& text);
QLabel* errorLine(QWidget* parent, const char* objectName);
// A framed warning in the error colour: a lock beside the text.
QFrame* lockedWarning(QWidget* parent, const char* objectName, const QString& text, const QColor& errorColor);
QPushButton* toggle(QWidget* parent, const char* objectName, const QString& text);
// A discount field with its "₹" (flat) and "%" (percentage) toggles beside it.
QHBoxLayout* discountRow(QWidget* parent, QWidget* field, QPushButton** flat, QPushButton** percent);
// Green for what is settled, red for what is owed (the theme's error colour).
enum class Tone { good, bad };
void setTone(QLabel* label, Tone tone);
// Keeps the dialog inside the window it opens over (a phone-sized window, say); a scrolling body
// is given the height of its content as far as the window allows.
void fitToWindow(QDialog* dialog, QWidget* window, QScrollArea* scroll = nullptr);
// Cancel on the left of the confirming button, right-aligned; the confirming one is the default.
QHBoxLayout* buttons(QDialog* dialog, const QString& cancelText, const char* cancelName, QPushButton** cancel,
    const QString& confirmText, const char* confirmName, QPushButton** confirm);
} // namespace DialogParts
