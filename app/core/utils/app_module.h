// The modules of the application: what the first screens never need and what brings a large
// library with it (the camera, the charts, the PDF viewer, the workbook writer) is built as a
// library of its own, libapp_<name>.so in the folder of libapp.so, and loaded the first time it is
// used, so that starting the program never waits for those libraries.
//
// A module exports one function, `extern "C" const void* quillora_module_<name>()`, that returns
// its table: a struct of entry points declared in a header that both sides include, with the
// module's name as `kName`. A module stays loaded for the life of the process.
#pragma once

#include <QString>

namespace AppModule {

// The folder the modules are looked for in: that of the application library.
QString folder();

// The table of the module `name`, loading its library the first time. Throws AppException (with
// the loader's reason) when the library cannot be loaded or exports no table. Any thread.
const void* table(const char* name);

template <typename Table>
const Table& get()
{
    return *static_cast<const Table*>(table(Table::kName));
}

} // namespace AppModule

// Defines the exported function of a module that returns its table.
#define QUILLORA_MODULE_TABLE(name, Table, ...)                                                     \
    extern "C" __attribute__((visibility("default"))) const void* quillora_module_##name()         \
    {                                                                                              \
        static const Table table{__VA_ARGS__};                                                     \
        return &table;                                                                             \
    }
