/*
 * Checks parsing, formatting and creation of GUIDs, through both the Windows functions and the
 * lx3d text helpers. Parsing wants the braced form with 32 hex digits, and text that fails must
 * leave sixteen zero bytes in the output instead of its old contents.
 */
#include <windows.h>
#include <objbase.h>

#include "lx3d/guid.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>

namespace {

const GUID kSample = {0x86e91cbe, 0x242a, 0x423f, {0x97, 0x26, 0x19, 0x5a, 0xc3, 0x79, 0xcc, 0x0c}};

TEST(GuidText, ParsesTheRegistryFormInEitherCase)
{
    for (const wchar_t *text : {L"{86e91cbe-242a-423f-9726-195ac379cc0c}", L"{86E91CBE-242A-423F-9726-195AC379CC0C}"}) {
        CLSID clsid;
        IID iid;
        EXPECT_EQ(CLSIDFromString(text, &clsid), S_OK);
        EXPECT_EQ(IIDFromString(text, &iid), S_OK);
        EXPECT_EQ(clsid, kSample);
        EXPECT_EQ(iid, kSample);
    }
    EXPECT_EQ(lx3d::GuidFromText("{86e91cbe-242a-423f-9726-195ac379cc0c}"), kSample);
}

TEST(GuidText, EmptyOrUnreadableGivesSixteenZeroBytes)
{
    const wchar_t *bad[] = {
        L"",
        L"86e91cbe-242a-423f-9726-195ac379cc0c",   // no braces
        L"{86e91cbe-242a-423f-9726-195ac379cc0}",  // one digit short
        L"{86e91cbe-242a-423f-9726-195ac379cc0c}x", // trailing text
        L"{86e91cbe-242a-423f-9726+195ac379cc0c}",
        L"{86e91cbg-242a-423f-9726-195ac379cc0c}",
        L"{86e91cbe-242a-423f-9726-195ac379cc0\u0663}", // a non-ASCII digit
    };
    for (const wchar_t *text : bad) {
        CLSID clsid;
        // Non-zero bytes go in first, so the zeros found afterwards prove that the failing call
        // wrote them.
        std::memset(&clsid, 0xAB, sizeof clsid);
        EXPECT_EQ(CLSIDFromString(text, &clsid), CO_E_CLASSSTRING);
        EXPECT_TRUE(lx3d::IsNullGuid(clsid));
        IID iid;
        std::memset(&iid, 0xAB, sizeof iid);
        // Both functions refuse the same texts but with different codes: CO_E_CLASSSTRING for a
        // class id, E_INVALIDARG for an interface id.
        EXPECT_EQ(IIDFromString(text, &iid), E_INVALIDARG);
        EXPECT_TRUE(lx3d::IsNullGuid(iid));
    }
    CLSID clsid;
    std::memset(&clsid, 0xAB, sizeof clsid);
    // A null text counts as success and gives the null GUID, unlike the empty string above, which
    // is an error.
    EXPECT_EQ(CLSIDFromString(nullptr, &clsid), S_OK);
    EXPECT_TRUE(lx3d::IsNullGuid(clsid));
    EXPECT_TRUE(lx3d::IsNullGuid(lx3d::GuidFromText("{not a guid}")));
}

TEST(GuidText, WritesWhatItReads)
{
    // Two braces, 32 digits and 4 hyphens make 38 characters, and the terminating NUL makes 39. A
    // buffer of 38 is one too small, and the function then returns 0 instead of a cut text.
    wchar_t text[39];
    EXPECT_EQ(StringFromGUID2(kSample, text, 38), 0);
    ASSERT_EQ(StringFromGUID2(kSample, text, 39), 39);
    EXPECT_STREQ(text, L"{86E91CBE-242A-423F-9726-195AC379CC0C}");
    EXPECT_EQ(lx3d::GuidToText(kSample), "{86E91CBE-242A-423F-9726-195AC379CC0C}");
}

TEST(GuidCreate, GivesDistinctVersionFourGuids)
{
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        GUID g;
        ASSERT_EQ(CoCreateGuid(&g), S_OK);
        // The top four bits of Data3 hold the version, and the top two bits of Data4[0] hold the
        // variant, which must be binary 10.
        EXPECT_EQ(g.Data3 >> 12, 4);
        EXPECT_EQ(g.Data4[0] & 0xC0, 0x80);
        EXPECT_FALSE(lx3d::IsNullGuid(g));
        seen.insert(lx3d::GuidToText(g));
    }
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_EQ(CoCreateGuid(nullptr), E_POINTER);
}

} // namespace
