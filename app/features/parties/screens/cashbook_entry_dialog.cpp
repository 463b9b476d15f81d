/*
 * Builds the dialog for one cashbook entry and keeps it in step with CashbookEntryController.
 * _build creates the widgets and connects each user edit to a controller setter. The controller's
 * changed signal drives _mirror, which writes the controller's state back into the widgets under
 * signal blockers, so nothing loops back. On save, the controller's saved signal emits the
 * dialog's own saved and accepts, saveFailed opens a notice, and amountRefused marks the amount
 * field. open creates the dialog on the parent's window, shows it without blocking, and the dialog
 * deletes itself when closed.
 */
#include "cashbook_entry_dialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/widgets/dialog_fit.h"
#include "core/widgets/dialog_text.h"
#include "core/widgets/dialog_title.h"
#include "core/widgets/form_field.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/typed_figure.h"
#include "core/widgets/notice_dialog.h"
#include "core/widgets/segmented_switch.h"
#include "core/widgets/themed_icon.h"
#include "core/widgets/tone.h"
#include "platform/clock.h"
#include "core/widgets/kit_texts.h"

// Returns at once after QDialog::open. Because of WA_DeleteOnClose, the pointer is only good until
// the dialog closes. A null parent gives a dialog with no owner window.
CashbookEntryDialog* CashbookEntryDialog::open(
    QWidget* parent, AppScope& scope, const CashbookEntryController::Parties& parties)
{
    auto* dialog = new CashbookEntryDialog(parent ? parent->window() : nullptr, scope, parties);
    dialog->QDialog::open();
    return dialog;
}

CashbookEntryDialog::CashbookEntryDialog(
    QWidget* parent, AppScope& scope, const CashbookEntryController::Parties& parties)
    : FormDialog(parent, scope), _controller(scope, parties)
{
    setObjectName(QStringLiteral("cashbookEntryDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    _build();
    connect(&_controller, &ScreenController::changed, this, &CashbookEntryDialog::_mirror);
    // saved is emitted before accept, so listeners hear of the entry while the dialog still
    // exists.
    connect(&_controller, &CashbookEntryController::saved, this, [this] {
        emit saved();
        accept();
    });
    // The notice puts the controller's reason into the business-profile error wording. The dialog
    // stays open with its values.
    connect(&_controller, &CashbookEntryController::saveFailed, this, [this](const QString& reason) {
        const AppLocalizations t = _controller.scope().l10n();
        NoticeDialog::show(this, t.saveFailed(), t.errorBusinessProfileSetup(reason), QStringLiteral("OK"));
    });
    // The first _mirror fills the widgets from the controller before DialogFit sizes the dialog.
    // The measured size therefore includes the balance panel if the controller starts with one.
    _mirror();
    DialogFit::toWindow(this, parent, findChild<QScrollArea*>());
}

void CashbookEntryDialog::_build()
{
    const AppLocalizations t = _controller.scope().l10n();
    setWindowTitle(t.addCashbookEntry());
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new DialogTitle(t.addCashbookEntry(), this));

    QVBoxLayout* column = DialogText::scrollingColumn(this, outer);
    QWidget* body = column->parentWidget();

    _direction = new SegmentedSwitch(body);
    _direction->setObjectName(QStringLiteral("directionChoice"));
    _direction->addSegment(QStringLiteral("moneyInChip"), AppIcons::Name::ArrowIn, Tone::Positive);
    _direction->addSegment(QStringLiteral("moneyOutChip"), AppIcons::Name::ArrowOut, Tone::Negative);
    _direction->setSegmentText(0, t.moneyIn());
    _direction->setSegmentText(1, t.moneyOut());
    column->addWidget(_direction);

    _party = new QComboBox;
    // Row 0 is "no party", row i the party i - 1 of the choices. One model, set once: thousands of
    // parties added one by one held the dialog's opening for milliseconds.
    QStringList partyNames = _controller.parties().names;
    // names must follow the same order as parties().list, because the activated handler below maps
    // row i to list entry i - 1.
    partyNames.prepend(t.noPartyGeneral());
    _party->setModel(new QStringListModel(partyNames, _party));
    // Sized to a set length, as the checkout's party choice: sized to its contents, the box
    // measured every party's name (several times) before the dialog could open.
    _party->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Twelve characters fixes the box's width, however long the party names are.
    _party->setMinimumContentsLength(12);
    column->addWidget(new FormField(QStringLiteral("partyChoice"), t.linkToPartyOptional(), _party, body));

    _category = new QComboBox;
    column->addWidget(new FormField(QStringLiteral("categoryChoice"), t.pickGeneralCategory(), _category, body));

    _date = new DateField(QStringLiteral("entryDate"), t.date(), body);
    // Entry dates run from 1 January 2000 up to today by the app's clock; later days cannot be
    // picked.
    _date->dateEdit()->setMinimumDate(QDate(2000, 1, 1));
    _date->dateEdit()->setMaximumDate(_controller.scope().clockRef().now().date());
    // Set before the dateChanged connection below, so the starting date is not sent back to the
    // controller.
    _date->setDate(_controller.date().date());
    column->addWidget(_date);

    _panel = new QFrame(body);
    _panel->setObjectName(QStringLiteral("balancePanel"));
    // WA_StyledBackground lets the style sheet's border and radius paint on this frame, which the
    // sheet matches by object name.
    _panel->setAttribute(Qt::WA_StyledBackground);
    _panel->setStyleSheet(
        QStringLiteral("QFrame#balancePanel { border: 1px solid palette(mid); border-radius: 12px; }"));
    auto* panelRow = new QHBoxLayout(_panel);
    panelRow->setContentsMargins(12, 8, 12, 8);
    auto* before = new QVBoxLayout;
    auto* beforeCaption = new ToneLabel(_panel, Tone::Muted);
    beforeCaption->setText(t.currentBalance());
    before->addWidget(beforeCaption);
    _panelCurrent = new QLabel(_panel);
    _panelCurrent->setObjectName(QStringLiteral("panelCurrent"));
    _panelCurrent->setTextFormat(Qt::PlainText);
    before->addWidget(_panelCurrent);
    panelRow->addLayout(before, 1);
    _panelArrow = new QLabel(_panel);
    _panelArrow->setObjectName(QStringLiteral("panelArrow"));
    _panelArrow->setTextFormat(Qt::PlainText);
    // From the current balance to the one after the entry, the way the page reads.
    _panelArrow->setText(isRightToLeft() ? QStringLiteral("←") : QStringLiteral("→"));
    panelRow->addWidget(_panelArrow);
    auto* after = new QVBoxLayout;
    auto* afterCaption = new ToneLabel(_panel, Tone::Muted);
    afterCaption->setText(t.afterEntry());
    afterCaption->setAlignment(Qt::AlignRight);
    after->addWidget(afterCaption);
    _panelAfter = new ToneLabel(_panel);
    _panelAfter->setObjectName(QStringLiteral("panelAfter"));
    QFont bold = _panelAfter->font();
    bold.setBold(true);
    _panelAfter->setFont(bold);
    _panelAfter->setAlignment(Qt::AlignRight);
    after->addWidget(_panelAfter);
    panelRow->addLayout(after, 1);
    column->addWidget(_panel);

    _amount = new NumberField(QStringLiteral("amountField"), t.amountRs(), body);
    // The amount may not be left empty. Its error text and number reading follow the current
    // language and the money decimals.
    _amount->setAllowEmpty(false);
    _amount->setInvalidText(KitTexts::text(KitTexts::Word::InvalidNumber, t.languageCode()));
    _amount->setLanguage(t.languageCode());
    _amount->setDecimals(TypedFigure::kMoneyDecimals);
    column->addWidget(_amount);
    _narration = new TextField(QStringLiteral("narrationField"), t.descriptionNarration(), body);
    column->addWidget(_narration);
    _mode = new QComboBox;
    // The shown names and CashbookEntryController::paymentModes() are paired by position.
    // paymentModes() needs at least three entries in the same order, and each item's data holds
    // the mode that setMode later receives.
    const QStringList shown{t.cash(), t.onlineUpi(), t.bankTransfer()};
    for (int i = 0; i < shown.size(); ++i)
        _mode->addItem(shown[i], CashbookEntryController::paymentModes()[i]);
    column->addWidget(new FormField(QStringLiteral("modeChoice"), t.paymentMode(), _mode, body));
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    _cancel = new QPushButton(KitTexts::text(KitTexts::Word::Cancel, t.languageCode()), this);
    _cancel->setObjectName(QStringLiteral("cancelButton"));
    _cancel->setFlat(true);
    _cancel->setAutoDefault(false);
    buttons->addWidget(_cancel);
    _save = new QPushButton(t.saveEntry(), this);
    _save->setObjectName(QStringLiteral("saveEntryButton"));
    // As the default button, SAVE ENTRY is pressed by Enter; Cancel is kept from becoming the
    // default.
    _save->setDefault(true);
    auto* inside = new QHBoxLayout(_save);
    inside->setContentsMargins(16, 0, 16, 0);
    _saving = new QProgressBar(_save);
    _saving->setObjectName(QStringLiteral("savingIndicator"));
    // A 0 to 0 range makes the bar an endless busy indicator. It sits inside the button's own
    // layout, and _mirror shows it, with the button text cleared, while saving.
    _saving->setRange(0, 0);
    _saving->setTextVisible(false);
    _saving->setFixedHeight(6);
    _saving->hide();
    inside->addWidget(_saving);
    buttons->addWidget(_save);
    outer->addLayout(buttons);

    connect(_direction, &SegmentedSwitch::chosen, &_controller, [this](int index) {
        _controller.setDirection(
            index == 1 ? CashbookEntryController::Direction::MoneyOut : CashbookEntryController::Direction::MoneyIn);
    });
    // Row 0, and any row past the end of the list, clears the party; row 3, for example, picks
    // parties().list.at(2).
    connect(_party, &QComboBox::activated, &_controller, [this](int index) {
        const QList<Party>& parties = _controller.parties().list;
        _controller.chooseParty(
            index <= 0 || index > parties.size() ? std::nullopt : std::optional<QString>(parties.at(index - 1).id));
    });
    // Row 0 clears the category. Other rows are read from _shownCategories, the list the box was
    // last filled from, so row 2 picks its entry 1.
    connect(_category, &QComboBox::activated, &_controller, [this](int index) {
        _controller.chooseCategory(
            index <= 0 ? std::nullopt : std::optional<QString>(_shownCategories.value(index - 1)));
    });
    connect(_mode, &QComboBox::activated, &_controller,
        [this](int index) { _controller.setMode(_mode->itemData(index).toString()); });
    connect(_date->dateEdit(), &QDateEdit::dateChanged, &_controller, [this](QDate day) { _controller.pickDay(day); });
    // textEdited fires only for the user's typing, not for setText, so _mirror writing the
    // controller's text back does not call these setters again.
    connect(_amount->lineEdit(), &QLineEdit::textEdited, &_controller, &CashbookEntryController::setAmountText);
    connect(_narration->lineEdit(), &QLineEdit::textEdited, &_controller, &CashbookEntryController::setNarration);
    // Return in the amount or narration field saves directly, as the button does.
    connect(_amount, &FormField::submitted, &_controller, &CashbookEntryController::save);
    connect(_narration, &FormField::submitted, &_controller, &CashbookEntryController::save);
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_save, &QPushButton::clicked, &_controller, &CashbookEntryController::save);
    // A refused amount shows the controller's message under the field and moves focus there.
    connect(&_controller, &CashbookEntryController::amountRefused, this, [this](const QString& message) {
        _amount->setError(message);
        _amount->setFocus();
    });
    _amount->setFocus();
}

// Refills the category box only when the controller's list has changed, so an unchanged list keeps
// the box and its current row as they are. Row 0 is always "no category", and the box sends no
// signals while it is refilled.
void CashbookEntryDialog::_fillCategories()
{
    const QStringList& names = _controller.categories();
    if (names == _shownCategories) return;
    _shownCategories = names;
    const QSignalBlocker block(_category);
    _category->clear();
    _category->addItem(_controller.scope().l10n().noCategory());
    _category->addItems(names);
}

// Writes the controller's whole state into the widgets. It runs on every changed signal and once
// from the constructor.
void CashbookEntryDialog::_mirror()
{
    const bool saving = _controller.isSaving();
    const bool in = _controller.direction() == CashbookEntryController::Direction::MoneyIn;
    _direction->setCurrent(in ? 0 : 1);
    _fillCategories();
    {
        // Blocked so that rows set here are not taken as the user's choice. A category missing
        // from _shownCategories gives indexOf -1 and so row 0. A mode that findData cannot find
        // falls back to row 0, the first mode.
        const QSignalBlocker a(_party), b(_category), c(_mode);
        const std::optional<qsizetype> partyRow = _controller.partyRow();
        _party->setCurrentIndex(partyRow ? int(*partyRow) + 1 : 0);
        _category->setCurrentIndex(
            _controller.category() ? int(_shownCategories.indexOf(*_controller.category())) + 1 : 0);
        _mode->setCurrentIndex(std::max(0, _mode->findData(_controller.mode())));
    }
    // Text is written only when it differs, so the cursor does not jump while the user types.
    if (_narration->lineEdit()->text() != _controller.narration()) _narration->setText(_controller.narration());
    if (_amount->lineEdit()->text() != _controller.amountText()) _amount->setText(_controller.amountText());

    const std::optional<CashbookEntryController::BalancePanel> panel = _controller.panel();
    // Measured before setVisible, since the panel's current visibility is what shows whether it
    // turns.
    const bool panelTurns = panel.has_value() != _panel->isVisibleTo(this);
    _panel->setVisible(panel.has_value());
    // The dialog grows by the panel's height as far as the window allows, rather than scrolling,
    // and gives that room back when the panel hides.
    if (panelTurns) DialogFit::toWindow(this, parentWidget(), findChild<QScrollArea*>());
    if (panel) {
        _panelCurrent->setText(CashbookEntryController::rupees(panel->current));
        _panelAfter->setText(CashbookEntryController::rupees(panel->after));
        _panelAfter->setTone(panel->afterTone);
    }

    // Every control, Cancel included, is disabled for the whole save. Together with keyPressEvent
    // refusing Escape, the dialog cannot be left until the controller finishes.
    for (QWidget* w :
        {static_cast<QWidget*>(_direction), static_cast<QWidget*>(_party), static_cast<QWidget*>(_category),
            static_cast<QWidget*>(_date), static_cast<QWidget*>(_amount), static_cast<QWidget*>(_narration),
            static_cast<QWidget*>(_mode), static_cast<QWidget*>(_cancel), static_cast<QWidget*>(_save)})
        w->setEnabled(!saving);
    _save->setText(saving ? QString() : _controller.scope().l10n().saveEntry());
    _saving->setVisible(saving);
}

// Keeps the balance arrow pointing the reading way when the layout direction changes at run time.
// The null check covers a change that arrives before _build has made the arrow.
void CashbookEntryDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange && _panelArrow)
        _panelArrow->setText(isRightToLeft() ? QStringLiteral("←") : QStringLiteral("→"));
}

void CashbookEntryDialog::keyPressEvent(QKeyEvent* event)
{
    // Nothing closes the dialog while its entry is being written.
    if (event->key() == Qt::Key_Escape && _controller.isSaving()) return;
    QDialog::keyPressEvent(event);
}
