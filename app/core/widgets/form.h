// Form: the fields of one screen or dialog with one check. After every edit it runs each field's
// own check (showing errors only for fields the user has touched, until a submit is tried) and the
// form's check function, which gives the single message for the form and enables or disables the
// submit button. Enter in a field submits when the form is valid; a submit that is not valid shows
// every field's error and moves the focus to the first field in error, scrolling it into view when
// it lies off screen in a scrolling page. Tab follows the order the
// fields were added, then the submit button.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

class FormField;
class QAbstractButton;
class QLabel;

class Form : public QObject {
    Q_OBJECT
public:
    explicit Form(QObject* parent = nullptr) : QObject(parent) {}

    void addField(FormField* field);
    // The form's own rule across fields: an error text, or empty when the form may be submitted.
    void setCheck(std::function<QString()> check) { _check = std::move(check); }
    void setSubmitButton(QAbstractButton* button);
    void setMessageLabel(QLabel* label) { _message = label; }

    // Runs every check now; true when the form may be submitted.
    bool revalidate();
    bool isValid() const { return _valid; }
    QString message() const { return _messageText; }
    // Tries to submit, as the button or Enter does.
    void submit();
    // Sets the Tab order: the fields as added, then the submit button.
    void applyTabOrder();

signals:
    void submitted();           // the form was valid when submit was asked for
    void validityChanged(bool valid);

private:
    bool _run(bool showAll);

    QList<QPointer<FormField>> _fields;
    QSet<FormField*> _touched;
    std::function<QString()> _check;
    QPointer<QAbstractButton> _button;
    QPointer<QLabel> _message;
    QString _messageText;
    bool _valid = true;
};
