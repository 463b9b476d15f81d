/*
 * Fills the service pointers by asking the engine for the object published under each interface's
 * kServiceKey and casting it to that interface.
 */
#include "platform_services.h"

#include "quillora_engine.h"

namespace {
template <class T>
void lookup(QEngineRef engine, T*& slot)
{
    // The cast from the engine's untyped pointer is unchecked, so whatever is published under the
    // key must be an object of type T.
    slot = static_cast<T*>(QEngineLookupService(engine, T::kServiceKey));
}
} // namespace

void PlatformServices::loadFromEngine(void* enginePtr)
{
    auto engine = static_cast<QEngineRef>(enginePtr);
    lookup(engine, cloudApp);
    lookup(engine, cloudDocuments);
    lookup(engine, cloudAccount);
    lookup(engine, cloudFiles);
    lookup(engine, filePicker);
    lookup(engine, secureStore);
    lookup(engine, biometric);
    lookup(engine, printing);
    lookup(engine, share);
    lookup(engine, urlLauncher);
}
