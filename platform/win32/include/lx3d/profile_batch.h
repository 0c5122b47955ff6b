// Several profile writes to one INI file stored as one change.
//
// WritePrivateProfileStringA replaces the file once per call, so a record written as a series
// of calls can be cut between two of them by a kill or a full disk. A batch applies the same
// series in memory, with exactly the outcome the calls would have in that order, and replaces
// the file once: afterwards the file is either the old one or the new one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lx3d {

class ProfileBatch {
public:
    /** As WritePrivateProfileStringA(section, key, value, file). */
    ProfileBatch &setValue(std::string_view section, std::string_view key, std::string_view value);
    /** As WritePrivateProfileStringA(section, key, NULL, file). */
    ProfileBatch &removeKey(std::string_view section, std::string_view key);
    /** As WritePrivateProfileStringA(section, NULL, NULL, file). */
    ProfileBatch &removeSection(std::string_view section);

    /** Applies the writes in order to the file of a Windows path and stores the outcome with
     *  one atomic replacement (none when the bytes would not change). False, with the Win32
     *  error in GetLastError() as the profile functions set it, when the file cannot be read
     *  or written; the file is then as it was. */
    bool commit(std::string_view windowsPath) const;

private:
    enum class Kind { SetValue, RemoveKey, RemoveSection };
    struct Edit {
        Kind kind;
        std::string section;
        std::string key;
        std::string value;
    };
    std::vector<Edit> edits_;
};

} // namespace lx3d
