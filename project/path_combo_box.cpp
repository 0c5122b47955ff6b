/*
 * Uses the list itself as the only store of recent paths: an entry's position tells how recently
 * it was used. The edit field is only overwritten by the prompt or by a selection made here.
 */
#include "project/path_combo_box.h"

PathComboBox::PathComboBox(LPCSTR promptText) : prompt(promptText) {}

void PathComboBox::ShowPrompt() { SetWindowText(prompt); }

void PathComboBox::OnGotFocus() {
    if (GetCount() == 0) SetCurSel(-1);
}

void PathComboBox::OnLostFocus() {
    if (GetCount() == 0) SetWindowText(prompt);
}

void PathComboBox::OnEntrySelected() {
    const int selected = GetCurSel();
    if (selected == CB_ERR) return;
    CString text;
    GetLBText(selected, text);
    DeleteString(selected);
    InsertString(0, text);
    SetCurSel(0);
}

void PathComboBox::InsertRecentEntry(LPCSTR text) {
    InsertString(0, text);
    SetCurSel(0);
    // Runs after the insertion: a sixth entry leaves the oldest at index 5, which goes, while the
    // selection at index 0 is untouched.
    if (GetCount() == kMaxEntries + 1) DeleteString(kMaxEntries);
}

CString PathComboBox::GetSelectedPath() const {
    CString text;
    const int selected = GetCurSel();
    if (selected != CB_ERR) GetLBText(selected, text);
    return text;
}
