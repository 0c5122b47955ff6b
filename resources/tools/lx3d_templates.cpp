// lx3d-templates: shows a dialog template of the module by id, the way the plug-in builds it,
// so that it can be compared with its table; --png saves a picture instead of showing it.
//
//   lx3d-templates 100            show template 100 (a page template inside a plain frame)
//   lx3d-templates 3008 --png a.png
//   lx3d-templates --list         the templates and icons of the module
//   lx3d-templates --icons --png icons.png
//   lx3d-templates --message TEXT --png box.png   the product's message box ("提示", information)
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <afxwin.h>

#include "lx3d/cp936.h"
#include "lx3d/mfc/qt_bridge.h"
#include "lx3d/ui/prompts.h"
#include "module_resources.h"
#include "resource.h"

#ifdef LX3D_HAVE_XTP
#include <XTToolkitPro.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Converts a UTF-8 literal to code page 936 for the narrow-character control calls below. Text
// that has no such form becomes an empty string rather than an error. The result is a temporary,
// so a c_str() taken from it is valid only within the calling expression.
std::string Ansi(const char* utf8) { return lx3d::Utf8ToCp936(utf8).value_or(std::string()); }

// The template with the component pack's controls bound and given sample content, as the
// pages show them once filled.
class PreviewDialog : public CDialog {
public:
    explicit PreviewDialog(UINT id) : CDialog(id), id_(id) {}

protected:
    // The framework calls this while Create initialises the dialog, when the template's controls
    // already have windows to bind to; in the constructor there would be none. Without
    // LX3D_HAVE_XTP only the base class exchange runs, and the component pack's controls stay
    // empty for MarkEmptyContainers to label.
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
#ifdef LX3D_HAVE_XTP
        const UINT icons[4] = {IDI_ADD, IDI_DELETE, IDI_MOVE_UP, IDI_MOVE_DOWN};
        if (id_ == IDD_URBIS_DIALOG || id_ == IDD_DOZODAVIZAD_DIALOG) {
            UINT first = id_ == IDD_URBIS_DIALOG ? IDC_BTN_URBIS_ADD : IDC_BTN_OSG_ADD;
            // Relies on the four button ids of each page being consecutive and in the order of
            // icons[]: add, delete, up, down. On the oblique page, for example, i = 2 gives 118 +
            // 2 = 120, IDC_BTN_OSG_UP, which then receives IDI_MOVE_UP. Renumbering these ids in
            // resource.h would break the pairing.
            for (int i = 0; i < 4; ++i) DDX_Control(pDX, static_cast<int>(first) + i, buttons_[i]);
            for (int i = 0; i < 4; ++i) buttons_[i].SetIcon(CSize(16, 16), icons[i]);
        }
        if (id_ == IDD_URBIS_DIALOG) {
            // The control must be bound before columns are added, and Populate comes last so that
            // the view takes them up. No records are added, so the preview shows headings over an
            // empty list.
            DDX_Control(pDX, IDC_REPORT_URBIS, report_);
            report_.AddColumn(new CXTPReportColumn(0, Ansi("索引").c_str(), 150));
            report_.AddColumn(new CXTPReportColumn(1, Ansi("文件").c_str(), 800));
            report_.Populate();
        }
        if (id_ == IDD_DOZODAVIZAD_DIALOG) {
            DDX_Control(pDX, IDC_GRID_OSG, grid_);
            grid_.ShowHelp(FALSE);
            // The divider is a fraction of the grid's width: 0.3 leaves about a third for the
            // names and the rest for the values.
            grid_.SetViewDivider(0.3);
            CXTPPropertyGridItem* category = grid_.AddCategory(Ansi("倾斜摄影数据1").c_str());
            category->AddChildItem(new CXTPPropertyGridItem(Ansi("路径").c_str(), "Z:\\data\\tiles"));
            // The path row is a child of the category and would stay hidden while the category is
            // collapsed.
            category->Expand();
        }
#endif
    }

private:
    UINT id_;
#ifdef LX3D_HAVE_XTP
    CXTPButton buttons_[4];
    CXTPReportControl report_;
    CXTPPropertyGrid grid_;
#endif
};

// A control of a class whose widgets only appear once its object is bound shows its frame.
void MarkEmptyContainers(QWidget* dialog, const lx3d::mfc::DialogTemplate& t)
{
    // Has to run after the dialog is created, because binding a control is what gives its
    // container child widgets. Only then does an empty container mean that nothing was bound to
    // it.
    for (size_t i = 0; i < t.itemCount; ++i) {
        const lx3d::mfc::DialogItemTemplate& item = t.items[i];
        const char* cls = item.windowClass;
        bool predefined = false;
        // Window class names are case-insensitive on Windows, so the comparison ignores case too.
        // Anything outside these five standard classes is treated as a container.
        for (const char* p : {lx3d::mfc::kButtonClass, lx3d::mfc::kEditClass, lx3d::mfc::kStaticClass,
                              lx3d::mfc::kListBoxClass, lx3d::mfc::kComboBoxClass})
            predefined = predefined || strcasecmp(cls, p) == 0;
        if (predefined) continue;
        QWidget* w = lx3d::mfc::FindControl(dialog, item.id);
        // Skips an item that has no widget, and one whose object has already filled it; a label
        // there would cover the real content.
        if (!w || !w->children().isEmpty()) continue;
        auto* label = new QLabel(QStringLiteral("%1 %2").arg(QString::fromLatin1(cls)).arg(item.id), w);
        label->setAlignment(Qt::AlignCenter);
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setStyleSheet(QStringLiteral("color: #707070; border: 1px dashed #909090;"));
        // The label takes the container's size once and is in no layout, so it does not follow a
        // later resize.
        label->setGeometry(w->rect());
        label->show();
    }
}

bool Save(QWidget* w, const char* png)
{
    // Renders the widget and its children straight into a pixmap, so nothing else on the screen
    // gets into the picture. The image format follows from the file name's extension, and an
    // unknown one fails in save below.
    QPixmap pixmap = w->grab();
    if (!pixmap.save(QString::fromLocal8Bit(png))) {
        std::fprintf(stderr, "lx3d-templates: cannot write %s\n", png);
        return false;
    }
    std::printf("%s: %dx%d pixels\n", png, pixmap.width(), pixmap.height());
    return true;
}

// Builds one row per icon with five columns: the id, the 16 pixel image, its enlargement to 64,
// the 32 pixel image, its enlargement to 128. Returns the process exit code.
int ShowIcons(const char* png)
{
    auto* sheet = new QWidget;
    sheet->setWindowTitle(QStringLiteral("lx3d icons"));
    sheet->setStyleSheet(QStringLiteral("background: white;"));
    auto* grid = new QGridLayout(sheet);
    const lx3d::mfc::ResourceTable& t = lx3d::resources::ModuleResources();
    for (size_t i = 0; i < t.iconCount; ++i) {
        UINT id = t.icons[i].id;
        grid->addWidget(new QLabel(QString::number(id)), static_cast<int>(i), 0);
        int col = 1;
        for (int size : {16, 32}) {
            // Loads by id through the module's resource handle, not from the table's pixel data,
            // so the sheet also exercises the registration and the choice of size.
            HICON icon = reinterpret_cast<HICON>(
                LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCE(id), IMAGE_ICON, size, size, 0));
            QPixmap p = lx3d::mfc::IconOf(icon).pixmap(size, size);
            auto* l = new QLabel;
            l->setPixmap(p);
            grid->addWidget(l, static_cast<int>(i), col++);
            auto* big = new QLabel;  // magnified, to judge single pixels
            // Fast transformation does no smoothing: each source pixel becomes a plain 4 x 4
            // square.
            big->setPixmap(p.scaled(size * 4, size * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation));
            grid->addWidget(big, static_cast<int>(i), col++);
        }
    }
    // The layout is settled by showing the sheet and handling pending events; a picture grabbed
    // earlier could have the wrong size.
    sheet->show();
    QApplication::processEvents();
    if (png) return Save(sheet, png) ? 0 : 1;
    return QApplication::exec();
}

int ShowMessage(const char* text, const char* png)
{
    lx3d::ui::PromptRequest r;
    r.text = text;
    r.caption = "提示";
    r.options = MB_OK | MB_ICONINFORMATION;
    bool closed = false;
    // The box opens without blocking, and its answer arrives later through the callback. The
    // callback refers to the local variable closed, so the box must not outlive this function.
    lx3d::ui::OpenMessageBox(r, [&](const lx3d::ui::PromptAnswer&) { closed = true; });
    // The box may need several rounds of events before it is visible. The fixed number of rounds
    // lets a box that never appears end in the error below instead of a hang.
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    QWidget* box = nullptr;
    // The box is found by the property that marks prompts, since opening it hands back no widget
    // here. If several match, the last one is used.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->property("lx3dPrompt").toBool()) box = w;
    if (!box) {
        std::fprintf(stderr, "lx3d-templates: the message box did not show\n");
        return 1;
    }
    if (png) {
        bool ok = Save(box, png);
        lx3d::ui::CloseOpenMessageBoxes();
        return ok ? 0 : 1;
    }
    while (!closed) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}

void List()
{
    const lx3d::mfc::ResourceTable& t = lx3d::resources::ModuleResources();
    for (size_t i = 0; i < t.dialogCount; ++i) {
        const lx3d::mfc::DialogTemplate& d = t.dialogs[i];
        std::printf("dialog %u: %d x %d dialog units, %zu controls, \"%s\"\n", d.id, d.cx, d.cy, d.itemCount, d.caption);
    }
    for (size_t i = 0; i < t.iconCount; ++i) std::printf("icon %u\n", t.icons[i].id);
}

}  // namespace

// Exit codes are 0 for success, 1 when something cannot be shown or written, and 2 for wrong
// usage. --list acts as soon as it is reached and ignores what follows; otherwise --icons wins
// over --message, and that over an id, whatever their order.
int main(int argc, char** argv)
{
    // Must exist before any widget or pixmap is created.
    QApplication app(argc, argv);
    const char* png = nullptr;
    UINT id = 0;
    bool icons = false;
    const char* message = nullptr;
    for (int i = 1; i < argc; ++i) {
        // A trailing --png without a file name fails this test, falls through to the number test,
        // where atoi gives 0, and so ends in the usage text.
        if (!std::strcmp(argv[i], "--png") && i + 1 < argc)
            png = argv[++i];
        else if (!std::strcmp(argv[i], "--list")) {
            List();
            return 0;
        } else if (!std::strcmp(argv[i], "--icons"))
            icons = true;
        else if (!std::strcmp(argv[i], "--message") && i + 1 < argc)
            message = argv[++i];
        else if (std::atoi(argv[i]) > 0)
            id = static_cast<UINT>(std::atoi(argv[i]));
        else {
            std::fprintf(stderr, "usage: lx3d-templates ID | --icons | --message TEXT [--png FILE], or --list\n");
            return 2;
        }
    }
    if (icons) return ShowIcons(png);
    if (message) return ShowMessage(message, png);
    if (id == 0) {
        std::fprintf(stderr, "usage: lx3d-templates ID [--png FILE] | --icons [--png FILE] | --list\n");
        return 2;
    }
    // The template is looked up before creation to give a clear message for an unknown id, and
    // because its style decides below whether a parent is needed.
    const lx3d::mfc::DialogTemplate* t = lx3d::mfc::FindDialogTemplate(AfxGetResourceHandle(), id);
    if (!t) {
        std::fprintf(stderr, "lx3d-templates: no template %u in this module (try --list)\n", id);
        return 1;
    }

    // A page template is a child window: it is shown inside a plain frame of its size.
    QWidget* frame = nullptr;
    CWnd* parent = nullptr;
    if (t->style & WS_CHILD) {
        frame = new QWidget;
        frame->setWindowTitle(QStringLiteral("template %1").arg(id));
        parent = CWnd::FromHandle(lx3d::mfc::HandleOf(frame));
    }
    PreviewDialog dialog(id);
    // Creation also runs PreviewDialog::DoDataExchange, so the sample content is in place when the
    // next step looks for empty containers.
    if (!dialog.Create(id, parent)) return 1;
    QWidget* w = lx3d::mfc::WidgetOf(&dialog);
    MarkEmptyContainers(w, *t);
    dialog.ShowWindow(SW_SHOW);
    QWidget* shown = frame ? frame : w;
    if (frame) {
        frame->resize(w->size());
        frame->show();
    }
    // Dialog units scale with the font: a width is multiplied by the base width / 4, a height by
    // the base height / 8. With base units of 8x16, 100 units across are 200 pixels. Printing the
    // font actually found beside the requested face helps to explain a size that differs.
    QSize base = lx3d::mfc::DialogBaseUnits(w->font());
    std::printf("template %u: %dx%d pixels, font \"%s\" (%s), base units %dx%d\n", id, w->width(), w->height(),
                t->fontFace, QFontInfo(w->font()).family().toUtf8().constData(), base.width(), base.height());
    QApplication::processEvents();
    if (png) {
        bool ok = Save(shown, png);
        // The dialog's window goes before the frame that is its parent. For a template without
        // WS_CHILD frame is null, and deleting it does nothing.
        dialog.DestroyWindow();
        delete frame;
        return ok ? 0 : 1;
    }
    // Ends the event loop once the dialog's widget is destroyed; hiding it does not trigger this.
    QObject::connect(w, &QObject::destroyed, &app, &QApplication::quit);
    int rc = QApplication::exec();
    delete frame;
    return rc;
}
