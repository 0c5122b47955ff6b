/*
 * Keeps a single borrowed pointer, null until one is set; ownership stays with the caller.
 */
#include "frame/pick_target.h"

namespace {
PickTarget* secondaryTarget = nullptr;
}

void SetSecondaryPickTarget(PickTarget* target) { secondaryTarget = target; }
PickTarget* SecondaryPickTarget() { return secondaryTarget; }
