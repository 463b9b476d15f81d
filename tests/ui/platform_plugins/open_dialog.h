// Finding the dialog a plug-in opened with open(): the visible top-level widget of that type,
// waited for while the event loop runs.
#pragma once

#include <QApplication>

#include "test_env.h"

template <class Dialog>
Dialog* openDialog()
{
    Dialog* found = nullptr;
    TestEnv::waitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<Dialog*>(w);
            if (dialog && dialog->isVisible()) found = dialog;
        }
        return found != nullptr;
    });
    return found;
}
