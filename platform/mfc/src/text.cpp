// CP936 <-> Qt strings at the widget boundary.
#include "lx3d/mfc/qt_bridge.h"

#include "lx3d/cp936.h"

namespace lx3d::mfc {

QString FromAnsi(std::string_view cp936)
{
    if (std::optional<std::string> utf8 = Cp936ToUtf8(cp936))
        return QString::fromUtf8(utf8->data(), static_cast<qsizetype>(utf8->size()));
    // Show what is readable; a byte that is no CP936 character becomes a visible U+FFFD.
    QString out;
    for (std::string_view ch : Cp936Chars(cp936)) {
        if (std::optional<std::string> one = Cp936ToUtf8(ch))
            out += QString::fromUtf8(one->data(), static_cast<qsizetype>(one->size()));
        else
            out += QChar(QChar::ReplacementCharacter);
    }
    return out;
}

std::string ToAnsi(const QString& text)
{
    QByteArray utf8 = text.toUtf8();
    if (std::optional<std::string> cp = Utf8ToCp936(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size()))))
        return *cp;
    // As the platform converts: a character the code page lacks becomes '?'.
    std::string out;
    for (char32_t c : text.toUcs4()) {
        QByteArray one = QString::fromUcs4(&c, 1).toUtf8();
        std::optional<std::string> cp = Utf8ToCp936(std::string_view(one.constData(), static_cast<size_t>(one.size())));
        out += cp ? *cp : std::string("?");
    }
    return out;
}

std::string AnsiFromUtf8(const char* utf8) { return ToAnsi(QString::fromUtf8(utf8)); }

}  // namespace lx3d::mfc
