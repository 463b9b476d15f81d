// The rules of the party dialog (add or edit a party from the parties tab): the values it opens
// with, the checks of its fields with their messages, the party a save writes and the save itself.
//
// Checks: the name must hold more than blanks ("Required"); a state of the state table must be
// chosen ("State is required"); a GSTIN, when one is typed, passes GstinValidator with the chosen
// state (form, state code, the chosen state's code, check character); an opening amount is blank
// or a number, credit days blank or a whole number of 0 or more, read as every number field
// reads ("1,200"); anything else is refused, never saved as 0. The save writes the whole row (an edit replaces the row of the same id);
// the store then recomputes the stored balance from the opening balance and the ledger. A failed
// write is reported as "Error: " with the reason and the dialog keeps what was typed.
#pragma once

#include <QString>

#include <optional>

#include "core/screen_controller.h"
#include "models/party.h"

struct PartyFormValues {
    PartyType type = PartyType::customer;
    QString name, whatsapp, mobile, email, address, gstin;
    QString creditDays = QStringLiteral("0");
    QString openingAmount = QStringLiteral("0");
    std::optional<QString> state;
    bool openingToPay = false; // "To Pay" rather than "To Receive"

    bool operator==(const PartyFormValues&) const = default;
};

class PartyDialogController : public ScreenController {
    Q_OBJECT
public:
    PartyDialogController(AppScope& scope, std::optional<Party> editing, QObject* parent = nullptr);

    bool isEdit() const { return _editing.has_value(); }
    const std::optional<Party>& editing() const { return _editing; }
    PartyFormValues initialValues() const;

    static QString nameError(const QString& name);
    static QString stateError(const std::optional<QString>& state);
    QString gstinError(const QString& gstin, const std::optional<QString>& state) const;
    // Every check at once; true when all pass.
    bool isValid(const PartyFormValues& values) const;

    // The record a save writes (without writing it).
    Party build(const PartyFormValues& values, const QString& businessId) const;
    // Checks, writes and starts the cloud push; emits saved() with the record written.
    bool save(const PartyFormValues& values);

    // Credit days as typed: blank (0 days) or a whole number of 0 or more ("30", "1,200");
    // "7.5", "abc" and "-3" are refused, never stored as 0.
    static bool creditDaysAccepted(const QString& text);
    // The days of accepted text; 0 for a blank.
    static qint64 creditDaysOf(const QString& text);

signals:
    void saved(const Party& party);

private:
    std::optional<Party> _editing;
};
