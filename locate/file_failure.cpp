/*
 * Turns failed file operations into English and Chinese text, and probes whether a file that
 * exists can be read. One probe asks the Windows profile API, the other opens a TextLineReader.
 * Both treat a missing file as no failure and send other errors through the same table of Win32
 * codes.
 */
#include "locate/file_failure.h"

#include <windows.h>

#include <lx3d/text_file.h>

#include <cerrno>

namespace lx3d {

// Both pointers refer to string literals, so callers may keep them without copying. The Chinese
// bytes are written as hex escapes, which makes them independent of the source file's encoding;
// change the readable comment along with them. A hex escape swallows any hex digits that follow
// it, so plain text after one needs a separator, as the space before "16 MiB" shows.
FailureText Win32FailureText(unsigned long error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND: return {"file not found", "\xD5\xD2\xB2\xBB\xB5\xBD\xCE\xC4\xBC\xFE"}; // 找不到文件
    case ERROR_PATH_NOT_FOUND: return {"folder not found", "\xD5\xD2\xB2\xBB\xB5\xBD\xCE\xC4\xBC\xFE\xBC\xD0"}; // 找不到文件夹
    case ERROR_ACCESS_DENIED: return {"access denied", "\xBE\xDC\xBE\xF8\xB7\xC3\xCE\xCA\xA3\xA8\xCE\xC4\xBC\xFE\xD6\xBB\xB6\xC1\xBB\xF2\xC3\xBB\xD3\xD0\xD0\xB4\xC8\xEB\xC8\xA8\xCF\xDE\xA3\xA9"}; // 拒绝访问（文件只读或没有写入权限）
    // Windows uses this code for invalid data in general; the text here is narrower and fits only
    // the UTF-16 case.
    case ERROR_INVALID_DATA: return {"the file is marked as UTF-16 text but is not valid UTF-16", "\xCE\xC4\xBC\xFE\xB1\xEA\xBC\xC7\xCE\xAA UTF-16 \xCE\xC4\xB1\xBE\xA3\xAC\xB5\xAB\xC4\xDA\xC8\xDD\xB2\xBB\xCA\xC7\xD3\xD0\xD0\xA7\xB5\xC4 UTF-16"}; // 文件标记为 UTF-16 文本，但内容不是有效的 UTF-16
    case ERROR_NOT_ENOUGH_MEMORY: return {"out of memory", "\xC4\xDA\xB4\xE6\xB2\xBB\xD7\xE3"}; // 内存不足
    case ERROR_OUTOFMEMORY: return {"out of memory", "\xC4\xDA\xB4\xE6\xB2\xBB\xD7\xE3"}; // 内存不足
    case ERROR_WRITE_FAULT: return {"write error", "\xD0\xB4\xC8\xEB\xB3\xF6\xB4\xED"}; // 写入出错
    case ERROR_READ_FAULT: return {"read error", "\xB6\xC1\xC8\xA1\xB3\xF6\xB4\xED"}; // 读取出错
    case ERROR_GEN_FAILURE: return {"the file system refused the operation", "\xCE\xC4\xBC\xFE\xCF\xB5\xCD\xB3\xBE\xDC\xBE\xF8\xC1\xCB\xB4\xCB\xB2\xD9\xD7\xF7"}; // 文件系统拒绝了此操作
    case ERROR_SHARING_VIOLATION: return {"file in use", "\xCE\xC4\xBC\xFE\xD5\xFD\xB1\xBB\xD5\xBC\xD3\xC3"}; // 文件正被占用
    case ERROR_HANDLE_DISK_FULL: return {"disk full", "\xB4\xC5\xC5\xCC\xD2\xD1\xC2\xFA"}; // 磁盘已满
    case ERROR_DISK_FULL: return {"disk full", "\xB4\xC5\xC5\xCC\xD2\xD1\xC2\xFA"}; // 磁盘已满
    case ERROR_NOT_SUPPORTED: return {"operation not supported for this file", "\xB4\xCB\xCE\xC4\xBC\xFE\xB2\xBB\xD6\xA7\xB3\xD6\xB8\xC3\xB2\xD9\xD7\xF7"}; // 此文件不支持该操作
    case ERROR_FILE_EXISTS: return {"file already exists", "\xCE\xC4\xBC\xFE\xD2\xD1\xB4\xE6\xD4\xDA"}; // 文件已存在
    case ERROR_INVALID_PARAMETER: return {"invalid argument", "\xB2\xCE\xCA\xFD\xCE\xDE\xD0\xA7"}; // 参数无效
    case ERROR_INVALID_NAME: return {"invalid file name", "\xCE\xC4\xBC\xFE\xC3\xFB\xCE\xDE\xD0\xA7"}; // 文件名无效
    case ERROR_FILENAME_EXCED_RANGE: return {"path too long", "\xC2\xB7\xBE\xB6\xCC\xAB\xB3\xA4"}; // 路径太长
    case ERROR_BAD_FILE_TYPE: return {"not a regular file (a folder, pipe or device)", "\xB2\xBB\xCA\xC7\xC6\xD5\xCD\xA8\xCE\xC4\xBC\xFE\xA3\xA8\xCA\xC7\xCE\xC4\xBC\xFE\xBC\xD0\xA1\xA2\xB9\xDC\xB5\xC0\xBB\xF2\xC9\xE8\xB1\xB8\xA3\xA9"}; // 不是普通文件（是文件夹、管道或设备）
    // The size in both texts repeats the file layer's limit and has to change together with it.
    case ERROR_FILE_TOO_LARGE: return {"file larger than 16 MiB", "\xCE\xC4\xBC\xFE\xB3\xAC\xB9\xFD 16 MiB"}; // 文件超过 16 MiB
    case ERROR_NO_UNICODE_TRANSLATION: return {"text not valid in code page 936", "\xCE\xC4\xD7\xD6\xB2\xBB\xCA\xC7\xD3\xD0\xD0\xA7\xB5\xC4 GBK\xA3\xA8\xB4\xFA\xC2\xEB\xD2\xB3 936\xA3\xA9\xCE\xC4\xD7\xD6"}; // 文字不是有效的 GBK（代码页 936）文字
    case ERROR_CANT_RESOLVE_FILENAME: return {"the path cannot be resolved (a loop of symbolic links)", "\xCE\xDE\xB7\xA8\xBD\xE2\xCE\xF6\xC2\xB7\xBE\xB6\xA3\xA8\xB7\xFB\xBA\xC5\xC1\xB4\xBD\xD3\xD1\xAD\xBB\xB7\xA3\xA9"}; // 无法解析路径（符号链接循环）
    default: break;
    }
    // Every code the file layer sets is named above; anything else still says what failed.
    // 文件系统报告了意外的错误
    return {"the file system reported an unexpected error", "\xCE\xC4\xBC\xFE\xCF\xB5\xCD\xB3\xB1\xA8\xB8\xE6\xC1\xCB\xD2\xE2\xCD\xE2\xB5\xC4\xB4\xED\xCE\xF3"};
}

std::optional<FileFailure> FindProfileReadFailure(const std::string& file)
{
    char probe[2];
    // The profile call returns a character count and no success flag, so the last error is the
    // only signal. Clearing it first keeps an error left by an earlier call from being blamed on
    // this file.
    SetLastError(ERROR_SUCCESS);
    // A null section name asks for the list of sections. The names are not used, so a tiny buffer
    // is enough.
    GetPrivateProfileStringA(nullptr, nullptr, "", probe, sizeof probe, file.c_str());
    const DWORD error = GetLastError();
    // A file with sections overruns the two-byte probe and may report ERROR_MORE_DATA, which
    // proves that it was read and so counts as success.
    if (error == ERROR_SUCCESS || error == ERROR_FILE_NOT_FOUND || error == ERROR_MORE_DATA)
        return std::nullopt;
    return Win32Failure(file, error);
}

std::optional<FileFailure> FindTextReadFailure(const std::string& file)
{
    TextLineReader reader;
    if (reader.open(file) || reader.result().error == ENOENT)
        return std::nullopt;
    // The table knows only Win32 codes, so the reader's errno value is translated first.
    FileFailure failure = Win32Failure(file, Win32ErrorFromErrno(reader.result().error));
    // Only the English reason is replaced by the reader's own; the Chinese text still comes from
    // the translated code.
    failure.reason = reader.result().reason;
    return failure;
}

}  // namespace lx3d
