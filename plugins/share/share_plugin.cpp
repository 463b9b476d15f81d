// Registration entry of the share plug-in: publishes the desktop's save-a-copy share.
#include "plugin_registrations.h"
#include "plugin_support.h"
#include "share/save_dialog_share.h"

void SharePluginRegister(QEnginePluginRegistrarRef registrar)
{
    publishService<Share>(registrar, new SaveDialogShare);
}
