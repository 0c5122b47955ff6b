#pragma once

#include <gepnt3d.h>

/**
 * What takes the listener's mouse picks: a window that waits for points from the 3D view. The
 * positioning dialog is one; a page of the project wizard may be another. The listener applies
 * the same pick rules to each (pickMode 0 none, 1 and 3 first points, 2 and 4 second points;
 * dragPhase 0 no rubber line; locationType 1 the single-point method).
 */
class PickTarget {
public:
    virtual int PickMode() const = 0;
    virtual void SetPickMode(int mode) = 0;
    virtual int DragPhase() const = 0;
    virtual void SetDragPhase(int phase) = 0;
    virtual int LocationType() const = 0;
    virtual bool IgnoreNextPickMiss() const = 0;
    virtual void SetIgnoreNextPickMiss(bool ignore) = 0;

    /** Stores world (world coordinates) into the point that mode names. */
    virtual void StorePickedPoint(const AcGePoint3d& world, int mode) = 0;
    /** Redraws the rubber line and its texts. */
    virtual void DrawDragLine() = 0;
    /** Removes the rubber line and its texts. */
    virtual void ClearDragFeedback() = 0;
    /** Shows the target's window again at the end of a pick. */
    virtual void ShowAgain() = 0;
    /** Ends the pending pick at the user's wish: its points as they were before it started,
     *  no rubber line nor texts left, pickMode and dragPhase 0, the window shown again. */
    virtual void CancelPick() = 0;

protected:
    ~PickTarget() = default;
};

/**
 * Makes target (null: none) the pick target consulted when the positioning dialog has no pick
 * pending. The target must stay valid until it is replaced or cleared.
 */
void SetSecondaryPickTarget(PickTarget* target);
/** The target set with SetSecondaryPickTarget, or null. */
PickTarget* SecondaryPickTarget();
