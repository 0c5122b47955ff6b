#include "plugin_fixture.h"

namespace lx3d::frametest {

namespace {
testhost::HostApplication* application = nullptr;

// Lives for the whole program; torn down after the last test, once every module is unloaded.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        delete application;
        application = nullptr;
    }
};
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);
}  // namespace

testhost::HostApplication& Application() {
    if (application == nullptr) application = new testhost::HostApplication();
    return *application;
}

}  // namespace lx3d::frametest
