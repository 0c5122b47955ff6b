#pragma once

#include <cstdint>

#include <gepnt3d.h>

class PickTarget;

/** The host's pick under the mouse cursor: hit, and then the point in world coordinates. */
struct MousePick {
    bool hit = false;
    AcGePoint3d point;
};

/** Asks the host for the scene point under the mouse cursor. */
MousePick PickAtMouse();

/**
 * A click in the 3D view while target waits for a point (its pickMode is not 0): stores the
 * picked point and moves the pick on, or ends it. False when the pick failed and was ended.
 */
bool DispatchClickPick(PickTarget& target);

/**
 * A mouse move while target shows a rubber line (its dragPhase is not 0): the free end follows
 * the mouse, redrawn only when more than 10 ms (unsigned 32-bit tick arithmetic) have passed
 * since lastRedrawTick, the tick count at the end of the last redraw; a redraw sets it, a move
 * that draws nothing leaves it.
 */
void DispatchMovePick(PickTarget& target, uint32_t& lastRedrawTick);
