// The checkout's despatch section and the purchase bill's attachment, through the screen's
// controls: the section opened, filled and its dates picked, the bill saved and opened again for
// an edit with every value back in its field; counts and weights that are no number stopping the
// bill at their field; the attachment sheet's choices, the file copied into
// the attachment store and shown on the tile, removed again, and the errors of a copy that fails,
// of a missing or unavailable camera and of a missing file dialog.
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QUuid>
#include <QToolButton>

#include <gtest/gtest.h>

#include "core/database/database_helper.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/form_field.h"
#include "core/widgets/navigator.h"
#include "fake_file_picker.h"
#include "features/billing/screens/add_to_cart_dialog.h"
#include "features/billing/screens/attachment_source_sheet.h"
#include "features/billing/screens/bill_saved_dialog.h"
#include "features/billing/screens/checkout_screen.h"
#include "features/billing/screens/payment_dialog.h"
#include "features/billing/screens/photo_capture_sheet.h"
#include "features/billing/widgets/date_picker_dialog.h"
#include "features/billing/widgets/despatch_section.h"
#include "record_builder.h"
#include "screen_harness.h"
#include "screen_steps.h"

namespace {

// Each test gets its own tablet-sized harness holding one party "ravi", one supplier "mill" and
// one item "goods", with every file or image the screen asks for answered by the fake picker
// below.
class CheckoutDespatchTest : public ::testing::Test {
protected:
    // Points the harness's file picker at the fake, so each pick the checkout makes returns
    // `picker.answer` and records the extensions asked for; setting it to null later is how a
    // missing file dialog is simulated.
    CheckoutDespatchTest() { h.platform.filePicker = &picker; }
    void SetUp() override
    {
        h.db().insertParty(Records::party(QStringLiteral("ravi"), QStringLiteral("Ravi Traders")));
        // The supplier is the party the stored purchase bill in the cloud-copy test refers to.
        h.db().insertParty(Records::party(QStringLiteral("mill"), QStringLiteral("Mill Supplies"), PartyType::supplier));
        h.db().insertItem(Records::item(QStringLiteral("goods"), QStringLiteral("Goods"), 100, 1000, 18));
    }

    // Default arguments open a new sale; the edit tests pass a transaction id to reopen a saved
    // bill.
    CheckoutScreen* open(const CheckoutArgs& args = {}) { return ScreenSteps::openCheckout(h, args); }
    // Only a purchase shows the attachment tile; a sale hides it, as the first test checks.
    CheckoutScreen* openPurchase()
    {
        CheckoutArgs args;
        args.isPurchase = true;
        return open(args);
    }
    // A failed ASSERT inside this void helper returns only from the helper, so the calling test
    // carries on and later steps fail in its place.
    void addGoods()
    {
        // The search text "goo" matches only the one item set up in SetUp, so the first row of the
        // results is Goods.
        h.type(QStringLiteral("itemSearchField"), QStringLiteral("goo"));
        auto* list = h.find<QListView>(QStringLiteral("searchResultsList"));
        // Clicks the centre of the first row's rectangle; with an empty results list the model
        // index is invalid and the click lands nowhere.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
        // Lets the click's add-to-cart dialog open before it is looked up.
        h.settle();
        ASSERT_NE(h.dialog<AddToCartDialog>(), nullptr);
        h.click(QStringLiteral("addToCartButton"));
    }
    // The whole path from cart to saved bill: confirm, payment, the saved dialog and done; each
    // call writes exactly one new transaction row.
    void addGoodsAndSave()
    {
        addGoods();
        h.click(QStringLiteral("confirmBillButton"));
        ASSERT_NE(h.dialog<PaymentDialog>(), nullptr);
        h.click(QStringLiteral("confirmPaymentButton"));
        ASSERT_NE(h.dialog<BillSavedDialog>(), nullptr);
        h.click(QStringLiteral("doneButton"));
    }
    // Reads every transactions row; the size check only flags a count other than one, and with no
    // row at all QList::value returns an empty map, so each column then reads as null.
    QVariantMap onlyBill()
    {
        const QList<QVariantMap> rows = h.db().database().query(QStringLiteral("SELECT * FROM transactions"));
        EXPECT_EQ(rows.size(), 1);
        return rows.value(0);
    }
    // The line edit inside the named FormField; the shipping address field holds a QPlainTextEdit
    // instead, so the tests reach it separately.
    QLineEdit* edit(const char* field) { return h.find<FormField>(QLatin1String(field))->findChild<QLineEdit*>(); }
    // Opens the picker from the named button, checks that the calendar runs from 1 January 2000 to
    // 15 March 2026, which these checks take as the harness's today, then picks `day` and presses
    // OK.
    void pickDate(const char* button, const QDate& day)
    {
        h.click(QLatin1String(button));
        auto* dialog = h.dialog<DatePickerDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->calendar()->minimumDate(), QDate(2000, 1, 1));
        EXPECT_EQ(dialog->calendar()->maximumDate(), QDate(2026, 3, 15)) << "today is the latest";
        dialog->calendar()->setSelectedDate(day);
        h.click(QStringLiteral("datePickerOk"));
    }
    QString tileText() { return h.find<ElidedLabel>(QStringLiteral("attachmentText"))->text(); }
    // Opens the source sheet from the attach button, presses one of its choices, then settles so
    // the pick and the copy into the attachment store have finished before the caller looks at the
    // tile.
    void choose(const char* choice)
    {
        h.click(QStringLiteral("attachButton"));
        ASSERT_NE(h.dialog<AttachmentSourceSheet>(), nullptr);
        h.click(QLatin1String(choice));
        h.settle();
    }
    // The folder the controller copies attachments into, under the documents location; the tests
    // compare stored paths against its absolute form.
    QString attachmentsFolder()
    {
        return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath("attachments");
    }
    // Every file written holds the same PDF-like text, whatever its name, so the suffix of the
    // stored copy follows the file name and not the content.
    QString writeFile(const QString& name)
    {
        const QString path = QDir(h.folder()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 supplier bill");
        return path;
    }

    // The tablet layout keeps the despatch section and attachment tile on the checkout screen the
    // tests drive.
    ScreenHarness h{HarnessOptions{ScreenHarness::kTablet}};
    FakeFilePicker picker;
};

} // namespace

TEST_F(CheckoutDespatchTest, TheSectionIsClosedAtFirstAndANewBillStoresNoneOfIt)
{
    CheckoutScreen* screen = open();
    auto* section = h.find<DespatchSection>(QStringLiteral("despatchSection"));
    ASSERT_NE(section, nullptr);
    // isVisibleTo(screen) tests visibility relative to the screen, so the result does not depend
    // on the window itself being shown.
    EXPECT_TRUE(section->isVisibleTo(screen));
    EXPECT_FALSE(section->isExpanded());
    EXPECT_FALSE(h.find(QStringLiteral("despatchBody"))->isVisibleTo(screen));
    EXPECT_EQ(h.find<QLabel>(QStringLiteral("despatchTitle"))->text(), "Despatch & Compliance Details");
    EXPECT_EQ(h.find<QLabel>(QStringLiteral("despatchSubtitle"))->text(), "E-Way Bill, IRN, Shipping Details");
    EXPECT_FALSE(h.find(QStringLiteral("attachmentTile"))->isVisibleTo(screen)) << "a sale has no attachment tile";
    h.click(QStringLiteral("despatchToggle"));
    EXPECT_TRUE(h.find(QStringLiteral("despatchBody"))->isVisibleTo(screen));
    const QStringList labels{"E-Way Bill No", "Ack No", "IRN (Invoice Reference Number)", "Transporter", "Vehicle No",
        "Carrier", "L.R. No", "Cases", "Pkgs", "Gross Wt", "Net Wt", "Consignee Name", "Shipping Address",
        "Shipping State Code (e.g., 19)"};
    QStringList shown;
    // findChildren returns the fields in the order they sit among the section's descendants, so
    // this comparison checks both the labels and their order.
    for (FormField* f : section->findChildren<FormField*>()) shown << f->label();
    EXPECT_EQ(shown, labels) << "in this order";
    EXPECT_EQ(h.find<QLabel>(QStringLiteral("shipToHeading"))->text(), "Shipping Address (If different from Billing)");
    EXPECT_EQ(h.find<QPushButton>(QStringLiteral("ewayBillDateButton"))->text(), "Date");

    // Index 0 of the party list picks a party, and the saved bill's supply type is B2B with it.
    h.find<QComboBox>(QStringLiteral("partyCombo"))->setCurrentIndex(0);
    addGoodsAndSave();
    const QVariantMap b = onlyBill();
    EXPECT_EQ(b.value("supply_type"), "B2B");
    // A section never opened leaves every despatch and attachment column NULL, not an empty
    // string.
    for (const char* column : {"eway_bill_no", "eway_bill_date", "ack_no", "ack_date", "irn", "transport_name",
             "vehicle_no", "carrier", "lr_no", "cases", "pkgs", "gross_weight", "net_weight", "ship_to_name",
             "ship_to_address", "ship_to_state", "attachment_path", "attachment_url"})
        EXPECT_TRUE(b.value(column).isNull()) << column;
}

TEST_F(CheckoutDespatchTest, ADespatchSectionIsSavedAndShownAgainOnEdit)
{
    open();
    h.click(QStringLiteral("despatchToggle"));
    // One table drives both the typing and the check on edit, so a field added here is checked in
    // both places.
    const struct {
        const char* field;
        const char* typed;
    } typing[] = {
        {"ewayBillNoField", "EWB 7731 0042"}, {"ackNoField", "ACK-991"}, {"irnField", "irn/any-form"},
        {"transportNameField", "Kaveri Roadways"}, {"vehicleNoField", "KA01AB1234"}, {"carrierField", "Self"},
        {"lrNoField", "LR/55"}, {"casesField", "12"}, {"pkgsField", "1,200"}, {"grossWeightField", "12.5"},
        {"netWeightField", "11.25"}, {"shipToNameField", "Lakshmi Godown"}, {"shipToStateField", "19"},
    };
    for (const auto& t : typing) h.type(QLatin1String(t.field), QLatin1String(t.typed));
    // The shipping address is multi-line: Return inserts a line break, which is stored as "\n"
    // between the two lines.
    auto* address = h.find<FormField>(QStringLiteral("shipToAddressField"))->findChild<QPlainTextEdit*>();
    address->setFocus();
    QTest::keyClicks(address, "12 Market Road");
    QTest::keyClick(address, Qt::Key_Return);
    QTest::keyClicks(address, "Kolkata");
    pickDate("ewayBillDateButton", QDate(2026, 3, 5));
    // The date button shows day/month only; the year is kept in the stored value.
    EXPECT_EQ(h.find<QPushButton>(QStringLiteral("ewayBillDateButton"))->text(), "05/03");
    pickDate("ackDateButton", QDate(2025, 12, 31));
    EXPECT_EQ(h.find<QPushButton>(QStringLiteral("ackDateButton"))->text(), "31/12");
    // Opening the picker and cancelling must leave the earlier picked date untouched.
    h.click(QStringLiteral("ackDateButton"));
    h.click(QStringLiteral("datePickerCancel"));
    EXPECT_EQ(h.find<QPushButton>(QStringLiteral("ackDateButton"))->text(), "31/12") << "cancel keeps the date";

    addGoodsAndSave();
    const QVariantMap b = onlyBill();
    EXPECT_EQ(b.value("eway_bill_no"), "EWB 7731 0042");
    // Picked dates are stored as local ISO date-times at midnight with milliseconds.
    EXPECT_EQ(b.value("eway_bill_date"), "2026-03-05T00:00:00.000");
    EXPECT_EQ(b.value("ack_no"), "ACK-991");
    EXPECT_EQ(b.value("ack_date"), "2025-12-31T00:00:00.000");
    EXPECT_EQ(b.value("irn"), "irn/any-form") << "no check of its form";
    EXPECT_EQ(b.value("transport_name"), "Kaveri Roadways");
    EXPECT_EQ(b.value("vehicle_no"), "KA01AB1234");
    EXPECT_EQ(b.value("carrier"), "Self");
    EXPECT_EQ(b.value("lr_no"), "LR/55");
    EXPECT_EQ(b.value("cases").toLongLong(), 12);
    EXPECT_EQ(b.value("pkgs").toLongLong(), 1200) << "grouped as it is written";
    EXPECT_DOUBLE_EQ(b.value("gross_weight").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(b.value("net_weight").toDouble(), 11.25);
    EXPECT_EQ(b.value("ship_to_name"), "Lakshmi Godown");
    EXPECT_EQ(b.value("ship_to_address"), "12 Market Road\nKolkata");
    EXPECT_EQ(b.value("ship_to_state"), "19");

    // Reopening with the saved id puts the controller in edit mode and reloads every despatch
    // value into its field.
    CheckoutArgs edit;
    edit.transactionId = b.value("id").toString();
    CheckoutScreen* again = open(edit);
    ASSERT_TRUE(again->controller().isEdit());
    for (const auto& t : typing) {
        // Packages typed as "1,200" were stored as the number 1200, so on edit the field shows
        // "1200" without the grouping comma.
        const QString expected
            = QLatin1String(t.field) == QLatin1String("pkgsField") ? QStringLiteral("1200") : QLatin1String(t.typed);
        EXPECT_EQ(this->edit(t.field)->text(), expected) << t.field;
    }
    EXPECT_EQ(h.find<FormField>(QStringLiteral("shipToAddressField"))->findChild<QPlainTextEdit*>()->toPlainText(),
        "12 Market Road\nKolkata");
    EXPECT_EQ(h.find<QPushButton>(QStringLiteral("ewayBillDateButton"))->text(), "05/03");
    EXPECT_EQ(h.find<QPushButton>(QStringLiteral("ackDateButton"))->text(), "31/12");

    // Changed on the edit and saved again.
    h.click(QStringLiteral("despatchToggle"));
    h.type(QStringLiteral("vehicleNoField"), QStringLiteral("KA05ZZ0001"));
    h.click(QStringLiteral("confirmBillButton"));
    ASSERT_NE(h.dialog<PaymentDialog>(), nullptr);
    h.click(QStringLiteral("confirmPaymentButton"));
    ASSERT_NE(h.dialog<BillSavedDialog>(), nullptr);
    h.click(QStringLiteral("doneButton"));
    // Only the vehicle number was retyped; the transporter read back unchanged shows the edit kept
    // the other stored values.
    EXPECT_EQ(onlyBill().value("vehicle_no"), "KA05ZZ0001");
    EXPECT_EQ(onlyBill().value("transport_name"), "Kaveri Roadways");
}

// The counts and weights are checked like every number field: a word, a letter for a digit, a
// fraction in a count or a sign is refused at its field when the bill is confirmed (the section
// opens to show it, even when it was closed), and no bill is written until it is put right.
TEST_F(CheckoutDespatchTest, ACountOrWeightThatIsNoNumberStopsTheBillAtItsField)
{
    CheckoutScreen* screen = open();
    h.find<QComboBox>(QStringLiteral("partyCombo"))->setCurrentIndex(0);
    addGoods();
    h.click(QStringLiteral("despatchToggle"));
    // Each case is one field, what is typed into it and the error the field must show; the same
    // field appears more than once because each case is cleared before the next.
    const struct {
        const char* field;
        const char* typed;
        const char* error;
    } refused[] = {
        {"grossWeightField", "12.5 kg", "Enter a valid number"},
        {"casesField", "1O", "Enter a valid number"},
        {"pkgsField", "3 bags", "Enter a valid number"},
        {"casesField", "2.5", "Enter a whole number"},
        {"netWeightField", "NaN", "Enter a valid number"},
        {"netWeightField", "-4", "Enter 0 or more"},
        {"pkgsField", "1,2,3", "Enter a valid number"},
    };
    auto* section = h.find<DespatchSection>(QStringLiteral("despatchSection"));
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        h.type(QLatin1String(c.field), QLatin1String(c.typed));
        // The section was opened before the loop; this toggle closes it, so each case also checks
        // that a refusal opens it again.
        h.click(QStringLiteral("despatchToggle")); // closed: the refusal opens it again
        EXPECT_FALSE(section->isExpanded());
        h.click(QStringLiteral("confirmBillButton"));
        EXPECT_EQ(h.dialog<PaymentDialog>(), nullptr) << "the bill does not go on to payment";
        EXPECT_TRUE(section->isExpanded());
        EXPECT_EQ(h.find<FormField>(QLatin1String(c.field))->error(), QLatin1String(c.error));
        // The refused field must hold the focus, so the user lands on what has to be corrected.
        EXPECT_EQ(edit(c.field)->window()->focusWidget(), edit(c.field)) << "the field refused takes the focus";
        EXPECT_EQ(edit(c.field)->text(), QLatin1String(c.typed)) << "what was typed stays to be put right";
        EXPECT_TRUE(h.db().database().query(QStringLiteral("SELECT id FROM transactions")).isEmpty());
        // Clearing the field keeps each case's value from being refused again in the next case, so
        // only one bad value is present at a time.
        h.type(QLatin1String(c.field), QString());
    }
    // The controller refuses them too, whoever asks it to save.
    const std::optional<CheckoutController::PaymentDraft> draft = screen->controller().startPayment();
    ASSERT_TRUE(draft);
    screen->controller().despatch().grossWeight = QStringLiteral("12.5 kg");
    // The save itself refuses the bad weight, so no caller can write it by going around the
    // screen.
    EXPECT_FALSE(screen->controller().saveBill(*draft, std::nullopt));
    EXPECT_TRUE(h.db().database().query(QStringLiteral("SELECT id FROM transactions")).isEmpty());
    // Cleared so this value does not stop the save through the screen that follows.
    screen->controller().despatch().grossWeight.clear();

    // Grouped thousands are accepted in a count, and digits typed in Devanagari script are read as
    // the weight 12.5, as the stored values below show.
    h.type(QStringLiteral("casesField"), QStringLiteral("1,200"));
    h.type(QStringLiteral("grossWeightField"), QStringLiteral("१२.५"));
    h.click(QStringLiteral("confirmBillButton"));
    ASSERT_NE(h.dialog<PaymentDialog>(), nullptr);
    h.click(QStringLiteral("confirmPaymentButton"));
    ASSERT_NE(h.dialog<BillSavedDialog>(), nullptr);
    h.click(QStringLiteral("doneButton"));
    const QVariantMap b = onlyBill();
    EXPECT_EQ(b.value("cases").toLongLong(), 1200);
    EXPECT_DOUBLE_EQ(b.value("gross_weight").toDouble(), 12.5);
    // A count or weight left empty is stored as NULL, not zero.
    EXPECT_TRUE(b.value("pkgs").isNull()) << "left empty";
    EXPECT_TRUE(b.value("net_weight").isNull());
}

TEST_F(CheckoutDespatchTest, APickedFileIsCopiedInShownOnTheTileAndRemovedAgain)
{
    CheckoutScreen* screen = openPurchase();
    EXPECT_TRUE(h.find(QStringLiteral("attachmentTile"))->isVisibleTo(screen));
    EXPECT_EQ(tileText(), "Upload/Attach Vendor Bill (Optional)");
    EXPECT_FALSE(h.find(QStringLiteral("removeAttachmentButton"))->isVisibleTo(screen));

    h.click(QStringLiteral("attachButton"));
    auto* sheet = h.dialog<AttachmentSourceSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), "Attach Purchase Bill");
    EXPECT_EQ(h.find<QPushButton>(QStringLiteral("takePhotoChoice"))->text(), "Take Photo (Camera)");
    EXPECT_EQ(h.find<QPushButton>(QStringLiteral("pickImageChoice"))->text(), "Pick Image (Gallery)");
    EXPECT_EQ(h.find<QPushButton>(QStringLiteral("selectFileChoice"))->text(), "Select File (PDF/Doc)");
    // Escape dismisses the sheet without asking the picker anything, so no title is recorded.
    QTest::keyClick(sheet, Qt::Key_Escape);
    h.settle();
    EXPECT_EQ(h.dialog<AttachmentSourceSheet>(), nullptr);
    EXPECT_TRUE(picker.titles.isEmpty()) << "dismissed: nothing asked, nothing changed";

    // A null answer is how the fake reports a cancelled dialog; the tile keeps its empty text.
    picker.answer = std::nullopt; // the dialog cancelled
    choose("selectFileChoice");
    // Selecting a file offers PDF as well as images; picking an image, further down, offers only
    // the image types.
    EXPECT_EQ(picker.lastExtensions, (QStringList{"pdf", "jpg", "jpeg", "png"}));
    EXPECT_EQ(tileText(), "Upload/Attach Vendor Bill (Optional)");

    const QString source = writeFile("mill-invoice.pdf");
    picker.answer = source;
    choose("selectFileChoice");
    const std::optional<QString> stored = screen->controller().attachmentPath();
    ASSERT_TRUE(stored);
    const QFileInfo copy(*stored);
    EXPECT_EQ(copy.absolutePath(), QFileInfo(attachmentsFolder()).absoluteFilePath());
    EXPECT_EQ(copy.suffix(), "pdf");
    // The stored copy is renamed with a new random UUID but keeps the source's suffix, so two
    // picks of the same file never collide.
    EXPECT_EQ(QUuid::fromString(copy.completeBaseName()).version(), QUuid::Random) << "named by a new UUID";
    EXPECT_TRUE(copy.exists());
    EXPECT_TRUE(QFile::exists(source)) << "the picked file stays where it was";
    EXPECT_EQ(tileText(), "Bill Attached: " + copy.fileName());
    EXPECT_TRUE(h.find(QStringLiteral("removeAttachmentButton"))->isVisibleTo(screen));

    picker.answer = writeFile("photo.png");
    choose("pickImageChoice");
    EXPECT_EQ(picker.lastExtensions, (QStringList{"jpg", "jpeg", "png"}));
    EXPECT_TRUE(tileText().endsWith(".png"));
    // Attaching a second file replaces the reference but leaves the first copy on disk.
    EXPECT_TRUE(copy.exists()) << "an earlier copy is not deleted";

    // Removing clears both the local path and the cloud address.
    h.click(QStringLiteral("removeAttachmentButton"));
    EXPECT_EQ(tileText(), "Upload/Attach Vendor Bill (Optional)");
    EXPECT_FALSE(screen->controller().attachmentPath());
    EXPECT_FALSE(screen->controller().attachmentUrl());

    picker.answer = source;
    choose("selectFileChoice");
    h.find<QComboBox>(QStringLiteral("partyCombo"))->setCurrentIndex(0);
    // The purchase is given a party and a typed bill number before it is saved.
    h.type(QStringLiteral("billNumberField"), QStringLiteral("MILL/77"));
    addGoodsAndSave();
    const QString saved = onlyBill().value("attachment_path").toString();
    // The saved path is absolute and under the attachments folder; no cloud address is written for
    // a local copy.
    EXPECT_TRUE(saved.startsWith(QFileInfo(attachmentsFolder()).absoluteFilePath())) << saved.toStdString();
    EXPECT_TRUE(onlyBill().value("attachment_url").isNull());

    CheckoutArgs edit;
    edit.isPurchase = true;
    edit.transactionId = onlyBill().value("id").toString();
    open(edit);
    EXPECT_EQ(tileText(), "Bill Attached: " + QFileInfo(saved).fileName()) << "shown again on edit";
}

TEST_F(CheckoutDespatchTest, ACloudCopyIsShownAndDroppedWhenAnotherFileIsAttached)
{
    // A purchase stored with only a cloud address and no local path, opened for edit below.
    TransactionRecord stored = Records::bill("p1", "mill", "MILL/1", QDateTime(QDate(2026, 3, 1), QTime(9, 0)), 1180, 0,
        TransactionType::purchase);
    stored.attachmentUrl = QStringLiteral("https://files.example/bill.pdf");
    h.db().saveTransaction(stored.toMap(), {Records::line("l1", "p1", "goods", 1, 1000)});
    CheckoutArgs edit;
    edit.isPurchase = true;
    edit.transactionId = QStringLiteral("p1");
    CheckoutScreen* screen = open(edit);
    // With no local copy the tile shows only that a cloud copy exists.
    EXPECT_EQ(tileText(), "Bill Attached (Cloud)");
    picker.answer = writeFile("new.jpg");
    choose("pickImageChoice");
    EXPECT_TRUE(tileText().startsWith("Bill Attached: "));
    // Attaching a local file drops the cloud address, so the bill refers only to the new copy.
    EXPECT_FALSE(screen->controller().attachmentUrl()) << "the cloud copy is no longer referred to";
}

TEST_F(CheckoutDespatchTest, AFileThatCannotBeCopiedShowsWhyAndChangesNothing)
{
    CheckoutScreen* screen = openPurchase();
    // The attachments folder cannot be made: a file stands where it would be. (HOME is the test
    // run's own temporary folder.)
    QDir(attachmentsFolder()).removeRecursively();
    QDir().mkpath(QFileInfo(attachmentsFolder()).absolutePath());
    QFile blocker(attachmentsFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    picker.answer = writeFile("mill-invoice.pdf");
    choose("selectFileChoice");
    EXPECT_TRUE(h.snack().startsWith("Error picking attachment: Cannot create the attachments folder"))
        << h.snack().toStdString();
    EXPECT_EQ(tileText(), "Upload/Attach Vendor Bill (Optional)");
    EXPECT_FALSE(screen->controller().attachmentPath());

    // Removing the blocker lets the folder be made, so the next error comes only from the missing
    // source.
    QFile::remove(attachmentsFolder());
    // This path is never written, so the copy finds no file.
    picker.answer = QDir(h.folder()).filePath("gone.pdf"); // picked, then gone before the copy
    choose("selectFileChoice");
    EXPECT_TRUE(h.snack().startsWith("Error picking attachment: No such file: ")) << h.snack().toStdString();
    EXPECT_FALSE(screen->controller().attachmentPath());
}

TEST_F(CheckoutDespatchTest, WithoutACameraOrAFileDialogThePickerSaysSo)
{
    CheckoutScreen* screen = openPurchase();
    // The camera check runs only on a machine with no video inputs; with a camera the choice would
    // open the photo sheet instead.
    if (QMediaDevices::videoInputs().isEmpty()) {
        choose("takePhotoChoice");
        EXPECT_EQ(h.snack(), "Error picking attachment: No camera was found on this device");
        EXPECT_FALSE(screen->controller().hasAttachment());
    }
    // A null file picker stands for a platform with no file dialog; the choice must report it
    // rather than crash.
    h.platform.filePicker = nullptr;
    choose("selectFileChoice");
    EXPECT_EQ(h.snack(), "Error picking attachment: No file dialog is available");
    EXPECT_FALSE(screen->controller().hasAttachment());
}

TEST_F(CheckoutDespatchTest, ACameraThatIsNotAvailableClosesThePhotoSheetWithItsError)
{
    openPurchase();
    QStringList failures;
    // A default-constructed QCameraDevice is a null device, which the sheet reports as not
    // available.
    PhotoCaptureSheet* sheet = PhotoCaptureSheet::open(h.top(), QCameraDevice(), h.scope().l10n());
    EXPECT_EQ(sheet->title(), "Take Photo (Camera)");
    // The connection is made only after open returns, so the test relies on `failed` being emitted
    // later from the event loop; the wait below would time out if it were emitted inside open.
    QObject::connect(sheet, &PhotoCaptureSheet::failed, [&](const QString& e) { failures << e; });
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !failures.isEmpty(); }));
    EXPECT_EQ(failures, QStringList{"The camera is not available"});
    // Lets the sheet finish closing after its failure before checking that no sheet remains.
    h.settle();
    EXPECT_EQ(h.dialog<PhotoCaptureSheet>(), nullptr) << "the sheet closed";
}
