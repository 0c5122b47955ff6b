// Data exchange between dialog members and controls.
#include <QComboBox>
#include <QLineEdit>

#include "internal.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace {
// Ends a failed exchange; UpdateData catches it and reports FALSE.
struct ExchangeFailed {};
}  // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

// Looks up the control for an exchange and records it as the one Fail returns the focus to. The id
// is stored only once the control is found, and the edit flag is cleared for PrepareEditCtrl to
// set again. A missing control does not return to the caller, because Fail throws.
HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (!h) {
        lx3d::mfc::Diagnostic("data exchange: the dialog has no control " + std::to_string(nIDC));
        Fail();
    }
    m_idLastControl = static_cast<UINT>(nIDC);
    m_bEditLastControl = FALSE;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND h = PrepareCtrl(nIDC);
    // Must come after PrepareCtrl, which resets the flag. DDV_MaxChars reads it to know that the
    // last control takes typed text.
    m_bEditLastControl = TRUE;
    return h;
}

void CDataExchange::Fail()
{
    // Focus moves only while saving, when the user has to correct an entry. The text of a line
    // edit is also selected, so typing replaces it.
    if (m_bSaveAndValidate && m_idLastControl) {
        if (HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, static_cast<int>(m_idLastControl))) {
            ::SetFocus(h);
            if (auto* e = qobject_cast<QLineEdit*>(lx3d::mfc::WidgetOf(h))) e->selectAll();
        }
    }
    // Unwinds out of the dialog's DoDataExchange, so the exchanges after the failed one do not
    // run.
    throw ExchangeFailed{};
}

// Runs one pass over the dialog's members: TRUE reads the controls into them, FALSE fills the
// controls from them. A failure gives FALSE, but members stored earlier in the same pass keep
// their new values.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    if (!m_hWnd) return FALSE;
    CDataExchange dx(this, bSaveAndValidate);
    try {
        lx3d::mfc::WindowAccess::DoDataExchange(this, &dx);
    } catch (const ExchangeFailed&) {
        return FALSE;
    }
    return TRUE;
}

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // DoDataExchange runs on each UpdateData, while binding is needed once. A control object that
    // already has a window is left alone.
    if (rControl.m_hWnd) return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(h)) {
        lx3d::mfc::Diagnostic("data exchange: control " + std::to_string(nIDC) + " is bound to another object");
        pDX->Fail();
    }
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        int n = ::GetWindowTextLengthA(h);
        // One byte more than the reported length leaves room for the terminator. The strlen cut
        // afterwards drops that byte and anything else after the first zero.
        std::string buf(static_cast<size_t>(n) + 1, '\0');
        ::GetWindowTextA(h, buf.data(), n + 1);
        buf.resize(std::strlen(buf.c_str()));
        value = CString(std::string_view(buf));
    } else {
        ::SetWindowTextA(h, value);
    }
}

namespace {

std::string TextOf(HWND h)
{
    int n = ::GetWindowTextLengthA(h);
    std::string buf(static_cast<size_t>(n) + 1, '\0');
    ::GetWindowTextA(h, buf.data(), n + 1);
    buf.resize(std::strlen(buf.c_str()));
    return buf;
}

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Shared by the int, UINT and double overloads of DDX_Text. The format must fit T, since the value
// passes through a variable argument list where nothing converts it.
template <class T>
void NumberText(CDataExchange* pDX, int nIDC, T& value, const char* format)
{
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        std::string text = TextOf(h);
        std::string_view s = TrimBlanks(text);
        // from_chars takes neither leading blanks nor a plus sign, so both are removed first: "
        // +12 " is parsed as "12".
        if (!s.empty() && s.front() == '+') s.remove_prefix(1);
        // Parsing goes to a local so that the member keeps its old value when the entry is
        // refused.
        T parsed{};
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed);
        // The number must use up the whole text: "12" passes, while "12abc" stops early and is
        // refused. Empty text and values outside the range of T are refused too, as is a minus
        // sign for UINT.
        if (s.empty() || ec != std::errc() || end != s.data() + s.size()) {
            ::MessageBoxA(pDX->m_pDlgWnd->m_hWnd, lx3d::mfc::AnsiFromUtf8("请输入一个数值。").c_str(), AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
            pDX->Fail();
        }
        value = parsed;
    } else {
        CString s;
        // Format writes with the C locale and from_chars reads independently of any locale, so the
        // decimal point is a dot both ways. With "%.15g", 0.1 shows as "0.1"; 17 digits would show
        // 0.10000000000000001.
        s.Format(format, value);
        ::SetWindowTextA(h, s);
    }
}

}  // namespace

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value) { NumberText(pDX, nIDC, value, "%d"); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { NumberText(pDX, nIDC, value, "%u"); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value) { NumberText(pDX, nIDC, value, "%.15g"); }

void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    CComboBox* c = static_cast<CComboBox*>(CWnd::FromHandle(h));
    if (pDX->m_bSaveAndValidate)
        index = c->GetCurSel();
    else
        c->SetCurSel(index);
}

void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = CString(std::string_view(TextOf(h)));
        return;
    }
    CComboBox* c = static_cast<CComboBox*>(CWnd::FromHandle(h));
    // Selects a matching list entry if there is one; otherwise the value goes into the box as
    // plain text, so a string that is not in the list can still be shown.
    if (c->SelectString(-1, value) == CB_ERR) ::SetWindowTextA(h, value);
}

void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    CListBox* l = static_cast<CListBox*>(CWnd::FromHandle(h));
    if (pDX->m_bSaveAndValidate)
        index = l->GetCurSel();
    else
        l->SetCurSel(index);
}

void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    CButton* b = static_cast<CButton*>(CWnd::FromHandle(h));
    if (pDX->m_bSaveAndValidate)
        value = b->GetCheck();
    else
        b->SetCheck(value);
}

// Has to follow the DDX call for the same control, because it knows the control only through what
// that call recorded in pDX. When saving it refuses a value that is too long; when filling the
// dialog it limits what can be typed into a line edit.
void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
        CString text;
        text.Format(lx3d::mfc::AnsiFromUtf8("请输入不超过 %d 个字符。").c_str(), nChars);
        ::MessageBoxA(pDX->m_pDlgWnd->m_hWnd, text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    else if (!pDX->m_bSaveAndValidate && pDX->m_bEditLastControl) {
        if (auto* e = qobject_cast<QLineEdit*>(lx3d::mfc::WidgetOf(::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, static_cast<int>(pDX->m_idLastControl)))))
            e->setMaxLength(nChars);
    }
}
