// Pieces the business forms build alike: a multi-line text field, a switch with a title and a
// subtitle, the GSTIN entry (upper case; only 0-9 and A-Z are kept as typed), the state drop-down
// of the GST state table, and headings.
#pragma once

#include <QLabel>
#include <QString>

#include <optional>

class FormField;
class QComboBox;
class QPlainTextEdit;
class TextField;
class ToggleSwitch;

namespace BusinessFields {

// A text area `lines` lines high inside a form field; Tab moves on.
FormField* textArea(const QString& objectName, const QString& label, int lines, QWidget* parent, QPlainTextEdit** edit);
// Title and subtitle on the left, the switch on the right.
QWidget* switchRow(const QString& objectName, QWidget* parent, QLabel** title, QLabel** subtitle, ToggleSwitch** toggle);
// Makes the field's entry a GSTIN entry.
void gstinEntry(TextField* field);
// A drop-down of the state names, none chosen.
QComboBox* stateBox(QWidget* parent);
std::optional<QString> chosenState(const QComboBox* box);
void chooseState(QComboBox* box, const std::optional<QString>& state);
// The GSTIN is checked beside the chosen state, so a state the user chooses after typing a GSTIN
// checks that GSTIN again. Connected once the opening values are in.
void recheckGstinWithState(QComboBox* state, TextField* gstin);
// A text for a button, shown as written: an "&" would otherwise mark a shortcut key and vanish.
QString buttonText(const QString& text);
QLabel* heading(QWidget* parent, const char* objectName, double scale = 1.15);
QLabel* note(QWidget* parent, const char* objectName);

} // namespace BusinessFields
