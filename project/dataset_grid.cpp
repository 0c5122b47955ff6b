// The data-set grid of the oblique-photography page: building its rows, finding a row's data
// set again, and the grid's notifications.
#include <shlwapi.h>

#include "locate/number_text.h"
#include "project/browse_folder.h"
#include "project/oblique_page.h"
#include "project/wizard_texts.h"
#include "resources/resource.h"

namespace {
constexpr int kPickButtonWidth = 20;
constexpr double kDividerFraction = 0.3;

// Used for display only: the point rows are read-only and never parsed back, so rounding here does
// not touch the stored coordinates.
CString CoordinateText(double value) { return CString(lx3d::FormatFixed(value, 3).c_str()); }

CXTPPropertyGridItem* AddReadOnly(CXTPPropertyGridItem* parent, LPCSTR caption, LPCSTR value) {
    CXTPPropertyGridItem* row = parent->AddChildItem(new CXTPPropertyGridItem(caption, value));
    row->SetReadOnly(TRUE);
    return row;
}

// The same two ids recur in every category. OnGridNotify tells the photography side from the model
// side by them, and needs DatasetIndexOfItem to learn which data set is meant.
CXTPPropertyGridItem* AddSide(CXTPPropertyGridItem* parent, LPCSTR caption, UINT rowId,
                              UINT buttonId) {
    CXTPPropertyGridItem* side = parent->AddChildItem(new CXTPPropertyGridItem(caption));
    side->SetID(rowId);
    CXTPPropertyGridInplaceButton* button =
        side->GetInplaceButtons()->AddButton(new CXTPPropertyGridInplaceButton(buttonId));
    button->SetIconIndex(ID_IMAGE_PICK);
    button->SetWidth(kPickButtonWidth);
    return side;
}
}  // namespace

void CLX3DDozoDavizad::SetUpDatasetGrid() {
    datasetGrid.ShowHelp(FALSE);
    datasetGrid.SetViewDivider(kDividerFraction);
    // Registers the icon under ID_IMAGE_PICK, the index AddSide gives its buttons; OnInitDialog
    // does this before the first rebuild.
    datasetGrid.GetImageManager()->SetIcon(IDI_PICK, ID_IMAGE_PICK, CSize(0, 0), xtpImageNormal);
}

void CLX3DDozoDavizad::AddPointRows(CXTPPropertyGridItem* parent, LPCSTR caption,
                                    const AcGePoint3d& point) {
    const CString x = CoordinateText(point.x);
    const CString y = CoordinateText(point.y);
    const CString z = CoordinateText(point.z);
    CXTPPropertyGridItem* row = AddReadOnly(parent, caption, x + "," + y + "," + z);
    AddReadOnly(row, "X", x);
    AddReadOnly(row, "Y", y);
    AddReadOnly(row, "Z", z);
}

// Destroys every existing row, so item pointers taken earlier are dead afterwards; callers carry
// an index across the call and use only the returned row. Passing -1 matches no data set and
// yields null.
CXTPPropertyGridItem* CLX3DDozoDavizad::RebuildDatasetGrid(int selectIndex) {
    datasetGrid.ResetContent();
    if (datasets.empty()) return nullptr;

    CXTPPropertyGridItem* result = nullptr;
    for (size_t i = 0; i < datasets.size(); ++i) {
        const ObliqueDataset& data = datasets[i].dataset;
        const int number = static_cast<int>(i) + 1;

        CString caption;
        caption.Format(wizard_text::kDatasetCategory, number);
        CXTPPropertyGridItem* category = datasetGrid.AddCategory(caption);

        // Must stay the first child of its category: DatasetIndexOfItem reads the child at
        // position 0 to find the data set again.
        category->AddChildItem(new CXTPPropertyGridItemNumber(wizard_text::kRowNumber, number))
            ->SetReadOnly(TRUE);

        // Left editable, unlike the number and point rows; a typed change comes back through
        // OnGridNotify to OnPathTyped.
        CXTPPropertyGridItem* path = category->AddChildItem(
            new CXTPPropertyGridItem(wizard_text::kRowPath, data.path.c_str()));
        path->SetID(ID_GRID_PATH_ROW);
        path->GetInplaceButtons()
            ->AddButton(new CXTPPropertyGridInplaceButton(ID_GRID_PATH_BUTTON))
            ->SetCaption("... ");
        if (static_cast<int>(i) == selectIndex) result = path;

        CXTPPropertyGridItem* positioning =
            category->AddChildItem(new CXTPPropertyGridItem(wizard_text::kRowPositioning));

        CXTPPropertyGridItem* photo = AddSide(positioning, wizard_text::kRowPhotoSide,
                                              ID_GRID_PHOTO_ROW, ID_GRID_PHOTO_BUTTON);
        AddPointRows(photo, wizard_text::kRowPoint1, data.photoPoint1);
        AddPointRows(photo, wizard_text::kRowPoint2, data.photoPoint2);
        photo->Expand();

        CXTPPropertyGridItem* model = AddSide(positioning, wizard_text::kRowModelSide,
                                              ID_GRID_MODEL_ROW, ID_GRID_MODEL_BUTTON);
        AddPointRows(model, wizard_text::kRowPoint1, data.modelPoint1);
        AddPointRows(model, wizard_text::kRowPoint2, data.modelPoint2);

        model->Expand();
        positioning->Expand();
        category->Expand();
    }
    return result;
}

// Works for a row at any depth: it climbs to the category, then reads that category's number row.
int CLX3DDozoDavizad::DatasetIndexOfItem(CXTPPropertyGridItem* row) const {
    if (row == nullptr) return -1;
    CXTPPropertyGridItem* top = row;
    while (top->GetParentItem() != nullptr) top = top->GetParentItem();
    CXTPPropertyGridItem* number = top->GetChilds()->GetAt(0);
    if (number == nullptr) return -1;
    // Shown numbers start at 1, so "3" gives index 2. Text without a number reads as 0 and gives
    // -1, which callers reject with their range check.
    return StrToIntA(number->GetValue()) - 1;
}

LRESULT CLX3DDozoDavizad::OnGridNotify(WPARAM code, LPARAM object) {
    // The code decides what object points to, a row here and a button below, so it has to be
    // tested before the cast.
    if (code == XTP_PGN_ITEMVALUE_CHANGED) {
        OnPathTyped(reinterpret_cast<CXTPPropertyGridItem*>(object));
        return 0;
    }
    if (code != XTP_PGN_INPLACEBUTTONDOWN) return 0;

    auto* button = reinterpret_cast<CXTPPropertyGridInplaceButton*>(object);
    if (button == nullptr || button->GetItem() == nullptr) return 0;
    CXTPPropertyGridItem* row = button->GetItem();
    const UINT rowId = row->GetID();
    const UINT buttonId = button->GetID();
    const int index = DatasetIndexOfItem(row);
    if (index < 0 || index >= static_cast<int>(datasets.size())) return 0;
    currentDataset = index;

    if (rowId == ID_GRID_PATH_ROW && buttonId == ID_GRID_PATH_BUTTON) {
        const CString folder = BrowseFolder(this);
        if (!folder.IsEmpty()) {
            // From here only index is used, because the rebuild destroys the row and button that
            // sent the notification.
            SetDatasetPath(index, folder.str());
            if (CXTPPropertyGridItem* path = RebuildDatasetGrid(index)) path->Select();
        }
    } else if (rowId == ID_GRID_PHOTO_ROW && buttonId == ID_GRID_PHOTO_BUTTON) {
        // Hiding and setting the flag come before Begin because Begin can fail at once when the
        // data set cannot be shown; it then clears the flag and shows the wizard again. In the
        // other order the wizard would stay hidden with a pick still marked pending.
        GetParent()->ShowWindow(SW_HIDE);
        photoPickPending = TRUE;
        pick.Begin(index, ObliquePagePick::Side::Photo);
    } else if (rowId == ID_GRID_MODEL_ROW && buttonId == ID_GRID_MODEL_BUTTON) {
        GetParent()->ShowWindow(SW_HIDE);
        modelPickPending = TRUE;
        pick.Begin(index, ObliquePagePick::Side::Model);
    }
    return 0;
}

void CLX3DDozoDavizad::OnPathTyped(CXTPPropertyGridItem* row) {
    if (row == nullptr || row->GetID() != ID_GRID_PATH_ROW) return;
    const int index = DatasetIndexOfItem(row);
    if (index < 0 || index >= static_cast<int>(datasets.size())) return;
    // The text is copied out before the rebuild deletes the row.
    CString typed = row->GetValue();
    typed.Trim();
    // An emptied row means "never mind": the old folder comes back with the rebuild.
    if (!typed.IsEmpty()) SetDatasetPath(index, typed.str());
    if (CXTPPropertyGridItem* path = RebuildDatasetGrid(index)) path->Select();
}

// Expects an index already checked against the list, and leaves the rebuild to the caller. The
// model side is kept, since its points do not depend on the folder.
void CLX3DDozoDavizad::SetDatasetPath(int index, const std::string& path) {
    ObliqueDatasetEntry& entry = datasets[static_cast<size_t>(index)];
    // The comparison is exact, so re-entering the same text keeps the picks, while a change of
    // letter case alone drops the photography side.
    if (entry.dataset.path == path) return;
    entry.dataset.path = path;
    // Written into the new folder, points picked on the old data set would misplace it.
    entry.dataset.photoPoint1 = AcGePoint3d();
    entry.dataset.photoPoint2 = AcGePoint3d();
    // This flag, not the zeroed points, marks the side as missing: GetDatasets reports pointsSet
    // as false until it is picked again.
    entry.photoSidePicked = false;
}
