// Core of the application framework: run-time class information, the 8-bit string, string
// arrays, text files and the diagnostics macros. Include <afxwin.h> for windows and dialogs.
#pragma once

#include <windows.h>

#include "afxstr.h"

#include <cassert>

#ifndef ASSERT
#define ASSERT(f) assert(f)
#endif
#ifndef VERIFY
#define VERIFY(f) ((void)(f))
#endif
#ifndef ASSERT_VALID
#define ASSERT_VALID(p) ((void)0)
#endif
#ifndef TRACE
#define TRACE(...) ((void)0)
#endif
#define AFX_STATIC_DATA static
#define AFX_DATA
#define AFXAPI
#define AFX_CDECL
#define afx_msg

class CObject;

/** Run-time class information: a class's name, size and base class. */
struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;

    /** New object of the class (DECLARE_DYNCREATE classes only), NULL otherwise. */
    CObject* CreateObject() const;
    /** True when this class is pBaseClass or derives from it. */
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

/** Root of the framework's classes. */
class CObject {
public:
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    /** True when the object's class is pClass or derives from it. */
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    static CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                 \
public:                                             \
    static CRuntimeClass class##class_name;         \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                    \
    CRuntimeClass class_name::class##class_name = {#class_name, (int)sizeof(class_name),      \
                                                   wSchema, pfnNew,                           \
                                                   RUNTIME_CLASS(base_class_name)};           \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, NULL)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                   \
    CObject* class_name::CreateObject() { return new class_name; }         \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define DYNAMIC_DOWNCAST(class_name, object)                                              \
    ((object) != NULL && (object)->IsKindOf(RUNTIME_CLASS(class_name))                    \
         ? static_cast<class_name*>(object)                                               \
         : static_cast<class_name*>(NULL))

#include "afxcoll.h"

/** File open flags and positions of CFile. */
class CFile : public CObject {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
};

/** A text file named by a Windows path. Reading gives the lines as the platform's text mode
 *  does; a file opened for writing collects the text and replaces the file whole and
 *  atomically on Close (or destruction): a failed write leaves the old file as it was. */
class CStdioFile : public CFile {
public:
    CStdioFile();
    ~CStdioFile() override;
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;

    /** Opens for reading (modeRead) or for writing (modeCreate | modeWrite, the old content
     *  is replaced; with modeNoTruncate it is kept and appended to); FALSE when the file
     *  cannot be opened. */
    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags);
    /** Next line without its line end; FALSE at the end of the file. */
    virtual BOOL ReadString(CString& rString);
    /** Appends text; "\n" is written as "\r\n", as the platform's text mode does. */
    virtual void WriteString(LPCSTR lpsz);
    /** Closes the file; for a file opened for writing, replaces it on disk (FALSE when that
     *  failed: the old file is unchanged). */
    BOOL Close();
    /** True between a successful Open and Close. */
    BOOL IsOpen() const;
    /** Windows path given to Open. */
    CString GetFilePath() const;
    /** Why the last Open or Close failed ("<path>: <reason>"), empty after success. */
    CString GetLastErrorText() const;

private:
    struct Impl;
    Impl* d_;
};
