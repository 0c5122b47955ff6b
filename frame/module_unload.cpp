#include "frame/module_unload.h"

#include <algorithm>
#include <vector>

#include "frame/listener.h"
#include "lx3d/ui/prompts.h"

namespace {
// A plain pointer is ready before any static object is built and needs no destructor of its
// own, so registrations made during static initialisation are never lost.
std::vector<void (*)()>* steps = nullptr;
bool unloaded = false;
}  // namespace

void AtModuleUnload(void (*step)()) {
    if (step == nullptr || unloaded) return;
    if (steps == nullptr) steps = new std::vector<void (*)()>();
    if (std::find(steps->begin(), steps->end(), step) == steps->end()) steps->push_back(step);
}

void RunModuleUnload() {
    if (unloaded) return;
    unloaded = true;
    // A message box still open would call back into this module once its code is gone, and a
    // worker waiting for one would never return into it.
    lx3d::ui::CloseOpenMessageBoxes();
    DestroyListener();
    if (steps != nullptr) {
        for (auto it = steps->rbegin(); it != steps->rend(); ++it) (*it)();
        delete steps;
        steps = nullptr;
    }
}
