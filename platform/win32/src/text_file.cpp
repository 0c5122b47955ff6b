/*
 * Reads text files line by line with the conventions of Windows text mode, and writes a list of
 * lines back as one file. A reader goes through open, then readLine until it returns false. That
 * false stands for the end of the file as well as for a failure, so the caller has to look at
 * result() afterwards, as ReadTextLines does.
 */
#include "lx3d/text_file.h"

#include "lx3d/paths.h"
#include "path_failure.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace lx3d {

TextLineReader::~TextLineReader() { close(); }

bool TextLineReader::open(std::string_view windowsPath)
{
    close();
    result_ = FileResult{};
    result_.path = std::string(windowsPath);
    PathResult native = ToNativePath(windowsPath);
    if (!native) {
        result_ = detail::UnmappedPathResult(windowsPath, native.error);
        return false;
    }
    int fd = -1;
    if (FileResult opened = OpenRegularFileForReading(native.path, fd); !opened) {
        // Copying just these two fields leaves result_.path as the Windows path set above.
        result_.error = opened.error;
        result_.reason = opened.reason;
        return false;
    }
    file_ = ::fdopen(fd, "rb");
    if (!file_) {
        // errno is saved first because ::close may overwrite it. A failed fdopen has not taken
        // over fd, so it must be closed here; after success fclose closes it.
        int e = errno;
        ::close(fd);
        result_.error = e;
        const char *d = strerrordesc_np(e);
        result_.reason = std::string("cannot open: ") + (d ? d : "unknown error");
        return false;
    }
    ended_ = false;
    bytesRead_ = 0;
    return true;
}

bool TextLineReader::readLine(std::string &line)
{
    line.clear();
    if (!file_ || ended_)
        return false;
    bool any = false;
    for (;;) {
        int c = std::getc(file_);
        // The count includes line ends, and exactly kReadLimit bytes are still accepted.
        if (c != EOF && ++bytesRead_ > kReadLimit) {
            // The file grew past the bound while it was read.
            ended_ = true;
            result_.error = EFBIG;
            result_.reason = "file is larger than " + std::to_string(kReadLimit >> 20) + " MiB";
            return false;
        }
        if (c == EOF || c == 0x1A) {
            // Ctrl-Z ends a text-mode file.
            ended_ = true;
            if (c == EOF && std::ferror(file_)) {
                result_.error = errno ? errno : EIO;
                result_.reason = "cannot read";
                return false;
            }
            // A last line without '\n' still counts if it had any byte: "a\nb" gives two lines,
            // "a\n" gives one.
            return any && !overLimit(line);
        }
        any = true;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return !overLimit(line);
        }
        line += static_cast<char>(c);
        // One byte of room for the '\r' of a "\r\n" line end.
        if (lineLimit_ != 0 && line.size() > lineLimit_ + 1)
            return !overLimit(line);
    }
}

// More than a test: a line over the limit also ends the reading and records the error. A limit of
// 0 means no limit.
bool TextLineReader::overLimit(const std::string &line)
{
    if (lineLimit_ == 0 || line.size() <= lineLimit_)
        return false;
    ended_ = true;
    result_.error = EFBIG;
    result_.reason = "line too long";
    return true;
}

// Leaves result_ alone, so an error can still be read after closing. Repeated calls do nothing
// more, as file_ is null by then.
void TextLineReader::close()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    ended_ = false;
}

FileResult ReadTextLines(std::string_view windowsPath, std::vector<std::string> &lines)
{
    lines.clear();
    TextLineReader reader;
    if (!reader.open(windowsPath))
        return reader.result();
    std::string line;
    while (reader.readLine(line))
        lines.push_back(line);
    FileResult r = reader.result();
    // The caller gets all lines or none: those read before a failure are dropped.
    if (!r.ok())
        lines.clear();
    return r;
}

FileResult WriteTextLines(std::string_view windowsPath, const std::vector<std::string> &lines)
{
    PathResult native = ToNativePath(windowsPath);
    if (!native)
        return detail::UnmappedPathResult(windowsPath, native.error);
    // The whole content is assembled before the file is touched. The last line is terminated too,
    // and an empty list gives an empty file.
    std::string bytes;
    for (const std::string &line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    FileResult r = ReplaceFileAtomically(native.path, bytes);
    r.path = std::string(windowsPath);
    return r;
}

} // namespace lx3d
