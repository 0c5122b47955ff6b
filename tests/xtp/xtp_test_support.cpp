/*
 * Provides the one QApplication, the recording parent window, the test resources and the mouse
 * click that the control tests run on. Report notices arrive through WM_NOTIFY and grid notices
 * through a message of their own. Both handlers store the notice first and then call the test's
 * callback, which may rebuild the control that sent it.
 */
#include "xtp_test_support.h"

#include <lx3d/mfc/resources.h>

namespace xtptest {

QApplication& App()
{
    // QApplication keeps using argc and argv after its constructor returns, so both are static.
    static int argc = 1;
    static char name[] = "xtp_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

BEGIN_MESSAGE_MAP(NoticeParent, CWnd)
    ON_NOTIFY(XTP_NM_REPORT_CHECKED, kReportId, &NoticeParent::OnReportChecked)
    ON_MESSAGE(XTPWM_PROPERTYGRID_NOTIFY, &NoticeParent::OnGridNotify)
END_MESSAGE_MAP()

NoticeParent::NoticeParent(int width, int height)
{
    // Must come first: Qt does not allow a QWidget before the application object exists.
    App();
    auto* window = new QWidget;
    window->resize(width, height);
    Attach(lx3d::mfc::HandleOf(window));
}

void NoticeParent::OnReportChecked(NMHDR* pNotifyStruct, LRESULT* pResult)
{
    auto* record = reinterpret_cast<XTP_NM_REPORTRECORDITEM*>(pNotifyStruct);
    // Row and check state are read now, because the callback may delete the row. A missing row is
    // stored as -1.
    Notice notice{WM_NOTIFY, 0, reinterpret_cast<LPARAM>(pNotifyStruct), *pNotifyStruct};
    notice.row = record->pRow ? record->pRow->GetIndex() : -1;
    notice.item = record->pItem;
    notice.checked = record->pItem ? record->pItem->IsChecked() : FALSE;
    // Stored before the callback, which gets a reference into the vector; a further notice raised
    // inside it may invalidate that reference.
    notices.push_back(notice);
    if (onNotice)
        onNotice(notices.back());
    *pResult = 0;
}

LRESULT NoticeParent::OnGridNotify(WPARAM wParam, LPARAM lParam)
{
    // The header is zeroed and row stays -1, as grid notices carry neither.
    notices.push_back(Notice{XTPWM_PROPERTYGRID_NOTIFY, wParam, lParam, NMHDR{}});
    if (onNotice)
        onNotice(notices.back());
    return 0;
}

namespace {

// Flat colours are enough: the tests look at which icon is there, not at its drawing.
const char* const kGreen16[] = {"16 16 1 1", "g c #00A000", "gggggggggggggggg", "gggggggggggggggg",
                                "gggggggggggggggg", "gggggggggggggggg", "gggggggggggggggg",
                                "gggggggggggggggg", "gggggggggggggggg", "gggggggggggggggg",
                                "gggggggggggggggg", "gggggggggggggggg", "gggggggggggggggg",
                                "gggggggggggggggg", "gggggggggggggggg", "gggggggggggggggg",
                                "gggggggggggggggg", "gggggggggggggggg"};

// Builds an XPM image: a size line, one colour and 32 equal pixel rows.
std::vector<const char*> Square32()
{
    std::vector<const char*> xpm{"32 32 1 1", "r c #C00000"};
    for (int i = 0; i < 32; ++i)
        xpm.push_back("rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr");
    return xpm;
}

}  // namespace

void UseTestResources()
{
    // The tables below point to one another, so all are static, and this vector must not change
    // once its data() is taken.
    static const std::vector<const char*> red32 = Square32();
    static const lx3d::mfc::IconTemplate icons[] = {{133, kGreen16, red32.data()},
                                                    {131, kGreen16, nullptr}};
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    static const lx3d::mfc::DialogItemTemplate items[] = {
        {lx3d::mfc::kButtonClass, 113, "", kChild | BS_PUSHBUTTON, 0, 0, 0, 14, 14},
        {XTPREPORTCTRL_CLASSNAME, 117, "", kChild | WS_BORDER, 0, 0, 16, 208, 60},
        {XTPPROPERTYGRID_CLASSNAME, 124, "", kChild | WS_BORDER | WS_VSCROLL, 0, 0, 80, 208, 70},
    };
    static const lx3d::mfc::DialogTemplate dialogs[] = {
        {kPageTemplate, WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 208, 150, "page",
         "\xe5\xae\x8b\xe4\xbd\x93", 9, items, 3},
    };
    // The counts 1 and 2 must match the dialog and icon arrays.
    static const lx3d::mfc::ResourceTable table{dialogs, 1, icons, 2};
    static lx3d::mfc::ModuleResourceRegistration registration(&table, &table);
    AfxSetResourceHandle(registration.module());
}

void Click(QWidget* widget, QPoint pos, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(widget, Qt::LeftButton, modifiers, pos);
    QApplication::processEvents();
}

}  // namespace xtptest
