// The test host against the host-service contract.
#include "host_contract.h"
#include "lx3d/testhost/test_host.h"

namespace lx3d::hostcontract {
namespace {

// Sets up the test host's scene in the constructor, with origin, part box, model layer and, if
// asked for, a view window. The overrides then script that scene or read it directly, so the
// contract compares the services' answers with what the scene holds.
class TestHostFixture final : public HostFixture {
public:
    explicit TestHostFixture(bool withView) {
        host.scene.origin = {1000.0, 2000.0, 30.0};
        host.scene.partBoxes["\xb3\xa1\xbe\xb0.model"] = {{0, 0, 0}, {50, 60, 70}};
        // The tests just compare the handle, so a non-null value is enough; the member's address
        // stays the same for the fixture's whole life.
        if (withView) host.scene.viewWindow = reinterpret_cast<HWND>(&viewStandIn);
        // The virtual call is sound in this constructor because the class is final: the override
        // reached is the one the contract asks later.
        host.AddSceneLayer(ModelLayerName(), 1);
    }

    QVZ3D::HostInterfaceTable Interfaces() override { return host.Interfaces(); }
    std::string AcceptedDescriptor(const std::string& layerName) override {
        return "TYPE:OSGBLOD;URL:Z:\\data\\tiles;LAYER:" + layerName + ";Visible:1";
    }
    std::string RefusedDescriptor() override {
        // The refusal is a setting of the scene; the descriptor returned has the same form as an
        // accepted one.
        host.scene.addLayerRefusal = "the data set cannot be opened";
        return AcceptedDescriptor("refused");
    }
    bool AimAt(const QV3DViewAPI::AcGePoint3d& world) override {
        host.ScriptHit(world);
        return true;
    }
    void AimAtNothing() override { host.ScriptMiss(); }
    int PolylineCount(const std::string& name) override {
        // find leaves the map as it is for an unknown name, where operator[] would insert an empty
        // entry.
        auto it = host.scene.drawings.find(name);
        return it == host.scene.drawings.end() ? 0 : static_cast<int>(it->second.size());
    }
    std::vector<QV3DViewAPI::AcGePoint3d> PolylinePoints(const std::string& name) override {
        auto it = host.scene.drawings.find(name);
        // front() needs an element, so an empty list is answered like an unknown name.
        if (it == host.scene.drawings.end() || it->second.empty()) return {};
        return it->second.front().points;
    }
    void Deliver(uint32_t code, const char* commandText) override {
        host.Deliver(code, commandText);
    }
    HWND ExpectedViewWindow() override { return host.scene.viewWindow; }
    std::optional<QV3DViewAPI::AcGePoint3d> ExpectedOrigin() override {
        if (!host.scene.originAvailable) return std::nullopt;
        return host.scene.origin;
    }
    std::string ModelLayerName() override { return "city-models"; }
    std::optional<std::string> BoxedPartName() override { return "\xb3\xa1\xbe\xb0.model"; }
    QV3DViewAPI::AcGePoint3d VisiblePoint() override { return {1010.0, 2020.0, 31.5}; }

    testhost::TestHost host;
    int viewStandIn = 0;
};

// Runs the suite once with a view window and once without. The last argument makes the names part
// of the test names, so they must be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    TestHost, HostContract,
    ::testing::Values(
        HostUnderTest{"WithView", [] { return std::make_unique<TestHostFixture>(true); }},
        HostUnderTest{"WithoutView", [] { return std::make_unique<TestHostFixture>(false); }}),
    [](const ::testing::TestParamInfo<HostUnderTest>& param) { return param.param.name; });

}  // namespace
}  // namespace lx3d::hostcontract
