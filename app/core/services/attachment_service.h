// The attachment store: copies of the documents attached to purchase bills, kept in the folder
// "attachments" inside the user's documents folder so they outlive the place they were picked
// from. Stored files are named by a new UUID plus the source's extension. Stateless.
//
// Calls are synchronous: each is one local file copy or folder check, like the store's calls.
#pragma once

#include <QString>

#include <optional>

class AttachmentService {
public:
    // Copies the file into the attachments folder and gives the copy's path; the source stays.
    // Nothing when the source is not an existing file or the copy fails (the failure goes to the
    // debug output); the caller then keeps the bill without a stored attachment.
    static std::optional<QString> persistAttachment(const QString& sourcePath);
    // The same copy for a caller that tells the user why it failed: throws AppException with the
    // reason (no such file, no attachments folder, the copy's own error).
    static QString copyIn(const QString& sourcePath);

    // True when the path, made absolute and normalised, is the attachments folder itself or lies
    // below it: the folder's path must be followed by a separator, so a sibling folder such as
    // "attachments-old" is outside. Case counts. Creates the folder when missing; throws
    // AppException when the documents folder is unknown or the folder cannot be made.
    static bool isPersistent(const QString& path);

    // The attachments folder itself (the restore writes downloaded attachments there). Created
    // when missing; throws AppException as isPersistent does.
    static QString attachmentFolder() { return _attachmentDir(); }

private:
    // <documents folder>/attachments, created with any missing parents. Throws AppException.
    static QString _attachmentDir();
};
