// Texts between the plug-in's code page 936 and Qt.
#pragma once

#include <optional>

#include <QString>

#include <afxwin.h>

namespace lx3d::xtp {

/** Qt form of a CP936 text; bytes that are not CP936 show as U+FFFD, never as other text. */
QString toQt(LPCTSTR cp936);
/** CP936 form of a Qt text; nullopt when a character has no CP936 form. */
std::optional<CString> fromQt(const QString& text);

}  // namespace lx3d::xtp
