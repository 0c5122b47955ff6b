/*
 * Answers the host's entry messages by type: it copies the host's interface table, subscribes the
 * listener through it and unsubscribes it on detach. A null message, an unknown type or missing
 * data where data is needed gives false.
 */
#include <cstdint>

#include "frame/host_interfaces.h"
#include "frame/listener.h"
#include "qvz3d/entry.h"

namespace {
// The protocol value this plug-in reports for query messages.
constexpr int32_t kProtocolValue = 116;
}  // namespace

/** The plug-in protocol: 1 initialise, 2 detach, 3 take the host's interfaces, 4 query. */
extern "C" __attribute__((visibility("default"))) bool QVZ3DAPPEntryPoint(
    QVZ3D::EntryMessage* message) {
    if (message == nullptr) return false;
    switch (message->type) {
        case QVZ3D::kEntryInitialise:
            return true;
        case QVZ3D::kEntryDetach: {
            CListener* listener = GetListener();
            if (hostInterfaces.messages != nullptr)
                hostInterfaces.messages->Unsubscribe(&listener->subscription);
            return true;
        }
        case QVZ3D::kEntryInterfaces: {
            if (message->data == nullptr) return false;
            // Copied first, because the subscription below goes through the copy's messages slot.
            // The host's table itself need not outlive the call.
            hostInterfaces = *static_cast<const QVZ3D::HostInterfaceTable*>(message->data);
            CListener* listener = GetListener();
            if (hostInterfaces.messages != nullptr)
                hostInterfaces.messages->Subscribe(&listener->subscription);
            return true;
        }
        case QVZ3D::kEntryQuery:
            if (message->data == nullptr) return false;
            *static_cast<int32_t*>(message->data) = kProtocolValue;
            return true;
        default:
            return false;
    }
}
