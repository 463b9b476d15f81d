/*
 * Holds the fields as guarded pointers, plus the set the user has edited. Every edit reruns all
 * checks through _run, which keeps untouched fields' errors as they were unless a submit forces
 * every error shown. It then applies the form check to the message label and the button, and
 * signals when validity changes.
 */
#include "form.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QWidget>

#include "form_field.h"

void Form::addField(FormField* field)
{
    _fields << field;
    connect(field, &FormField::edited, this, [this, field] {
        _touched.insert(field);
        _run(false);
    });
    connect(field, &FormField::submitted, this, &Form::submit);
    // A destroyed field leaves the touched set, so a later field at the same address starts
    // untouched; the QPointer in the list nulls itself.
    connect(field, &QObject::destroyed, this, [this, field] { _touched.remove(field); });
}

void Form::setSubmitButton(QAbstractButton* button)
{
    _button = button;
    connect(button, &QAbstractButton::clicked, this, &Form::submit);
}

bool Form::revalidate()
{
    return _run(false);
}

bool Form::_run(bool showAll)
{
    bool fieldsOk = true;
    for (const QPointer<FormField>& field : _fields) {
        if (!field) continue;
        const QString before = field->error();
        const bool ok = field->validate();
        fieldsOk = fieldsOk && ok;
        // Untouched fields keep quiet until a submit is tried.
        if (!showAll && !_touched.contains(field)) field->setError(before);
    }
    // Without a check function the message is empty, so only the fields decide.
    _messageText = _check ? _check() : QString();
    const bool valid = fieldsOk && _messageText.isEmpty();
    if (_message) {
        _message->setText(_messageText);
        _message->setVisible(!_messageText.isEmpty());
    }
    if (_button) _button->setEnabled(fieldsOk && _messageText.isEmpty());
    if (valid != _valid) {
        _valid = valid;
        emit validityChanged(valid);
    }
    return valid;
}

void Form::submit()
{
    if (_run(true)) {
        emit submitted();
        return;
    }
    for (const QPointer<FormField>& field : _fields) {
        if (field && !field->error().isEmpty()) {
            field->setFocus();
            // A refused field off screen is brought into view, where the user will look for why:
            // a button at the foot of a long page otherwise seems to do nothing.
            for (QWidget* p = field->parentWidget(); p; p = p->parentWidget())
                if (auto* area = qobject_cast<QScrollArea*>(p)) area->ensureWidgetVisible(field);
            break;
        }
    }
}

void Form::applyTabOrder()
{
    QWidget* previous = nullptr;
    for (const QPointer<FormField>& field : _fields) {
        if (!field) continue;
        if (previous) QWidget::setTabOrder(previous, field->editor());
        previous = field->editor();
    }
    if (previous && _button) QWidget::setTabOrder(previous, _button);
}
