// Last error, tick count, sleep, worker threads and the handle table.
#include <windows.h>

#include "kernel_objects.h"
#include "lx3d/test_hooks.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace lx3d::detail {
namespace {

// Guards both handles and nextHandle. Every access to either one in this file takes it first.
std::mutex handleMutex;
std::map<HANDLE, std::shared_ptr<KernelObject>> handles;
// Values step by 4, so the first handles are 0x1000, 0x1004 and 0x1008. A released value is not
// handed out again, which lets a stale handle fail the lookup instead of naming a newer object.
std::uintptr_t nextHandle = 0x1000;

} // namespace

HANDLE RegisterHandle(std::shared_ptr<KernelObject> object)
{
    std::lock_guard lock(handleMutex);
    HANDLE h = reinterpret_cast<HANDLE>(nextHandle);
    nextHandle += 4;
    handles.emplace(h, std::move(object));
    return h;
}

// The returned shared_ptr is a share of its own, so the object outlives a ReleaseHandle that
// another thread makes while the caller still uses it.
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle)
{
    std::lock_guard lock(handleMutex);
    auto it = handles.find(handle);
    return it == handles.end() ? nullptr : it->second;
}

bool ReleaseHandle(HANDLE handle)
{
    // Declared outside the locked block so that a last reference is dropped after handleMutex is
    // released. A destructor that came back to the handle table would otherwise block on the mutex
    // its own thread holds.
    std::shared_ptr<KernelObject> doomed;
    {
        std::lock_guard lock(handleMutex);
        auto it = handles.find(handle);
        if (it == handles.end())
            return false;
        doomed = std::move(it->second);
        handles.erase(it);
    }
    return true;
}

} // namespace lx3d::detail

namespace {

thread_local DWORD lastError = 0;

// While this is true, GetTickCount reads drivenTick instead of the monotonic clock.
std::atomic<bool> tickDriven{false};
std::atomic<std::uint32_t> drivenTick{0};

std::uint32_t clockTick()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    // The cast keeps the low 32 bits, so the count returns to 0 after 4294967296 ms, about 49.7
    // days. 5 s and 250000000 ns give 5250.
    return static_cast<std::uint32_t>(ms);
}

/// State shared between a worker thread and its handle.
struct ThreadObject : lx3d::detail::KernelObject {
    // Guards done and exitCode. The worker writes them under it, and the wait and exit code
    // functions read them under it.
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    // Holds STILL_ACTIVE until the start routine has returned, which is what GetExitCodeThread
    // then reports for a running thread.
    DWORD exitCode = STILL_ACTIVE;
};

DWORD currentThreadId() { return static_cast<DWORD>(gettid()); }

} // namespace

namespace lx3d {

void SetTickCountForTesting(std::uint32_t ms)
{
    // The value is stored before the flag, so a reader that sees tickDriven set does not pick up
    // an older drivenTick.
    drivenTick.store(ms);
    tickDriven.store(true);
}

void AdvanceTickCountForTesting(std::uint32_t ms)
{
    if (!tickDriven.load()) {
        // A first advance starts from the real clock, so the count moves on by ms instead of
        // jumping back to near zero.
        drivenTick.store(clockTick());
        tickDriven.store(true);
    }
    drivenTick.fetch_add(ms);
}

void ReleaseTickCountForTesting() { tickDriven.store(false); }

} // namespace lx3d

extern "C" {

DWORD WINAPI GetLastError(void) { return lastError; }

void WINAPI SetLastError(DWORD dwErrCode) { lastError = dwErrCode; }

DWORD WINAPI GetTickCount(void) { return tickDriven.load() ? drivenTick.load() : clockTick(); }

void WINAPI Sleep(DWORD dwMilliseconds)
{
    // A driven count does not follow the clock, so the sleep is added to it by hand. The real
    // sleep below still takes place.
    if (tickDriven.load())
        drivenTick.fetch_add(dwMilliseconds);
    if (dwMilliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    if (dwMilliseconds == INFINITE) {
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(24));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}

DWORD WINAPI GetCurrentThreadId(void) { return currentThreadId(); }

HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                           DWORD dwCreationFlags, LPDWORD lpThreadId)
{
    // The security attributes and stack size are ignored, but a suspended start is refused because
    // the thread below runs at once.
    if (!lpStartAddress || (dwCreationFlags & CREATE_SUSPENDED)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Owned jointly by the handle table and the running lambda. Closing the handle early neither
    // stops the thread nor frees the state it writes at its end.
    auto state = std::make_shared<ThreadObject>();
    // gettid only tells a thread its own id, so the new thread sends it back through this promise.
    std::promise<DWORD> started;
    std::future<DWORD> id = started.get_future();
    try {
        std::thread([state, lpStartAddress, lpParameter, started = std::move(started)]() mutable {
            started.set_value(currentThreadId());
            DWORD code = lpStartAddress(lpParameter);
            // Taken only after the start routine has returned, so waiting with a timeout or asking
            // for the exit code is not held up while the thread works.
            std::lock_guard lock(state->mutex);
            state->exitCode = code;
            state->done = true;
            state->ended.notify_all();
        }).detach();
    } catch (const std::system_error &) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Blocks until the new thread has begun to run and reported its id.
    DWORD tid = id.get();
    if (lpThreadId)
        *lpThreadId = tid;
    return lx3d::detail::RegisterHandle(state);
}

DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds)
{
    // An unknown handle and a live handle of another object type both give nullptr here, and so
    // both end as ERROR_INVALID_HANDLE.
    auto thread = lx3d::detail::LookupHandleAs<ThreadObject>(hHandle);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    std::unique_lock lock(thread->mutex);
    if (dwMilliseconds == INFINITE) {
        thread->ended.wait(lock, [&] { return thread->done; });
        return WAIT_OBJECT_0;
    }
    // The predicate is tested before any waiting, so a thread that has already ended gives
    // WAIT_OBJECT_0 even with a timeout of 0, and a spurious wake-up does not count as the end.
    return thread->ended.wait_for(lock, std::chrono::milliseconds(dwMilliseconds), [&] { return thread->done; })
               ? WAIT_OBJECT_0
               : WAIT_TIMEOUT;
}

BOOL WINAPI GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode)
{
    auto thread = lx3d::detail::LookupHandleAs<ThreadObject>(hThread);
    if (!thread || !lpExitCode) {
        // A bad handle takes precedence: a null lpExitCode is reported only when the handle itself
        // is good.
        SetLastError(thread ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard lock(thread->mutex);
    *lpExitCode = thread->exitCode;
    return TRUE;
}

BOOL WINAPI CloseHandle(HANDLE hObject)
{
    if (!lx3d::detail::ReleaseHandle(hObject)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

} // extern "C"
