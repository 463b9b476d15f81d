/*
 * Widget builders shared by both business screens. Each creates and sets up a piece of the form
 * and returns it, handing the inner widgets back through pointer-to-pointer out-parameters so
 * callers can keep them as members. The state box helpers turn "no selection" into an empty
 * optional and back. The GSTIN helpers filter typing and recheck the GSTIN when the state changes.
 */
#include "business_fields.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "core/utils/gst_state_codes.h"
#include "core/widgets/form_field.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/toggle_switch.h"
#include "core/widgets/tone.h"
#include "features/business/controllers/business_form_checks.h"

// The height fits the given number of lines plus 20 pixels of padding; with a line spacing of 16
// and 3 lines it is 68. Tab moves focus instead of inserting a tab character. The edit is created
// without a parent and handed to the FormField.
FormField* BusinessFields::textArea(
    const QString& objectName, const QString& label, int lines, QWidget* parent, QPlainTextEdit** edit)
{
    *edit = new QPlainTextEdit;
    (*edit)->setObjectName(objectName + QStringLiteral("Input"));
    (*edit)->setTabChangesFocus(true);
    (*edit)->setFixedHeight((*edit)->fontMetrics().lineSpacing() * lines + 20);
    auto* field = new FormField(objectName, label, *edit, parent);
    // textChanged fires for programmatic setPlainText as well, so filling the field also counts as
    // an edit.
    QObject::connect(*edit, &QPlainTextEdit::textChanged, field, &FormField::edited);
    return field;
}

// Returns the row and fills title, subtitle and toggle through the out-parameters; the caller sets
// the texts.
QWidget* BusinessFields::switchRow(
    const QString& objectName, QWidget* parent, QLabel** title, QLabel** subtitle, ToggleSwitch** toggle)
{
    auto* row = new QWidget(parent);
    row->setObjectName(objectName + QStringLiteral("Row"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    *title = new QLabel(row);
    (*title)->setObjectName(objectName + QStringLiteral("Title"));
    (*title)->setTextFormat(Qt::PlainText);
    (*title)->setWordWrap(true);
    QFont f = (*title)->font();
    f.setBold(true);
    (*title)->setFont(f);
    *subtitle = new ToneLabel(row, Tone::Muted);
    (*subtitle)->setObjectName(objectName + QStringLiteral("Subtitle"));
    (*subtitle)->setTextFormat(Qt::PlainText);
    (*subtitle)->setWordWrap(true);
    texts->addWidget(*title);
    texts->addWidget(*subtitle);
    layout->addLayout(texts, 1);
    *toggle = new ToggleSwitch(objectName, row);
    layout->addWidget(*toggle, 0, Qt::AlignVCenter);
    return row;
}

void BusinessFields::gstinEntry(TextField* field)
{
    QLineEdit* edit = field->lineEdit();
    edit->setInputMethodHints(Qt::ImhUppercaseOnly);
    // The line edit also caps input at 15 characters.
    edit->setMaxLength(15);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString kept = BusinessFormChecks::gstinTyping(text);
        if (kept == text) return;
        // The cursor moves back by as many characters as the filter removed, and is clamped at 0.
        // Example: "27AB#" with the cursor at 5, filtered to "27AB", leaves the cursor at 4.
        const int cursor = edit->cursorPosition() - int(text.size() - kept.size());
        edit->setText(kept);
        edit->setCursorPosition(std::max(0, cursor));
    });
}

QComboBox* BusinessFields::stateBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->addItems(gstStateNames());
    // Index -1 starts the box with no state selected, and chosenState reports that as empty.
    box->setCurrentIndex(-1);
    box->setMaxVisibleItems(12);
    return box;
}

std::optional<QString> BusinessFields::chosenState(const QComboBox* box)
{
    return box->currentIndex() < 0 ? std::nullopt : std::optional<QString>(box->currentText());
}

void BusinessFields::chooseState(QComboBox* box, const std::optional<QString>& state)
{
    // An empty optional clears the selection, and so does a name not in the list, since findText
    // then returns -1.
    box->setCurrentIndex(state ? box->findText(*state) : -1);
}

void BusinessFields::recheckGstinWithState(QComboBox* state, TextField* gstin)
{
    QObject::connect(state, &QComboBox::currentIndexChanged, gstin, [gstin] {
        // Only a non-empty GSTIN is rechecked, so picking a state does not flag a GSTIN the user
        // has not typed yet.
        if (!gstin->lineEdit()->text().isEmpty()) emit gstin->edited();
    });
}

QString BusinessFields::buttonText(const QString& text)
{
    // Each "&" becomes "&&", so "Save & Continue" is shown with its ampersand instead of turning
    // the next letter into a mnemonic.
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QLabel* BusinessFields::heading(QWidget* parent, const char* objectName, double scale)
{
    QLabel* label = plainLabel(parent, objectName);
    QFont f = label->font();
    f.setBold(true);
    // The bold font is scaled from the label's current size; a scale of 1.3 makes 10 points into
    // 13.
    f.setPointSizeF(f.pointSizeF() * scale);
    label->setFont(f);
    return label;
}

QLabel* BusinessFields::note(QWidget* parent, const char* objectName)
{
    // A muted, word-wrapped plain-text label for explanatory notes under headings.
    auto* label = new ToneLabel(parent, Tone::Muted);
    label->setObjectName(QLatin1String(objectName));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}
