// A dialog is built from a template of the current resource module only; switching modules
// (AFX_MANAGE_STATE or AfxSetResourceHandle) is what makes a module's templates visible.
#include "qt_environment.h"

#include <afxwin.h>

#include "lx3d/mfc/qt_bridge.h"
#include "module_resources.h"
#include "resource.h"

namespace {

// A second module with a template of its own: the plug-in as the host sees it.
const lx3d::mfc::DialogItemTemplate kItems[] = {
    {lx3d::mfc::kButtonClass, IDOK, "OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 0, 10, 10, 50, 14},
};
// 7001 is the id that the test passes to CDialog. The 1 after kItems is its number of entries and
// must grow with the array.
const lx3d::mfc::DialogTemplate kOwnDialog = {
    7001, WS_POPUP | WS_CAPTION, 0, 0, 0, 100, 40, "own", "宋体", 9, kItems, 1};
// The table points to the template, which points to its items. All have static storage, so they
// stay valid for as long as the table is registered.
const lx3d::mfc::ResourceTable kTable = {&kOwnDialog, 1, nullptr, 0};
// A made-up handle that no loaded module stands behind; it serves as the key under which the table
// is registered and looked up.
HINSTANCE const kOtherModule = reinterpret_cast<HINSTANCE>(0x7000);

class ResourceModuleTest : public ::testing::Test {
protected:
    // Registered before each test and removed after it, so one test's table cannot be found by the
    // next.
    void SetUp() override { lx3d::mfc::RegisterModuleResources(kOtherModule, &kTable); }
    void TearDown() override { lx3d::mfc::UnregisterModuleResources(kOtherModule); }
};

TEST_F(ResourceModuleTest, TemplatesOfAnotherModuleAreNotFound)
{
    // Kept to be set again later, since the resource handle is not restored by itself here.
    HINSTANCE exe = AfxGetResourceHandle();
    ASSERT_NE(lx3d::mfc::FindDialogTemplate(exe, IDD_LX3DCREATEPRJ_DIALOG), nullptr);

    CDialog own(7001);
    // A failed Create reports on stderr. Capturing it lets the test check the message for the
    // template's id and keeps expected errors out of the log.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(own.Create(7001, NULL));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("7001"), std::string::npos) << "the failure says which template: " << err;

    AfxSetResourceHandle(kOtherModule);
    // The same object is used again: a failed Create must leave it fit for another try once the
    // right module is current.
    EXPECT_TRUE(own.Create(7001, NULL));
    CDialog wizard(IDD_LX3DCREATEPRJ_DIALOG);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(wizard.Create(IDD_LX3DCREATEPRJ_DIALOG, NULL)) << "the host's templates are not searched";
    testing::internal::GetCapturedStderr();
    // Icons follow the same rule as dialogs: one that belongs to the host is not found through the
    // other module's handle.
    EXPECT_EQ(LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_ADD), IMAGE_ICON, 16, 16, 0), nullptr);
    AfxSetResourceHandle(exe);
    EXPECT_TRUE(wizard.Create(IDD_LX3DCREATEPRJ_DIALOG, NULL));
}

TEST_F(ResourceModuleTest, ManagedStateSwitchesAndRestoresTheModule)
{
    // Any other loaded module serves as "the plug-in": here the Qt core library.
    const void* inOther = reinterpret_cast<const void*>(&qVersion);
    HINSTANCE other = lx3d::mfc::ModuleOfAddress(inOther);
    HINSTANCE exe = AfxGetResourceHandle();
    ASSERT_NE(other, exe);
    {
        // The switch lasts until the end of the enclosing block, so the braces decide when the
        // previous module becomes current again.
        AFX_MANAGE_STATE(lx3d::mfc::ModuleStateOfAddress(inOther));
        EXPECT_EQ(AfxGetInstanceHandle(), other);
        EXPECT_EQ(AfxGetResourceHandle(), other) << "a module's own resources are current for it";
        CDialog wizard(IDD_LX3DCREATEPRJ_DIALOG);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(wizard.Create(IDD_LX3DCREATEPRJ_DIALOG, NULL));
        testing::internal::GetCapturedStderr();
        AfxSetResourceHandle(exe);  // a module may borrow another's resources
        EXPECT_TRUE(wizard.Create(IDD_LX3DCREATEPRJ_DIALOG, NULL));
        // Puts back the module's own resources, so its state is left as it was found.
        AfxSetResourceHandle(other);
    }
    EXPECT_EQ(AfxGetResourceHandle(), exe);
    EXPECT_EQ(AfxGetInstanceHandle(), exe);
}

TEST(IconTest, IconsLoadAtTheirDrawnSizes)
{
    for (UINT id : {IDI_PICK, IDI_ADD, IDI_DELETE, IDI_MOVE_UP, IDI_MOVE_DOWN}) {
        // The three loads differ in the size they ask for: 16 by 16 explicitly, 0 by 0 for the
        // icon's own size, and LoadIconA for the standard large size of 32.
        HICON small = reinterpret_cast<HICON>(LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCE(id), IMAGE_ICON, 16, 16, 0));
        HICON own = reinterpret_cast<HICON>(LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCE(id), IMAGE_ICON, 0, 0, 0));
        HICON large = LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
        ASSERT_NE(small, nullptr) << id;
        EXPECT_EQ(lx3d::mfc::IconSizeOf(small), 16);
        EXPECT_EQ(lx3d::mfc::IconSizeOf(own), 16) << "the icon's own size is its first image";
        EXPECT_EQ(lx3d::mfc::IconSizeOf(large), 32);
        EXPECT_EQ(lx3d::mfc::IconOf(large).pixmap(32, 32).toImage().size(), QSize(32, 32));
        // Asking again for the same id and size must give the very same handle, so a handle may
        // have several users at once.
        EXPECT_EQ(small, reinterpret_cast<HICON>(LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCE(id), IMAGE_ICON, 16, 16, 0)))
            << "icons are shared";
    }
    // An id without an icon gives null, not a substitute picture.
    EXPECT_EQ(LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCE(132), IMAGE_ICON, 16, 16, 0), nullptr);
}

}  // namespace
