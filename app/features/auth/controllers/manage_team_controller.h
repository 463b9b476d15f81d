// The rules of team management. The owner's members are a live query of the account documents
// whose "admin_id" is the current user (kept while the controller lives); a failed query shows as
// an empty team. Creating a member goes through the account service with the three fields of the
// add-member dialog, which outlive the dialog until a creation succeeds. The businesses a member may
// use are chosen from the owner's business documents in the cloud, read once when the choice is
// opened, and saved as the member document's "assigned_businesses" (that field only).
//
// Failures of a creation and of a permission save say "Error: " and the reason, and leave the
// state as it was (the dialog stays open with what was typed or ticked).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

#include "core/screen_controller.h"
#include "core/widgets/row_list_model.h"

class ManageTeamController : public ScreenController {
    Q_OBJECT
public:
    enum class ListState { Loading, Members, Empty };
    // A business the owner may assign: its document id and "name" (empty when it has none).
    struct Business {
        QString id;
        QString name;
    };
    // The choice of businesses for one member while its dialog is open.
    struct Permissions {
        QString memberId;
        QString memberName;
        QList<Business> businesses;
        QStringList selection; // ids in the order they were kept or ticked
    };

    explicit ManageTeamController(AppScope& scope, QObject* parent = nullptr);
    ~ManageTeamController() override;

    // Starts the live query; a second call does nothing.
    void start();
    ListState listState() const { return _listState; }
    // Rows: "id", "name", "email", "assigned_businesses" as the member documents hold them.
    RowListModel& members() { return _members; }
    const RowListModel& members() const { return _members; }

    // --- add a member ------------------------------------------------------------------------
    QString newName, newEmail, newPassword;
    bool isCreating() const { return _creating; }
    void createMember();

    // --- a member's businesses -----------------------------------------------------------------
    // Reads the owner's businesses, then opens the choice (permissionsReady). Nothing happens
    // without a current user.
    void openPermissions(const QString& memberId, const QString& memberName, const QStringList& assigned);
    const std::optional<Permissions>& permissions() const { return _permissions; }
    void setAssigned(const QString& businessId, bool assigned);
    void savePermissions();
    void closePermissions() { _permissions.reset(); }

signals:
    void memberCreated(); // the add-member dialog closes
    void permissionsReady(); // the choice is open: show its dialog
    void permissionsSaved(); // the choice dialog closes

private:
    void _membersAnswered(const QString& error, const QList<QVariantMap>& rows);

    RowListModel _members;
    ListState _listState = ListState::Loading;
    int _watchId = -1;
    bool _started = false;
    bool _creating = false;
    bool _saving = false;
    std::optional<Permissions> _permissions;
};
