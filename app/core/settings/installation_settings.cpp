/*
 * One shared InstallationSettings, default-constructed on the first call; callers may assign it.
 */
#include "installation_settings.h"

InstallationSettings& InstallationSettings::current()
{
    static InstallationSettings settings;
    return settings;
}
