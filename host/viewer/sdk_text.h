#pragma once
// Texts cross the SDK in code page 936; the viewer keeps UTF-8.

#include <lx3d/cp936.h>

#include <string>
#include <string_view>

namespace qvz3d::viewer {

/** UTF-8 of a CP936 text; invalid bytes pass as they are, so nothing is lost in a log line. */
inline std::string fromCp936(std::string_view cp936) {
  return lx3d::Cp936ToUtf8(cp936).value_or(std::string(cp936));
}

/** CP936 of a UTF-8 text; characters without a CP936 form become '?'. */
inline std::string toCp936(std::string_view utf8) {
  if (auto text = lx3d::Utf8ToCp936(utf8)) return *text;
  std::string ascii(utf8);
  for (char& c : ascii)
    if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  return ascii;
}

}  // namespace qvz3d::viewer
