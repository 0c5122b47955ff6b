// Drop-down combo box of recent paths under a prompt text.
#pragma once

#include <afxwin.h>

/** A drop-down combo box whose list holds full paths, the most recent first, at most
 *  kMaxEntries. While the list is empty the edit field shows the owner's prompt. The owner's
 *  value is always the selected list entry; text typed into the edit field is never used. The
 *  owning dialog routes the control's focus and selection notifications to the On... rules. */
class PathComboBox : public CComboBox {
public:
    static constexpr int kMaxEntries = 5;

    explicit PathComboBox(LPCSTR promptText);

    /** The edit field shows the prompt (the owner's OnInitDialog). */
    void ShowPrompt();
    /** Gets the focus: with an empty list the selection is cleared, which empties the edit. */
    void OnGotFocus();
    /** Loses the focus: with an empty list the prompt comes back, whatever was typed. */
    void OnLostFocus();
    /** The user selected an entry: it moves to the top and stays selected. */
    void OnEntrySelected();
    /** Puts text first and selects it; the oldest entry goes when the list would exceed
     *  kMaxEntries. The same path may stand in the list more than once. */
    void InsertRecentEntry(LPCSTR text);
    /** Text of the selected list entry; the empty text when none is selected. */
    CString GetSelectedPath() const;

private:
    CString prompt;
};
