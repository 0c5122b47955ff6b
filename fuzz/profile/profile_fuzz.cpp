// Any bytes as an INI file: reading must not crash, leak or change the file; a value written
// must read back, and a section appended and deleted again must leave the old lines.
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
    const char *sections[] = {"LODTerrain", "s", "", name1.c_str(), nullptr};
    const char *keys[] = {"LocationType", "k", name1.c_str(), nullptr};
    for (const char *s : sections)
        for (const char *k : keys)
            for (DWORD n : {64u, 5u, 2u, 1u})
                GetPrivateProfileStringA(s, k, "default", buf, n, file);
    if (get(f.native) != before)
        std::abort(); // reading changed the file

    // Is there a section of that name already? Then the write edits it, else it appends.
    char names[4096];
    GetPrivateProfileStringA(nullptr, nullptr, "", names, sizeof names, file);
    bool sectionThere = false;
    for (const char *n = names; *n; n += std::strlen(n) + 1)
        sectionThere = sectionThere || strcasecmp(n, "FuzzSection") == 0;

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
            if (!expected.empty() && expected.back() != '\r' && expected.back() != '\n')
                expected += "\r\n";
            if (get(f.native) != expected)
                std::abort();
        }
    }
    return 0;
}
