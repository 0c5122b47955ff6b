/*
 * Builds a new host from the test parameter's factory before each test, takes its interface table
 * once the host is known to exist, and destroys the host afterwards.
 */
#pragma once

#include <gtest/gtest.h>

#include "host_fixture.h"

namespace lx3d::hostcontract {

/** The host-service contract; instantiate it with INSTANTIATE_TEST_SUITE_P(..., HostContract, ...).
 */
class HostContract : public ::testing::TestWithParam<HostUnderTest> {
protected:
    void SetUp() override {
        host = GetParam().make();
        ASSERT_NE(host, nullptr);
        table = host->Interfaces();
    }
    void TearDown() override { host.reset(); }

    std::unique_ptr<HostFixture> host;
    QVZ3D::HostInterfaceTable table{};
};

}  // namespace lx3d::hostcontract
