// Folder browser shared by the wizard's pages.
#pragma once

#include <afxwin.h>

/** Shows the shell's folder browser owned by owner (may be null) and answers the chosen
 *  file-system folder as a CP936 Windows path; the empty text when the user cancelled or the
 *  choice has no file-system path. */
CString BrowseFolder(CWnd* owner);
