// GUID creation and the registry text form "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}".
#include <windows.h>
#include <objbase.h>

#include "lx3d/guid.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/random.h>

namespace {

// Accepts both letter cases; -1 marks a character that is no hex digit.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// Reads 2*bytes hex digits at text[pos] into value (big-endian as written).
bool readHex(std::string_view text, std::size_t pos, int digits, std::uint32_t &value)
{
    value = 0;
    for (int i = 0; i < digits; ++i) {
        int v = hexValue(text[pos + static_cast<std::size_t>(i)]);
        if (v < 0)
            return false;
        // Each digit moves the earlier ones up by four bits: "1A" gives 0x1 and then 0x1A. Eight
        // digits fill the 32 bits exactly.
        value = (value << 4) | static_cast<std::uint32_t>(v);
    }
    return true;
}

/// Narrow copy of a wide text; false when it holds anything outside ASCII.
bool narrow(LPCOLESTR wide, std::string &out)
{
    out.clear();
    for (; *wide; ++wide) {
        if (*wide < 0 || *wide > 0x7F)
            return false;
        out += static_cast<char>(*wide);
    }
    return true;
}

// Shared by the two string functions below, which differ only in the code returned for unreadable
// text. Null text is not an error: it yields the null GUID and S_OK.
HRESULT parseWide(LPCOLESTR lpsz, GUID *out, HRESULT unreadable)
{
    if (!out)
        return E_INVALIDARG;
    std::memset(out, 0, sizeof *out);
    if (!lpsz)
        return S_OK;
    std::string text;
    if (!narrow(lpsz, text) || !lx3d::ParseGuid(text, out))
        return unreadable;
    return S_OK;
}

} // namespace

namespace lx3d {

// out may be null when only the syntax matters. It is zeroed first and filled only after the whole
// text has parsed, so a failure never leaves a partly read GUID.
bool ParseGuid(std::string_view text, GUID *out)
{
    GUID g{};
    if (out)
        *out = g;
    //           0         1         2         3
    //           0123456789012345678901234567890123456 7
    // layout:  "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"
    if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-')
        return false;
    std::uint32_t v = 0;
    if (!readHex(text, 1, 8, v))
        return false;
    g.Data1 = v;
    if (!readHex(text, 10, 4, v))
        return false;
    g.Data2 = static_cast<std::uint16_t>(v);
    if (!readHex(text, 15, 4, v))
        return false;
    g.Data3 = static_cast<std::uint16_t>(v);
    // Offsets of the digit pairs for Data4. The step from 22 to 25 skips the hyphen at 24.
    static constexpr std::size_t bytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!readHex(text, bytePos[i], 2, v))
            return false;
        g.Data4[i] = static_cast<std::uint8_t>(v);
    }
    if (out)
        *out = g;
    return true;
}

// Unreadable text yields the null GUID, the same result as text that spells it; a caller that must
// tell them apart needs ParseGuid().
GUID GuidFromText(std::string_view text)
{
    GUID g{};
    ParseGuid(text, &g);
    return g;
}

std::string GuidToText(const GUID &g)
{
    // The text takes 38 characters and a terminating zero. Its upper-case digits are read back by
    // ParseGuid().
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", static_cast<unsigned>(g.Data1),
                  static_cast<unsigned>(g.Data2), static_cast<unsigned>(g.Data3), g.Data4[0], g.Data4[1], g.Data4[2],
                  g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return buf;
}

bool IsNullGuid(const GUID &guid)
{
    static const GUID zero{};
    // Comparing raw memory works because the fields of 4, 2, 2 and 8 bytes leave no padding in a
    // GUID.
    return std::memcmp(&guid, &zero, sizeof zero) == 0;
}

} // namespace lx3d

extern "C" {

HRESULT WINAPI CoCreateGuid(GUID *pguid)
{
    if (!pguid)
        return E_POINTER;
    unsigned char bytes[16];
    std::size_t got = 0;
    // getrandom() may deliver fewer bytes than asked or be interrupted by a signal, so the loop
    // goes on until all 16 are there. On failure *pguid is untouched.
    while (got < sizeof bytes) {
        ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return E_FAIL;
        }
        got += static_cast<std::size_t>(n);
    }
    std::memcpy(pguid, bytes, sizeof bytes);
    // Only the top four bits are replaced: 0xABCD becomes 0x4BCD.
    pguid->Data3 = static_cast<std::uint16_t>((pguid->Data3 & 0x0FFF) | 0x4000); // version 4
    // The top two bits become 10, so 0xFF turns into 0xBF and the first digit of this group is 8,
    // 9, A or B.
    pguid->Data4[0] = static_cast<std::uint8_t>((pguid->Data4[0] & 0x3F) | 0x80); // RFC 4122 variant
    return S_OK;
}

HRESULT WINAPI CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid) { return parseWide(lpsz, pclsid, CO_E_CLASSSTRING); }

HRESULT WINAPI IIDFromString(LPCOLESTR lpsz, LPIID lpiid) { return parseWide(lpsz, lpiid, E_INVALIDARG); }

int WINAPI StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax)
{
    // 39 is the 38 characters and the terminating zero. A smaller buffer gets nothing written, and
    // 0 is returned.
    if (!lpsz || cchMax < 39)
        return 0;
    std::string text = lx3d::GuidToText(rguid);
    for (std::size_t i = 0; i < text.size(); ++i)
        lpsz[i] = static_cast<OLECHAR>(text[i]);
    lpsz[text.size()] = 0;
    // The count includes the terminating zero, so success returns 39.
    return static_cast<int>(text.size() + 1);
}

} // extern "C"
