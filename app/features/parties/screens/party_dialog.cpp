/*
 * Builds the add or edit dialog for a party and hands its values to PartyDialogController. The
 * constructor builds the widgets and fills them from the controller's initial values. It then
 * records that snapshot in _opened, and only after that connects the state box, so filling is
 * never taken as an edit. SAVE goes through the Form, whose submitted signal reaches _submit; it
 * hides the last error and calls save. A failure shows its message under the form, and a success
 * emits saved with the party and accepts.
 */
#include "party_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/utils/gst_state_codes.h"
#include "core/widgets/dialog_fit.h"
#include "core/widgets/dialog_text.h"
#include "core/widgets/dialog_title.h"
#include "core/widgets/form.h"
#include "core/widgets/form_field.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/typed_figure.h"
#include "core/widgets/segmented_switch.h"
#include "core/widgets/kit_texts.h"

namespace {

// "+91 " drawn inside the field before the number; the text itself is the number alone.
void addPhonePrefix(TextField* field)
{
    // The label is a child of the line edit, drawn over it at x 12. The text margin is the label's
    // width plus 4, so typing starts after it.
    auto* prefix = new QLabel(QStringLiteral("+91 "), field->lineEdit());
    prefix->setObjectName(field->objectName() + QStringLiteral("Prefix"));
    prefix->setTextFormat(Qt::PlainText);
    const int width = prefix->fontMetrics().horizontalAdvance(prefix->text());
    field->lineEdit()->setTextMargins(width + 4, 0, 0, 0);
    prefix->move(12, 0);
    prefix->setFixedHeight(field->lineEdit()->sizeHint().height());
    field->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
}

} // namespace

// Returns at once, and the dialog deletes itself on close. An empty editing value means a new
// party.
PartyDialog* PartyDialog::open(QWidget* parent, AppScope& scope, const std::optional<Party>& editing)
{
    auto* dialog = new PartyDialog(parent ? parent->window() : nullptr, scope, editing);
    dialog->QDialog::open();
    return dialog;
}

PartyDialog::PartyDialog(QWidget* parent, AppScope& scope, const std::optional<Party>& editing)
    : FormDialog(parent, scope), _controller(scope, editing)
{
    setObjectName(QStringLiteral("partyDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    _build();
    _fill(_controller.initialValues());
    _opened = values();
    DialogFit::toWindow(this, parent, findChild<QScrollArea*>());
    // Connected after the opening values are in, so only the user's choices count as edits.
    connect(_state, &QComboBox::currentIndexChanged, _stateField, [this] {
        emit _stateField->edited();
        if (!_gstin->lineEdit()->text().isEmpty()) emit _gstin->edited();
    });
    // The message stays visible until the next _submit hides it.
    connect(&_controller, &ScreenController::failed, this, [this](const QString& message) {
        _message->setText(message);
        _message->setVisible(true);
    });
    // saved carries the controller's party and is emitted before accept, while the dialog still
    // exists.
    connect(&_controller, &PartyDialogController::saved, this, [this](const Party& party) {
        emit saved(party);
        accept();
    });
}

void PartyDialog::_build()
{
    const AppLocalizations t = _controller.scope().l10n();
    setWindowTitle(_controller.isEdit() ? t.editParty() : t.addNewParty());
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new DialogTitle(windowTitle(), this));

    QVBoxLayout* column = DialogText::scrollingColumn(this, outer);
    QWidget* body = column->parentWidget();

    _type = new SegmentedSwitch(body);
    _type->setObjectName(QStringLiteral("partyTypeChoice"));
    _type->addSegment(QStringLiteral("customerChoice"), AppIcons::Name::Person);
    _type->addSegment(QStringLiteral("supplierChoice"), AppIcons::Name::Business);
    _type->setSegmentText(0, t.customer());
    _type->setSegmentText(1, t.supplier());
    column->addWidget(_type);

    _form = new Form(this);
    _name = new TextField(QStringLiteral("partyNameField"), t.partyName(), body);
    _name->setValidator([this] { return PartyDialogController::nameError(_name->lineEdit()->text()); });
    _whatsapp = new TextField(QStringLiteral("whatsappField"), t.whatsappNumber(), body);
    addPhonePrefix(_whatsapp);
    _mobile = new TextField(QStringLiteral("mobileField"), t.mobileNumber(), body);
    addPhonePrefix(_mobile);
    _email = new TextField(QStringLiteral("emailField"), QStringLiteral("Email"), body);
    _email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    // The address editor gets its parent from the FormField below. Tab moves focus instead of
    // inserting a tab, and the height fits two text lines plus 28 pixels.
    _address = new QPlainTextEdit;
    _address->setTabChangesFocus(true);
    _address->setFixedHeight(_address->fontMetrics().lineSpacing() * 2 + 28);
    auto* addressField = new FormField(QStringLiteral("addressField"), t.address(), _address, body);
    _state = new QComboBox;
    _state->addItems(gstStateNames());
    _state->setPlaceholderText(t.stateUt());
    // Index -1 under a placeholder means no state is chosen; both the state check and the GSTIN
    // check then receive nullopt.
    _state->setCurrentIndex(-1);
    _stateField = new FormField(QStringLiteral("stateField"), t.stateUt(), _state, body);
    _stateField->setValidator([this] {
        return PartyDialogController::stateError(
            _state->currentIndex() < 0 ? std::nullopt : std::optional<QString>(_state->currentText()));
    });
    _gstin = new TextField(QStringLiteral("gstinField"), QStringLiteral("GSTIN"), body);
    _gstin->lineEdit()->setInputMethodHints(Qt::ImhUppercaseOnly);
    _gstin->setValidator([this] {
        return _controller.gstinError(_gstin->lineEdit()->text(),
            _state->currentIndex() < 0 ? std::nullopt : std::optional<QString>(_state->currentText()));
    });
    _creditDays = new NumberField(QStringLiteral("creditDaysField"), t.allowedCreditPeriod(), body);
    _creditDays->setWholeNumber(true);
    _creditDays->setLanguage(t.languageCode());
    _creditDays->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    _opening = new NumberField(QStringLiteral("openingBalanceField"), t.openingBalance() + QStringLiteral(" (₹)"), body);
    _opening->setAllowNegative(true);
    _opening->setInvalidText(KitTexts::text(KitTexts::Word::InvalidNumber, t.languageCode()));
    _opening->setLanguage(t.languageCode());
    _opening->setDecimals(TypedFigure::kMoneyDecimals);
    _direction = new SegmentedSwitch(body);
    _direction->setObjectName(QStringLiteral("openingDirection"));
    _direction->addSegment(QStringLiteral("toReceiveChoice"));
    _direction->addSegment(QStringLiteral("toPayChoice"));
    _direction->setSegmentText(0, KitTexts::text(KitTexts::Word::ToReceive, t.languageCode()));
    _direction->setSegmentText(1, t.toPay());

    // These eight fields go into the column and the Form in this order. The opening balance sits
    // in a row beside its direction switch and is added to the Form after them, so it is the last
    // field.
    for (FormField* field : {static_cast<FormField*>(_name), static_cast<FormField*>(_whatsapp),
             static_cast<FormField*>(_mobile), static_cast<FormField*>(_email), addressField, _stateField,
             static_cast<FormField*>(_gstin), static_cast<FormField*>(_creditDays)}) {
        column->addWidget(field);
        _form->addField(field);
    }
    auto* openingRow = new QHBoxLayout;
    openingRow->addWidget(_opening, 2);
    openingRow->addWidget(_direction, 3, Qt::AlignBottom);
    column->addLayout(openingRow);
    _form->addField(_opening);
    column->addStretch(1);

    // The GSTIN is upper-cased as it is typed; its check follows the state.
    connect(_gstin->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        // Only user edits arrive here, and the setText below does not emit textEdited, so there is
        // no loop. The cursor is put back because setText moves it to the end.
        const QString upper = text.toUpper();
        if (upper == text) return;
        const int cursor = _gstin->lineEdit()->cursorPosition();
        _gstin->lineEdit()->setText(upper);
        _gstin->lineEdit()->setCursorPosition(cursor);
    });

    _message = new QLabel(this);
    _message->setObjectName(QStringLiteral("partyDialogMessage"));
    _message->setProperty("role", "error");
    _message->setTextFormat(Qt::PlainText);
    _message->setWordWrap(true);
    _message->hide();
    outer->addWidget(_message);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(KitTexts::text(KitTexts::Word::Cancel, t.languageCode()), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setFlat(true);
    cancel->setAutoDefault(false);
    buttons->addWidget(cancel);
    _save = new QPushButton(QStringLiteral("SAVE"), this);
    _save->setObjectName(QStringLiteral("savePartyButton"));
    _save->setAutoDefault(false);
    buttons->addWidget(_save);
    outer->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_save, &QPushButton::clicked, _form, &Form::submit);
    connect(_form, &Form::submitted, this, &PartyDialog::_submit);
    _form->applyTabOrder();
    // _direction is not a Form field, so the tab order is extended by hand: opening balance, then
    // the two direction segments, then SAVE.
    QWidget::setTabOrder(_opening->editor(), _direction->segment(0));
    QWidget::setTabOrder(_direction->segment(1), _save);
    _name->setFocus();
}

// Writes one PartyFormValues into the widgets. A state not found in gstStateNames gives indexOf -1
// and leaves the box empty, and openingToPay picks segment 1.
void PartyDialog::_fill(const PartyFormValues& v)
{
    _type->setCurrent(v.type == PartyType::supplier ? 1 : 0);
    _name->setText(v.name);
    _whatsapp->setText(v.whatsapp);
    _mobile->setText(v.mobile);
    _email->setText(v.email);
    _address->setPlainText(v.address);
    _state->setCurrentIndex(v.state ? int(gstStateNames().indexOf(*v.state)) : -1);
    _gstin->setText(v.gstin);
    _creditDays->setText(v.creditDays);
    _opening->setText(v.openingAmount);
    _direction->setCurrent(v.openingToPay ? 1 : 0);
}

// Reads the widgets back as raw text, leaving state unset when no row is chosen. It mirrors _fill,
// so _fill followed by values() gives the same values back for any state in the list.
PartyFormValues PartyDialog::values() const
{
    PartyFormValues v;
    v.type = _type->current() == 1 ? PartyType::supplier : PartyType::customer;
    v.name = _name->lineEdit()->text();
    v.whatsapp = _whatsapp->lineEdit()->text();
    v.mobile = _mobile->lineEdit()->text();
    v.email = _email->lineEdit()->text();
    v.address = _address->toPlainText();
    if (_state->currentIndex() >= 0) v.state = _state->currentText();
    v.gstin = _gstin->lineEdit()->text();
    v.creditDays = _creditDays->lineEdit()->text();
    v.openingAmount = _opening->lineEdit()->text();
    v.openingToPay = _direction->current() == 1;
    return v;
}

// The previous failure message is hidden before each save attempt.
void PartyDialog::_submit()
{
    _message->hide();
    _controller.save(values());
}
