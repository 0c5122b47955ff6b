/*
 * Turns check pairs into CSV text and back, entirely in memory. Writing joins a quoted name, six
 * coordinates and five offset fields per row, with numbers in a form that loses nothing. Reading
 * checks the header before any row, then takes one record at a time through nextRecord, which
 * advances a position and a line counter shared by the calls. The first error ends the reading
 * with a message that names a line.
 */
#include "host/checkpairs/check_pair_csv.h"

#include "locate/number_text.h"

#include <charconv>

namespace qvz3d::checks {
namespace {

constexpr int kStoredColumns = 7;  // name, data-set x y z, model x y z

std::string quoted(const std::string& field) {
  // Empty fields and fields with outer spaces are quoted as well. The empty test must come before
  // front() and back(), which need a character. For example, a"b becomes "a""b".
  if (field.find_first_of(",\"\r\n") == std::string::npos && !field.empty() &&
      field.front() != ' ' && field.back() != ' ')
    return field;
  std::string out = "\"";
  for (char c : field) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string lineNumberText(int line) { return "第 " + std::to_string(line) + " 行"; }

// Splits the next record off text at pos (quotes may hold separators and line ends); records
// the line the record started on. False with an error for an unclosed quote.
bool nextRecord(std::string_view text, std::size_t& pos, int& line, std::vector<std::string>& fields,
                std::string& error) {
  fields.assign(1, std::string());
  bool quoted = false;
  const int startLine = line;
  while (pos < text.size()) {
    const char c = text[pos++];
    if (quoted) {
      // Inside quotes a doubled quote stands for one literal quote: "a""b" yields a"b. A quote at
      // the very end of the text has no successor, so it closes the field.
      if (c == '"' && pos < text.size() && text[pos] == '"') {
        fields.back() += '"';
        ++pos;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++line;
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c == '\n') {
      ++line;
      if (!fields.back().empty() && fields.back().back() == '\r') fields.back().pop_back();
      return true;
    } else {
      fields.back() += c;
    }
  }
  if (quoted) {
    error = lineNumberText(startLine) + "：引号没有结束";
    return false;
  }
  if (!fields.back().empty() && fields.back().back() == '\r') fields.back().pop_back();
  ++line;
  return true;
}

std::string trimmed(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string ExactNumberText(double value) {
  // The longest shortest-form double, such as -1.7976931348623157e+308, takes 24 characters, so
  // to_chars cannot run out of room.
  char buffer[64];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string FormatCheckPairCsv(const std::vector<CheckPair>& pairs,
                               const std::vector<std::optional<CheckOffset>>& offsets) {
  std::string out = std::string(kCheckPairCsvHeader) + "\r\n";
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    const CheckPair& p = pairs[k];
    out += quoted(p.name);
    for (double v : {p.dataSet.x, p.dataSet.y, p.dataSet.z, p.model.x, p.model.y, p.model.z})
      out += "," + ExactNumberText(v);
    const std::optional<CheckOffset> o = k < offsets.size() ? offsets[k] : std::nullopt;
    if (o) {
      for (double v : {o->dx, o->dy, o->dz, o->horizontal, o->distance}) out += "," + ExactNumberText(v);
    } else {
      // Five commas make five empty fields, so the row keeps its twelve columns.
      out += ",,,,,";
    }
    out += "\r\n";
  }
  return out;
}

bool ParseCheckPairCsv(std::string_view text, std::vector<CheckPair>& pairs, std::string& error) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::size_t pos = 0;
  int line = 1;
  std::vector<std::string> fields;
  if (!nextRecord(text, pos, line, fields, error)) return false;
  static const char* const names[kStoredColumns] = {"name",    "dataset_x", "dataset_y", "dataset_z",
                                                    "model_x", "model_y",   "model_z"};
  // Extra columns are accepted; the size test keeps the loop from indexing past the end of a short
  // header.
  bool header = fields.size() >= kStoredColumns;
  for (int c = 0; header && c < kStoredColumns; ++c) header = trimmed(fields[c]) == names[c];
  if (!header) {
    error = "不是检查点文件：第 1 行应为表头 " + std::string(kCheckPairCsvHeader);
    return false;
  }
  // Rows gather here first, so an error in a later row cannot leave the caller with half a list.
  std::vector<CheckPair> read;
  while (pos < text.size()) {
    // nextRecord moves line past the record, by two when a quoted name holds one line feed, so the
    // messages need the value from before the call.
    const int at = line;
    if (!nextRecord(text, pos, line, fields, error)) return false;
    if (fields.size() == 1 && trimmed(fields[0]).empty()) continue;  // a blank line
    if (fields.size() < kStoredColumns) {
      error = lineNumberText(at) + "：应有至少 " + std::to_string(kStoredColumns) + " 列，只有 " +
              std::to_string(fields.size()) + " 列";
      return false;
    }
    double v[6];
    for (int c = 0; c < 6; ++c) {
      if (!lx3d::ParseDecimal(trimmed(fields[c + 1]), v[c])) {
        error = lineNumberText(at) + "：" + names[c + 1] + " 不是数字：" + fields[c + 1];
        return false;
      }
    }
    read.push_back(CheckPair{fields[0], AcGePoint3d(v[0], v[1], v[2]), AcGePoint3d(v[3], v[4], v[5])});
  }
  pairs = std::move(read);
  return true;
}

}  // namespace qvz3d::checks
