/*
 * Builds the full-screen form for a new customer or supplier and passes what it holds to
 * AddPartyController. The constructor puts the form into a width-limited scrolling column wrapped
 * in a StateView. It then connects the controller's changed signal to _mirror, and its saved
 * signal to finish with the party's map. SAVE goes through the Form, whose submitted signal calls
 * _submit, which hands values() to the controller. _opened is a snapshot of the fields taken at
 * the very end of construction, and hasUnsavedWork compares against it.
 */
#include "add_party_screen.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QValidator>
#include <QVBoxLayout>

#include "core/widgets/app_bar.h"
#include "core/widgets/form.h"
#include "core/widgets/form_field.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/typed_figure.h"
#include "core/widgets/settings_page.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/state_view.h"
#include "core/widgets/themed_icon.h"
#include "core/widgets/tone.h"

namespace {

// Upper width of the form column, passed to SettingsPage::scrollingColumn.
constexpr int kMaxFormWidth = 640;

// Adds a muted, theme-following icon at the leading edge of the field's line edit. The field's
// editor must be a QLineEdit, because the cast is not checked.
void leadingIcon(FormField* field, AppIcons::Name icon)
{
    auto* edit = static_cast<QLineEdit*>(field->editor());
    ThemedIcon::follow(edit, edit->addAction(QIcon(), QLineEdit::LeadingPosition), icon, Tone::Muted);
}

// Makes the small hint line that sits under a field. It is plain text, so translated strings are
// never read as markup. It wraps, and its font is 90% of the label's size, so 10 pt becomes 9 pt.
ToneLabel* helpLine(QWidget* parent, const char* objectName)
{
    auto* label = new ToneLabel(parent, Tone::Muted);
    label->setObjectName(QLatin1String(objectName));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * 0.9);
    label->setFont(f);
    return label;
}

// The GSTIN field keeps the digits and the capitals A to Z of whatever reaches it (typed or
// pasted); every other character is dropped.
class GstinCharacters : public QValidator {
public:
    using QValidator::QValidator;
    // When the filter drops characters, the cursor moves to the length of the filtered text to its
    // left, so it stays after the same kept character. For example, if "29 A" with the cursor at 3
    // loses its space, the left part "29 " keeps 2 characters and the cursor goes to 2. The result
    // is always Acceptable, so the line edit never refuses input; whether the GSTIN is complete is
    // left to the field's own validator (gstinError).
    State validate(QString& input, int& pos) const override
    {
        const QString kept = AddPartyController::gstinCharacters(input);
        if (kept != input) {
            pos = int(AddPartyController::gstinCharacters(input.left(pos)).size());
            input = kept;
        }
        return Acceptable;
    }
};

// A key of a lower-case letter types its capital, as a capitalising keyboard does; text that
// arrives otherwise (a paste) is left to the field's filter.
class CapitalisingKeys : public QObject {
public:
    using QObject::QObject;

protected:
    // Only single-character key presses from a to z are rewritten; all other events pass through
    // untouched. The capital copy is sent to the same widget and the original is swallowed by
    // returning true. The copy comes back through this filter, but its text is now upper case, so
    // it is not resent again. Key code, modifiers, auto-repeat and count carry over.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.size() != 1 || text.at(0) < QLatin1Char('a') || text.at(0) > QLatin1Char('z')) return false;
        QKeyEvent upper(QEvent::KeyPress, key->key(), key->modifiers(), text.toUpper(), key->isAutoRepeat(),
            ushort(key->count()));
        QCoreApplication::sendEvent(watched, &upper);
        return true;
    }
};

} // namespace

// Order matters here. The form is built before retranslate fills its labels, and _opened is taken
// last, after the default opening balance and credit days are in. That way an untouched form
// reports no unsaved work.
AddPartyScreen::AddPartyScreen(AppScope& scope, bool isSupplier, QWidget* parent)
    : Screen(scope, parent), _controller(scope, isSupplier)
{
    setObjectName(QStringLiteral("addPartyScreen"));
    showMessagesOf(&_controller);
    _appBar = startPage();
    QVBoxLayout* layout = page();

    // As wide as the page up to a readable width, centred beyond it.
    QVBoxLayout* column = nullptr;
    // column receives the layout inside the scroll area. The form and a trailing stretch go into
    // it, so a short form sits at the top.
    QScrollArea* scroll = SettingsPage::scrollingColumn(nullptr, kMaxFormWidth, QMargins(16, 16, 16, 16), &column);
    scroll->setObjectName(QStringLiteral("addPartyScroll"));
    column->addWidget(_buildForm(column->parentWidget()));
    column->addStretch(1);
    // The StateView shows either the scroll area or a loading state. It, not the scroll area,
    // takes the page's stretch.
    _state = new StateView(scroll, this);
    layout->addWidget(_state, 1);

    connect(&_controller, &ScreenController::changed, this, &AddPartyScreen::_mirror);
    connect(&_controller, &AddPartyController::saved, this, [this](const Party& party) { finish(party.toMap()); });
    setDefaultFocus(_name->lineEdit());
    retranslate();
    _opened = values();
}

// Builds the five fields in a zero-margin column and registers them with _form, then connects SAVE
// to Form::submit and Form::submitted to _submit. The GSTIN field and its hint share _gstinBox, so
// _mirror can hide both at once. The credit field shares a box with its hint too, so each hint
// sits 2 pixels under its field rather than the column's 14.
QWidget* AddPartyScreen::_buildForm(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("addPartyForm"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    _form = new Form(this);

    _name = new TextField(QStringLiteral("partyNameField"), QString(), box);
    leadingIcon(_name, AppIcons::Name::Person);
    // The check reads the line edit's text each time it runs, so it always judges what the field
    // holds now.
    _name->setValidator([this] { return _controller.nameError(_name->lineEdit()->text()); });

    _whatsapp = new TextField(QStringLiteral("whatsappField"), QString(), box);
    leadingIcon(_whatsapp, AppIcons::Name::Phone);
    _whatsapp->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);

    _gstinBox = new QWidget(box);
    auto* gstinColumn = new QVBoxLayout(_gstinBox);
    gstinColumn->setContentsMargins(0, 0, 0, 0);
    gstinColumn->setSpacing(2);
    _gstin = new TextField(QStringLiteral("gstinField"), QString(), _gstinBox);
    leadingIcon(_gstin, AppIcons::Name::Business);
    // GSTIN input has three layers. The input-method hint asks on-screen keyboards for capitals,
    // CapitalisingKeys turns typed lower-case letters into capitals, and GstinCharacters strips
    // whatever else reaches the text, pastes included. Both helper objects are children of the
    // line edit and are deleted with it.
    _gstin->lineEdit()->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText);
    _gstin->lineEdit()->setValidator(new GstinCharacters(_gstin->lineEdit()));
    _gstin->lineEdit()->installEventFilter(new CapitalisingKeys(_gstin->lineEdit()));
    _gstin->setValidator([this] { return _controller.gstinError(_gstin->lineEdit()->text()); });
    _gstinHelp = helpLine(_gstinBox, "gstinHelp");
    gstinColumn->addWidget(_gstin);
    gstinColumn->addWidget(_gstinHelp);

    _opening = new NumberField(QStringLiteral("openingBalanceField"), QString(), box);
    leadingIcon(_opening, AppIcons::Name::Wallet);
    _opening->setAllowNegative(true);
    // Both number fields start from AddPartyValues' defaults, which is also what _opened records,
    // so leaving them as they are counts as unchanged.
    _opening->setText(AddPartyValues().openingBalance);

    auto* creditBox = new QWidget(box);
    auto* creditColumn = new QVBoxLayout(creditBox);
    creditColumn->setContentsMargins(0, 0, 0, 0);
    creditColumn->setSpacing(2);
    _creditDays = new NumberField(QStringLiteral("creditDaysField"), QString(), creditBox);
    leadingIcon(_creditDays, AppIcons::Name::Clock);
    _creditDays->setWholeNumber(true);
    _creditDays->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    _creditDays->setText(AddPartyValues().creditDays);
    _creditHelp = helpLine(creditBox, "creditDaysHelp");
    creditColumn->addWidget(_creditDays);
    creditColumn->addWidget(_creditHelp);

    column->addWidget(_name);
    column->addWidget(_whatsapp);
    column->addWidget(_gstinBox);
    column->addWidget(_opening);
    column->addWidget(creditBox);
    // The GSTIN field is registered with the Form even while _gstinBox is hidden.
    for (FormField* field : std::initializer_list<FormField*>{_name, _whatsapp, _gstin, _opening, _creditDays})
        _form->addField(field);

    _save = new QPushButton(box);
    _save->setObjectName(QStringLiteral("savePartyButton"));
    SnackBar::keepClearOf(_save);
    _save->setMinimumHeight(48);
    column->addSpacing(8);
    column->addWidget(_save);
    connect(_save, &QPushButton::clicked, _form, &Form::submit);
    connect(_form, &Form::submitted, this, &AddPartyScreen::_submit);
    // Applied after every field is registered, so the tab order covers all five.
    _form->applyTabOrder();
    return box;
}

// Reapplies every translated text, and gives the number fields the language and money decimals
// again. It ends with _mirror, so GSTIN visibility and the loading state match the controller
// under the new texts.
void AddPartyScreen::retranslate()
{
    const AppLocalizations t = l10n();
    const bool supplier = _controller.isSupplier();
    _appBar->setTitle(supplier ? t.addNewSupplier() : t.addNewCustomer());
    _name->setLabel((supplier ? t.supplier() : t.customer()) + QLatin1Char(' ') + t.name());
    _whatsapp->setLabel(t.whatsappNumber() + QStringLiteral(" (") + t.optional() + QLatin1Char(')'));
    _gstin->setLabel(t.b2bGstinLabel());
    _gstinHelp->setText(t.helpB2B());
    _opening->setLabel(t.openingBalance() + QStringLiteral(" (₹)"));
    _opening->setInvalidText(KitTexts::text(KitTexts::Word::InvalidNumber, t.languageCode()));
    _opening->setLanguage(t.languageCode());
    _opening->setDecimals(TypedFigure::kMoneyDecimals);
    _creditDays->setLabel(t.allowedCreditPeriod());
    _creditDays->setLanguage(t.languageCode());
    _creditHelp->setText(t.autoDueCalc());
    _save->setText(QStringLiteral("SAVE"));
    _mirror();
}

// Turns _gstinBox only when the controller's choice differs from the box's current state. At that
// moment it clears any GSTIN error, so a message from before the box was hidden does not come back
// with it. isVisibleTo(this) keeps the comparison right even before the screen itself is shown.
// While the controller saves, the StateView shows a loading text in place of the form.
void AddPartyScreen::_mirror()
{
    const bool gstin = _controller.showsGstin();
    if (_gstinBox->isVisibleTo(this) != gstin) {
        _gstinBox->setVisible(gstin);
        _gstin->setError(QString());
    }
    if (_controller.isSaving())
        _state->showLoading(l10n().loading());
    else
        _state->showContent();
}

// Returns the raw text of each field without parsing; parsing and checks are the controller's. The
// same result feeds _opened and hasUnsavedWork.
AddPartyValues AddPartyScreen::values() const
{
    AddPartyValues v;
    v.name = _name->lineEdit()->text();
    v.whatsapp = _whatsapp->lineEdit()->text();
    v.gstin = _gstin->lineEdit()->text();
    v.openingBalance = _opening->lineEdit()->text();
    v.creditDays = _creditDays->lineEdit()->text();
    return v;
}

// Reached only through Form::submitted.
void AddPartyScreen::_submit()
{
    _controller.save(values());
}
