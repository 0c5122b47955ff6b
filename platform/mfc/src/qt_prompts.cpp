// The product's prompts: Qt's own message boxes and file dialogs (never the desktop's native
// ones, so that scripted runs can drive them like any widget).
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>

#include "lx3d/ui/prompts.h"

#include "internal.h"

#include "lx3d/paths.h"

#include <vector>

namespace lx3d::ui {
namespace {

// Shows prompts as Qt message boxes and Qt's own file dialogs and turns the outcome back into the
// platform's ids or a native path. The button table drives both sides: it builds the box and later
// maps the clicked button to its id. Ask blocks until the user is done, while Open shows a
// modeless box, reports through a callback and keeps a guarded pointer so that CloseAll can
// dismiss it. File and folder dialogs start from the place last chosen, kept in the settings,
// unless the caller names one.
QMessageBox::Icon IconFor(UINT icon)
{
    switch (icon) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

struct ButtonSpec {
    QMessageBox::StandardButton qt;
    int id;
    const char* text;
};

std::vector<ButtonSpec> ButtonsFor(UINT type)
{
    // The order in the lists below matters, since NewBox picks the default button by its position.
    // An unknown type gets a lone OK.
    const ButtonSpec ok{QMessageBox::Ok, IDOK, "确定"}, cancel{QMessageBox::Cancel, IDCANCEL, "取消"},
        yes{QMessageBox::Yes, IDYES, "是(&Y)"}, no{QMessageBox::No, IDNO, "否(&N)"},
        abort{QMessageBox::Abort, IDABORT, "中止(&A)"}, retry{QMessageBox::Retry, IDRETRY, "重试(&R)"},
        ignore{QMessageBox::Ignore, IDIGNORE, "忽略(&I)"};
    switch (type) {
    case MB_OKCANCEL: return {ok, cancel};
    case MB_ABORTRETRYIGNORE: return {abort, retry, ignore};
    case MB_YESNOCANCEL: return {yes, no, cancel};
    case MB_YESNO: return {yes, no};
    case MB_RETRYCANCEL: return {retry, cancel};
    default: return {ok};
    }
}

// A message box laid out as the platform's: icon, text, buttons in its order, localized.
QMessageBox* NewBox(const PromptRequest& r, QWidget* owner)
{
    auto* box = new QMessageBox(owner);
    box->setIcon(IconFor(r.icon()));
    box->setWindowTitle(QString::fromUtf8(r.caption.c_str()));
    box->setText(QString::fromUtf8(r.text.c_str()));
    // By default Qt guesses the format, and text that looks like markup would be shown as rich
    // text.
    box->setTextFormat(Qt::PlainText);
    std::vector<ButtonSpec> buttons = ButtonsFor(r.buttons());
    for (const ButtonSpec& b : buttons) {
        // Added as a standard button and only then relabelled, so AnswerOf can still identify it
        // by its standard value.
        QPushButton* button = box->addButton(b.qt);
        button->setText(QString::fromUtf8(b.text));
        button->setIcon(QIcon());  // the platform's buttons carry text only
    }
    // Bits 8 and 9 hold the default button's index: 0x100 gives 1, which is No in a Yes/No/Cancel
    // box. An index past the last button leaves the choice to Qt.
    size_t def = (r.options >> 8) & 0x3;
    if (def < buttons.size()) box->setDefaultButton(buttons[def].qt);
    // Escape and the close box act as Cancel where there is one, or as the lone OK.
    for (const ButtonSpec& b : buttons)
        if (b.id == IDCANCEL || (buttons.size() == 1 && b.id == IDOK)) box->setEscapeButton(b.qt);
    box->setProperty("lx3dPrompt", true);
    return box;
}

int AnswerOf(QMessageBox* box, const PromptRequest& r)
{
    QAbstractButton* clicked = box->clickedButton();
    // No button was clicked when the box was rejected from code, as CloseAll does; the fallback
    // below then answers OK for an OK-only box and Cancel for the others.
    QMessageBox::StandardButton sb = clicked ? box->standardButton(clicked) : QMessageBox::NoButton;
    for (const ButtonSpec& b : ButtonsFor(r.buttons()))
        if (b.qt == sb) return b.id;
    return r.buttons() == MB_OK ? IDOK : IDCANCEL;
}

// "desc (*.a)|*.a;*.b|..." as Qt name filters.
QStringList FiltersOf(const std::string& filter)
{
    QStringList parts = QString::fromUtf8(filter.c_str()).split(QLatin1Char('|'));
    QStringList out;
    // Parts go in pairs and an odd last one is dropped. "Text (*.txt)|*.txt;*.log|All|*.*||" gives
    // "Text (*.txt *.log)" and "All (*.*)"; the empty pair from the closing bars is skipped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i].trimmed(), pattern = parts[i + 1].trimmed();
        if (desc.isEmpty() && pattern.isEmpty()) continue;
        QString patterns = QString(pattern).replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the closing parentheses, so a list already in the description
        // is replaced, not doubled.
        if (desc.endsWith(QLatin1Char(')')) && desc.contains(QLatin1Char('(')))
            out << desc.left(desc.lastIndexOf(QLatin1Char('('))).trimmed() + QStringLiteral(" (") + patterns +
                       QLatin1Char(')');
        else
            out << desc + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out;
}

QString NativeFolderOf(const std::string& windowsPathUtf8)
{
    if (windowsPathUtf8.empty()) return {};
    std::string cp = mfc::ToAnsi(QString::fromUtf8(windowsPathUtf8.c_str()));
    // A path that cannot be mapped gives an empty string, which the folder dialog treats as no
    // start folder.
    PathResult native = ToNativePath(cp);
    return native ? QString::fromUtf8(native.path.c_str()) : QString();
}

// A caller that names no folder, or only a drive's root (the positioning tool's picker passes
// "\\"), has no place in mind: the dialog then starts where the user last chose.
bool NamesNoFolder(const std::string& windowsPathUtf8)
{
    const std::string& p = windowsPathUtf8;
    // "C:" and "C:\" count as naming no folder; "C:\a" has four characters and does not.
    return p.empty() || p == "\\" || p == "/" || (p.size() <= 3 && p.size() >= 2 && p[1] == ':');
}

QString SettingsKey(PromptKind kind)
{
    // The two folder kinds share one memory, and opening and saving share the other.
    return kind == PromptKind::FolderBrowser || kind == PromptKind::FolderPicker ? QStringLiteral("folders/picker")
                                                                                : QStringLiteral("folders/file");
}

QString RememberedFolder(PromptKind kind)
{
    const QString folder = QSettings().value(SettingsKey(kind)).toString();
    // A folder that has since been deleted or is out of reach is ignored.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

// A chosen folder is remembered by the folder above it, so the next picker shows it among its
// siblings; a chosen file by its folder.
void RememberChoice(PromptKind kind, const QString& chosen)
{
    const QFileInfo info(chosen);
    // absolutePath drops the last part in both cases: "/data/jobs/a" is stored as "/data/jobs",
    // whether "a" is a file or a folder.
    QSettings().setValue(SettingsKey(kind), info.absolutePath());
}

class QtPrompts : public PromptService {
public:
    PromptAnswer Ask(const PromptRequest& r) override
    {
        QWidget* owner = mfc::WidgetOf(r.owner);
        if (r.kind == PromptKind::Message) {
            QMessageBox* box = NewBox(r, owner);
            box->exec();
            // The clicked button belongs to the box, so the answer is read before the box is
            // deleted.
            int id = AnswerOf(box, r);
            delete box;
            return PromptAnswer::Button(id);
        }
        QFileDialog dlg(owner);
        dlg.setOption(QFileDialog::DontUseNativeDialog, true);
        dlg.setProperty("lx3dPrompt", true);
        QString title = QString::fromUtf8(r.text.c_str());
        switch (r.kind) {
        case PromptKind::FolderBrowser:
        case PromptKind::FolderPicker:
            dlg.setWindowTitle(title.isEmpty() ? QStringLiteral("选择文件夹") : title);
            dlg.setFileMode(QFileDialog::Directory);
            dlg.setOption(QFileDialog::ShowDirsOnly, true);
            // The remembered folder is used only if the caller names none; otherwise the caller's
            // is tried, and if that is empty too, Qt's own start folder remains.
            if (QString last = RememberedFolder(r.kind); NamesNoFolder(r.fileName) && !last.isEmpty()) {
                dlg.setDirectory(last);
            } else if (QString start = NativeFolderOf(r.fileName); !start.isEmpty()) {
                dlg.setDirectory(start);
            }
            break;
        case PromptKind::SaveFile:
        case PromptKind::OpenFile: {
            bool save = r.kind == PromptKind::SaveFile;
            dlg.setWindowTitle(title.isEmpty() ? (save ? QStringLiteral("另存为") : QStringLiteral("打开")) : title);
            dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
            // Saving accepts a name that does not exist yet; opening demands existing files,
            // several of them if bit 0x200 is set.
            dlg.setFileMode(save ? QFileDialog::AnyFile
                                 : (r.options & 0x200) ? QFileDialog::ExistingFiles
                                                       : QFileDialog::ExistingFile);
            // Qt asks before overwriting unless told not to, so the question is switched off when
            // the caller did not set bit 0x2.
            if (save && !(r.options & 0x2)) dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
            if (!r.defaultExt.empty()) dlg.setDefaultSuffix(QString::fromUtf8(r.defaultExt.c_str()));
            QStringList filters = FiltersOf(r.filter);
            if (!filters.isEmpty()) dlg.setNameFilters(filters);
            // A bare name such as "a.txt" is offered in the last folder, while a name with a
            // backslash brings its own. The folder is set before selectFile, which resolves a bare
            // name against it.
            if (QString last = RememberedFolder(r.kind);
                !last.isEmpty() && !QString::fromUtf8(r.fileName.c_str()).contains(QLatin1Char('\\')))
                dlg.setDirectory(last);
            if (!r.fileName.empty()) {
                QString name = QString::fromUtf8(r.fileName.c_str());
                if (name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')))
                    name = NativeFolderOf(r.fileName);
                dlg.selectFile(name);
            }
            break;
        }
        default: break;
        }
        // Cancelling leaves the remembered folder as it was.
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return PromptAnswer::Cancel();
        RememberChoice(r.kind, dlg.selectedFiles().first());
        // Native: the dialog that asked maps it, and refuses a path without a Windows form.
        return PromptAnswer::Path(dlg.selectedFiles().first().toStdString());
    }

    void Open(const PromptRequest& r, std::function<void(const PromptAnswer&)> done) override
    {
        QMessageBox* box = NewBox(r, nullptr);
        box->setWindowModality(Qt::NonModal);
        box->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<QMessageBox> guard(box);
        open_.push_back(guard);
        // The request and callback are captured by value because the box outlives this call.
        // Deletion on close is deferred to the event loop, so the box still exists when finished
        // is emitted.
        QObject::connect(box, &QDialog::finished, box, [box, r, done] {
            if (done) done(PromptAnswer::Button(AnswerOf(box, r)));
        });
        box->show();
    }

    void CloseAll() override
    {
        std::vector<QPointer<QMessageBox>> boxes;
        // Emptied first, since reject runs callbacks that may open a new box and so change open_
        // during the loop.
        boxes.swap(open_);
        for (QPointer<QMessageBox>& b : boxes)
            if (b) {
                b->reject();
                // Deleted at once instead of waiting for the event loop. If the callback already
                // destroyed the box, the pointer is null and nothing happens.
                delete b.data();
            }
    }

private:
    // Boxes delete themselves when closed, and their guarded pointers then turn null, so CloseAll
    // skips them.
    std::vector<QPointer<QMessageBox>> open_;
};

}  // namespace

PromptService& QtPromptService()
{
    // Not destroyed, so prompts closed by late static destructors still find the service.
    static auto* service = new QtPrompts();
    return *service;
}

}  // namespace lx3d::ui
