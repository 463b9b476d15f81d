// The signed-in account's businesses on this device and the profile of the active one, for the
// screens that listen to changed() (the sign-in check, the home screen, the business list) and
// those that read activeBusiness() when they build. The list is always read again from the local
// store; the active business id itself belongs to DatabaseHelper (memory and the preference
// "active_business_id"), so this provider never stores it on its own.
//
// Failures: loadBusinesses and switchBusiness log to the debug output and swallow the error,
// leaving the list and profile as they were, so screens carry on with what they showed; addBusiness
// logs and passes the error on, so the business set-up screen can report it. Nothing is thrown out
// of the other calls.
#pragma once

#include <QList>
#include <QObject>

#include <optional>

#include "models/business_profile.h"

class DatabaseHelper;

class BusinessProvider : public QObject {
    Q_OBJECT
public:
    explicit BusinessProvider(DatabaseHelper& database, QObject* parent = nullptr);

    const std::optional<BusinessProfile>& activeBusiness() const { return _activeBusiness; }
    const QList<BusinessProfile>& businesses() const { return _businesses; }
    bool isLoading() const { return _isLoading; }
    // Why the latest loadBusinesses failed; empty when it worked.
    const QString& loadError() const { return _loadError; }

    // loadBusinesses with isLoading true meanwhile (notified on and off).
    void init();
    // Reads the list again; with no active business the first one becomes active.
    void loadBusinesses();
    // Makes the business active (in the store and its preference) and takes its profile.
    void switchBusiness(const QString& id);
    // Saves the profile and reloads the list. Throws the save's AppException.
    void addBusiness(const BusinessProfile& profile);
    // Forgets the list and the profile (sign-out); the store is not touched.
    void clear();

signals:
    void changed();

private:
    DatabaseHelper& _database;
    std::optional<BusinessProfile> _activeBusiness;
    QList<BusinessProfile> _businesses;
    bool _isLoading = false;
    QString _loadError;
};
