// The form kit: what counts as a number (the table every reader of numbers is held to), number
// fields that take what that reader takes, fields that show their own errors once touched, one
// check for the form that gives the message and the button's state, Enter submitting only a valid
// form, Tab in the order the fields were added, and a dialog that answers without blocking.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

#include <gtest/gtest.h>

#include "core/utils/number_parser.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/form.h"
#include "core/widgets/form_field.h"
#include "core/widgets/screen.h"
#include "core/utils/money.h"
#include "number_texts.h"
#include "screen_harness.h"

TEST(NumberParser, NumbersAreReadAsPeopleWriteThem)
{
    // Every entry of the shared table is checked: parse succeeds exactly when the table has a
    // value, and a zero result must never have its sign bit set.
    for (const NumberText& c : kNumberTexts) {
        const std::optional<double> got = NumberParser::parse(QString::fromUtf8(c.text));
        EXPECT_EQ(got.has_value(), c.value.has_value()) << c.text;
        if (got && c.value) {
            EXPECT_DOUBLE_EQ(*got, *c.value) << c.text;
            EXPECT_FALSE(std::signbit(*got) && *got == 0) << "never -0: " << c.text;
        }
    }
    // Four hundred nines overflow a double to infinity; parse must refuse the text rather than
    // return an infinite value.
    EXPECT_FALSE(NumberParser::parse(QString(400, QLatin1Char('9')))) << "too large to be finite";
}

TEST(NumberParser, AWholeNumberHasNoFractionAndIsHeldExactly)
{
    const struct {
        const char* text;
        std::optional<qint64> value;
    } cases[] = {
        {"30", 30}, {"1,200", 1200}, {"1,00,000", 100000}, {"7.0", 7}, {"-2", -2}, {"३०", 30},
        {"7.5", {}}, {"0.01", {}}, {"abc", {}}, {"", {}}, {"1,2,3", {}}, {"9007199254740993", {}},
    };
    // parseWhole takes both digit groupings, a trailing ".0", a sign and Devanagari digits, and
    // refuses a real fraction, a misplaced grouping and 9007199254740993 (2^53 + 1), which a
    // double cannot hold exactly.
    for (const auto& c : cases)
        EXPECT_EQ(NumberParser::parseWhole(QString::fromUtf8(c.text)), c.value) << c.text;
}

// How many decimals a figure carries, as every field and the store count them: trailing zeros add
// none, and the binary residue of adding typed figures (0.1 + 0.2) is not taken for decimals.
TEST(NumberParser, TheDecimalsOfAFigureAreTheDigitsTypedAfterItsPoint)
{
    // decimalsOf must match the table, and parseTo(text, n) succeeds only when the figure has at
    // most n decimals.
    for (const FineText& c : kFineTexts) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(NumberParser::decimalsOf(text), c.decimals) << c.text;
        EXPECT_EQ(NumberParser::parseTo(text, 2).has_value(), c.decimals <= 2) << c.text;
        EXPECT_EQ(NumberParser::parseTo(text, 3).has_value(), c.decimals <= 3) << c.text;
        // Where the limit is met, parseTo must equal plain parse, so limiting decimals never
        // rounds a figure.
        if (c.decimals <= 3) EXPECT_EQ(NumberParser::parseTo(text, 3), NumberParser::parse(text)) << "taken as typed: " << c.text;
    }
    EXPECT_EQ(NumberParser::decimalsOf("abc"), std::nullopt);
    EXPECT_EQ(NumberParser::parseTo("abc", 2), std::nullopt);
    // For doubles the count ignores binary residue: 0.1 + 0.2 is 0.30000000000000004 in binary yet
    // counts one decimal. A large value still counts its 3 decimals, 1e-9 counts 9, 3e20 counts
    // none and infinity has no count.
    EXPECT_EQ(MoneyMath::decimalsOf(0.1 + 0.2), 1);
    EXPECT_EQ(MoneyMath::decimalsOf(365.77 - 36.58), 2);
    EXPECT_EQ(MoneyMath::decimalsOf(1.1 - 0.3), 1);
    EXPECT_EQ(MoneyMath::decimalsOf(0.0004), 4);
    EXPECT_EQ(MoneyMath::decimalsOf(99999999999.999), 3);
    EXPECT_EQ(MoneyMath::decimalsOf(-12.345), 3);
    EXPECT_EQ(MoneyMath::decimalsOf(1e-9), 9);
    EXPECT_EQ(MoneyMath::decimalsOf(3e20), 0);
    EXPECT_EQ(MoneyMath::decimalsOf(std::numeric_limits<double>::infinity()), std::nullopt);
    // Money::exactly refuses 10.005, finer than a paisa, and holds 10.05 as 1005 paise; Quantity
    // does the same in thousandths, refusing 0.0005 and taking 0.001 as one.
    EXPECT_EQ(Money::exactly(10.005), std::nullopt);
    EXPECT_EQ(Money::exactly(10.05), Money::fromPaise(1005));
    EXPECT_EQ(Quantity::exactly(0.0005), std::nullopt);
    EXPECT_EQ(Quantity::exactly(0.001), Quantity::fromThousandths(1));
}

// A field that holds a number of decimals refuses a finer figure, and one too large to hold to
// them, naming itself in the language set; it takes every other as typed.
TEST(FormKit, ANumberFieldRefusesAFigureFinerThanItHoldsNamingItself)
{
    ScreenHarness h;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* quantity = new NumberField("quantity", "Quantity (kg)", page);
    // The quantity is told to hold 3 decimals; the money field holds 2 with no setting.
    quantity->setDecimals(3);
    auto* rate = new MoneyField("rate", "Rate (₹)", page);
    layout->addWidget(quantity);
    layout->addWidget(rate);
    h.show(page);
    // Each table entry goes into both fields at once, so each field's verdict and its message,
    // built by fineRefusal from the decimals and the field's own name, are checked against the
    // same figure.
    for (const FineText& c : kFineTexts) {
        SCOPED_TRACE(c.text);
        h.type("quantity", QString::fromUtf8(c.text));
        h.type("rate", QString::fromUtf8(c.text));
        EXPECT_EQ(quantity->validate(), c.decimals <= 3);
        EXPECT_EQ(quantity->error(), fineRefusal(c, 3, "Quantity (kg)"));
        EXPECT_EQ(rate->validate(), c.decimals <= 2) << "a money field holds the paisa";
        EXPECT_EQ(rate->error(), fineRefusal(c, 2, "Rate (₹)"));
    }
    // Fourteen nines have no fraction yet are refused for size, with a message of their own.
    h.type("rate", "99999999999999");
    EXPECT_FALSE(rate->validate());
    EXPECT_EQ(rate->error(), "Rate (₹) is too large to work out to the paisa.");
    // Twelve whole digits with three decimals are still accepted.
    h.type("quantity", "999999999999.999");
    EXPECT_TRUE(quantity->validate()) << "the largest quantity held to the thousandth";
    // Language and field name are changed after construction, and the next refusal uses both.
    quantity->setLanguage("ur");
    quantity->setFieldName("مقدار");
    h.type("quantity", "0.0005");
    EXPECT_FALSE(quantity->validate());
    EXPECT_EQ(quantity->error(), "مقدار میں اعشاریہ کے بعد زیادہ سے زیادہ 3 ہندسے دیے جا سکتے ہیں۔");
}

namespace {

// A small form: a name, an amount; the form's check wants the amount under 1000.
struct SampleForm {
    // The name field checks itself through its validator and the amount by refusing empty; the
    // form's check spans fields.
    explicit SampleForm(QWidget* parent)
    {
        auto* layout = new QVBoxLayout(parent);
        name = new TextField("name", "Name", parent);
        name->setValidator([this] { return name->text().isEmpty() ? QStringLiteral("Name is required") : QString(); });
        amount = new MoneyField("amount", "Amount", parent);
        amount->setAllowEmpty(false);
        message = new QLabel(parent);
        message->setObjectName("formMessage");
        save = new QPushButton("Save", parent);
        save->setObjectName("saveButton");
        // The casts give the initializer list one element type.
        for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(amount), static_cast<QWidget*>(message),
                           static_cast<QWidget*>(save)})
            layout->addWidget(w);
        form.addField(name);
        form.addField(amount);
        form.setMessageLabel(message);
        form.setSubmitButton(save);
        // An empty string means the check passes; a missing amount passes here too, leaving that
        // error to the field.
        form.setCheck([this] {
            const std::optional<double> v = amount->value();
            return v && *v >= 1000 ? QStringLiteral("Amount must be under 1000") : QString();
        });
        // Called after every addField, so Tab follows the order the fields were added in.
        form.applyTabOrder();
        QObject::connect(&form, &Form::submitted, [this] { ++submissions; });
    }
    TextField* name;
    MoneyField* amount;
    QLabel* message;
    QPushButton* save;
    Form form;
    int submissions = 0;
};

} // namespace

TEST(FormKit, FieldsCheckThemselvesAndTheFormGivesOneMessageAndTheButtonState)
{
    ScreenHarness h;
    auto* page = new QWidget;
    SampleForm f(page);
    h.show(page);
    // Before any typing the fields stay quiet, yet the save button is already off because the form
    // does not pass.
    f.form.revalidate();
    EXPECT_EQ(f.name->error(), "") << "untouched fields keep quiet";
    EXPECT_FALSE(f.save->isEnabled());

    // "NaN" and "Infinity" are text a standard double parser would read; the field refuses both.
    h.type("amountInput", "NaN");
    EXPECT_EQ(f.amount->error(), "Enter a valid number");
    h.type("amountInput", "Infinity");
    EXPECT_EQ(f.amount->error(), "Enter a valid number");
    // 1500 passes the field but fails the form's check, so the field shows no error while the
    // form's message is shown, and the button stays off even once a name is typed.
    h.type("amountInput", "1500");
    EXPECT_EQ(f.amount->error(), "");
    EXPECT_EQ(f.form.message(), "Amount must be under 1000");
    EXPECT_TRUE(f.message->isVisible());
    h.type("nameInput", "Ravi Traders");
    EXPECT_FALSE(f.save->isEnabled());
    // With 250.50 every check passes: the button turns on, the message hides and the value reads
    // 250.5.
    h.type("amountInput", "250.50");
    EXPECT_TRUE(f.save->isEnabled());
    EXPECT_FALSE(f.message->isVisible());
    EXPECT_EQ(f.amount->value(), 250.5);
}

// A number field reads what the one reader reads, and refuses at the field what it cannot read.
TEST(FormKit, ANumberFieldTakesWhatTheNumberReaderTakes)
{
    ScreenHarness h;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* field = new NumberField("figure", "Figure", page);
    // With negatives allowed and empty refused, the field's verdict rests on the reader alone, so
    // it must match the table entry by entry.
    field->setAllowNegative(true);
    field->setAllowEmpty(false);
    layout->addWidget(field);
    h.show(page);
    for (const NumberText& c : kNumberTexts) {
        SCOPED_TRACE(c.text);
        h.type("figureInput", QString::fromUtf8(c.text));
        EXPECT_EQ(field->validate(), c.value.has_value());
        EXPECT_EQ(field->error(), c.value ? "" : "Enter a valid number");
        EXPECT_EQ(field->value().has_value(), c.value.has_value());
        if (c.value && field->value()) {
            EXPECT_DOUBLE_EQ(*field->value(), *c.value);
        }
    }
}

TEST(FormKit, AWholeNumberFieldRefusesAFractionAndASignInItsLanguage)
{
    ScreenHarness h;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* days = new NumberField("days", "Days", page);
    // A whole-number field in Hindi: a fraction, unreadable text and a negative each get their own
    // message, while a grouped number and empty text pass, empty being allowed unless refused.
    days->setWholeNumber(true);
    days->setLanguage("hi");
    layout->addWidget(days);
    h.show(page);
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"7.5", "पूर्ण संख्या दर्ज करें"},
        {"abc", "मान्य संख्या दर्ज करें"},
        {"-3", "0 या उससे अधिक दर्ज करें"},
        {"1,200", ""},
        {"30", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        h.type("daysInput", QString::fromUtf8(c.text));
        // An empty expected error means the text must validate.
        EXPECT_EQ(days->validate(), !*c.error) << c.text;
        EXPECT_EQ(days->error(), QString::fromUtf8(c.error)) << c.text;
    }
}

TEST(FormKit, EnterSubmitsOnlyAValidFormAndShowsEveryErrorOtherwise)
{
    ScreenHarness h;
    auto* page = new QWidget;
    SampleForm f(page);
    h.show(page);
    // Only the amount is typed, so Return in it must not submit; it reveals the untouched name's
    // error and moves the focus there.
    h.type("amountInput", "12");
    h.key("amountInput", Qt::Key_Return);
    EXPECT_EQ(f.submissions, 0);
    EXPECT_EQ(f.name->error(), "Name is required") << "a tried submit shows untouched fields' errors";
    EXPECT_TRUE(f.name->lineEdit()->hasFocus()) << "the focus goes to the first field in error";
    h.type("nameInput", "Asha");
    // Once the name is filled, the same key submits exactly once.
    h.key("nameInput", Qt::Key_Return);
    EXPECT_EQ(f.submissions, 1);
}

TEST(FormKit, TabFollowsTheOrderOfTheFields)
{
    ScreenHarness h;
    auto* page = new QWidget;
    SampleForm f(page);
    h.show(page);
    h.type("amountInput", "12");
    h.type("nameInput", "Asha");
    // The focus is set by hand to the first field; the key goes to whichever widget has the focus,
    // and Tab passes the message label to reach the button.
    f.name->lineEdit()->setFocus();
    h.key("", Qt::Key_Tab);
    EXPECT_TRUE(f.amount->lineEdit()->hasFocus());
    h.key("", Qt::Key_Tab);
    EXPECT_TRUE(f.save->hasFocus());
}

TEST(FormKit, AConfirmationAnswersThroughItsFutureWithoutBlocking)
{
    ScreenHarness h;
    h.show(new QWidget);
    // ask() returns its future at once, with the dialog already showing for the harness to find.
    // The message label shows markup as plain text, and Escape answers false.
    QFuture<bool> first = ConfirmDialog::ask(&h.window(), "Delete bill?", "<b>Not bold</b>", "Delete", "Cancel", true);
    auto* dialog = h.dialog<ConfirmDialog>();
    ASSERT_NE(dialog, nullptr) << "open() returned at once with the dialog showing";
    EXPECT_EQ(dialog->findChild<QLabel*>("dialogMessage")->textFormat(), Qt::PlainText);
    h.key("confirmDialog", Qt::Key_Escape);
    EXPECT_FALSE(TestEnv::await(first));

    QFuture<bool> second = ConfirmDialog::ask(&h.window(), "Delete bill?", "Sure?", "Delete", "Cancel");
    ASSERT_NE(h.dialog<ConfirmDialog>(), nullptr);
    // Return on the confirm button answers true.
    h.key("confirmButton", Qt::Key_Return);
    EXPECT_TRUE(TestEnv::await(second));
}

TEST(FormKit, TheLastStepOfAnIrreversibleActionStartsOnCancel)
{
    ScreenHarness h;
    h.show(new QWidget);
    // Focus::Cancel gives the cancel button both the focus and the default role, so an Enter sent
    // to whatever has the focus answers no.
    QFuture<bool> answer = ConfirmDialog::ask(&h.window(), "Final Confirmation", "Sure?", "Yes, Wipe Everything",
        "Cancel", true, ConfirmDialog::Focus::Cancel);
    auto* dialog = h.dialog<ConfirmDialog>();
    ASSERT_NE(dialog, nullptr);
    h.settle();
    EXPECT_TRUE(dialog->cancelButton()->hasFocus());
    EXPECT_TRUE(dialog->cancelButton()->isDefault());
    EXPECT_FALSE(dialog->confirmButton()->isDefault());
    h.key("", Qt::Key_Return);
    EXPECT_FALSE(TestEnv::await(answer)) << "Enter answers no";
}

TEST(FormKit, AFieldLabelShowsAnAmpersandAsWritten)
{
    ScreenHarness h;
    auto* page = new QWidget;
    // label() returns the text as written, while the QLabel holds it with the ampersand doubled so
    // Qt draws it as is and makes no shortcut; setLabel keeps the same rule.
    auto* field = new FormField("termsField", "Terms & Conditions", new QLineEdit, page);
    new QVBoxLayout(page);
    page->layout()->addWidget(field);
    h.show(page);
    EXPECT_EQ(field->label(), "Terms & Conditions");
    EXPECT_EQ(field->findChild<QLabel*>("termsFieldLabel")->text(), "Terms && Conditions") << "no shortcut mark";
    field->setLabel("Save & Continue");
    EXPECT_EQ(field->label(), "Save & Continue");
}

// The rupee sign stands beside the amount in both directions, whether the page turns before the
// field is shown or after: an amount reads left to right, and a right-to-left line edit would
// otherwise leave it at the far side of a wide field from its sign.
TEST(FormKit, TheRupeeSignStandsBesideTheAmountInBothDirections)
{
    // Four cases: each direction, set either before the page is shown or after.
    for (const bool turnedAfter : {false, true})
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            SCOPED_TRACE(std::string(direction == Qt::RightToLeft ? "right to left" : "left to right")
                         + (turnedAfter ? ", turned after" : ""));
            ScreenHarness h(HarnessOptions{ScreenHarness::kPhone});
            auto* page = new QWidget;
            auto* layout = new QVBoxLayout(page);
            auto* amount = new MoneyField("amount", "Amount", page);
            layout->addWidget(amount);
            layout->addStretch(1);
            if (!turnedAfter) page->setLayoutDirection(direction);
            h.show(page);
            if (turnedAfter) page->setLayoutDirection(direction);
            amount->setText("5000");
            h.settle();
            QLineEdit* edit = amount->lineEdit();
            // The phone harness gives a field over 300 px wide, so a sign at the wrong end would
            // lie far from the digits.
            ASSERT_GT(edit->width(), 300) << "a wide field, where the distance shows";
            auto* sign = edit->findChild<QLabel*>("amountCurrency");
            ASSERT_TRUE(sign);
            // The ends of the amount: the cursor before its first digit and after its last.
            QList<int> ends;
            // Cursor positions 0 and 4 of "5000" lie before its first digit and after its last;
            // the centre of each cursor rectangle marks that end of the amount.
            for (const int at : {0, 4}) {
                edit->setCursorPosition(at);
                ends.append(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x());
            }
            const int left = std::min(ends[0], ends[1]), right = std::max(ends[0], ends[1]);
            const QRect s = sign->geometry();
            // Right to left, the sign lies right of the amount, so the gap runs from the amount's
            // right end to the sign's left edge; left to right, from the sign's right edge to the
            // amount's left end. It must be 0 to 24 px.
            const int gap = direction == Qt::RightToLeft ? s.left() - right : left - s.right();
            EXPECT_GE(gap, 0) << "the sign lies over the amount";
            EXPECT_LE(gap, 24) << "the sign stands apart from the amount: " << s.left() << ".." << s.right()
                               << " and " << left << ".." << right;
            // The sign must also lie within 24 px of the field's starting edge: the right edge
            // right to left, the left edge otherwise.
            const bool atStart = direction == Qt::RightToLeft ? s.right() > edit->width() - 24 : s.left() < 24;
            EXPECT_TRUE(atStart) << "the sign is not at the field's start";
        }
}
