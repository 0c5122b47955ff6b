// The property grid: categories of rows with captions and values, in-place buttons, and
// notifications to the owner window through XTPWM_PROPERTYGRID_NOTIFY.
#pragma once

#include <memory>

#include <xtp/image_manager.h>
#include <xtp/property_grid_item.h>

namespace lx3d::xtp {
class GridCore;
class PropertyGridWidget;
}

/** The grid's rows and settings live in this object; its widgets are built inside the window
 *  it is attached to (by Create, or by DDX_Control on a template's custom control). */
class CXTPPropertyGrid : public CWnd {
public:
    CXTPPropertyGrid();
    ~CXTPPropertyGrid() override;

    /** Creates the grid as child nID of pParentWnd at rect (parent client pixels). */
    BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwListStyle = 0);

    /** Appends a category row with the caption (or pCategory when given); returns it. */
    CXTPPropertyGridItem* AddCategory(LPCTSTR strCaption, CXTPPropertyGridItem* pCategory = NULL);
    /** Deletes every row (and their buttons); nothing is selected afterwards. */
    void ResetContent();
    /** The top-level rows in order. */
    CXTPPropertyGridItems* GetCategories() const;
    /** The selected row, NULL when none. */
    CXTPPropertyGridItem* GetSelectedItem() const;

    /** Divider between the caption and the value column, as a fraction of the width. */
    void SetViewDivider(double dDivider);
    /** Shows or hides the help area below the rows (shown unless switched off). */
    void ShowHelp(BOOL bShow = TRUE);
    BOOL IsHelpVisible() const;
    /** Images of the in-place buttons (SetIconIndex refers to their identifiers). */
    CXTPImageManager* GetImageManager() const { return m_pImageManager.get(); }

    /** The Qt side, for tests and the host's scripted runs; NULL without a window. */
    lx3d::xtp::PropertyGridWidget* GetGridWidget() const;

private:
    /** Builds the grid's widgets inside the attached window (once per window). */
    void Bind() const;
    LRESULT NotifyOwner(WPARAM code, LPARAM object);

    std::unique_ptr<CXTPImageManager> m_pImageManager;
    std::unique_ptr<lx3d::xtp::GridCore> m_pCore;
    struct Binding;
    std::unique_ptr<Binding> m_pBinding;  // the widgets in the window, which owns them
    bool m_bHelpVisible = true;
};
