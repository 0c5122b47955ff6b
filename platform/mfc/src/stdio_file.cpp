// CStdioFile over the Win32 layer's text files: reading line by line, writing whole files
// atomically.
#include "afx.h"

#include "lx3d/atomic_file.h"
#include "lx3d/paths.h"
#include "lx3d/text_file.h"

#include <string>

struct CStdioFile::Impl {
    std::string windowsPath;
    std::string nativePath;
    bool open = false;
    bool writing = false;
    lx3d::TextLineReader reader;
    std::string bytes;
    std::string error;
};

CStdioFile::CStdioFile() : d_(new Impl) {}

CStdioFile::~CStdioFile()
{
    Close();
    delete d_;
}

BOOL CStdioFile::Open(LPCSTR lpszFileName, UINT nOpenFlags)
{
    Close();
    d_->error.clear();
    d_->windowsPath = lpszFileName ? lpszFileName : "";
    d_->writing = (nOpenFlags & (modeWrite | modeReadWrite)) != 0;
    if (!d_->writing) {
        if (!d_->reader.open(d_->windowsPath)) {
            d_->error = d_->reader.result().message();
            return FALSE;
        }
        d_->open = true;
        return TRUE;
    }
    lx3d::PathResult native = lx3d::ToNativePath(d_->windowsPath);
    if (!native) {
        d_->error = d_->windowsPath + ": no such drive or path";
        return FALSE;
    }
    d_->nativePath = native.path;
    d_->bytes.clear();
    if (!(nOpenFlags & modeCreate) || (nOpenFlags & modeNoTruncate)) {
        lx3d::FileResult r = lx3d::ReadWholeFile(d_->nativePath, d_->bytes);
        if (!r && !(nOpenFlags & modeCreate)) {
            d_->error = r.message();
            return FALSE;
        }
    }
    d_->open = true;
    return TRUE;
}

BOOL CStdioFile::ReadString(CString& rString)
{
    if (!d_->open || d_->writing) return FALSE;
    std::string line;
    if (!d_->reader.readLine(line)) {
        rString.Empty();
        return FALSE;
    }
    rString = CString(std::string_view(line));
    return TRUE;
}

void CStdioFile::WriteString(LPCSTR lpsz)
{
    if (!d_->open || !d_->writing || !lpsz) return;
    for (const char* p = lpsz; *p; ++p) {
        if (*p == '\n') d_->bytes += '\r';
        d_->bytes += *p;
    }
}

BOOL CStdioFile::Close()
{
    if (!d_->open) return TRUE;
    d_->open = false;
    if (!d_->writing) {
        d_->reader.close();
        return TRUE;
    }
    lx3d::FileResult r = lx3d::ReplaceFileAtomically(d_->nativePath, d_->bytes);
    d_->bytes.clear();
    if (!r) {
        d_->error = d_->windowsPath + ": " + r.reason;
        return FALSE;
    }
    return TRUE;
}

BOOL CStdioFile::IsOpen() const { return d_->open; }
CString CStdioFile::GetFilePath() const { return CString(std::string_view(d_->windowsPath)); }
CString CStdioFile::GetLastErrorText() const { return CString(std::string_view(d_->error)); }
