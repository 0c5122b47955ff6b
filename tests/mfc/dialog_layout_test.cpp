// Every template builds with each control at its rectangle, mapped from dialog units through
// the dialog font's base units, and the texts show in a font that has the Chinese characters.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QWidget>

#include <afxwin.h>

#include "lx3d/mfc/qt_bridge.h"
#include "module_resources.h"
#include "resource.h"

#include <cmath>
#include <vector>

namespace {

// Scales a distance and rounds halves up: 7 units with base 6 and 4 units per base give 10.5,
// hence 11.
int Units(int du, int base, int per) { return static_cast<int>(std::floor(du * base / double(per) + 0.5)); }

// Rounds the edges and takes the size as their difference, so neighbouring controls that share an
// edge in units also share it in pixels. With a base width of 6, x = 1 and cx = 1 give edges at 2
// and 3, a width of 1, although 1 unit alone rounds to 2.
QRect Expected(QSize base, int x, int y, int cx, int cy)
{
    int l = Units(x, base.width(), 4), t = Units(y, base.height(), 8);
    return QRect(l, t, Units(x + cx, base.width(), 4) - l, Units(y + cy, base.height(), 8) - t);
}

class LayoutTest : public ::testing::TestWithParam<UINT> {};

TEST_P(LayoutTest, ControlsStandAtTheirTemplateRectangles)
{
    const lx3d::mfc::DialogTemplate* t = lx3d::mfc::FindDialogTemplate(AfxGetResourceHandle(), GetParam());
    ASSERT_NE(t, nullptr);
    QWidget host;  // the wizard or the view for a page
    CDialog dialog(GetParam());
    // A template with WS_CHILD needs a parent window, for which the plain host widget stands in; a
    // popup template is created without one.
    ASSERT_TRUE(dialog.Create(GetParam(), (t->style & WS_CHILD) ? CWnd::FromHandle(lx3d::mfc::HandleOf(&host)) : NULL));
    QWidget* w = lx3d::mfc::WidgetOf(&dialog);

    QFontMetrics fm(w->font());
    // The base width is the average advance of the 52 letters, rounded in integers: a total of 390
    // gives 390 / 26 = 15, then (15 + 1) / 2 = 8 for an average of 7.5. It must be measured in the
    // dialog's own font, or every expected rectangle is off.
    QSize base((fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2,
               fm.height());
    // Only the size is compared, since the position of the dialog itself is not under test.
    EXPECT_EQ(w->size(), Expected(base, 0, 0, t->cx, t->cy).size());
    EXPECT_EQ(w->windowTitle().toStdString(), t->caption);
    EXPECT_TRUE(fm.inFontUcs4(U'定') && fm.inFontUcs4(U'影')) << "no CJK face behind " << t->fontFace;
    EXPECT_FALSE(w->isVisible()) << "templates are not visible when created";

    // Only direct child widgets count as controls; inner parts of a composite control, such as a
    // combo's edit field, are not in this list.
    std::vector<QWidget*> children;
    for (QObject* o : w->children())
        if (auto* c = qobject_cast<QWidget*>(o)) children.push_back(c);
    // Equal counts, together with the removal of each match below, mean that no surplus control
    // goes unnoticed.
    ASSERT_EQ(children.size(), t->itemCount);
    for (size_t i = 0; i < t->itemCount; ++i) {
        const lx3d::mfc::DialogItemTemplate& item = t->items[i];
        QRect want = Expected(base, item.x, item.y, item.cx, item.cy);
        // A combo's template height includes its dropped-down list. The closed box may be lower,
        // so for combos the height is only an upper bound, while corner and width must fit
        // exactly.
        bool combo = std::string(item.windowClass) == lx3d::mfc::kComboBoxClass;
        // Id and rectangle have to agree on the same widget; an id alone would not tell apart
        // controls that share one.
        auto match = std::find_if(children.begin(), children.end(), [&](QWidget* c) {
            QRect got = c->geometry();
            bool at = combo ? got.topLeft() == want.topLeft() && got.width() == want.width() && got.height() <= want.height()
                            : got == want;
            return lx3d::mfc::ControlIdOf(c) == item.id && at;
        });
        EXPECT_NE(match, children.end()) << "template " << t->id << " control " << item.id << " \"" << item.text
                                         << "\" is not at its rectangle";
        // A matched widget is used up, so two template items cannot both be satisfied by one
        // control.
        if (match != children.end()) children.erase(match);
    }
}

INSTANTIATE_TEST_SUITE_P(Templates, LayoutTest,
                         ::testing::Values(IDD_LX3DCREATEPRJ_DIALOG, IDD_LOC_DIALOG, IDD_OSGLOCATION_DIALOG),
                         [](const ::testing::TestParamInfo<UINT>& p) { return "Template" + std::to_string(p.param); });

// The component pack's window classes are registered by their own library; a template that
// names a class nobody registered is not built, as the platform refuses such a dialog.
TEST(LayoutTest, UnregisteredWindowClassFailsTheDialog)
{
    // Where the class is registered the refusal cannot be provoked, so the test is skipped instead
    // of failing.
    if (lx3d::mfc::IsWindowClassRegistered(LX3D_REPORT_CLASS)) GTEST_SKIP() << "the report class is registered here";
    QWidget host;
    CDialog page(IDD_URBIS_DIALOG);
    // Capturing has to start before Create, which writes the name of the unknown class to stderr
    // while it fails.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(page.Create(IDD_URBIS_DIALOG, CWnd::FromHandle(lx3d::mfc::HandleOf(&host))));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("XTPReport"), std::string::npos) << err;
    EXPECT_EQ(page.m_hWnd, nullptr);
}

TEST(LayoutTest, PagesAreChildrenAndPopupsAreWindows)
{
    // Declared before the dialogs and so destroyed after them: the page is a child of this widget.
    QWidget host;
    CDialog page(IDD_LOC_DIALOG), wizard(IDD_LX3DCREATEPRJ_DIALOG);
    ASSERT_TRUE(page.Create(IDD_LOC_DIALOG, CWnd::FromHandle(lx3d::mfc::HandleOf(&host))));
    ASSERT_TRUE(wizard.Create(IDD_LX3DCREATEPRJ_DIALOG, NULL));
    EXPECT_FALSE(lx3d::mfc::WidgetOf(&page)->isWindow());
    EXPECT_EQ(lx3d::mfc::WidgetOf(&page)->parentWidget(), &host);
    EXPECT_TRUE(lx3d::mfc::WidgetOf(&wizard)->isWindow());
    // The low word carries the default button's id, the high word the flag that there is one.
    EXPECT_EQ(wizard.GetDefID(), static_cast<DWORD>(MAKELONG(IDOK, DC_HASDEFID)));
}

}  // namespace
