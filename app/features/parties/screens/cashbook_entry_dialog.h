// The cashbook's entry dialog: MONEY IN or MONEY OUT, an optional party (a payment) or a category
// (an expense or income row), the date, the party's balance before and after the entry, the
// amount, the narration and the payment mode. SAVE ENTRY writes it; while it runs every control is
// disabled and the button shows a progress bar. A written entry closes the dialog and is announced
// with saved(); a failed write opens "Save Failed" with the reason and keeps every value. Clicking
// outside does not close it. The rules are CashbookEntryController's.
#pragma once

#include "core/widgets/form_dialog.h"

#include "features/parties/controllers/cashbook_entry_controller.h"

class DateField;
class NumberField;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class SegmentedSwitch;
class TextField;
class ToneLabel;

class CashbookEntryDialog : public FormDialog {
    Q_OBJECT
public:
    static CashbookEntryDialog* open(QWidget* parent, AppScope& scope, const CashbookEntryController::Parties& parties);

    CashbookEntryController& controller() { return _controller; }
    bool hasUnsavedWork() const override { return _controller.isChanged(); }

signals:
    void saved();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    CashbookEntryDialog(QWidget* parent, AppScope& scope, const CashbookEntryController::Parties& parties);
    void _build();
    void _mirror();
    void _fillCategories();

    CashbookEntryController _controller;
    SegmentedSwitch* _direction = nullptr;
    QComboBox* _party = nullptr;
    QComboBox* _category = nullptr;
    QStringList _shownCategories;
    DateField* _date = nullptr;
    QWidget* _panel = nullptr;
    QLabel* _panelCurrent = nullptr;
    QLabel* _panelArrow = nullptr;
    ToneLabel* _panelAfter = nullptr;
    NumberField* _amount = nullptr;
    TextField* _narration = nullptr;
    QComboBox* _mode = nullptr;
    QPushButton* _cancel = nullptr;
    QPushButton* _save = nullptr;
    QProgressBar* _saving = nullptr;
};
