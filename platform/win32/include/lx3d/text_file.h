// Text files named by Windows paths: line reading as the framework's text-mode file does,
// and whole-file writing of CP936 lines with CRLF, replaced atomically.
#pragma once

#include "lx3d/atomic_file.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace lx3d {

/** Reads a text file line by line like a text-mode stdio stream: "\r\n" ends a line as "\n"
 *  does, a lone '\r' stays in the line, Ctrl-Z (0x1A) ends the file, the final line needs no
 *  line end. Bytes are returned as they are (CP936, unconverted). Other readers and writers
 *  may use the file meanwhile. Only regular files of at most kReadLimit bytes are read. */
class TextLineReader {
public:
    TextLineReader() = default;
    ~TextLineReader();
    TextLineReader(const TextLineReader &) = delete;
    TextLineReader &operator=(const TextLineReader &) = delete;

    /** Opens the file of a Windows path (closing any open one); false when it cannot be opened
     *  (result() says why). */
    bool open(std::string_view windowsPath);
    /** Next line without its line end; false at the end of the file or on a read error. */
    bool readLine(std::string &line);
    /** Longest line (bytes, line end not counted) that readLine accepts; a longer one ends the
     *  reading with an error, so that a file without line ends cannot take all memory. 0, the
     *  default, sets no limit. */
    void setLineLimit(std::size_t bytes) { lineLimit_ = bytes; }
    /** Closes the file; reading again needs open(). */
    void close();
    bool isOpen() const { return file_ != nullptr; }
    /** Outcome of the last open() or a read error. */
    const FileResult &result() const { return result_; }

private:
    /** Whether line is longer than the limit; if so the reading ends with that error. */
    bool overLimit(const std::string &line);

    std::FILE *file_ = nullptr;
    bool ended_ = false;
    std::size_t lineLimit_ = 0;
    std::size_t bytesRead_ = 0;
    FileResult result_;
};

/** All lines of the text file of a Windows path, read as TextLineReader does; on failure
 *  lines is left empty and the result says why. */
FileResult ReadTextLines(std::string_view windowsPath, std::vector<std::string> &lines);

/** Replaces the text file of a Windows path with the given CP936 lines, each followed by
 *  "\r\n" (bytes written as given), atomically; on failure the old file is unchanged. */
FileResult WriteTextLines(std::string_view windowsPath, const std::vector<std::string> &lines);

} // namespace lx3d
