// Which account's cloud tree holds each business of the store ("business_owners": business id and
// account id). It is a fact of the business: taken when the business is first saved on the device
// by someone signed in (the account the sign-in works in: a team member's owner, named by the
// preference "admin_id", else the current user) or restored (the account whose tree the restore
// read), never changed afterwards, and forgotten with the store. Every push reads it to choose the
// tree it writes the business into, and the count of pending work reports it per business.
//
// A file of the previous version kept no such fact; at its first open each business gets the
// account its records were last pushed to, else the owner of the team member signed in on the
// device, else the user its profile carries, and every business profile is marked changed (that
// version did not note whether the cloud has the profile's last save).
//
// The functions here are the store's own (database_helper_sync.cpp): the store file's SQL stays in
// the store.
#pragma once

#include <QString>
#include <QVariant>

#include <optional>

#include "database_helper.h"

class Preferences;

namespace BusinessOwner {

// A restore hands each business over with the account whose tree it was read from under this
// key; a business without it belongs to the account the current sign-in works in.
inline const QString kRestoredFrom = QStringLiteral("restored_from_account");

// The account whose cloud tree holds the business; none when no account is known for it.
std::optional<QString> of(DatabaseHelper& store, const QString& businessId);

// The profile of the business, whoever's user id it carries, with its change mark (0 when none),
// for the push; none when the business has no profile here.
std::optional<DatabaseHelper::RowToPush> profileToPush(DatabaseHelper& store, const QString& businessId);

// The account a business made now belongs to: the preference "admin_id" when it is set (a team
// member's owner), else the current user; none when nobody is signed in.
std::optional<QString> accountOfSignIn(const std::optional<QString>& currentUser, Preferences* preferences);

// The store's side: the table and the previous version's upgrade, at open; the account of a
// business first saved (kept when it has one).
void keep(SqliteConnection& db, Preferences* preferences);
void remember(SqliteConnection& db, const QVariant& businessId, const std::optional<QString>& account);

} // namespace BusinessOwner
