/*
 * Checks how module handles and file names relate, for the running executable, for a shared
 * library found by an address inside it, and for names or addresses that belong to no module.
 * Tests override the executable's path through a hook, and the fixture withdraws the override so
 * that later tests see the real path.
 */
#include <windows.h>

#include "lx3d/module.h"
#include "lx3d/test_hooks.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class ModuleFileName : public ::testing::Test {
protected:
    void TearDown() override { lx3d::SetExecutablePathForTesting({}); }
};

TEST_F(ModuleFileName, ExecutablePathCanBeSetPerTest)
{
    lx3d::SetExecutablePathForTesting("/tmp/host-a/bin/QVZ3DApp.exe");
    char buf[MAX_PATH];
    // The result counts the 30 characters of the translated path without the terminating NUL.
    EXPECT_EQ(GetModuleFileNameA(nullptr, buf, sizeof buf), 30u);
    EXPECT_STREQ(buf, "Z:\\tmp\\host-a\\bin\\QVZ3DApp.exe");

    SetLastError(0);
    // Eight bytes hold seven characters and a NUL. The return value then equals the buffer size,
    // which together with the error code tells the caller that the name was cut.
    EXPECT_EQ(GetModuleFileNameA(nullptr, buf, 8), 8u);
    EXPECT_STREQ(buf, "Z:\\tmp\\");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    lx3d::SetExecutablePathForTesting({});
    ASSERT_GT(GetModuleFileNameA(nullptr, buf, sizeof buf), 0u);
    EXPECT_TRUE(std::string(buf).ends_with("\\win32_kernel_test")) << buf;
}

TEST_F(ModuleFileName, NamesTheModuleOfAHandle)
{
    HMODULE lib = lx3d::ModuleHandleFromAddress(reinterpret_cast<const void *>(&GetTickCount));
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(GetModuleHandleA("liblx3dwin32.so"), lib);
    char buf[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(lib, buf, sizeof buf), 0u);
    EXPECT_TRUE(std::string(buf).ends_with("\\lib\\liblx3dwin32.so")) << buf;
    // The drive letter depends on where the library lies, so only the colon after it is checked.
    EXPECT_EQ(buf[1], ':');

    // The executable's own handle names the executable, also when it was overridden.
    lx3d::SetExecutablePathForTesting("/tmp/host-b/QVZ3DApp.exe");
    ASSERT_GT(GetModuleFileNameA(GetModuleHandleA(nullptr), buf, sizeof buf), 0u);
    EXPECT_STREQ(buf, "Z:\\tmp\\host-b\\QVZ3DApp.exe");

    // A variable on the stack lies in no loaded module.
    int local = 0;
    EXPECT_EQ(lx3d::ModuleHandleFromAddress(&local), nullptr);
    EXPECT_EQ(GetModuleHandleA("nosuch.dll"), nullptr);
}

} // namespace
