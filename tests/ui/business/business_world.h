// The world of the business screens' tests: the embedded cloud with a signed-in owner, helpers to
// open a screen by route, fill the set-up form, pick a file and wait for what a screen shows.
#pragma once

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "cloud_world.h"
#include "core/constants/industry_presets.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/form_field.h"
#include "core/widgets/route_registry.h"
#include "core/widgets/snack_bar.h"
#include "fake_file_picker.h"
#include "providers/business_provider.h"

// Starts tablet-sized with no business and puts the fake picker into the harness, so each file
// pick by a screen returns picker.answer.
class BusinessWorld : public CloudWorld {
public:
    BusinessWorld() : CloudWorld(withoutBusiness(ScreenHarness::kTablet)) { h.platform.filePicker = &picker; }

    // Builds the route through the global registry with the harness scope and shows it as the
    // root, then settles. Returns the top screen as T, or null if the top is of another type.
    template <typename T> T* open(const QString& route, const QVariantMap& arguments = {})
    {
        h.show(RouteRegistry::global().build(route, h.scope(), arguments));
        h.settle();
        return qobject_cast<T*>(h.top());
    }
    // Unlike open, this pushes the route over the screen already shown.
    template <typename T> T* pushed(const QString& route, const QVariantMap& arguments = {})
    {
        h.navigator().pushNamed(route, arguments);
        h.settle();
        return qobject_cast<T*>(h.top());
    }

    // Each field helper looks up the FormField by name, so a missing field dereferences null.
    QLineEdit* edit(const QString& field) { return h.find<FormField>(field)->findChild<QLineEdit*>(); }
    QPlainTextEdit* area(const QString& field) { return h.find<FormField>(field)->findChild<QPlainTextEdit*>(); }
    QString error(const QString& field) { return h.find<FormField>(field)->error(); }
    QPushButton* button(const QString& name) { return h.find<QPushButton>(name); }

    // Finds the item by its data, then emits activated itself, because setCurrentIndex emits only
    // currentIndexChanged. A screen that listens for the user's choice then reacts as if the item
    // were picked by hand.
    void chooseIndustry(const QString& name)
    {
        auto* box = h.find<QComboBox>("industryBox");
        const int index = box->findData(name);
        box->setCurrentIndex(index);
        emit box->activated(index);
        h.settle();
    }
    // Finds the item by its text, without emitting activated or settling.
    void chooseState(const QString& name)
    {
        auto* box = h.find<FormField>("stateField")->findChild<QComboBox*>();
        box->setCurrentIndex(box->findText(name));
    }
    // Fills the set-up form with a valid business.
    void fillSetup(const QString& name)
    {
        // Fills the name, address, phone and state, the fields that show "Required" when left
        // empty.
        h.type("businessNameField", name);
        area("addressField")->setPlainText("4 Market Lane, Pune");
        h.type("phoneField", "9822012345");
        chooseState("Maharashtra");
    }

    // A picture file, or a text file under a picture's name.
    QString pictureFile(const QString& name)
    {
        // Writes a real 64x32 image; QImage::save picks the format from the file suffix.
        const QString path = QDir(h.folder()).filePath(name);
        QImage image(64, 32, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // Writes plain text under any name, so a ".png" name here holds no picture.
    QString textFile(const QString& name)
    {
        const QString path = QDir(h.folder()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture at all");
        return path;
    }

    // The open confirmation (the newest), or null.
    ConfirmDialog* confirmation() { return h.dialog<ConfirmDialog>(); }
    QString confirmationTitle() { return confirmation() ? confirmation()->windowTitle() : QString(); }
    // Clicks confirm or cancel on the newest dialog. If no dialog is open, ASSERT_NE fails and
    // returns from this function.
    void answer(bool yes)
    {
        ConfirmDialog* d = confirmation();
        ASSERT_NE(d, nullptr);
        (yes ? d->confirmButton() : d->cancelButton())->click();
        h.settle();
    }

    // Ordering by rowid gives the order of insertion, each row as "name/icon_code".
    QStringList categoryRows(const QString& businessId)
    {
        QStringList names;
        for (const QVariantMap& row : h.db().database().query(
                 "SELECT name, icon_code FROM categories WHERE business_id = ? ORDER BY rowid", {businessId}))
            names << row.value("name").toString() + "/" + row.value("icon_code").toString();
        return names;
    }
    // The trigger is named refuse_ plus the statement kind, not the table. A second call with the
    // same kind fails until the first trigger is dropped.
    void refuseWrites(const QString& table, const QString& when = "INSERT")
    {
        h.db().database().execute("CREATE TRIGGER refuse_" + when + " BEFORE " + when + " ON " + table
            + " BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    }
    // Reads the active business id from the database; it is empty when none is active.
    std::optional<QString> activeId() { return h.db().getActiveBusinessId(); }

    FakeFilePicker picker;
};
