/*
 * Edits an ordered list of index files shown in a report control. The vector indexEntries is the
 * data and the report only its picture: adding, deleting and moving change the vector and then
 * rebuild all rows, while a click on a check mark goes the other way, from the report into the
 * vector. Both directions rely on a row's index being the entry's position. GetIndexEntries hands
 * out the vector, so its order is the order the caller receives.
 */
#include "project/urbis_page.h"

#include <utility>

#include <afxdlgs.h>

#include "project/wizard_texts.h"
#include "resources/resource.h"

namespace {
// Column numbers are also item positions within a record, so RefreshIndexList has to add the check
// mark first and the path second.
constexpr int kIndexedItem = 0;
constexpr int kFileItem = 1;

// Open-file dialog options: no read-only box, overwrite prompt, keep the current folder.
constexpr DWORD kOpenFileFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
}  // namespace

IMPLEMENT_DYNAMIC(CLX3DUrbisDlg, CDialog)

CLX3DUrbisDlg::CLX3DUrbisDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CLX3DUrbisDlg::~CLX3DUrbisDlg() = default;

BOOL CLX3DUrbisDlg::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    return CDialog::Create(nIDTemplate, pParentWnd);
}

void CLX3DUrbisDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BTN_URBIS_ADD, addButton);
    DDX_Control(pDX, IDC_BTN_URBIS_DELETE, deleteButton);
    DDX_Control(pDX, IDC_BTN_URBIS_UP, moveUpButton);
    DDX_Control(pDX, IDC_BTN_URBIS_DOWN, moveDownButton);
    DDX_Control(pDX, IDC_REPORT_URBIS, indexList);
}

// clang-format off
BEGIN_MESSAGE_MAP(CLX3DUrbisDlg, CDialog)
    ON_BN_CLICKED(IDC_BTN_URBIS_ADD, &CLX3DUrbisDlg::OnAddIndexFile)
    ON_BN_CLICKED(IDC_BTN_URBIS_DELETE, &CLX3DUrbisDlg::OnDeleteIndexFile)
    ON_BN_CLICKED(IDC_BTN_URBIS_UP, &CLX3DUrbisDlg::OnMoveIndexUp)
    ON_BN_CLICKED(IDC_BTN_URBIS_DOWN, &CLX3DUrbisDlg::OnMoveIndexDown)
    ON_NOTIFY(XTP_NM_REPORT_CHECKED, IDC_REPORT_URBIS, &CLX3DUrbisDlg::OnIndexChecked)
END_MESSAGE_MAP()
// clang-format on

BOOL CLX3DUrbisDlg::OnInitDialog() {
    // The base call attaches the button and report members to their windows through
    // DoDataExchange; icons and columns can be set only after it.
    CDialog::OnInitDialog();
    addButton.SetIcon(CSize(16, 16), IDI_ADD);
    deleteButton.SetIcon(CSize(16, 16), IDI_DELETE);
    moveUpButton.SetIcon(CSize(16, 16), IDI_MOVE_UP);
    moveDownButton.SetIcon(CSize(16, 16), IDI_MOVE_DOWN);
    InitIndexColumns();
    RefreshIndexList();
    return TRUE;
}

void CLX3DUrbisDlg::InitIndexColumns() {
    // Rows map to entries by position, so the report never reorders them on a header click.
    indexList.AddColumn(new CXTPReportColumn(kIndexedItem, wizard_text::kColumnIndexed, 150, TRUE,
                                             XTP_REPORT_NOICON, TRUE, TRUE));
    indexList.AddColumn(new CXTPReportColumn(kFileItem, wizard_text::kColumnFile, 800, TRUE,
                                             XTP_REPORT_NOICON, TRUE, TRUE));
}

void CLX3DUrbisDlg::RefreshIndexList() {
    indexList.ResetContent(FALSE);
    for (const UrbisIndexEntry& entry : indexEntries) {
        // The report takes over the records added to it, and a record its items, so nothing here
        // deletes them.
        auto* record = new CXTPReportRecord;
        CXTPReportRecordItem* mark = record->AddItem(new CXTPReportRecordItem);
        mark->HasCheckbox(TRUE);
        mark->SetChecked(entry.indexed ? TRUE : FALSE);
        mark->SetAlignment(xtpColumnIconCenter);
        record->AddItem(new CXTPReportRecordItemText(entry.path.c_str()));
        indexList.AddRecord(record);
    }
    // Builds the visible rows from the records; without it the new records would not show.
    indexList.Populate();
}

std::vector<UrbisIndexEntry> CLX3DUrbisDlg::GetIndexEntries() const { return indexEntries; }

int CLX3DUrbisDlg::FirstSelectedRow() const {
    CXTPReportSelectedRows* selected = indexList.GetSelectedRows();
    // Covers both a missing selection object and an empty one. When several rows are selected,
    // only the first in the selection counts, so a delete removes one entry.
    if (selected == nullptr || selected->GetCount() == 0) return -1;
    return selected->GetAt(0)->GetIndex();
}

void CLX3DUrbisDlg::OnAddIndexFile() {
    CFileDialog dialog(TRUE, nullptr, nullptr, kOpenFileFlags, wizard_text::kIndexFileFilter);
    if (dialog.DoModal() != IDOK) return;
    UrbisIndexEntry entry;
    // A new file starts unmarked at the end of the list; it becomes indexed only when the user
    // checks its box.
    entry.indexed = false;
    entry.path = dialog.GetPathName().str();
    indexEntries.push_back(std::move(entry));
    RefreshIndexList();
}

void CLX3DUrbisDlg::OnDeleteIndexFile() {
    const int row = FirstSelectedRow();
    // Without a selection the row is -1 and the click does nothing, with no message, unlike the
    // move buttons. The upper bound keeps the erase inside the vector.
    if (row < 0 || row >= static_cast<int>(indexEntries.size())) return;
    indexEntries.erase(indexEntries.begin() + row);
    RefreshIndexList();
}

// Both positions must be valid, which the two callers check first. The rebuild replaces all rows,
// so the row to focus is fetched after it; a row pointer taken earlier would belong to the old
// set. Focusing position to makes the focus follow the moved entry.
void CLX3DUrbisDlg::MoveEntry(int from, int to) {
    std::swap(indexEntries[static_cast<size_t>(from)], indexEntries[static_cast<size_t>(to)]);
    RefreshIndexList();
    if (CXTPReportRow* row = indexList.GetRows()->GetAt(to)) indexList.SetFocusedRow(row);
}

void CLX3DUrbisDlg::OnMoveIndexUp() {
    const int row = FirstSelectedRow();
    if (row < 0) {
        MessageBox(wizard_text::kNothingToMove, wizard_text::kCaptionNotice,
                   MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (row == 0) {
        MessageBox(wizard_text::kAlreadyFirst, wizard_text::kCaptionNotice,
                   MB_OK | MB_ICONINFORMATION);
        return;
    }
    MoveEntry(row, row - 1);
}

void CLX3DUrbisDlg::OnMoveIndexDown() {
    const int row = FirstSelectedRow();
    if (row < 0) {
        MessageBox(wizard_text::kNothingToMove, wizard_text::kCaptionNotice,
                   MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The size is converted to int before 1 is subtracted, so an empty list gives -1 instead of
    // wrapping to a huge unsigned value. With three entries, row 2 is the last and stops here,
    // while row 1 goes on to swap with row 2.
    if (row >= static_cast<int>(indexEntries.size()) - 1) {
        MessageBox(wizard_text::kAlreadyLast, wizard_text::kCaptionNotice,
                   MB_OK | MB_ICONINFORMATION);
        return;
    }
    MoveEntry(row, row + 1);
}

void CLX3DUrbisDlg::OnIndexChecked(NMHDR* pNotifyStruct, LRESULT* pResult) {
    // The message map binds this handler to XTP_NM_REPORT_CHECKED alone, whose notification
    // structure begins with the NMHDR; that makes the cast valid.
    auto* notify = reinterpret_cast<XTP_NM_REPORTRECORDITEM*>(pNotifyStruct);
    if (notify->pRow != nullptr && notify->pItem != nullptr) {
        const int row = notify->pRow->GetIndex();
        // Takes the mark's present state from the item rather than flipping the stored flag, so
        // the two stay equal. The report already shows the change, so no rebuild is needed.
        if (row >= 0 && row < static_cast<int>(indexEntries.size()))
            indexEntries[static_cast<size_t>(row)].indexed = notify->pItem->IsChecked() != FALSE;
    }
    if (pResult != nullptr) *pResult = 0;
}
