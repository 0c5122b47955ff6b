// Placeholder definitions so that the library links while the real ones are written.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>

#include "lx3d/atomic_file.h"
#include "lx3d/cp936.h"
#include "lx3d/guid.h"
#include "lx3d/paths.h"
#include "lx3d/test_hooks.h"
#include "lx3d/text_file.h"

extern "C" {
// No error state is kept here: SetLastError drops its argument, and this reports 0 whatever was
// set before.
DWORD GetLastError(void) { return 0; }
void SetLastError(DWORD) {}
// Returns a length of 0 and leaves the caller's buffer as it was.
DWORD GetPrivateProfileStringA(LPCSTR, LPCSTR, LPCSTR, LPSTR, DWORD, LPCSTR) { return 0; }
BOOL WritePrivateProfileStringA(LPCSTR, LPCSTR, LPCSTR, LPCSTR) { return FALSE; }
// The count stands still, so the difference between two readings is 0 and a loop that waits for
// time to pass does not end.
DWORD GetTickCount(void) { return 0; }
void Sleep(DWORD) {}
DWORD GetModuleFileNameA(HMODULE, LPSTR, DWORD) { return 0; }
HMODULE GetModuleHandleA(LPCSTR) { return nullptr; }
// A file search signals failure with INVALID_HANDLE_VALUE, whereas CreateThread below does so with
// a null handle. A caller has to test each for its own value.
HANDLE FindFirstFileA(LPCSTR, LPWIN32_FIND_DATAA) { return INVALID_HANDLE_VALUE; }
BOOL FindNextFileA(HANDLE, LPWIN32_FIND_DATAA) { return FALSE; }
BOOL FindClose(HANDLE) { return FALSE; }
HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE, LPVOID, DWORD, LPDWORD) { return nullptr; }
// WAIT_FAILED differs from WAIT_TIMEOUT, so a caller that polls until a timeout is over does not
// take this for a thread that still runs.
DWORD WaitForSingleObject(HANDLE, DWORD) { return WAIT_FAILED; }
BOOL GetExitCodeThread(HANDLE, LPDWORD) { return FALSE; }
BOOL CloseHandle(HANDLE) { return FALSE; }
DWORD GetCurrentThreadId(void) { return 0; }
// E_NOTIMPL is a failure code, so FAILED() is true for it. The output GUID is not written.
HRESULT CoCreateGuid(GUID *) { return E_NOTIMPL; }
HRESULT CLSIDFromString(LPCOLESTR, LPCLSID) { return E_NOTIMPL; }
HRESULT IIDFromString(LPCOLESTR, LPIID) { return E_NOTIMPL; }
int StringFromGUID2(REFGUID, LPOLESTR, int) { return 0; }
// Null is the usual out-of-memory answer. No block is handed out, so CoTaskMemFree has nothing to
// release.
LPVOID CoTaskMemAlloc(SIZE_T) { return nullptr; }
LPVOID CoTaskMemRealloc(LPVOID, SIZE_T) { return nullptr; }
void CoTaskMemFree(LPVOID) {}
HRESULT SHGetMalloc(LPMALLOC *) { return E_NOTIMPL; }
int StrToIntA(LPCSTR) { return 0; }
}

namespace lx3d {
// Refuses every text, plain ASCII and the empty string included.
std::optional<std::string> Cp936ToUtf8(std::string_view) { return std::nullopt; }
std::optional<std::string> Utf8ToCp936(std::string_view) { return std::nullopt; }
std::size_t FindInvalidCp936(std::string_view) { return 0; }
// One byte per character, in step with Cp936CharCount, which returns the byte length. A nonzero
// size also keeps a loop that steps by it moving.
std::size_t Cp936CharSize(std::string_view, std::size_t) { return 1; }
std::size_t Cp936CharCount(std::string_view t) { return t.size(); }
std::string AsciiUpper(std::string_view t) { return std::string(t); }
std::string AsciiLower(std::string_view t) { return std::string(t); }
// 0 means equal, so any two strings compare as the same.
int AsciiCompareNoCase(std::string_view, std::string_view) { return 0; }
// The error is Empty whatever the argument, even for a path that is not empty.
PathResult ToNativePath(std::string_view) { return {{}, PathError::Empty}; }
PathResult ToWindowsPath(std::string_view) { return {{}, PathError::Empty}; }
std::map<char, std::string> DriveMap() { return {}; }
void ReloadDriveMap() {}
void SetDriveMapForTesting(std::string_view) {}
std::string FileResult::message() const { return {}; }
// The output string is not touched.
FileResult ReadWholeFile(const std::string &, std::string &) { return {1, {}, {}}; }
FileResult ReplaceFileAtomically(const std::string &, std::string_view) { return {1, {}, {}}; }
unsigned long Win32ErrorFromErrno(int) { return 0; }
void InjectWriteFaultForTesting(int, WriteStep) {}
void ClearWriteFaultForTesting() {}
TextLineReader::~TextLineReader() {}
// Both open and readLine answer false, so a loop over the lines of a reader ends before its first
// pass.
bool TextLineReader::open(std::string_view) { return false; }
bool TextLineReader::readLine(std::string &) { return false; }
void TextLineReader::close() {}
FileResult ReadTextLines(std::string_view, std::vector<std::string> &) { return {1, {}, {}}; }
FileResult WriteTextLines(std::string_view, const std::vector<std::string> &) { return {1, {}, {}}; }
void SetExecutablePathForTesting(const std::string &) {}
void SetTickCountForTesting(std::uint32_t) {}
void AdvanceTickCountForTesting(std::uint32_t) {}
void ReleaseTickCountForTesting() {}
GUID GuidFromText(std::string_view) { return GUID{}; }
bool ParseGuid(std::string_view, GUID *) { return false; }
std::string GuidToText(const GUID &) { return {}; }
// Agrees with GuidFromText, which returns a zero-filled GUID for every text.
bool IsNullGuid(const GUID &) { return true; }
} // namespace lx3d
