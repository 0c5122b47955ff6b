// A pick in the 3D view started by a pick button of the wizard's oblique-photography page.
#pragma once

#include <string>

#include <gepnt3d.h>
#include <gevec3d.h>

#include "frame/pick_target.h"
#include "locate/location_loader.h"
#include "qvz3d/platform_types.h"

class CLX3DDozoDavizad;

/**
 * Picks the two points of one side of one data set of the page: the first click gives point
 * 1, mouse moves draw a rubber line with two coordinate texts, the second click gives point 2.
 * Photography-side points are stored in the data set's own coordinates (through the
 * registration its files give), model-side points in model coordinates (world minus the
 * scene origin). The listener feeds the pick while the positioning dialog has none pending. A
 * miss ends it without storing anything. Before the photography side is picked, the data set
 * is shown as its files place it now: the host's own layer, when it shows this data set, is
 * built anew; otherwise the pick shows it in a layer of its own. The finished pick goes to the
 * entry it began for, wherever that has moved (see CLX3DDozoDavizad::OnPickFinished).
 */
class ObliquePagePick final : public PickTarget {
public:
    enum class Side { Photo, Model };

    explicit ObliquePagePick(CLX3DDozoDavizad& owner);
    virtual ~ObliquePagePick();
    ObliquePagePick(const ObliquePagePick&) = delete;
    ObliquePagePick& operator=(const ObliquePagePick&) = delete;

    /** Starts a pick of side for data set index of the page (the wizard is already hidden);
     *  a pick still running is abandoned first. */
    void Begin(int index, Side side);
    /** Ends a running pick at once: feedback and pick layer removed, nothing stored. */
    void Abandon();
    /** A pick is running. */
    bool Active() const { return active; }

    int PickMode() const override { return pickMode; }
    void SetPickMode(int mode) override;
    int DragPhase() const override { return dragPhase; }
    void SetDragPhase(int phase) override { dragPhase = phase; }
    int LocationType() const override { return 0; }
    bool IgnoreNextPickMiss() const override { return false; }
    void SetIgnoreNextPickMiss(bool) override {}
    void StorePickedPoint(const AcGePoint3d& world, int mode) override;
    void DrawDragLine() override;
    void ClearDragFeedback() override;
    void ShowAgain() override;
    /** Abandon, then the wizard shown again; the page's points were never touched. */
    void CancelPick() override;

private:
    void ShowPointText(QVZ3D::ObjectId& textId, const AcGePoint3d& modelPoint);
    bool ShowDatasetForPick();
    void RemovePickLayer();
    void Stop();

    CLX3DDozoDavizad& page;
    bool active = false;
    int pickMode = 0;
    int dragPhase = 0;
    unsigned entryId = 0;     ///< ObliqueDatasetEntry::id of the data set picked for
    std::string datasetPath;  ///< its folder when the pick began
    Side side = Side::Photo;
    AcGePoint3d point1;  ///< photography or model coordinates, by side
    AcGePoint3d point2;
    bool secondPointClicked = false;
    lx3d::DataSetPlacement placement;
    AcGeVector3d sceneOrigin;
    bool pickLayerAdded = false;
    QVZ3D::ObjectId text1Id{};
    QVZ3D::ObjectId text2Id{};
};
