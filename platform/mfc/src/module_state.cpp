// Module states, the application object and the module resource registry.
#include "internal.h"
#include "lx3d/cp936.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

namespace lx3d::mfc {
namespace {

// Keeps one record per module, keyed by load address, with its state, its resource table and
// whether its application has started. Records are made on first use and not freed, so state
// pointers handed out stay valid. Resource registration, the application object's constructor and
// the state switches all meet in these records. InitInstance runs on whichever comes first once
// the application object exists: the resource registration, a state switch or a request for the
// application. The current state is kept per thread and falls back to the executable's.
struct ModuleRecord {
    AFX_MODULE_STATE state{};
    const ResourceTable* resources = nullptr;
    bool started = false;
    std::string appName;
};

std::mutex& RegistryMutex()
{
    static std::mutex m;
    return m;
}

std::map<HINSTANCE, ModuleRecord*>& Modules()
{
    // Allocated and not destroyed, so the map still exists when destructors of static objects use
    // it at process exit.
    static auto* modules = new std::map<HINSTANCE, ModuleRecord*>();
    return *modules;
}

ModuleRecord* RecordOf(HINSTANCE module)
{
    std::lock_guard<std::mutex> lock(RegistryMutex());
    // An unknown module gets an empty record here, whereas the template searches and StartModuleOf
    // use find and leave the map as it is.
    ModuleRecord*& r = Modules()[module];
    if (!r) {
        r = new ModuleRecord();
        r->state.m_hCurrentInstanceHandle = module;
        r->state.m_hCurrentResourceHandle = module;
        r->state.m_pCurrentWinApp = nullptr;
        r->state.m_lpszCurrentAppName = nullptr;
        r->state.m_bDLL = FALSE;
    }
    return r;
}

ModuleRecord* RecordOfState(AFX_MODULE_STATE* state)
{
    // Steps back from the embedded state to the record around it. This holds only for a state that
    // lives inside a ModuleRecord; a separately built AFX_MODULE_STATE must not come here.
    return reinterpret_cast<ModuleRecord*>(reinterpret_cast<char*>(state) - offsetof(ModuleRecord, state));
}

HINSTANCE ExecutableModule()
{
    static HINSTANCE exe = [] {
        HINSTANCE base = nullptr;
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* data) -> int {
                for (int i = 0; i < info->dlpi_phnum; ++i)
                    if (info->dlpi_phdr[i].p_type == PT_LOAD) {
                        // The first loadable segment's address, rounded down to a 4096-byte page,
                        // is the load base: a p_vaddr of 0x1234 counts as 0x1000. It has to equal
                        // the base that dladdr reports, or the executable would get two records.
                        ElfW(Addr) start = info->dlpi_addr + (info->dlpi_phdr[i].p_vaddr & ~ElfW(Addr)(0xFFF));
                        *static_cast<HINSTANCE*>(data) = reinterpret_cast<HINSTANCE>(start);
                        break;
                    }
                return 1;  // the executable comes first
            },
            &base);
        return base;
    }();
    return exe;
}

// Null means that no state was switched in on this thread, and AfxGetModuleState then gives the
// executable's.
thread_local AFX_MODULE_STATE* t_current = nullptr;

}  // namespace

HINSTANCE ModuleOfAddress(const void* address)
{
    Dl_info info{};
    if (!address || !dladdr(address, &info)) return nullptr;
    return reinterpret_cast<HINSTANCE>(info.dli_fbase);
}

std::string ModuleFileOfAddress(const void* address)
{
    Dl_info info{};
    if (!address || !dladdr(address, &info) || !info.dli_fname) return {};
    return info.dli_fname;
}

void Diagnostic(const std::string& text) { std::fprintf(stderr, "lx3dmfc: %s\n", text.c_str()); }

AFX_MODULE_STATE* ModuleStateOfAddress(const void* address)
{
    HINSTANCE module = ModuleOfAddress(address);
    // An address outside any loaded module, such as one on the heap, is taken as the executable's.
    return &RecordOf(module ? module : ExecutableModule())->state;
}

void StartModule(AFX_MODULE_STATE* state)
{
    ModuleRecord* r = RecordOfState(state);
    // Without an application object nothing is marked as started, so a later call can still start
    // the module.
    if (r->started || !state->m_pCurrentWinApp) return;
    // Set before the call because InitInstance may use AfxGetApp, which comes back here and would
    // otherwise start the application again without end.
    r->started = true;
    state->m_pCurrentWinApp->InitInstance();
}

void StartModuleOf(HINSTANCE module)
{
    ModuleRecord* r = nullptr;
    {
        std::lock_guard<std::mutex> lock(RegistryMutex());
        auto it = Modules().find(module);
        if (it != Modules().end()) r = it->second;
    }
    // Runs after the lock is released: InitInstance may look up resources, which takes the same
    // non-recursive mutex.
    if (r) StartModule(&r->state);
}

void RegisterModuleResources(HINSTANCE module, const ResourceTable* table)
{
    // RecordOf takes the registry lock itself, so it has to return before the lock is taken below.
    ModuleRecord* r = RecordOf(module);
    std::lock_guard<std::mutex> lock(RegistryMutex());
    r->resources = table;
}

void UnregisterModuleResources(HINSTANCE module)
{
    ModuleRecord* r = RecordOf(module);
    std::lock_guard<std::mutex> lock(RegistryMutex());
    r->resources = nullptr;
}

const DialogTemplate* FindDialogTemplate(HINSTANCE module, UINT id)
{
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto it = Modules().find(module);
    if (it == Modules().end() || !it->second->resources) return nullptr;
    const ResourceTable* t = it->second->resources;
    // The first entry with the id wins. The result points into the registered table and is not a
    // copy, so it lives no longer than that table.
    for (size_t i = 0; i < t->dialogCount; ++i)
        if (t->dialogs[i].id == id) return &t->dialogs[i];
    return nullptr;
}

const IconTemplate* FindIconTemplate(HINSTANCE module, UINT id)
{
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto it = Modules().find(module);
    if (it == Modules().end() || !it->second->resources) return nullptr;
    const ResourceTable* t = it->second->resources;
    for (size_t i = 0; i < t->iconCount; ++i)
        if (t->icons[i].id == id) return &t->icons[i];
    return nullptr;
}

ModuleResourceRegistration::ModuleResourceRegistration(const void* addressInModule,
                                                       const ResourceTable* table)
    : module_(ModuleOfAddress(addressInModule))
{
    RegisterModuleResources(module_, table);
    // The registration is linked in from the resource library, after the module's own code,
    // so its application object is built by now: its start-up runs here, at load.
    StartModule(&RecordOf(module_)->state);
}

ModuleResourceRegistration::~ModuleResourceRegistration() { UnregisterModuleResources(module_); }

}  // namespace lx3d::mfc

using lx3d::mfc::RecordOfState;

// ---------------------------------------------------------------------------------------

AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pModuleState)
    : m_pPrevModuleState(lx3d::mfc::t_current)
{
    // The switch comes before the start, so that InitInstance already sees its own module as the
    // current one. The previous state was saved by the initializer, which lets nested guards
    // unwind in reverse order.
    lx3d::mfc::t_current = pModuleState;
    if (pModuleState) lx3d::mfc::StartModule(pModuleState);
}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2() { lx3d::mfc::t_current = m_pPrevModuleState; }

AFX_MODULE_STATE* AFXAPI AfxGetAppModuleState()
{
    return &lx3d::mfc::RecordOf(lx3d::mfc::ExecutableModule())->state;
}

AFX_MODULE_STATE* AFXAPI AfxGetModuleState()
{
    return lx3d::mfc::t_current ? lx3d::mfc::t_current : AfxGetAppModuleState();
}

CWinApp* AFXAPI AfxGetApp()
{
    AFX_MODULE_STATE* state = AfxGetModuleState();
    // Asking for the application can therefore run its InitInstance first. The result is null for
    // a module without an application object.
    lx3d::mfc::StartModule(state);
    return state->m_pCurrentWinApp;
}

CWnd* AFXAPI AfxGetMainWnd()
{
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : NULL;
}

LPCSTR AFXAPI AfxGetAppName()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pszAppName) return app->m_pszAppName;
    // Fallback worked out once from the executable's file name: folder and last extension go, so
    // "a.b.exe" gives "a.b". A name whose only dot comes first, such as ".tool", is kept whole.
    static const std::string exe = [] {
        char path[4096];
        DWORD n = GetModuleFileNameA(NULL, path, sizeof path);
        std::string p(path, n);
        size_t slash = lx3d::FindLastSeparator(p);
        p = slash == std::string::npos ? p : p.substr(slash + 1);
        size_t dot = p.rfind('.');
        return dot == std::string::npos || dot == 0 ? p : p.substr(0, dot);
    }();
    return exe.c_str();
}

HINSTANCE AFXAPI AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }
HINSTANCE AFXAPI AfxGetResourceHandle() { return AfxGetModuleState()->m_hCurrentResourceHandle; }
void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource)
{
    AfxGetModuleState()->m_hCurrentResourceHandle = hInstResource;
}

HINSTANCE AFXAPI AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType)
{
    HINSTANCE current = AfxGetResourceHandle();
    // Names given as strings are not looked up; the current handle is returned unchecked.
    if (!IS_INTRESOURCE(lpszName)) return current;
    UINT id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszName));
    bool dialog = lpszType == RT_DIALOG;
    // Any type other than RT_DIALOG is searched among the icons.
    bool found = dialog ? lx3d::mfc::FindDialogTemplate(current, id) != nullptr
                        : lx3d::mfc::FindIconTemplate(current, id) != nullptr;
    return found ? current : NULL;
}

// ---------------------------------------------------------------------------------------

namespace {
// Owns the text behind m_pszExeName and m_pszAppName, so it must live as long as the application
// object and its strings must not change after construction.
struct AppPrivate {
    std::string exeName;
    std::string appName;
};
}  // namespace

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

CWinApp::CWinApp(LPCSTR lpszAppName) : d_(new AppPrivate)
{
    auto* d = static_cast<AppPrivate*>(d_);
    // The object's own address tells which module it belongs to. It therefore has to be a static
    // object of that module: a heap address would register it with the executable.
    AFX_MODULE_STATE* state = lx3d::mfc::ModuleStateOfAddress(this);
    m_hInstance = state->m_hCurrentInstanceHandle;
    std::string file = lx3d::mfc::ModuleFileOfAddress(this);
    size_t slash = file.rfind('/');
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    // "/opt/x/libfoo.so.1" has become "libfoo.so.1" here; the prefix goes, then everything from
    // the first dot, leaving "foo".
    if (name.starts_with("lib") && name.size() > 3 && name.find(".so") != std::string::npos)
        name = name.substr(3);
    if (size_t dot = name.find('.'); dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    d->exeName = name;
    d->appName = lpszAppName ? lpszAppName : name;
    m_pszExeName = d->exeName.c_str();
    m_pszAppName = d->appName.c_str();
    state->m_pCurrentWinApp = this;
    state->m_lpszCurrentAppName = m_pszAppName;
    // Any module other than the executable itself counts as a DLL.
    state->m_bDLL = state->m_hCurrentInstanceHandle != AfxGetAppModuleState()->m_hCurrentInstanceHandle;
}

CWinApp::~CWinApp()
{
    // The module is going: nothing of it may stay on screen or be called back.
    lx3d::mfc::CloseModulePrompts();
    lx3d::mfc::FlushDestroyedWindows();
    AFX_MODULE_STATE* state = lx3d::mfc::ModuleStateOfAddress(this);
    // Another application object of the module may have taken the place since; its registration
    // must then stay.
    if (state->m_pCurrentWinApp == this) {
        state->m_pCurrentWinApp = nullptr;
        state->m_lpszCurrentAppName = nullptr;
        // Lets an application object built later in the same module have its InitInstance run.
        RecordOfState(state)->started = false;
    }
    delete static_cast<AppPrivate*>(d_);
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    // If the id is not in the current resource module the handle is NULL, and LoadIconA then
    // returns NULL too.
    return ::LoadIconA(AfxFindResourceHandle(MAKEINTRESOURCE(nIDResource), RT_GROUP_ICON),
                       MAKEINTRESOURCE(nIDResource));
}

HICON CWinApp::LoadIcon(LPCSTR lpszResourceName) const
{
    return ::LoadIconA(AfxGetResourceHandle(), lpszResourceName);
}

namespace {
// The framework gives a box without an icon the one that suits its buttons.
UINT WithDefaultIcon(UINT nType)
{
    // An icon chosen by the caller is kept. MB_YESNO alone gains the question mark, while the
    // retry kinds stay without an icon.
    if ((nType & MB_ICONMASK) == 0) {
        switch (nType & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL: nType |= MB_ICONEXCLAMATION; break;
        case MB_YESNO:
        case MB_YESNOCANCEL: nType |= MB_ICONQUESTION; break;
        default: break;
        }
    }
    return nType;
}
}  // namespace

int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt)
{
    return ::MessageBoxA(::GetActiveWindow(), lpszPrompt, m_pszAppName, WithDefaultIcon(nType));
}

int AFXAPI AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp)
{
    if (CWinApp* app = AfxGetApp()) return app->DoMessageBox(lpszText, nType, nIDHelp);
    return ::MessageBoxA(::GetActiveWindow(), lpszText, AfxGetAppName(), WithDefaultIcon(nType));
}
