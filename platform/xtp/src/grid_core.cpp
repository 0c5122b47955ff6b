#include "grid_core.h"

#include <algorithm>

namespace lx3d::xtp {

GridCore::~GridCore()
{
    clear();
}

CXTPPropertyGridItem* GridCore::addCategory(LPCTSTR caption, CXTPPropertyGridItem* pCategory)
{
    if (!pCategory)
        pCategory = new CXTPPropertyGridItemCategory(caption);
    categories_.Append(pCategory);
    pCategory->AttachTo(this);
    rowsChanged();
    return pCategory;
}

void GridCore::clear()
{
    if (categories_.GetCount() == 0 && !selected_)
        return;
    if (observer_)
        observer_->rowsClearing();
    const bool hadSelection = selected_ != nullptr;
    selected_ = nullptr;
    // Rows tell the core when they die; while everything goes at once that is pointless work.
    clearing_ = true;
    categories_.RemoveAll();
    clearing_ = false;
    rowsChanged();
    if (hadSelection && observer_)
        observer_->selectionChanged(nullptr);
}

void GridCore::select(CXTPPropertyGridItem* item)
{
    if (item == selected_)
        return;
    selected_ = item;
    if (observer_)
        observer_->selectionChanged(item);
}

void GridCore::rowsChanged()
{
    if (observer_)
        observer_->rowsChanged();
}

void GridCore::rowDestroyed(CXTPPropertyGridItem* item)
{
    if (clearing_)
        return;
    if (observer_)
        observer_->rowsClearing();
    if (item == selected_)
        select(nullptr);
    rowsChanged();
}

void GridCore::collectVisible(std::vector<VisibleRow>& out) const
{
    out.clear();
    // Depth-first without recursion: a deep tree must not exhaust the stack.
    struct Frame {
        const CXTPPropertyGridItems* items;
        int next;
        int depth;
    };
    std::vector<Frame> stack{{&categories_, 0, 0}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.items->GetCount()) {
            stack.pop_back();
            continue;
        }
        CXTPPropertyGridItem* item = top.items->GetAt(top.next++);
        const int depth = top.depth;
        out.push_back({item, depth});
        if (item->IsExpanded() && item->HasChilds())
            stack.push_back({item->GetChilds(), 0, depth + 1});
    }
}

LRESULT GridCore::notify(WPARAM code, LPARAM object)
{
    // A copy: the owner may destroy the grid, and with it this core, while it handles this.
    Sink sink = sink_;
    return sink ? sink(code, object) : 0;
}

void GridCore::setDivider(double fraction)
{
    divider_ = std::clamp(fraction, 0.05, 0.95);
    if (observer_)
        observer_->rowsChanged();
}

}  // namespace lx3d::xtp
