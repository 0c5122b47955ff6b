#pragma once

#include <cstddef>
#include <string>

#include <gepnt3d.h>

#include "locate/location_record.h"

namespace lx3d {

/** Most characters that the joined, trimmed lines of a metadata.xml may hold. */
inline constexpr std::size_t kMetadataTextLimit = 1024 * 1024;

/** True and the numbers of an origin text "x,y[,z]" (blanks and tabs anywhere; z 0 when
 *  missing); false when the text holds no comma after its first character. */
bool ParseOriginText(const std::string& text, AcGePoint3d& origin);

/** True and the origin of the srsorigin element of a metadata.xml (tags in any letter case,
 *  comments skipped, lines joined without separator). False when the file cannot be read, is
 *  longer than kMetadataTextLimit, has no such element, an unreadable content, or an origin
 *  within 0.1 units of zero on every axis. */
bool ReadSrsOrigin(const std::string& file, AcGePoint3d& origin);

/** Positions record by the origin of the metadata.xml at file: single-point method, photoPoint1
 *  (0, 0, 0), modelPoint1 the origin; the second points are left alone. False, and record
 *  unchanged, when ReadSrsOrigin finds no origin. */
bool ApplyMetadataOrigin(const std::string& file, LocationRecord& record);

}  // namespace lx3d
