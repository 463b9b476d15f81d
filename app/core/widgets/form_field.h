// The form kit. A FormField is a label, an editor and an error line under it; it knows its own
// check (validator) and says when its value changed. Text fields, number fields (where "NaN",
// "Infinity" and the like are not numbers), money fields and date fields build on it. A Form
// gathers the fields of one screen or dialog with one check function that gives the single message
// and the state of the submit button, sets the Tab order to the order the fields were added (their
// visual order), and submits on Enter. Texts are plain; user text is never read as rich text.
#pragma once

#include <QDate>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QDateEdit;
class QLineEdit;

class FormField : public QWidget {
    Q_OBJECT
public:
    FormField(const QString& objectName, const QString& label, QWidget* editor, QWidget* parent = nullptr);

    QWidget* editor() const { return _editor; }
    void setLabel(const QString& text);
    QString label() const;
    void setError(const QString& text); // empty hides the line
    QString error() const;

    // The field's own check: an error text, or empty when the value is fine.
    void setValidator(std::function<QString()> validator) { _validator = std::move(validator); }
    // Runs the check and shows its text; true when there is none.
    virtual bool validate();

signals:
    void edited();    // the user changed the value
    void submitted(); // Enter in the field

protected:
    std::function<QString()> _validator;

private:
    QLabel* _label = nullptr;
    QLabel* _error = nullptr;
    QWidget* _editor = nullptr;
};

class TextField : public FormField {
    Q_OBJECT
public:
    TextField(const QString& objectName, const QString& label, QWidget* parent = nullptr);
    QLineEdit* lineEdit() const { return _edit; }
    QString text() const;         // trimmed
    void setText(const QString& text);

private:
    QLineEdit* _edit = nullptr;
};

// A number the user types. What the program puts in it (setText, setValue, follow) is a prefilled
// value: focusing the field selects it, so the first key replaces it. Once the user has typed, the
// value is theirs: a figure worked out again (follow) no longer replaces it. Text the number rules
// cannot read is refused by validate() with the field's message. Every field reads its text with
// the one number reader (NumberParser::parse): "1,00,000" and "2,150" are numbers, "1,2,3" is not.
class NumberField : public FormField {
    Q_OBJECT
public:
    NumberField(const QString& objectName, const QString& label, QWidget* parent = nullptr);
    QLineEdit* lineEdit() const { return _edit; }

    // The number typed; nullopt when the text is empty or not a number.
    std::optional<double> value() const;
    bool isEmpty() const;
    // Sets a prefilled value (the user's own is forgotten).
    void setValue(double value, int decimals = 2);
    void setText(const QString& text);
    // A recalculated figure: shown only while the user has not typed in the field; true when shown.
    bool follow(const QString& text);
    // The user has typed in the field since the program last set it.
    bool isTyped() const;

    void setAllowEmpty(bool allow) { _allowEmpty = allow; }
    void setAllowNegative(bool allow) { _allowNegative = allow; }
    // Only a number without a fraction is taken (a count, a number of days).
    void setWholeNumber(bool whole) { _whole = whole; }
    // At most this many decimals are taken (TypedFigure: 3 for a quantity, 2 for money and
    // percentages), and no figure larger than the store holds to them; -1 (the default) for a
    // figure of any precision. The refusal names the field by its label, or by the name given to
    // setFieldName when its label stands outside it.
    void setDecimals(int decimals) { _decimals = decimals; }
    void setFieldName(const QString& name) { _fieldName = name; }
    void setInvalidText(const QString& text) { _invalidText = text; }
    // The refusals in the language of the code: not a number, not whole, finer or larger than the
    // field holds, below 0.
    void setLanguage(const QString& languageCode);
    // Not a number / not whole / finer or larger than it holds / negative, then the field's own
    // check. A refusal without its own text (set by setLanguage) says the field's invalid text.
    bool validate() override;

private:
    QLineEdit* _edit = nullptr;
    bool _allowEmpty = true;
    bool _allowNegative = false;
    bool _whole = false;
    int _decimals = -1;
    QString _fieldName;
    QString _language = QStringLiteral("en");
    QString _invalidText = QStringLiteral("Enter a valid number");
    QString _wholeText;
    QString _negativeText;
};

// A rupee amount: a number field with "₹" before it, two decimals when set, and no figure finer
// than a paisa taken.
class MoneyField : public NumberField {
    Q_OBJECT
public:
    MoneyField(const QString& objectName, const QString& label, QWidget* parent = nullptr);
};

class DateField : public FormField {
    Q_OBJECT
public:
    DateField(const QString& objectName, const QString& label, QWidget* parent = nullptr);
    QDateEdit* dateEdit() const { return _edit; }
    QDate date() const;
    void setDate(const QDate& date);

protected:
    void changeEvent(QEvent* event) override;

private:
    void _placeDate();

    QDateEdit* _edit = nullptr;
};
