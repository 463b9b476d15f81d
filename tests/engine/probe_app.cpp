// A tiny application library for the engine and host tests. Its entry writes what it was given
// and what it sees to the file named by PROBE_REPORT, one "key=value" line each; the window's
// later showing is appended when it happens. With PROBE_CLOSE set it closes the window once shown.
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include "quillora_engine.h"

namespace {

void append(const QByteArray& line)
{
    QFile f(qEnvironmentVariable("PROBE_REPORT"));
    if (f.open(QIODevice::Append)) f.write(line + '\n');
}

class ShowWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            append("shown=1");
            if (qEnvironmentVariableIsSet("PROBE_CLOSE")) {
                auto* w = static_cast<QWidget*>(watched);
                QTimer::singleShot(0, w, [w] { w->close(); });
            }
        }
        return false;
    }
};

} // namespace

extern "C" QENGINE_EXPORT int QuilloraAppMain(const QEngineAppContext* context)
{
    append("argc=" + QByteArray::number(context->argc));
    for (int i = 0; i < context->argc; ++i) append("arg=" + QByteArray(context->argv[i]).toHex());
    const int plugins = QEngineGetPluginCount(context->engine);
    for (int i = 0; i < plugins; ++i) append("plugin=" + QByteArray(QEngineGetPluginName(context->engine, i)));
    auto* view = static_cast<QWidget*>(context->view);
    QWidget* top = view->window();
    append("visible_at_entry=" + QByteArray::number(top->isVisible() ? 1 : 0));
    append("has_service=" + QByteArray::number(QEngineLookupService(context->engine, "probe.service") ? 1 : 0));
    if (top != view) top->installEventFilter(new ShowWatcher(top));
    append("entry_done=1");
    return 0;
}
