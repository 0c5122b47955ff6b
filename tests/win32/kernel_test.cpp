/*
 * Covers small kernel and shell functions: the tick count, threads and their handles, the last
 * error, StrToIntA and the shell allocator. The tick count can be driven by test hooks, and its
 * fixture hands it back after each test; the other tests keep their state local.
 */
#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include "lx3d/test_hooks.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

class TickCount : public ::testing::Test {
protected:
    // Without this a driven count would stay in force for later tests that measure real time.
    void TearDown() override { lx3d::ReleaseTickCountForTesting(); }
};

TEST_F(TickCount, DrivenCountWrapsAtThirtyTwoBits)
{
    lx3d::SetTickCountForTesting(0xFFFFFFF0u);
    EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
    // 0xFFFFFFF0 + 0x20 passes the 32-bit limit by 0x10, so the count starts over and reads 0x10.
    lx3d::AdvanceTickCountForTesting(0x20);
    EXPECT_EQ(GetTickCount(), 0x10u);
    // Elapsed time across the wrap, as callers compute it.
    EXPECT_EQ(GetTickCount() - 0xFFFFFFF0u, 0x20u);
    // While the count is driven, Sleep moves it on by the requested time: 0x10 + 5 = 0x15.
    Sleep(5);
    EXPECT_EQ(GetTickCount(), 0x15u);
}

TEST_F(TickCount, RealCountFollowsTheClock)
{
    DWORD start = GetTickCount();
    Sleep(20);
    DWORD elapsed = GetTickCount() - start;
    EXPECT_GE(elapsed, 20u);
    // The upper bound leaves room for a busy machine, yet a count in microseconds would exceed it.
    EXPECT_LT(elapsed, 5000u);
}

TEST(Threads, WorkerRunsWaitsAndReportsItsExitCode)
{
    std::atomic<bool> release{false};
    struct Job {
        std::atomic<bool> *release;
        // Written by the worker without a lock; the test reads it only after the wait has seen the
        // thread end.
        DWORD threadId = 0;
    } job{&release};
    auto body = [](LPVOID p) -> DWORD {
        auto *j = static_cast<Job *>(p);
        j->threadId = GetCurrentThreadId();
        while (!j->release->load())
            Sleep(1);
        return 42;
    };
    DWORD id = 0;
    HANDLE h = CreateThread(nullptr, 0, body, &job, 0, &id);
    ASSERT_NE(h, nullptr);
    EXPECT_NE(id, GetCurrentThreadId());
    // The worker loops until release is set, so this wait has to time out and the exit code still
    // reads STILL_ACTIVE.
    EXPECT_EQ(WaitForSingleObject(h, 10), static_cast<DWORD>(WAIT_TIMEOUT));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(h, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));

    release = true;
    EXPECT_EQ(WaitForSingleObject(h, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_TRUE(GetExitCodeThread(h, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_EQ(job.threadId, id);
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_FAILED);
}

TEST(LastError, BelongsToEachThread)
{
    SetLastError(5);
    std::thread([] {
        // A new thread starts with 0, not with the 5 of the thread that made it.
        EXPECT_EQ(GetLastError(), 0u);
        SetLastError(7);
    }).join();
    EXPECT_EQ(GetLastError(), 5u);
}

TEST(StrToInt, ReadsLeadingDecimalDigits)
{
    const struct {
        const char *text;
        // Reading stops at the first character that does not fit, so a leading blank or plus sign
        // gives 0. Values beyond 32 bits wrap: 4294967297 is 2^32 + 1 and gives 1.
        int value;
    } cases[] = {{"42", 42},   {"-5", -5}, {"12abc", 12}, {"007", 7},           {"", 0},
                 {"abc", 0},   {"  42", 0}, {"+7", 0},    {"0x10", 0},          {"- 5", 0},
                 {"2147483648", -2147483647 - 1},          {"4294967297", 1}};
    for (const auto &c : cases)
        EXPECT_EQ(StrToIntA(c.text), c.value) << c.text;
}

TEST(ShellAllocator, FreesTaskMemory)
{
    IMalloc *malloc = nullptr;
    ASSERT_EQ(SHGetMalloc(&malloc), S_OK);
    void *block = CoTaskMemAlloc(64);
    ASSERT_NE(block, nullptr);
    malloc->Free(block); // leak or mismatch would show under the sanitizers
    malloc->Free(nullptr);
    malloc->Release();
}

} // namespace
