// Any bytes as an INI file (8-bit, or UTF-16 after a byte-order mark): reading must not crash,
// leak or change the file; the section list is never cut when the buffer can hold it; a value
// written must read back, and a section appended and deleted again must leave the old lines.
#include <windows.h>

#include "lx3d/paths.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdlib.h>
#include <string>
#include <strings.h>
#include <unistd.h>

namespace {

struct Files {
    std::string native;
    std::string windows;
    Files()
    {
        char dir[] = "/dev/shm/lx3d-profile-fuzz-XXXXXX";
        if (!mkdtemp(dir))
            std::abort();
        native = std::string(dir) + "/t.ini";
        windows = lx3d::ToWindowsPath(native).path;
    }
};

const Files &files()
{
    static Files f;
    return f;
}

void put(const std::string &path, const uint8_t *data, size_t size)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
}

std::string get(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

enum class Encoding { Ansi, Utf16Le, Utf16Be };

Encoding EncodingOf(const std::string &bytes)
{
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
        return Encoding::Utf16Le;
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF')
        return Encoding::Utf16Be;
    return Encoding::Ansi;
}

/** Whether the last character of the file's text is a line end (nothing after a bare mark
 *  counts as one: there is no line to end). */
bool EndsWithLineEnd(const std::string &bytes)
{
    switch (EncodingOf(bytes)) {
    case Encoding::Ansi: return bytes.empty() || bytes.back() == '\r' || bytes.back() == '\n';
    case Encoding::Utf16Le:
        return bytes.size() == 2 || (bytes[bytes.size() - 1] == '\0' && (bytes[bytes.size() - 2] == '\r' || bytes[bytes.size() - 2] == '\n'));
    case Encoding::Utf16Be:
        return bytes.size() == 2 || (bytes[bytes.size() - 2] == '\0' && (bytes.back() == '\r' || bytes.back() == '\n'));
    }
    return true;
}

/** CR LF in the file's encoding. */
std::string LineEndLike(const std::string &bytes)
{
    switch (EncodingOf(bytes)) {
    case Encoding::Ansi: break;
    case Encoding::Utf16Le: return std::string("\r\0\n\0", 4);
    case Encoding::Utf16Be: return std::string("\0\r\0\n", 4);
    }
    return "\r\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Files &f = files();
    put(f.native, data, size);
    const std::string before(reinterpret_cast<const char *>(data), size);
    const char *file = f.windows.c_str();

    char buf[64];
    // Names taken from the input, so that sections and keys that exist are found.
    std::string name1(before.substr(0, size < 8 ? size : 8));
    name1.erase(std::remove(name1.begin(), name1.end(), '\0'), name1.end());
    // Each call reads the whole file again, so the set is small: a key of a fixed section and
    // names taken from the input, whole and cut to one character, and the listings.
    const struct {
        const char *section, *key;
        DWORD size;
    } reads[] = {
        {"LODTerrain", "LocationType", 64}, {name1.c_str(), name1.c_str(), 64}, {name1.c_str(), name1.c_str(), 2},
        {name1.c_str(), nullptr, 64},      {nullptr, nullptr, 3},             {"", "", 64},
    };
    for (const auto &r : reads)
        GetPrivateProfileStringA(r.section, r.key, "default", buf, r.size, file);
    if (get(f.native) != before)
        std::abort(); // reading changed the file

    // Is there a section of that name already? Then the write edits it, else it appends. The
    // list can be no longer than the file (a name in code page 936 takes no more bytes than in
    // the file, brackets not counted), and a name may hold a NUL, so it is walked by the length
    // returned.
    std::string names(size + 2, '\0');
    const DWORD listed = GetPrivateProfileStringA(nullptr, nullptr, "", names.data(), static_cast<DWORD>(names.size()), file);
    if (listed + 2 >= names.size() && listed != 0)
        std::abort(); // the list was cut although the buffer holds every name
    bool sectionThere = false;
    for (std::size_t at = 0; at < listed; at += std::strlen(names.c_str() + at) + 1)
        sectionThere = sectionThere || strcasecmp(names.c_str() + at, "FuzzSection") == 0;

    if (WritePrivateProfileStringA("FuzzSection", "FuzzKey", "42", file)) {
        std::memset(buf, 0, sizeof buf);
        GetPrivateProfileStringA("FuzzSection", "FuzzKey", "", buf, sizeof buf, file);
        if (std::strcmp(buf, "42") != 0)
            std::abort(); // a written value does not read back
        if (!sectionThere) {
            if (get(f.native).compare(0, before.size(), before) != 0)
                std::abort(); // appending a section changed the lines before it
            // Deleting the new section again leaves the old file, plus the line end that
            // the append gave an unterminated last line.
            if (!WritePrivateProfileStringA("FuzzSection", nullptr, nullptr, file))
                std::abort();
            std::string expected = before;
            if (!EndsWithLineEnd(before))
                expected += LineEndLike(before);
            if (get(f.native) != expected)
                std::abort();
        }
    }
    return 0;
}
