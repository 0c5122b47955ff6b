// The state behind one property grid, apart from its widgets: the categories, the selected
// row, the divider and the owner to notify. The view reads it and asks it to act.
#pragma once

#include <functional>
#include <vector>

#include <xtp/property_grid_item.h>

namespace lx3d::xtp {

/** What the grid's view needs to hear from the rows. */
class GridObserver {
public:
    virtual ~GridObserver() = default;
    /** Rows were added or removed, or a row was expanded or collapsed. */
    virtual void rowsChanged() = 0;
    /** The selection moved (to NULL when nothing is selected). */
    virtual void selectionChanged(CXTPPropertyGridItem* item) = 0;
    /** Rows are about to be deleted: drop every reference to rows (editor, pressed button). */
    virtual void rowsClearing() = 0;
};

/** One shown row: the item and its nesting depth. */
struct VisibleRow {
    CXTPPropertyGridItem* item;
    int depth;
};

class GridCore {
public:
    /** Receives XTPWM_PROPERTYGRID_NOTIFY: (code, object) and answers the message's result. */
    using Sink = std::function<LRESULT(WPARAM, LPARAM)>;

    GridCore() = default;
    GridCore(const GridCore&) = delete;
    GridCore& operator=(const GridCore&) = delete;
    ~GridCore();

    CXTPPropertyGridItems* categories() { return &categories_; }
    /** Appends pCategory (a new category row when NULL) as the last top-level row. */
    CXTPPropertyGridItem* addCategory(LPCTSTR caption, CXTPPropertyGridItem* pCategory);
    /** Deletes every row; the selection becomes empty. */
    void clear();

    CXTPPropertyGridItem* selected() const { return selected_; }
    /** Selects item (NULL: nothing). */
    void select(CXTPPropertyGridItem* item);

    /** Rows changed: the view lays them out again before it next paints. */
    void rowsChanged();
    /** Called by a row's destructor. */
    void rowDestroyed(CXTPPropertyGridItem* item);

    /** The rows a reader sees from top to bottom: every category and the children of
     *  expanded rows whose ancestors are all expanded. */
    void collectVisible(std::vector<VisibleRow>& out) const;

    /** Sends the grid's notification to its owner; 0 when there is none. */
    LRESULT notify(WPARAM code, LPARAM object);

    void setSink(Sink sink) { sink_ = std::move(sink); }
    void setObserver(GridObserver* observer) { observer_ = observer; }

    double divider() const { return divider_; }
    void setDivider(double fraction);

private:
    CXTPPropertyGridItems categories_;
    CXTPPropertyGridItem* selected_ = nullptr;
    GridObserver* observer_ = nullptr;
    Sink sink_;
    double divider_ = 0.5;
    bool clearing_ = false;
};

}  // namespace lx3d::xtp
