#pragma once

#include <cstdint>

#include "qvz3d/host_containers.h"
#include "qvz3d/host_string.h"
#include "qvz3d/platform_types.h"

namespace QVZ3D {

/** Codes of the host messages a plug-in listener receives. */
enum HostMessageCode : uint32_t {
    kListenerMessages = 0x60000001u,  // the code a listener subscribes with
    kMouseMove = 0x6000000Bu,         // the mouse moved over the 3D view
    kMouseClick = 0x60000029u,        // a mouse click in the 3D view
    kCommand = 0xB0000014u,           // a named command; HostMessage::commandText names it
};

/** One message the host delivers to a subscribed listener. Only code and commandText are public. */
struct HostMessage {
    uint8_t hostReserved0[48] = {};
    uint32_t code = 0;
    uint8_t hostReserved52[40] = {};
    const char* commandText = nullptr;  // kCommand: the command's name, NUL-terminated, CP936
};

}  // namespace QVZ3D

namespace QVZ3D::APP::System::IMessage {

/** A receiver of host messages. The host calls it on its user-interface thread only. */
class IListenerEvent {
public:
    virtual ~IListenerEvent() = default;
    /** Handles one message; context belongs to the host. The answer is the host's to use. */
    virtual bool HandleMessage(QVZ3D::HostMessage* message, void* context) = 0;
    /** Whether the listener takes messages now; argument belongs to the host. */
    virtual bool IsEnabled(void* argument) = 0;
};

}  // namespace QVZ3D::APP::System::IMessage

namespace QVZ3D {

/**
 * A listener's subscription at the MessageService. The host keeps the record's address while
 * subscribed, so the record must live at least as long as the subscription.
 */
struct ListenerSubscription {
    ObjectId listenerId{};
    HostString label;
    HostVector<uint32_t> messageCodes;
    HostOrderedSet<uint32_t> hostCodes;
    uint32_t hostReserved48 = 0;  // the host's; a listener never sets it
    APP::System::IMessage::IListenerEvent* sink = nullptr;
    uint32_t flags = 0xAFFFFFFFu;
    HostOrderedSet<ObjectId> hostIds;
    uint32_t hostReserved72 = 0;  // the host's; a listener never sets it
    uint32_t hostWord76 = 0;
};

}  // namespace QVZ3D
