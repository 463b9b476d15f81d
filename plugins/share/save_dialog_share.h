// The share sheet of the Linux desktop, which has no system-wide one: sharing files saves a copy
// where the user picks in a save dialog (one file: its name proposed in the Documents folder;
// several files: a folder to copy them into), from where any program can take them on; sharing
// a text puts it on the clipboard. Dialogs open with open(), so the event loop keeps running.
#pragma once

#include "platform/share.h"

class SaveDialogShare final : public Share {
public:
    // Done once every file is copied, as its own bytes, to the chosen place; Cancelled when the
    // user closed the dialog; Failed when a copy failed (the reason is logged; a file the copy
    // would have replaced is left as it was, and nothing of the copy is left). Into a chosen
    // folder no existing file is overwritten.
    void shareFiles(const QStringList& paths, const QString& text, std::function<void(PlatformOutcome)> done) override;
    // Copies the text to the clipboard; done(true).
    void shareText(const QString& text, std::function<void(PlatformOutcome)> done) override;
};
