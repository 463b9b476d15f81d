/*
 * Runs the team screen against the cloud document store. start registers a live query for the
 * accounts whose admin_id is the current user, and each answer goes to _membersAnswered, which
 * fills the row model and sets the list state. createMember passes the three typed fields to the
 * account service. openPermissions reads the owner's businesses once into _permissions,
 * setAssigned edits its selection, and savePermissions writes that selection back. Every cloud
 * callback holds the controller through a QPointer and returns at once when the controller is
 * gone.
 */
#include "manage_team_controller.h"

#include <QDebug>
#include <QPointer>

#include "platform/platform_services.h"
#include "services/auth_service.h"
#include "services/cloud_layout.h"

namespace {
const QString kUsers = QStringLiteral("users");
const QString kAdminId = QStringLiteral("admin_id");
const QString kAssigned = QStringLiteral("assigned_businesses");
const QString kErrorPrefix = QStringLiteral("Error: ");
} // namespace

ManageTeamController::ManageTeamController(AppScope& scope, QObject* parent) : ScreenController(scope, parent)
{
}

ManageTeamController::~ManageTeamController()
{
    // _watchId stays -1 unless start registered a query, so only a registered watch is undone.
    if (_watchId >= 0 && scope().platform && scope().platform->cloudDocuments)
        scope().platform->cloudDocuments->unwatch(_watchId);
}

void ManageTeamController::start()
{
    if (_started) return;
    // This is set before the checks, so a start that finds no user or no store is not tried again
    // by a later call.
    _started = true;
    const std::optional<QString> owner = scope().authService().getCurrentUserId();
    CloudDocuments* documents = scope().platform ? scope().platform->cloudDocuments : nullptr;
    // Having no user or no store is answered like a failed query: a warning is logged and the team
    // shows as empty.
    if (!owner || !documents) return _membersAnswered(QStringLiteral("nobody is signed in"), {});
    QPointer<ManageTeamController> self(this);
    _watchId = documents->watch(kUsers, kAdminId, *owner, [self](CloudError error, QList<CloudDocument> found) {
        if (!self) return;
        QList<QVariantMap> rows;
        for (const CloudDocument& d : found) {
            QVariantMap row = d.data;
            // Each row is the document's fields plus its document id under "id"; the id replaces
            // any "id" field the data holds.
            row.insert(QStringLiteral("id"), d.id());
            rows << row;
        }
        self->_membersAnswered(error ? error.toString() : QString(), rows);
    });
}

void ManageTeamController::_membersAnswered(const QString& error, const QList<QVariantMap>& rows)
{
    if (!error.isEmpty()) qWarning().noquote() << QStringLiteral("Team members could not be read: ") + error;
    // A failed read drops any rows it came with, so the list state moves from Loading to Empty.
    _members.setRows(error.isEmpty() ? rows : QList<QVariantMap>());
    _listState = _members.rowCount() > 0 ? ListState::Members : ListState::Empty;
    emit changed();
}

void ManageTeamController::createMember()
{
    // _creating refuses a second creation while one is still running.
    if (_creating) return;
    _creating = true;
    emit changed();
    onSettled(
        scope().authService().createTeamMember(newEmail.trimmed(), newName.trimmed(), newPassword.trimmed()), this,
        [this](const QVariantMap& result) {
            _creating = false;
            // A result without success leaves the three fields as they are, so the dialog can show
            // them again.
            if (!result.value(QStringLiteral("success")).toBool()) {
                emit changed();
                emit failed(kErrorPrefix + result.value(QStringLiteral("error")).toString());
                return;
            }
            newName.clear();
            newEmail.clear();
            newPassword.clear();
            emit changed();
            emit memberCreated();
            emit notice(scope().l10n().teamMemberCreatedSuccess());
        },
        [this](const AppError& error) {
            _creating = false;
            emit changed();
            report("Create a team member", error, kErrorPrefix);
        });
}

void ManageTeamController::openPermissions(
    const QString& memberId, const QString& memberName, const QStringList& assigned)
{
    const std::optional<QString> owner = scope().authService().getCurrentUserId();
    CloudDocuments* documents = scope().platform ? scope().platform->cloudDocuments : nullptr;
    if (!owner || !documents) return;
    QPointer<ManageTeamController> self(this);
    documents->list(cloud_layout::businessesCollection(*owner),
        [self, memberId, memberName, assigned](CloudError error, QList<CloudDocument> found) {
            if (!self) return;
            if (error) {
                self->report("Read the owner's businesses", AppError(error.toString()), kErrorPrefix);
                return;
            }
            Permissions p{memberId, memberName, {}, assigned};
            for (const CloudDocument& d : found)
                p.businesses << Business{d.id(), d.data.value(QStringLiteral("name")).toString()};
            self->_permissions = p;
            emit self->permissionsReady();
        });
}

void ManageTeamController::setAssigned(const QString& businessId, bool assigned)
{
    if (!_permissions) return;
    QStringList& selection = _permissions->selection;
    // Ticking appends only when the id is absent, and unticking removes every copy: from [a],
    // ticking b gives [a, b], and then unticking a gives [b].
    if (assigned && !selection.contains(businessId)) selection.append(businessId);
    if (!assigned) selection.removeAll(businessId);
    emit changed();
}

void ManageTeamController::savePermissions()
{
    CloudDocuments* documents = scope().platform ? scope().platform->cloudDocuments : nullptr;
    // _saving refuses a second save until the first one answers.
    if (!_permissions || !documents || _saving) return;
    _saving = true;
    const QString memberId = _permissions->memberId;
    QVariantList ids;
    for (const QString& id : _permissions->selection)
        ids << id;
    QPointer<ManageTeamController> self(this);
    // Only assigned_businesses is written, as a QVariantList of the selected ids in selection
    // order.
    documents->update(cloud_layout::accountDocument(memberId), {{kAssigned, ids}}, [self, memberId](CloudError error) {
        if (!self) return;
        self->_saving = false;
        if (error) {
            self->report("Save a member's businesses", AppError(error.toString()), kErrorPrefix);
            return;
        }
        // The choice is closed only if it still belongs to the member that was saved, so a choice
        // opened for another member in the meantime stays open; a failed save returns earlier and
        // keeps it open.
        if (self->_permissions && self->_permissions->memberId == memberId) self->_permissions.reset();
        emit self->permissionsSaved();
        emit self->notice(self->scope().l10n().permissionsUpdatedSuccess());
    });
}
