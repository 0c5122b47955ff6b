#pragma once

/**
 * Registers step to run when the plug-in module is unloaded (the project wizard's release is
 * one). At unload the plug-in's open message boxes are closed first, then the listener and its
 * positioning dialog are destroyed, then the steps run, the last registered first. A step
 * registered twice runs once.
 */
void AtModuleUnload(void (*step)());

/** Runs the unload sequence once; the guard object of the module calls it. */
void RunModuleUnload();

/** The module's one guard: its destruction at unload runs RunModuleUnload. */
struct ModuleUnloadGuard {
    ModuleUnloadGuard() = default;
    ~ModuleUnloadGuard() { RunModuleUnload(); }
    ModuleUnloadGuard(const ModuleUnloadGuard&) = delete;
    ModuleUnloadGuard& operator=(const ModuleUnloadGuard&) = delete;
};
