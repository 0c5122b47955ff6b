// What the component pack's tests share: the application, a parent window that records the
// notifications it receives, icons of the test module, and driving a widget with the mouse.
#pragma once

#include <functional>
#include <vector>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <lx3d/mfc/qt_bridge.h>
#include <XTToolkitPro.h>

namespace xtptest {

/** The QApplication of the test program (made on first use, as a host would). */
QApplication& App();

/** A top-level parent window whose message map records the controls' notifications. */
class NoticeParent : public CWnd {
public:
    struct Notice {
        UINT message;      ///< WM_NOTIFY or XTPWM_PROPERTYGRID_NOTIFY
        WPARAM wParam;
        LPARAM lParam;
        NMHDR hdr;         ///< WM_NOTIFY only
        int row = -1;      ///< report notices: position of the notified row
        CXTPReportRecordItem* item = nullptr;
        BOOL checked = FALSE;  ///< the item's state when the notice arrived
    };

    NoticeParent(int width, int height);

    std::vector<Notice> notices;
    /** Runs inside the handler, after the notice was recorded (a page's reaction). */
    std::function<void(const Notice&)> onNotice;

protected:
    afx_msg void OnReportChecked(NMHDR* pNotifyStruct, LRESULT* pResult);
    afx_msg LRESULT OnGridNotify(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

/** Control id the tests give the report control (its notifications are mapped for it). */
constexpr int kReportId = 117;

/** Template of a page with an icon button (113), a report control (117) and a property grid
 *  (124), in the test program's resources. */
constexpr UINT kPageTemplate = 900;

/** Makes the test program's resources the current resource module: icons 133 (16 and 32
 *  pixels) and 131 (16 pixels), and template kPageTemplate. */
void UseTestResources();

/** Clicks the left button at pos of widget and lets the events run. */
void Click(QWidget* widget, QPoint pos, Qt::KeyboardModifiers modifiers = {});

}  // namespace xtptest
