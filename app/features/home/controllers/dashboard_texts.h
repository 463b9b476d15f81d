// The texts the dashboard makes of its figures and of the rows of its recent lists. Rows are those
// of DatabaseHelper::getRecentTransactions: a bill row with the party's "name", or an expense or a
// received payment with "transaction_type" "expense" / "income".
#pragma once

#include <QString>
#include <QVariantMap>

class AppLocalizations;

class DashboardTexts {
public:
    // How an amount of a recent row is coloured.
    enum class Tone { MoneyIn, MoneyOut, Other };

    // A card's amount: "₹" and the value to the nearest whole rupee (987.65 gives "₹988").
    static QString cardAmount(double amount);
    // What a card shows until its figure has been read (never ₹0 for books not read yet).
    static QString cardLoading();
    // A recent row's amount: "₹" and the total (else the amount) in its shortest exact decimal
    // form, with ".0" for a whole value ("₹1500.0", "₹987.5").
    static QString recentAmount(const QVariantMap& row);
    // The party's name, else the category, else "No Name"; a return adds " (RETURN)".
    static QString recentTitle(const QVariantMap& row, const AppLocalizations& l10n);
    // The row's date as "05 Mar 02:30 PM"; the stored text as it is when it is not a date.
    static QString recentSubtitle(const QVariantMap& row);
    static Tone recentTone(const QVariantMap& row);
    static bool hasAttachment(const QVariantMap& row);
    // The text up to its first blank (all of it when there is none).
    static QString firstWord(const QString& text);
};
