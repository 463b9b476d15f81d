// The rules of the quick party form that the checkout opens while a bill is being made: a new
// customer or supplier (never an edit) with the few fields a bill needs, written with the store's
// insertParty and handed back to the checkout.
//
// Checks: the name must hold more than blanks ("Name is required"); a GSTIN, while the field is
// shown, passes GstinValidator (format, a state code of the state table, check character), an
// empty one passing. The GSTIN field shows when there is no active business profile or its GST is
// switched on, and follows the business provider. An opening balance that is not a number ("NaN"
// and "Infinity" included) and credit days that are not a whole number of 0 or more are refused,
// never saved as 0; blanks save as 0.
//
// States: editing -> saving -> saved (the form closes with the party)
//                           \-> failed ("Error: " and the reason; the form is back as it was)
#pragma once

#include <QString>

#include "core/screen_controller.h"
#include "models/party.h"

struct AddPartyValues {
    QString name;
    QString whatsapp;
    QString gstin;
    QString openingBalance = QStringLiteral("0.0");
    QString creditDays = QStringLiteral("0");

    bool operator==(const AddPartyValues&) const = default;
};

class AddPartyController : public ScreenController {
    Q_OBJECT
public:
    AddPartyController(AppScope& scope, bool isSupplier, QObject* parent = nullptr);

    bool isSupplier() const { return _isSupplier; }
    bool isSaving() const { return _saving; }
    // No active business profile, or one with GST switched on.
    bool showsGstin() const;

    QString nameError(const QString& name) const;
    // Empty when the GSTIN passes or the field is not shown.
    QString gstinError(const QString& gstin) const;
    // What the GSTIN field keeps of a text: the digits and the capital letters A to Z.
    static QString gstinCharacters(const QString& text);
    bool isValid(const AddPartyValues& values) const;

    // The record a save writes (without writing it); whether it carries the GSTIN is decided from
    // the active business profile now.
    Party build(const AddPartyValues& values, const QString& businessId) const;
    // Checks, writes and starts the cloud push; saved() carries the record written. False when a
    // check or the write failed (failed() says why for the write).
    bool save(const AddPartyValues& values);

signals:
    void saved(const Party& party);

private:
    const bool _isSupplier;
    bool _saving = false;
};
