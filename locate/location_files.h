#pragma once

#include <string>
#include <vector>

#include "locate/file_failure.h"
#include "locate/location_record.h"

namespace lx3d {

/** The value of key in section of an INI file, or defaultText when the file, the section or the
 *  key is missing (a key present with an empty value gives the empty text). Values are cut at
 *  1023 characters. */
std::string ReadProfileValue(const std::string& file, const std::string& section, const std::string& key,
                             const std::string& defaultText);

/** The parts of text between commas: every part that ends at a comma (also an empty one), and
 *  the part after the last comma when it is not empty. Parts are not trimmed. */
std::vector<std::string> SplitByComma(const std::string& text);

/** What keeps a positioning from placing its data set. */
struct LocationFault {
    enum class Kind {
        None,
        CoordinateBeyondLimit,  ///< a coordinate beyond ±kCoordinateLimit, or no double at all
        RegistrationNotFinite,  ///< the pairs give a registration with a non-finite number
    };
    Kind kind = Kind::None;
    const char* key = "";  ///< init.ini key of the point at fault (CoordinateBeyondLimit)
    explicit operator bool() const { return kind != Kind::None; }
};

/** The first point the record's method uses (in the file's key order) with a coordinate beyond
 *  ±kCoordinateLimit, else a registration of the record that is not finite, else none. */
LocationFault FindLocationFault(const LocationRecord& record);

/** Fills record from section LODTerrain of the init.ini at iniPath: the method ("1" ignoring
 *  case is the single-point method, anything else the two-point method), then the first pair
 *  and, for the two-point method only, the second pair. A point whose value is not three
 *  comma-separated parts keeps its value; a missing key gives (0, 0, 0). Returns what keeps the
 *  file's positioning from placing the data set (a number too large for a double counts as a
 *  coordinate beyond the limit); none when it can. */
LocationFault ReadLocationIni(const std::string& iniPath, LocationRecord& record);

/** Writes record into section LODTerrain of dataPath + "\init.ini" (the section is replaced,
 *  other sections are kept): the method, then the first pair and, for the two-point method, the
 *  second pair, six decimals each. False when a write failed; *failure then says which file
 *  and why. */
bool WriteLocationIni(const std::string& dataPath, const LocationRecord& record, FileFailure* failure = nullptr);

}  // namespace lx3d
