/*
 * Renders a ShowReport either as one JSON object or as aligned text lines, building the whole
 * string and leaving the output to the caller. Both forms draw on the same record and
 * registration. JSON numbers go through FormatJsonNumber, while the text form uses shorter
 * notation and takes values such as the angles in degrees from SummarizePlacement. No state is
 * kept between calls and the report is not changed.
 */
#include "cli/report.h"

#include "locate/placement_summary.h"

#include <charconv>
#include <cmath>

#include <gevec3d.h>

namespace lx3d::cli {

namespace {

// Works for points and vectors alike, needing just x, y and z. A coordinate that is not finite
// becomes null, so the array still has three elements.
template <class Triple>
std::string JsonTriple(const Triple& v)
{
    return "[" + FormatJsonNumber(v.x) + ", " + FormatJsonNumber(v.y) + ", " + FormatJsonNumber(v.z) + "]";
}

template <class Triple>
std::string TextTriple(const Triple& v)
{
    return "(" + FormatShortestNumber(v.x) + ", " + FormatShortestNumber(v.y) + ", " + FormatShortestNumber(v.z) + ")";
}

// The quotes are part of the returned text, which lets the missing source come out as the bare
// JSON null.
const char* JsonSource(LocationSource source)
{
    switch (source) {
    case LocationSource::InitIni: return "\"init.ini\"";
    case LocationSource::MetadataXml: return "\"metadata.xml\"";
    case LocationSource::None: break;
    }
    return "null";
}

/** A JSON string of an ASCII text, or null for an empty one. */
std::string JsonText(const std::string& text)
{
    if (text.empty())
        return "null";
    std::string json = "\"";
    for (char c : text) {
        // A quote or backslash would end or distort the JSON string, so each gets a backslash in
        // front.
        if (c == '"' || c == '\\')
            json += '\\';
        // JSON forbids raw control characters in a string, so a line feed, for example, becomes a
        // space. The cast matters where char is signed: bytes from 0x80 up would be negative and
        // be blanked too.
        json += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
    return json + "\"";
}

}  // namespace

std::string FormatJsonNumber(double value)
{
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(value))
        return "null";
    char buffer[64];
    // to_chars ignores the locale, so the decimal sign is always a point, and writes no
    // terminating zero, hence the string built from the range. With 17 digits 0.1 comes out as
    // 0.10000000000000001. Sign, digits and exponent fit well within the buffer.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    return error == std::errc() ? std::string(buffer, end) : std::string("null");
}

// Each line carries its own comma, so the last member of an object must go without one, as scale
// does. A member added after it would need the comma moved.
std::string FormatShowJson(const ShowReport& report)
{
    const LocationRecord& r = report.placement.record;
    const RegistrationTransform& t = report.placement.registration;
    std::string json = "{\n";
    json += "  \"source\": " + std::string(JsonSource(report.placement.load.source)) + ",\n";
    json += std::string("  \"registered\": ") + (report.placement.load.registered ? "true" : "false") + ",\n";
    json += "  \"problem\": " + JsonText(report.placement.load.problem) + ",\n";
    json += "  \"locationType\": " + std::to_string(r.locationType) + ",\n";
    json += "  \"photoPoint1\": " + JsonTriple(r.photoPoint1) + ",\n";
    json += "  \"photoPoint2\": " + JsonTriple(r.photoPoint2) + ",\n";
    json += "  \"modelPoint1\": " + JsonTriple(r.modelPoint1) + ",\n";
    json += "  \"modelPoint2\": " + JsonTriple(r.modelPoint2) + ",\n";
    json += "  \"registration\": {\n";
    json += "    \"photoBase\": " + JsonTriple(t.photoBase) + ",\n";
    json += "    \"modelBase\": " + JsonTriple(t.modelBase) + ",\n";
    json += "    \"headingAngle\": " + FormatJsonNumber(t.headingAngle) + ",\n";
    json += "    \"headingAxis\": " + JsonTriple(t.headingAxis) + ",\n";
    json += "    \"tiltAngle\": " + FormatJsonNumber(t.tiltAngle) + ",\n";
    json += "    \"tiltAxis\": " + JsonTriple(t.tiltAxis) + ",\n";
    json += "    \"scale\": " + FormatJsonNumber(t.scale) + "\n";
    json += "  },\n";
    json += "  \"mapped\": [";
    // The separator precedes each element but the first; without points the array is "[]".
    for (std::size_t i = 0; i < report.mapped.size(); ++i)
        json += (i ? ", " : "") + JsonTriple(report.mapped[i]);
    json += "]\n}\n";
    return json;
}

// Uses sourceFile only when the load names a source, and prints the problem line only when there
// is a problem.
std::string FormatShowText(const ShowReport& report)
{
    const LocationRecord& r = report.placement.record;
    const RegistrationTransform& t = report.placement.registration;
    const LocationLoad& load = report.placement.load;
    const PlacementSummary summary = SummarizePlacement(report.placement);
    std::string text = "data set:     " + report.folder + "\n";
    switch (load.source) {
    case LocationSource::InitIni: text += "source:       init.ini (" + report.sourceFile + ")\n"; break;
    case LocationSource::MetadataXml: text += "source:       metadata.xml (" + report.sourceFile + ")\n"; break;
    case LocationSource::None: text += "source:       none (no init.ini and no usable metadata.xml)\n"; break;
    }
    text += std::string("positioned:   ") + (load.registered ? "yes" : "no") + "\n";
    if (!load.problem.empty())
        text += "problem:      " + load.problem + "\n";
    // Any type other than kTwoPointMethod is shown as single-point, whereas the JSON form prints
    // the number of the record unchanged.
    text += std::string("method:       ") + (summary.locationType == kTwoPointMethod ? "two-point (0)" : "single-point (1)") +
            "\n";
    text += "photoPoint1:  " + TextTriple(r.photoPoint1) + "\n";
    text += "modelPoint1:  " + TextTriple(r.modelPoint1) + "\n";
    text += "photoPoint2:  " + TextTriple(r.photoPoint2) + "\n";
    text += "modelPoint2:  " + TextTriple(r.modelPoint2) + "\n";
    text += "registration:\n";
    text += "  photoBase:    " + FormatPointText(summary.photoBase) + "\n";
    text += "  modelBase:    " + FormatPointText(summary.modelBase) + "\n";
    text += "  headingAngle: " + FormatShortestNumber(t.headingAngle) + " rad (" +
            FormatShortestNumber(summary.headingDegrees) + " deg)\n";
    text += "  headingAxis:  " + TextTriple(t.headingAxis) + "\n";
    text += "  tiltAngle:    " + FormatShortestNumber(t.tiltAngle) + " rad (" + FormatShortestNumber(summary.tiltDegrees) +
            " deg)\n";
    text += "  tiltAxis:     " + TextTriple(t.tiltAxis) + "\n";
    text += "  scale:        " + FormatShortestNumber(summary.scale) + "\n";
    if (!report.mapped.empty()) {
        text += "mapped (scene origin " + TextTriple(report.sceneOrigin) + "):\n";
        // The loop runs over mapped but also indexes mapPoints, which must therefore be at least
        // as long. RunShow adds one mapped point for each map point.
        for (std::size_t i = 0; i < report.mapped.size(); ++i)
            text += "  " + TextTriple(report.mapPoints[i]) + " -> " + TextTriple(report.mapped[i]) + "\n";
    }
    return text;
}

}  // namespace lx3d::cli
