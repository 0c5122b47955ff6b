#pragma once

#include <cstdint>

// The plug-in protocol: the record a host passes to a plug-in's entry point, the table of
// service interfaces handed over with message type 3, and the entry point's signature.

namespace QVZ3D {

class SceneOriginService;
class CameraService;
class OverlayService;
class DrawingGroupService;
class MessageService;
class ViewWindowService;

/** Entry message types. */
enum EntryMessageType : int32_t {
    kEntryInitialise = 1,  // nothing to do
    kEntryDetach = 2,      // withdraw the listener's subscription
    kEntryInterfaces = 3,  // data: the host's HostInterfaceTable
    kEntryQuery = 4,       // data: a 32-bit integer the plug-in fills
};

/** The record whose address the host passes to the entry point. */
struct EntryMessage {
    int32_t type = 0;
    void* data = nullptr;
};

/** The host's eleven service slots; a null slot is a service the host does not offer. */
struct HostInterfaceTable {
    void* slot0 = nullptr;
    SceneOriginService* sceneOrigin = nullptr;
    CameraService* camera = nullptr;
    void* slot3 = nullptr;
    OverlayService* overlay = nullptr;
    DrawingGroupService* drawingGroups = nullptr;
    MessageService* messages = nullptr;
    ViewWindowService* viewWindow = nullptr;
    void* slot8 = nullptr;
    void* slot9 = nullptr;
    void* slot10 = nullptr;
};

/** The entry point a plug-in exports under the plain name kEntryPointName. */
using EntryPointFunction = bool (*)(EntryMessage* message);
inline constexpr const char kEntryPointName[] = "QVZ3DAPPEntryPoint";

}  // namespace QVZ3D
