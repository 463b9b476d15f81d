// A print service of the test's own: the system's print scheduler (cupsd) run on a socket in a
// temporary folder, with queues whose device writes every job it is handed to a file, as it came,
// beside a line naming the job (title, copies, options). While it lives, the process's print
// clients (Qt's print dialog and the printing plug-in) talk to it alone.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cups/cups.h>

#include "test_env.h"

class PrivatePrintService {
public:
    static constexpr const char* kScheduler = "/usr/sbin/cupsd";

    PrivatePrintService()
    {
        const QDir root(_dir.path());
        for (const char* sub : {"spool", "tmp", "cache", "state", "out", "bin/backend", "bin/daemon"}) root.mkpath(sub);
        QFile::link("/usr/lib/cups/daemon/cups-exec", root.filePath("bin/daemon/cups-exec"));
        // capture:/path writes the document to /path, then the job's title, copies and options to
        // /path.job (so a test waits for the second).
        writeFile(root.filePath("bin/backend/capture"),
                  "#!/bin/sh\n"
                  "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; fi\n"
                  "out=\"${DEVICE_URI#capture:}\"\n"
                  "if [ -n \"$6\" ]; then cat \"$6\" > \"$out\"; else cat > \"$out\"; fi\n"
                  "printf '%s\\n%s\\n%s\\n' \"$3\" \"$4\" \"$5\" > \"$out.job\"\n",
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        _socket = root.filePath("cups.sock");
        writeFile(root.filePath("cupsd.conf"), "Listen " + _socket.toUtf8() +
                                                  "\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                                                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n");
        QByteArray files;
        for (const auto& [key, sub] : {std::pair{"ServerRoot", ""}, {"RequestRoot", "spool"}, {"TempDir", "tmp"},
                                       {"CacheDir", "cache"}, {"StateDir", "state"}, {"ErrorLog", "error_log"},
                                       {"AccessLog", "access_log"}, {"PageLog", "page_log"}, {"ServerBin", "bin"},
                                       {"Printcap", "printcap"}})
            files += QByteArray(key) + ' ' + (*sub ? root.filePath(sub) : root.path()).toUtf8() + '\n';
        writeFile(root.filePath("cups-files.conf"), files + "DataDir /usr/share/cups\n");

        _oldServer = qgetenv("CUPS_SERVER");
        qputenv("CUPS_SERVER", _socket.toUtf8());
        cupsSetServer(nullptr); // this thread reads the server from the environment again
        _scheduler.start(kScheduler, {"-f", "-c", root.filePath("cupsd.conf"), "-s", root.filePath("cups-files.conf")});
        _started = _scheduler.waitForStarted() && TestEnv::waitUntil([&] { return QFile::exists(_socket); });
    }

    ~PrivatePrintService()
    {
        if (_scheduler.state() != QProcess::NotRunning) {
            _scheduler.terminate();
            _scheduler.waitForFinished();
        }
        if (_oldServer.isNull()) qunsetenv("CUPS_SERVER");
        else qputenv("CUPS_SERVER", _oldServer);
        cupsSetServer(nullptr);
    }

    bool started() const { return _started; }
    QString log() const
    {
        QFile f(QDir(_dir.path()).filePath("error_log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Adds a queue that hands its jobs, unchanged, to the capture device; the file a job will be
    // written to, or the empty text when the service refused the queue.
    QString addQueue(const QString& name, bool accepting = true)
    {
        const QString out = QDir(_dir.path()).filePath("out/" + name + ".job-document");
        char uri[1024];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                         name.toUtf8().constData());
        ipp_t* request = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, ("capture:" + out).toUtf8().constData());
        ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-accepting-jobs", accepting);
        ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
        ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
        return cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE ? out : QString();
    }

private:
    static void writeFile(const QString& path, const QByteArray& bytes,
                          QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                 QFileDevice::ReadGroup | QFileDevice::ReadOther)
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        f.setPermissions(permissions);
    }

    QTemporaryDir _dir;
    QString _socket;
    QByteArray _oldServer;
    QProcess _scheduler;
    bool _started = false;
};
