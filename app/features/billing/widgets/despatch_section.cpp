/*
 * Builds the collapsible despatch tile: a header tool button that toggles a body of form fields.
 * Each line edit is bound to a QString member of DespatchDetails through a member pointer. User
 * edits write through that pointer into the controller, and the binding is kept in _texts so
 * mirror() can write the controller's value back. Number fields are also kept in _figures for
 * validate() and retranslate(). The date buttons hand the picked day to the controller's setters,
 * and their labels are refreshed by mirror(). The constructor ends by collapsing the tile, setting
 * texts and mirroring, in that order.
 */
#include "despatch_section.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/async/guarded.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/form_field.h"
#include "core/widgets/themed_icon.h"
#include "core/widgets/tone.h"
#include "core/widgets/typed_figure.h"
#include "features/billing/controllers/checkout_controller.h"
#include "features/billing/widgets/date_picker_dialog.h"

namespace {

// A fixed colour for the lorry mark, used whatever the theme.
const QColor kLorryBlue(0x1E, 0x88, 0xE5);

// The labels of the section, the same in every language.
struct Label {
    const char* objectName;
    const char* text;
};
const Label kLabels[] = {
    {"ewayBillNoField", "E-Way Bill No"},
    {"ackNoField", "Ack No"},
    {"irnField", "IRN (Invoice Reference Number)"},
    {"transportNameField", "Transporter"},
    {"vehicleNoField", "Vehicle No"},
    {"carrierField", "Carrier"},
    {"lrNoField", "L.R. No"},
    {"casesField", "Cases"},
    {"pkgsField", "Pkgs"},
    {"grossWeightField", "Gross Wt"},
    {"netWeightField", "Net Wt"},
    {"shipToNameField", "Consignee Name"},
    {"shipToAddressField", "Shipping Address"},
    {"shipToStateField", "Shipping State Code (e.g., 19)"},
};

// Linear search of kLabels by object name; an unknown name gives an empty label.
QString labelOf(const QString& objectName)
{
    for (const Label& l : kLabels)
        if (objectName == QLatin1String(l.objectName)) return QLatin1String(l.text);
    return {};
}

// Both widgets get stretch 1, so the two halves of a row share the width equally.
QHBoxLayout* pair(QWidget* left, QWidget* right)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(left, 1);
    row->addWidget(right, 1);
    return row;
}

} // namespace

DespatchSection::DespatchSection(CheckoutController& controller, QWidget* parent)
    : QWidget(parent), _controller(controller)
{
    setObjectName(QStringLiteral("despatchSection"));
    // Without WA_StyledBackground a plain QWidget subclass would not paint the style sheet's
    // border.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("DespatchSection { border: 1px solid palette(mid); border-radius: 10px; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The header is one button, so the keyboard opens and closes the tile too.
    _toggle = new QToolButton(this);
    _toggle->setObjectName(QStringLiteral("despatchToggle"));
    _toggle->setAutoRaise(true);
    _toggle->setFocusPolicy(Qt::StrongFocus);
    _toggle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* header = new QHBoxLayout(_toggle);
    header->setContentsMargins(8, 6, 8, 6);
    header->setSpacing(12);
    auto* lorry = new QLabel(_toggle);
    lorry->setObjectName(QStringLiteral("despatchMark"));
    lorry->setPixmap(AppIcons::icon(AppIcons::Name::Truck, kLorryBlue).pixmap(26, 26));
    header->addWidget(lorry);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    _title = new QLabel(_toggle);
    _title->setObjectName(QStringLiteral("despatchTitle"));
    _title->setTextFormat(Qt::PlainText);
    QFont bold = _title->font();
    bold.setBold(true);
    _title->setFont(bold);
    _subtitle = new ToneLabel(_toggle, Tone::Muted);
    _subtitle->setObjectName(QStringLiteral("despatchSubtitle"));
    _subtitle->setTextFormat(Qt::PlainText);
    titles->addWidget(_title);
    titles->addWidget(_subtitle);
    header->addLayout(titles, 1);
    _chevron = new QLabel(_toggle);
    _chevron->setObjectName(QStringLiteral("despatchChevron"));
    ThemedIcon::follow(_chevron, AppIcons::Name::ChevronRight, Tone::Muted, [this](const QIcon& icon) {
        _chevronIcon = icon;
        _showChevron();
    });
    header->addWidget(_chevron);
    // The labels let mouse presses through, so a click anywhere on the header reaches the tool
    // button.
    for (QLabel* l : {static_cast<QLabel*>(lorry), _title, _subtitle, _chevron})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without this minimum, the header could be laid out shorter than its labels ask for.
    _toggle->setMinimumHeight(header->sizeHint().height());
    outer->addWidget(_toggle);

    _body = new QWidget(this);
    _body->setObjectName(QStringLiteral("despatchBody"));
    auto* body = new QVBoxLayout(_body);
    body->setContentsMargins(8, 4, 8, 8);
    body->setSpacing(8);

    auto* eway = new QHBoxLayout;
    eway->addWidget(_text(_body, "ewayBillNoField", &DespatchDetails::ewayBillNo), 1);
    _ewayDate = _dateButton(_body, "ewayBillDateButton");
    // Bottom alignment lines the date button up with the edit rather than with the field's label
    // above it.
    eway->addWidget(_ewayDate, 0, Qt::AlignBottom);
    body->addLayout(eway);
    auto* ack = new QHBoxLayout;
    ack->addWidget(_text(_body, "ackNoField", &DespatchDetails::ackNo), 1);
    _ackDate = _dateButton(_body, "ackDateButton");
    ack->addWidget(_ackDate, 0, Qt::AlignBottom);
    body->addLayout(ack);
    body->addWidget(_text(_body, "irnField", &DespatchDetails::irn));
    // Made left before right, so the Tab order follows the rows.
    const struct {
        const char* left;
        QString DespatchDetails::*leftValue;
        const char* right;
        QString DespatchDetails::*rightValue;
        Figure figure;
    } pairs[] = {
        {"transportNameField", &DespatchDetails::transportName, "vehicleNoField", &DespatchDetails::vehicleNo, Figure::Text},
        {"carrierField", &DespatchDetails::carrier, "lrNoField", &DespatchDetails::lrNo, Figure::Text},
        {"casesField", &DespatchDetails::cases, "pkgsField", &DespatchDetails::pkgs, Figure::Count},
        {"grossWeightField", &DespatchDetails::grossWeight, "netWeightField", &DespatchDetails::netWeight, Figure::Weight},
    };
    // Each pair shares one Figure, so both halves are text, whole counts or weights.
    for (const auto& p : pairs) {
        FormField* left = _text(_body, p.left, p.leftValue, p.figure);
        FormField* right = _text(_body, p.right, p.rightValue, p.figure);
        body->addLayout(pair(left, right));
    }

    auto* divider = new QFrame(_body);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    body->addWidget(divider);
    _shipHeading = new QLabel(_body);
    _shipHeading->setObjectName(QStringLiteral("shipToHeading"));
    _shipHeading->setTextFormat(Qt::PlainText);
    _shipHeading->setFont(bold);
    _shipHeading->setWordWrap(true);
    body->addWidget(_shipHeading);
    body->addWidget(_text(_body, "shipToNameField", &DespatchDetails::shipToName));
    _shipAddress = new QPlainTextEdit;
    _shipAddress->setTabChangesFocus(true);
    // Room for two lines plus 28 px for frame and margins; for example, a line spacing of 17 gives
    // 62 px.
    _shipAddress->setFixedHeight(_shipAddress->fontMetrics().lineSpacing() * 2 + 28);
    body->addWidget(new FormField(QStringLiteral("shipToAddressField"), labelOf("shipToAddressField"), _shipAddress, _body));
    // textChanged also fires on setPlainText, which is why mirror() blocks signals before writing
    // the address.
    connect(_shipAddress, &QPlainTextEdit::textChanged, this,
        [this] { _controller.despatch().shipToAddress = _shipAddress->toPlainText(); });
    body->addWidget(_text(_body, "shipToStateField", &DespatchDetails::shipToState));
    outer->addWidget(_body);

    connect(_toggle, &QToolButton::clicked, this, [this] { setExpanded(!_expanded); });
    setExpanded(false);
    retranslate();
    // mirror() runs last so the fields start with whatever the controller already holds.
    mirror();
}

// Chooses a TextField for Figure::Text and a NumberField otherwise: whole numbers for Count, and
// kQuantityDecimals places for Weight. textEdited fires only on user input and not on setText, so
// mirror() writing a field never echoes back into the controller.
FormField* DespatchSection::_text(QWidget* parent, const char* objectName, QString DespatchDetails::*value, Figure figure)
{
    const QString name = QLatin1String(objectName);
    FormField* field = nullptr;
    QLineEdit* edit = nullptr;
    if (figure == Figure::Text) {
        auto* text = new TextField(name, labelOf(name), parent);
        field = text;
        edit = text->lineEdit();
    } else {
        auto* number = new NumberField(name, labelOf(name), parent);
        number->setWholeNumber(figure == Figure::Count);
        if (figure != Figure::Count) number->setDecimals(TypedFigure::kQuantityDecimals); // a weight
        _figures.append(number);
        field = number;
        edit = number->lineEdit();
    }
    connect(edit, &QLineEdit::textEdited, this, [this, value](const QString& text) { _controller.despatch().*value = text; });
    _texts.append({edit, value});
    return field;
}

bool DespatchSection::validate()
{
    NumberField* first = nullptr;
    // Every field is checked, without stopping at the first refusal, so each one shows its
    // message; first keeps the earliest in _figures order, which is the layout order.
    for (NumberField* field : _figures)
        if (!field->validate() && !first) first = field;
    if (!first) return true;
    // The body is opened before focusing, since a hidden field cannot take the focus.
    setExpanded(true);
    first->lineEdit()->setFocus(Qt::OtherFocusReason);
    return false;
}

QPushButton* DespatchSection::_dateButton(QWidget* parent, const char* objectName)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setFlat(true);
    button->setAutoDefault(false);
    ThemedIcon::follow(button, AppIcons::Name::Calendar, Tone::Accent);
    // Any object name other than the e-way one makes the button pick the acknowledgement date.
    const bool eway = QLatin1String(objectName) == QLatin1String("ewayBillDateButton");
    connect(button, &QPushButton::clicked, this, [this, eway] { _pickDate(eway); });
    return button;
}

bool DespatchSection::isExpanded() const
{
    return _expanded;
}

void DespatchSection::setExpanded(bool expanded)
{
    _expanded = expanded;
    _body->setVisible(expanded);
    // The dynamic property lets style sheets tell the open header from the closed one.
    _toggle->setProperty("expanded", expanded);
    _showChevron();
}

// Also called from the themed-icon callback, so a theme change redraws the chevron in its current
// direction.
void DespatchSection::_showChevron()
{
    // The chevron points down while the tile is closed and up while it is open.
    _chevron->setPixmap(
        _chevronIcon.pixmap(20, 20).transformed(QTransform().rotate(_expanded ? -90 : 90)));
}

void DespatchSection::retranslate()
{
    _title->setText(QStringLiteral("Despatch & Compliance Details"));
    _subtitle->setText(QStringLiteral("E-Way Bill, IRN, Shipping Details"));
    // The accessible name repeats the title, so assistive tools can name the toggle.
    _toggle->setAccessibleName(_title->text());
    _shipHeading->setText(QStringLiteral("Shipping Address (If different from Billing)"));
    // Only the number fields receive the language code; the titles above are fixed text.
    for (NumberField* field : _figures)
        field->setLanguage(_controller.scope().l10n().languageCode());
}

void DespatchSection::mirror()
{
    const DespatchDetails& d = _controller.despatch();
    for (const TextBinding& b : _texts)
        if (b.edit->text() != d.*b.value) b.edit->setText(d.*b.value);
    if (_shipAddress->toPlainText() != d.shipToAddress) {
        QSignalBlocker block(_shipAddress);
        _shipAddress->setPlainText(d.shipToAddress);
    }
    _ewayDate->setText(CheckoutController::despatchDateText(d.ewayBillDate));
    _ackDate->setText(CheckoutController::despatchDateText(d.ackDate));
}

void DespatchSection::_pickDate(bool eway)
{
    const std::optional<QDateTime>& set = eway ? _controller.despatch().ewayBillDate : _controller.despatch().ackDate;
    // The latest bill date is both the upper bound of the range and the day the calendar opens on
    // when no date is set yet.
    const QDate today = _controller.latestBillDate();
    const AppLocalizations texts = _controller.scope().l10n();
    const QFuture<std::optional<QDate>> picked = DatePickerDialog::pick(this, set ? set->date() : today,
        _controller.earliestBillDate(), today, texts.ok(), texts.cancel());
    onResultReady(picked, this, [this, eway](const std::optional<QDate>& day) {
        // nullopt means the dialog was cancelled, so the stored date stays as it was.
        if (!day) return;
        if (eway)
            _controller.setEwayBillDate(*day);
        else
            _controller.setAckDate(*day);
    });
}
