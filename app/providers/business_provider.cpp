/*
 * Loads the signed-in account's business profiles from DatabaseHelper into a list, keeps the
 * active business's profile beside it, and notifies listeners through changed(). init wraps
 * loadBusinesses with the loading flag, and addBusiness saves and then reloads. switchBusiness
 * writes the active id to the store before reading the profile back, so the store stays the only
 * holder of that id.
 */
#include "business_provider.h"

#include <QDebug>

#include <exception>

#include "core/database/database_helper.h"


BusinessProvider::BusinessProvider(DatabaseHelper& database, QObject* parent) : QObject(parent), _database(database)
{
}

void BusinessProvider::init()
{
    // Listeners get changed() once with isLoading true and once with false after the load, with
    // the load's own changed() in between.
    _isLoading = true;
    emit changed();
    loadBusinesses();
    _isLoading = false;
    emit changed();
}

void BusinessProvider::loadBusinesses()
{
    try {
        // The list is replaced only once every row has converted.
        QList<BusinessProfile> loaded;
        // A throw from the store or from any fromMap lands in the catch, where loadError takes its
        // text.
        for (const QVariantMap& row : _database.getAllBusinessProfiles()) loaded << BusinessProfile::fromMap(row);
        _businesses = loaded;
        _loadError.clear();
        qDebug().noquote() << QStringLiteral("Loaded ") + QString::number(_businesses.size())
                + QStringLiteral(" businesses for user ") + _database.currentUserId().value_or(QStringLiteral("null"));

        // With no active id stored, the first business in the list becomes active through
        // switchBusiness, and an empty list leaves none active. With an active id, the profile is
        // read back; a missing row leaves the earlier profile in place.
        if (!_database.getActiveBusinessId()) {
            if (!_businesses.isEmpty()) switchBusiness(_businesses.first().id);
        } else if (const std::optional<QVariantMap> row = _database.getBusinessProfile()) {
            _activeBusiness = BusinessProfile::fromMap(*row);
        }
        emit changed();
    } catch (const std::exception& e) {
        _loadError = QString::fromUtf8(e.what());
        qDebug().noquote() << QStringLiteral("Error loading businesses: ") + _loadError;
    }
}

void BusinessProvider::switchBusiness(const QString& id)
{
    try {
        _database.setActiveBusinessId(id);
        if (const std::optional<QVariantMap> row = _database.getBusinessProfile())
            _activeBusiness = BusinessProfile::fromMap(*row);
        emit changed();
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("Error switching business: ") + QString::fromUtf8(e.what());
    }
}

void BusinessProvider::addBusiness(const BusinessProfile& profile)
{
    qDebug().noquote() << QStringLiteral("Saving business profile: ") + profile.name + QStringLiteral(" (ID: ")
            + profile.id + QStringLiteral(")");
    try {
        _database.saveBusinessProfile(profile.toMap());
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("Error adding business: ") + QString::fromUtf8(e.what());
        throw;
    }
    loadBusinesses(); // never throws
}

void BusinessProvider::clear()
{
    _activeBusiness.reset();
    _businesses = {};
    _isLoading = false;
    emit changed();
}
