/*
 * Reads VmRSS or VmHWM from /proc/self/status and turns its kilobytes into megabytes. resetPeak
 * writes "5" to /proc/self/clear_refs and succeeds only if that one byte is written.
 */
#include "process_memory.h"

#include <QFile>

namespace {

double statusFieldMb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QByteArray name = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith(name)) continue;
        // "VmHWM:	  123456 kB"
        return line.mid(name.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

} // namespace

double ProcessMemory::residentMb()
{
    return statusFieldMb("VmRSS");
}

double ProcessMemory::peakMb()
{
    return statusFieldMb("VmHWM");
}

bool ProcessMemory::resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}
