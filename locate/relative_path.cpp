#include "locate/relative_path.h"

#include <algorithm>

#include <lx3d/cp936.h>

namespace lx3d {

namespace {

std::string Trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

/** Removes every '\' character at the end of a CP936 text. */
void TrimTrailingBackslashes(std::string& text)
{
    std::size_t keep = 0;
    const Cp936Chars chars(text);
    for (auto it = chars.begin(); it != chars.end(); ++it)
        if (*it != "\\")
            keep = it.offset() + (*it).size();
    text.erase(keep);
}

}  // namespace

bool ResolveRelativePath(std::string base, std::string& path)
{
    path = Trimmed(path);
    if (path.empty())
        return false;
    // '/' (0x2F) and ':' (0x3A) lie below the trail-byte range of CP936, so bytewise is safe
    // for them; '\' is not, and goes through the character-aware helpers.
    std::replace(path.begin(), path.end(), '/', '\\');
    if (path.size() == 1) {
        path = base + path;
        return true;
    }
    if (path.starts_with("\\\\") || path.find(':', 1) != std::string::npos)
        return true;

    path.erase(0, path.find_first_not_of('\\'));
    while (path.starts_with('.')) {
        if (path.size() >= 2 && path[1] == '\\') {
            path.erase(0, 2);
        } else if (path.starts_with("..\\")) {
            path.erase(0, path.size() >= 4 && path[3] == '\\' ? 4 : 3);
            TrimTrailingBackslashes(base);
            const std::size_t lastSeparator = FindLastBackslash(base);
            if (lastSeparator == std::string::npos)
                return false;
            base.erase(lastSeparator + 1);
        } else {
            return false;
        }
    }
    if (!base.empty() && !EndsWithBackslash(base))
        base += '\\';
    path = base + path;
    return true;
}

}  // namespace lx3d
