#pragma once
// Check pairs as a CSV file (UTF-8, RFC 4180 quoting, CRLF): a header line, then one pair a
// line: name, the data-set point in the data set's own coordinates, the model point in world
// coordinates, then the offsets as the table showed them. Numbers are written with the fewest
// digits that read back exactly, the same in every locale.

#include "host/checkpairs/check_residuals.h"

#include <gepnt3d.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvz3d::checks {

/** One check pair as stored. */
struct CheckPair {
  std::string name;       ///< UTF-8
  AcGePoint3d dataSet;    ///< the data set's own (photography) coordinates
  AcGePoint3d model;      ///< world coordinates
};

/** The header line's column names, in order. */
inline constexpr const char* kCheckPairCsvHeader =
    "name,dataset_x,dataset_y,dataset_z,model_x,model_y,model_z,dx,dy,dz,horizontal,distance";

/** The CSV text of pairs; offsets[k] belongs to pairs[k] (an absent offset, e.g. without a
 *  data set to map the point through, leaves its five fields empty). */
std::string FormatCheckPairCsv(const std::vector<CheckPair>& pairs,
                               const std::vector<std::optional<CheckOffset>>& offsets);

/** Reads the pairs of a CSV text (a UTF-8 byte-order mark is skipped; LF or CRLF). The offset
 *  columns are not read: they follow from the placement at the time. False with a message
 *  (Simplified Chinese, naming the line) when the text is not such a file; pairs is then left
 *  as it was. */
bool ParseCheckPairCsv(std::string_view text, std::vector<CheckPair>& pairs, std::string& error);

/** The shortest decimal text that reads back as exactly value ("1e-05" style for tiny ones). */
std::string ExactNumberText(double value);

}  // namespace qvz3d::checks
