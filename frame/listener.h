#pragma once

#include <cstdint>
#include <memory>

#include <afxwin.h>

#include "qvz3d/listener.h"

class COSGLocationDlg;
class LocationDialogTarget;
class PickTarget;

/**
 * The plug-in's one receiver of host messages: opens the positioning dialog on the command
 * "LoadDozoDavizad", ends pending picks on "LX3DCancelPick" (both in any letter case) and turns
 * clicks and moves in the 3D view into point picks. It owns the positioning dialog. Host
 * user-interface thread only.
 */
class CListener : public QVZ3D::APP::System::IMessage::IListenerEvent {
public:
    CListener();
    ~CListener() override;
    CListener(const CListener&) = delete;
    CListener& operator=(const CListener&) = delete;

    /** Dispatches one host message by its code; always true. context is not read. */
    bool HandleMessage(QVZ3D::HostMessage* message, void* context) override;
    /** Always true; argument is not read. */
    bool IsEnabled(void* argument) override;

    /** Creates the positioning dialog on first use (parent: the host's 3D view), or shows and
     *  restores it; always true. */
    bool ShowLocationDialog();
    /** A click in the 3D view; false when a pending pick failed and was ended. */
    bool HandleClickPick();
    /** A mouse move over the 3D view. */
    void HandleMovePick();
    /** Ends every pending pick (the positioning dialog's, the wizard page's) as the user's
     *  Esc does: points restored, feedback removed, windows shown again. No pick: nothing. */
    void CancelPicks();

    /** The record handed to the host's MessageService; its address stays fixed. */
    QVZ3D::ListenerSubscription subscription;
    std::unique_ptr<COSGLocationDlg> locationDialog;
    /** Tick count (ms) read when the last redraw of a rubber line was finished. */
    uint32_t lastMoveTick = 0;

private:
    PickTarget* ClickTarget();
    PickTarget* MoveTarget();
    std::unique_ptr<LocationDialogTarget> dialogTarget_;
};

/** The module's listener, created on the first call. */
CListener* GetListener();
/** Destroys the listener (and its positioning dialog) if it exists; at module unload. */
void DestroyListener();

/** The framework's window object of a host window handle; null for a null handle. */
CWnd* ViewParentFor(HWND handle);
