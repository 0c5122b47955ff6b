#pragma once

#include <string>

#include "qvz3d/entry.h"

namespace lx3d::testhost {

/** A plug-in module loaded with dlopen, as a host loads it. */
class PluginModule {
public:
    PluginModule() = default;
    ~PluginModule() { Unload(); }
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    /** The plug-in of this build tree (lib/libLX3DCreatePrj.so). */
    static std::string DefaultPath();

    /** Loads path and looks up the entry point; false with error filled when either fails. */
    bool Load(const std::string& path, std::string* error = nullptr);
    /** dlclose; afterwards the module may be gone from the process. */
    void Unload();
    bool IsLoaded() const { return handle_ != nullptr; }
    /** Whether path is mapped in the process now (dlopen with RTLD_NOLOAD). */
    static bool IsResident(const std::string& path);

    QVZ3D::EntryPointFunction EntryPoint() const { return entry_; }
    /** The exported wizard opener, or null. */
    void (*WizardOpener() const)();
    /** Any exported symbol, or null. */
    void* Symbol(const char* name) const;

private:
    void* handle_ = nullptr;
    QVZ3D::EntryPointFunction entry_ = nullptr;
};

}  // namespace lx3d::testhost
