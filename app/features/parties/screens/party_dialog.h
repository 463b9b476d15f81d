// The dialog in which the parties tab adds or edits a party: customer or supplier, name, WhatsApp
// and mobile numbers (shown after "+91 ", not stored with it), e-mail, address, state, GSTIN
// (upper-cased as it is typed), credit period and the opening balance with its direction. SAVE
// runs every check and shows each message under its field; a saved party closes the dialog and
// is announced with saved(). A failed save shows "Error: " with the reason and keeps the values.
// The rules are PartyDialogController's.
#pragma once

#include "core/widgets/form_dialog.h"

#include <optional>

#include "features/parties/controllers/party_dialog_controller.h"

class Form;
class FormField;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class SegmentedSwitch;
class NumberField;
class TextField;

class PartyDialog : public FormDialog {
    Q_OBJECT
public:
    // Opens over the window of `parent` (open(), not exec()); deletes itself once closed.
    static PartyDialog* open(QWidget* parent, AppScope& scope, const std::optional<Party>& editing);

    PartyDialogController& controller() { return _controller; }
    PartyFormValues values() const;
    // A field differs from what the dialog opened with.
    bool hasUnsavedWork() const override { return values() != _opened; }

signals:
    void saved(const Party& party);

private:
    PartyDialog(QWidget* parent, AppScope& scope, const std::optional<Party>& editing);
    void _build();
    void _fill(const PartyFormValues& values);
    void _submit();

    PartyDialogController _controller;
    Form* _form = nullptr;
    SegmentedSwitch* _type = nullptr;
    TextField* _name = nullptr;
    TextField* _whatsapp = nullptr;
    TextField* _mobile = nullptr;
    TextField* _email = nullptr;
    QPlainTextEdit* _address = nullptr;
    QComboBox* _state = nullptr;
    FormField* _stateField = nullptr;
    TextField* _gstin = nullptr;
    NumberField* _creditDays = nullptr;
    NumberField* _opening = nullptr;
    SegmentedSwitch* _direction = nullptr;
    QLabel* _message = nullptr;
    QPushButton* _save = nullptr;
    PartyFormValues _opened;
};
