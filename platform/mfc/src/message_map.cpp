// Run-time classes and message-map dispatch.
#include "afxwin.h"

// Links run-time classes into chains through their base pointers and sends messages to handlers
// through message maps chained in the same way. A dispatch starts at the most derived map the
// target returns and climbs towards the base, so a derived class's entry hides a matching one in
// its base. The chain ends at the map of CCmdTarget, which has no base and no handlers.
CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), 0xFFFF, NULL, NULL};
CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : NULL; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // The walk starts at the class itself, so a class counts as derived from itself.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == pBaseClass) return TRUE;
    return FALSE;
}

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    LRESULT result = 0;
    // Id and code are packed into 16 bits each, as in a real WM_COMMAND; the handler's result is
    // dropped.
    return lx3d::mfc::DispatchToMessageMap(this, WM_COMMAND, MAKEWPARAM(nID, nCode), 0, &result);
}

namespace lx3d::mfc {

bool DispatchToMessageMap(CCmdTarget* target, UINT message, WPARAM wParam, LPARAM lParam,
                          LRESULT* result)
{
    UINT code = 0, id = 0;
    if (message == WM_COMMAND) {
        code = HIWORD(wParam);
        id = LOWORD(wParam);
    } else if (message == WM_NOTIFY) {
        const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (!hdr) return false;
        code = hdr->code;
        id = static_cast<UINT>(LOWORD(hdr->idFrom));
    }
    LRESULT scratch = 0;
    if (!result) result = &scratch;
    for (const AFX_MSGMAP* map = target->GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        // An entry with a null pfn ends the table, so each table needs one.
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->pfn; ++e) {
            if (e->nMessage != message) continue;
            if (message == WM_COMMAND || message == WM_NOTIFY) {
                // An entry covers an id range: with nID 100 and nLastID 105, id 103 matches if the
                // code is equal too.
                if (e->nCode != code || id < e->nID || id > e->nLastID) continue;
            }
            LRESULT r = e->pfn(target, wParam, lParam, result);
            // A notify handler reports through the result pointer, so its return value must not
            // overwrite that.
            if (message != WM_NOTIFY) *result = r;
            return true;
        }
    }
    return false;
}

}  // namespace lx3d::mfc
