#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "qvz3d/sdk.h"

namespace lx3d::hostcontract {

/**
 * What the host-service contract needs to know of one host. Each host (the test host, the
 * viewer) implements it over its own scene and instantiates the suite with a factory:
 *   INSTANTIATE_TEST_SUITE_P(Viewer, HostContract, ::testing::Values(HostUnderTest{"Viewer",
 * make})); A fixture installs its host's library backend for its lifetime.
 */
class HostFixture {
public:
    virtual ~HostFixture() = default;

    /** The table the host hands to a plug-in with entry type 3. */
    virtual QVZ3D::HostInterfaceTable Interfaces() = 0;
    /** A layer descriptor the host accepts, naming layerName (CP936). */
    virtual std::string AcceptedDescriptor(const std::string& layerName) = 0;
    /** A layer descriptor the host refuses, for instance one naming a missing folder. */
    virtual std::string RefusedDescriptor() = 0;

    /** Arranges that the next mouse pick hits the scene at world; false: cannot aim there. */
    virtual bool AimAt(const QV3DViewAPI::AcGePoint3d& world) = 0;
    /** Arranges that the next mouse pick finds nothing. */
    virtual void AimAtNothing() = 0;
    /** How far a picked point may lie from the aimed one, scene units. */
    virtual double PickTolerance() const { return 1e-9; }

    /** How many polylines the scene shows under name. */
    virtual int PolylineCount(const std::string& name) = 0;
    /** The points of the first polyline under name as the scene holds them (model
     *  coordinates); empty when there is none. */
    virtual std::vector<QV3DViewAPI::AcGePoint3d> PolylinePoints(const std::string& name) = 0;
    /** Delivers one host message to the subscribed listeners, as the host's view does. */
    virtual void Deliver(uint32_t code, const char* commandText) = 0;

    /** The 3D view window the host has now, or null when it has none. */
    virtual HWND ExpectedViewWindow() = 0;
    /** The scene origin when the host has one. */
    virtual std::optional<QV3DViewAPI::AcGePoint3d> ExpectedOrigin() = 0;
    /** Name (CP936) of a layer the host shows a city model in. */
    virtual std::string ModelLayerName() = 0;
    /** A scene part with a box, when the host knows one. */
    virtual std::optional<std::string> BoxedPartName() = 0;
    /** A world point that lies in the view, so that texts can be placed at it. */
    virtual QV3DViewAPI::AcGePoint3d VisiblePoint() = 0;
    /** A world point in front of the eye but outside the view (a rubber line's end once the
     *  camera moved on); none for a host without view geometry. */
    virtual std::optional<QV3DViewAPI::AcGePoint3d> PointInFrontOutsideTheView() {
        return std::nullopt;
    }

    /** Lets the host run what it has queued (events, redraws). */
    virtual void ProcessEvents() {}
};

/** One host the suite runs against. */
struct HostUnderTest {
    const char* name;
    std::function<std::unique_ptr<HostFixture>()> make;
};

inline void PrintTo(const HostUnderTest& host, std::ostream* out) { *out << host.name; }

}  // namespace lx3d::hostcontract
