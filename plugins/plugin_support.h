// Publishing a C++ service object through the engine's C registrar.
#pragma once

#include "quillora_engine.h"

template <class Interface, class Impl>
void publishService(QEnginePluginRegistrarRef registrar, Impl* service)
{
    Interface* asInterface = service;
    QEnginePluginRegistrarPublishService(registrar, Interface::kServiceKey, asInterface,
                                         [](void* p) { delete static_cast<Interface*>(p); });
}
