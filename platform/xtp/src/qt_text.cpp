/*
 * Converts text between code page 936 and Qt strings, going through UTF-8 both ways. Toward Qt,
 * bytes that do not convert become marks; toward CP936, one character without a form there fails
 * the whole text.
 */
#include "qt_text.h"

#include <string_view>

#include <lx3d/cp936.h>

namespace lx3d::xtp {

QString toQt(LPCTSTR cp936)
{
    if (!cp936 || !*cp936)
        return QString();
    std::string_view text(cp936);
    if (auto utf8 = Cp936ToUtf8(text))
        return QString::fromUtf8(utf8->data(), static_cast<qsizetype>(utf8->size()));
    // Convert the valid part, and mark each byte that is not CP936 as unreadable.
    QString out;
    size_t pos = 0;
    // Each pass takes the valid run, then one bad byte. With "A", an invalid byte and "B", pos
    // goes 0, 1, 2, and the last pass finds nothing bad and takes "B".
    while (pos < text.size()) {
        size_t bad = FindInvalidCp936(text.substr(pos));
        if (bad == std::string_view::npos)
            bad = text.size() - pos;
        if (bad > 0) {
            auto part = Cp936ToUtf8(text.substr(pos, bad));
            if (part)
                out += QString::fromUtf8(part->data(), static_cast<qsizetype>(part->size()));
            pos += bad;
        }
        if (pos < text.size()) {
            out += QChar(QChar::ReplacementCharacter);
            ++pos;
        }
    }
    return out;
}

std::optional<CString> fromQt(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    auto cp936 = Utf8ToCp936(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
    if (!cp936)
        return std::nullopt;
    return CString(cp936->c_str());
}

}  // namespace lx3d::xtp
