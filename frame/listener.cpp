/*
 * Receives host messages and routes them: mouse events go to the pick target that is active, while
 * command texts open the positioning dialog or cancel pending picks. LocationDialogTarget adapts
 * the dialog to PickTarget, so the dispatch functions need not know the dialog. The listener owns
 * both and asks the dialog before the secondary target. GetListener creates the listener itself on
 * first use.
 */
#include "frame/listener.h"

#include <objbase.h>
#include <windows.h>

#include <afxstr.h>

#include "frame/host_interfaces.h"
#include "frame/pick_dispatch.h"
#include "frame/pick_target.h"
#include "frame/plugin_app.h"
#include "locate/location_dialog.h"

namespace {

constexpr const char kShowLocationCommand[] = "LoadDozoDavizad";
// Sent by the host on Esc; it cannot know whether a pick is pending, so it is harmless when none is.
constexpr const char kCancelPickCommand[] = "LX3DCancelPick";
constexpr const wchar_t kListenerId[] = L"{86e91cbe-242a-423f-9726-195ac379cc0c}";

CListener* listenerInstance = nullptr;

// Makes the plug-in the framework's current resource module for the scope.
class PluginResourceScope {
public:
    // The old handle is saved before the new one is set, and the destructor puts it back on every
    // way out of the scope.
    PluginResourceScope() : previous_(AfxGetResourceHandle()) {
        AfxSetResourceHandle(PluginModuleHandle());
    }
    ~PluginResourceScope() { AfxSetResourceHandle(previous_); }
    // A copy would restore the old handle a second time, possibly after another module had set its
    // own.
    PluginResourceScope(const PluginResourceScope&) = delete;
    PluginResourceScope& operator=(const PluginResourceScope&) = delete;

private:
    HINSTANCE previous_;
};

}  // namespace

// The positioning dialog's pick fields, as the pick rules see them.
class LocationDialogTarget final : public PickTarget {
public:
    LocationDialogTarget(CListener& listener, COSGLocationDlg& dialog)
        : listener_(listener), dialog_(dialog) {}
    int PickMode() const override { return dialog_.pickMode; }
    void SetPickMode(int mode) override { dialog_.pickMode = mode; }
    int DragPhase() const override { return dialog_.dragPhase; }
    void SetDragPhase(int phase) override { dialog_.dragPhase = phase; }
    int LocationType() const override { return dialog_.locationType; }
    bool IgnoreNextPickMiss() const override { return dialog_.ignoreNextPickMiss; }
    void SetIgnoreNextPickMiss(bool ignore) override { dialog_.ignoreNextPickMiss = ignore; }
    void StorePickedPoint(const AcGePoint3d& world, int mode) override {
        dialog_.StorePickedPoint(world, mode);
    }
    void DrawDragLine() override { dialog_.DrawDragLine(); }
    void ClearDragFeedback() override { dialog_.ClearDragFeedback(); }
    void ShowAgain() override { listener_.ShowLocationDialog(); }
    void CancelPick() override {
        dialog_.EndPick();
        listener_.ShowLocationDialog();
    }

private:
    // Both references are borrowed: the adapter must be gone before the dialog it points to.
    CListener& listener_;
    COSGLocationDlg& dialog_;
};

CListener::CListener() {
    CoCreateGuid(&subscription.listenerId);
    subscription.messageCodes.push_back(QVZ3D::kListenerMessages);
    subscription.flags = 0xAFFFFFFFu;
    // A raw pointer to this object, so the subscription has to be removed before the listener is
    // destroyed.
    subscription.sink = this;
    CLSIDFromString(kListenerId, &subscription.listenerId);
}

CListener::~CListener() {
    // The adapter goes first because it refers to the dialog. The window is then destroyed while
    // its C++ object still exists.
    dialogTarget_.reset();
    if (locationDialog) {
        if (locationDialog->GetSafeHwnd() != NULL) locationDialog->DestroyWindow();
        locationDialog.reset();
    }
}

// Returns true for every message, also for a null or unknown one; the result of a click pick is
// not passed on.
bool CListener::HandleMessage(QVZ3D::HostMessage* message, void* /*context*/) {
    if (message == nullptr) return true;
    switch (message->code) {
        case QVZ3D::kMouseMove:
            HandleMovePick();
            break;
        case QVZ3D::kMouseClick:
            HandleClickPick();
            break;
        case QVZ3D::kCommand:
            if (message->commandText == nullptr) break;
            if (CString(message->commandText).CompareNoCase(kShowLocationCommand) == 0) {
                // Opening the tool again is a way out of its pick: nothing stray stays behind.
                if (locationDialog) locationDialog->EndPick();
                ShowLocationDialog();
            } else if (CString(message->commandText).CompareNoCase(kCancelPickCommand) == 0) {
                CancelPicks();
            }
            break;
        default:
            break;
    }
    return true;
}

bool CListener::IsEnabled(void* /*argument*/) { return true; }

// Handles three states: an existing window is restored and shown, a dialog object without a window
// gets a new one, and with neither both are made. The dialog object and the fields it holds thus
// outlast its window.
bool CListener::ShowLocationDialog() {
    PluginResourceScope resources;
    if (locationDialog && locationDialog->GetSafeHwnd() != NULL) {
        WINDOWPLACEMENT placement{};
        // Windows requires the length to be set before the call.
        placement.length = sizeof placement;
        locationDialog->GetWindowPlacement(&placement);
        placement.showCmd = SW_RESTORE;
        locationDialog->SetWindowPlacement(&placement);
        locationDialog->ShowWindow(SW_SHOW);
        return true;
    }
    // Stays NULL when the host offers no view window, and the dialog is then created without an
    // explicit parent.
    HWND view = NULL;
    if (hostInterfaces.viewWindow != nullptr) hostInterfaces.viewWindow->GetViewWindow(&view);
    if (!locationDialog) {
        locationDialog = std::make_unique<COSGLocationDlg>();
        // Created together with the dialog, so a non-null locationDialog implies a non-null
        // dialogTarget_. ClickTarget, MoveTarget and CancelPicks rely on that.
        dialogTarget_ = std::make_unique<LocationDialogTarget>(*this, *locationDialog);
    }
    if (locationDialog->Create(COSGLocationDlg::IDD, ViewParentFor(view)))
        locationDialog->ShowWindow(SW_SHOW);
    return true;
}

// Checks the two targets independently, so both are cancelled if both are picking, and nothing
// happens when neither is.
void CListener::CancelPicks() {
    if (locationDialog && locationDialog->pickMode != 0) dialogTarget_->CancelPick();
    if (PickTarget* other = SecondaryPickTarget(); other != nullptr && other->PickMode() != 0)
        other->CancelPick();
}

PickTarget* CListener::ClickTarget() {
    if (locationDialog && locationDialog->pickMode != 0) return dialogTarget_.get();
    PickTarget* other = SecondaryPickTarget();
    return other != nullptr && other->PickMode() != 0 ? other : nullptr;
}

// Goes by the drag phase, not the pick mode: a pick that is not dragging gets clicks but no moves.
PickTarget* CListener::MoveTarget() {
    if (locationDialog && locationDialog->dragPhase != 0) return dialogTarget_.get();
    PickTarget* other = SecondaryPickTarget();
    return other != nullptr && other->DragPhase() != 0 ? other : nullptr;
}

bool CListener::HandleClickPick() {
    PickTarget* target = ClickTarget();
    // Without an active target the click counts as handled.
    return target == nullptr || DispatchClickPick(*target);
}

void CListener::HandleMovePick() {
    if (PickTarget* target = MoveTarget()) DispatchMovePick(*target, lastMoveTick);
}

CListener* GetListener() {
    if (listenerInstance == nullptr) listenerInstance = new CListener();
    return listenerInstance;
}

void DestroyListener() {
    delete listenerInstance;
    // Cleared so that a later GetListener makes a new instance and a second call here deletes
    // nothing.
    listenerInstance = nullptr;
}

// FromHandle may return a temporary object that MFC deletes later, so the result is for immediate
// use and not for keeping.
CWnd* ViewParentFor(HWND handle) { return handle != NULL ? CWnd::FromHandle(handle) : nullptr; }
