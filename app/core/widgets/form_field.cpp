#include "form_field.h"

#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <utility>

#include "core/utils/number_parser.h"
#include "core/widgets/typed_figure.h"
#include "generated/app_localizations.h"
#include "kit_texts.h"

namespace {
// The label names its editor as buddy, which would take an "&" for a shortcut mark and hide it:
// labels are shown as written.
QString shownAsWritten(const QString& text)
{
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}
} // namespace

FormField::FormField(const QString& objectName, const QString& label, QWidget* editor, QWidget* parent)
    : QWidget(parent), _editor(editor)
{
    setObjectName(objectName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    _label = new QLabel(shownAsWritten(label), this);
    _label->setObjectName(objectName + QStringLiteral("Label"));
    _label->setTextFormat(Qt::PlainText);
    _label->setBuddy(editor);
    layout->addWidget(_label);
    editor->setParent(this);
    if (editor->objectName().isEmpty()) editor->setObjectName(objectName + QStringLiteral("Input"));
    editor->setAccessibleName(label);
    layout->addWidget(editor);
    _error = new QLabel(this);
    _error->setObjectName(objectName + QStringLiteral("Error"));
    _error->setProperty("role", "error");
    _error->setTextFormat(Qt::PlainText);
    _error->setWordWrap(true);
    _error->hide();
    layout->addWidget(_error);
    setFocusProxy(editor);
}

void FormField::setLabel(const QString& text)
{
    _label->setText(shownAsWritten(text));
    _editor->setAccessibleName(text);
}

QString FormField::label() const
{
    return QString(_label->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

void FormField::setError(const QString& text)
{
    _error->setText(text);
    _error->setVisible(!text.isEmpty());
}

QString FormField::error() const
{
    return _error->isVisible() ? _error->text() : QString();
}

bool FormField::validate()
{
    const QString message = _validator ? _validator() : QString();
    setError(message);
    return message.isEmpty();
}

namespace {
QLineEdit* lineEditFor(FormField* field, QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, field, &FormField::edited);
    QObject::connect(edit, &QLineEdit::returnPressed, field, &FormField::submitted);
    return edit;
}
} // namespace

TextField::TextField(const QString& objectName, const QString& label, QWidget* parent)
    : FormField(objectName, label, new QLineEdit, parent)
{
    _edit = lineEditFor(this, static_cast<QLineEdit*>(editor()));
}

QString TextField::text() const
{
    return _edit->text().trimmed();
}

void TextField::setText(const QString& text)
{
    _edit->setText(text);
}

namespace {
// The line edit of a number field. Until the user types, its text is the program's: the focus
// selects it all, whether it comes by Tab, by the program or by a click (the click that brings the
// focus places no cursor, so the selection stays for the key that follows).
class NumberEdit : public QLineEdit {
public:
    NumberEdit()
    {
        connect(this, &QLineEdit::textEdited, this, [this] { typed = true; });
    }
    void setProgramText(const QString& text)
    {
        typed = false;
        setText(text);
        if (hasFocus()) selectAll();
    }

    bool typed = false;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        if (typed) return;
        selectAll();
        _pressSelects = event->reason() == Qt::MouseFocusReason;
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        _pressSelects = _holding = false;
        QLineEdit::focusOutEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const bool selects = std::exchange(_pressSelects, false);
        if (selects && event->button() == Qt::LeftButton) {
            _holding = true;
            selectAll();
            event->accept();
            return;
        }
        QLineEdit::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (_holding) return event->accept();
        QLineEdit::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (std::exchange(_holding, false)) return event->accept();
        QLineEdit::mouseReleaseEvent(event);
    }

private:
    bool _pressSelects = false; // the focus came with a press not yet delivered
    bool _holding = false;      // that press is down
};
} // namespace

NumberField::NumberField(const QString& objectName, const QString& label, QWidget* parent)
    : FormField(objectName, label, new NumberEdit, parent)
{
    _edit = lineEditFor(this, static_cast<QLineEdit*>(editor()));
    // A refusal shown goes as soon as the text is put right.
    connect(_edit, &QLineEdit::textEdited, this, [this] {
        if (!error().isEmpty()) validate();
    });
    _edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

std::optional<double> NumberField::value() const
{
    return NumberParser::parse(_edit->text());
}

bool NumberField::isEmpty() const
{
    return _edit->text().trimmed().isEmpty();
}

void NumberField::setValue(double value, int decimals)
{
    setText(QString::number(value, 'f', decimals));
}

void NumberField::setText(const QString& text)
{
    static_cast<NumberEdit*>(_edit)->setProgramText(text);
}

bool NumberField::follow(const QString& text)
{
    if (isTyped()) return false;
    if (_edit->text() != text) setText(text);
    return true;
}

bool NumberField::isTyped() const
{
    return static_cast<NumberEdit*>(_edit)->typed;
}

void NumberField::setLanguage(const QString& languageCode)
{
    _language = languageCode;
    _invalidText = KitTexts::text(KitTexts::Word::InvalidNumber, languageCode);
    _wholeText = KitTexts::text(KitTexts::Word::WholeNumber, languageCode);
    _negativeText = KitTexts::text(KitTexts::Word::NotNegative, languageCode);
}

bool NumberField::validate()
{
    if (isEmpty() && _allowEmpty) return FormField::validate();
    const std::optional<double> v = value();
    QString refusal;
    if (!v)
        refusal = _invalidText;
    else if (_whole && !NumberParser::parseWhole(_edit->text()))
        refusal = _wholeText.isEmpty() ? _invalidText : _wholeText;
    else if (_decimals >= 0)
        refusal = TypedFigure::problem(_edit->text(), _decimals, _fieldName.isEmpty() ? label() : _fieldName,
                                       TypedFigure::catalogueOf(_language));
    if (refusal.isEmpty() && v && !_allowNegative && *v < 0)
        refusal = _negativeText.isEmpty() ? _invalidText : _negativeText;
    if (!refusal.isEmpty()) {
        setError(refusal);
        return false;
    }
    return FormField::validate();
}

namespace {
// The "₹" before a money field's amount stands at the field's start, the amount beside it: at the
// left on a left-to-right page, at the right on a right-to-left one. The sign is a label laid over
// the line edit, which nothing turns with the page, and a line edit picks its text's side from
// the text (an amount reads left to right) as well as from its own direction; so both are placed
// here, the text's alignment and margin on the sign's side, whenever the field turns or resizes.
class PrefixPlace : public QObject {
public:
    PrefixPlace(QLineEdit* edit, QLabel* prefix) : QObject(edit), _edit(edit), _prefix(prefix)
    {
        edit->installEventFilter(this);
        _place();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange) _place();
        return false;
    }

private:
    void _place()
    {
        constexpr int kEdge = 8;    // from the field's edge to the sign
        constexpr int kMargin = 18; // the text's margin on the sign's side
        const bool rtl = _edit->isRightToLeft();
        _edit->setTextMargins(rtl ? 0 : kMargin, 0, rtl ? kMargin : 0, 0);
        _edit->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft));
        _prefix->move(rtl ? _edit->width() - kEdge - _prefix->width() : kEdge, 0);
    }

    QLineEdit* _edit;
    QLabel* _prefix;
};
} // namespace

MoneyField::MoneyField(const QString& objectName, const QString& label, QWidget* parent)
    : NumberField(objectName, label, parent)
{
    setDecimals(TypedFigure::kMoneyDecimals);
    auto* rupee = new QLabel(QStringLiteral("₹"), lineEdit());
    rupee->setObjectName(objectName + QStringLiteral("Currency"));
    rupee->setFixedHeight(lineEdit()->sizeHint().height());
    rupee->setFixedWidth(rupee->sizeHint().width());
    new PrefixPlace(lineEdit(), rupee);
}

DateField::DateField(const QString& objectName, const QString& label, QWidget* parent)
    : FormField(objectName, label, new QDateEdit, parent)
{
    _edit = static_cast<QDateEdit*>(editor());
    _edit->setCalendarPopup(true);
    connect(_edit, &QDateEdit::dateChanged, this, &FormField::edited);
    _placeDate();
}

void DateField::changeEvent(QEvent* event)
{
    FormField::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) _placeDate();
}

void DateField::_placeDate()
{
    // The date reads "15 Mar 2026" in every language, standing at the page's start while the
    // field's button follows the page. A right-to-left date edit writes its sections in reverse
    // order of its format, so it is given the format backwards, and its text runs left to right.
    _edit->setDisplayFormat(_edit->isRightToLeft() ? QStringLiteral("yyyy MMM dd") : QStringLiteral("dd MMM yyyy"));
    if (auto* line = _edit->findChild<QLineEdit*>()) line->setLayoutDirection(Qt::LeftToRight);
    _edit->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter | (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft));
}

QDate DateField::date() const
{
    return _edit->date();
}

void DateField::setDate(const QDate& date)
{
    _edit->setDate(date);
}
