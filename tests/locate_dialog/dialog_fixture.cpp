/*
 * Builds the world a dialog test runs in and gives tests short ways to operate the dialog. SetUp
 * makes a scratch folder, points the program path into it, installs the scripted prompts, creates
 * a host and loads the plug-in; TearDown undoes this in an order that lets the plug-in still reach
 * the host. One application object is shared by the suites and released after the last test. The
 * helpers find controls by id in the dialog that OpenDialog remembered, so OpenDialog has to come
 * first.
 */
#include "dialog_fixture.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "lx3d/cp936.h"
#include "lx3d/mfc/qt_bridge.h"
#include "lx3d/mfc/win_ui.h"
#include "lx3d/paths.h"
#include "lx3d/test_hooks.h"
#include "tests/support/own_program_folder.h"
#include "lx3d/atomic_file.h"

namespace locdlg {

// The control ids alternate between first and second point, so this order cannot be had by
// counting ids upward. Text lists in the tests are indexed by it: 0-2 photo 1, 3-5 photo 2, 6-8
// model 1, 9-11 model 2.
const int kPointEdits[12] = {kPhoto1X, kPhoto1Y, kPhoto1Z, kPhoto2X, kPhoto2Y, kPhoto2Z,
                             kModel1X, kModel1Y, kModel1Z, kModel2X, kModel2Y, kModel2Z};

lx3d::testhost::HostApplication* LocationDialogTest::app_ = nullptr;

namespace {

// The host's QApplication lives for the whole run: Qt does not take a second one kindly.
class HostEnvironment : public ::testing::Environment {
public:
    void TearDown() override { LocationDialogTest::ReleaseApplication(); }
};

// Runs during static initialisation, before the tests start. GoogleTest takes ownership of the
// environment and deletes it, so nothing here may do so.
[[maybe_unused]] ::testing::Environment* const hostEnvironment =
    ::testing::AddGlobalTestEnvironment(new HostEnvironment);

}  // namespace

// Text that CP936 cannot express becomes "?", which makes a comparison fail instead of ending the
// test program.
std::string Ansi(const std::string& utf8) { return lx3d::Utf8ToCp936(utf8).value_or("?"); }

std::string WinPath(const fs::path& native)
{
    const lx3d::PathResult mapped = lx3d::ToWindowsPath(native.string());
    return mapped.path;
}

std::string ReadBytes(const fs::path& file)
{
    // Binary mode keeps the \r\n line ends that tests compare. A missing file leaves the stream
    // failed and the result empty, so a caller cannot tell it from an empty file.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    // The temporary stream is closed at the end of the statement, so the bytes are written out
    // before the caller goes on. Existing content is replaced.
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string RunCommand(const std::string& command, int* status)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    // When the pipe cannot be opened, *status is left untouched, so callers should give it a
    // starting value.
    if (pipe == nullptr) return output;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int rc = pclose(pipe);
    // A program ended by a signal has no exit code and is reported as -1.
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return output;
}

std::string Lx3dCommand() { return std::string(LX3D_BINARY_DIR) + "/bin/lx3d"; }

void LocationDialogTest::SetUpTestSuite()
{
    // GoogleTest calls this once for each suite built on the fixture; the check keeps the first
    // application for all of them.
    if (app_ == nullptr) app_ = new lx3d::testhost::HostApplication();
}

void LocationDialogTest::ReleaseApplication()
{
    delete app_;
    app_ = nullptr;
}

void LocationDialogTest::SetUp()
{
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/lx3d-locdlg-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    scratch_ = pattern;
    const fs::path hostFolder = scratch_ / "host";
    fs::create_directories(hostFolder / "bin");
    fs::create_directories(hostFolder / "Data");
    hostSettings_ = hostFolder / "Data" / "QVZ3DAppLODTerrain.ini";
    lx3d::SetExecutablePathForTesting((hostFolder / "bin" / "QVZ3DApp.exe").string());

    // The scripted prompts are in place before the plug-in loads, so whatever it asks from then on
    // meets the script and not a real box.
    promptScope_ = std::make_unique<lx3d::ui::ScopedPromptService>(prompts_);
    host_ = std::make_unique<lx3d::testhost::TestHost>();
    host_->Interfaces() = host_->FullTable();
    host_->scene.viewWindow = app_->ViewWindow();
    plugin_ = std::make_unique<lx3d::testhost::PluginModule>();
    std::string error;
    ASSERT_TRUE(plugin_->Load(lx3d::testhost::PluginModule::DefaultPath(), &error)) << error;
    // The entry point has to be known to the host before the interfaces are handed over through
    // it.
    host_->UsePlugin(plugin_->EntryPoint());
    ASSERT_TRUE(host_->HandOverInterfaces());
}

void LocationDialogTest::TearDown()
{
    // Write faults and the test clock are process-wide; a test that stopped early may have left
    // them set.
    lx3d::ClearWriteFaultForTesting();
    lx3d::ReleaseTickCountForTesting();
    // Unloading destroys the dialog, which releases its drawings through the host.
    plugin_.reset();
    lx3d::testhost::HostApplication::ProcessEvents();
    host_.reset();
    promptScope_.reset();
    lx3d::testing::UseOwnHostFolder();
    std::error_code ignored;
    // Tests may take permissions away, so owner rights are added back to the scratch folder before
    // it is deleted. Errors are ignored because cleaning up should not fail a test.
    fs::permissions(scratch_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(scratch_, ignored);
}

void LocationDialogTest::NameDataSetInHostSettings(const fs::path& folder)
{
    // A further field follows the path, so a reader has to end the path at the comma to find the
    // folder.
    WriteBytes(hostSettings_, "[QVLOD]\r\nShowOSGBLod=1\r\nOSGBLodFileName=" + WinPath(folder) +
                                  ",extra\r\n");
}

fs::path LocationDialogTest::MakeDataSet(const std::string& name)
{
    const fs::path folder = scratch_ / "data" / name;
    fs::create_directories(folder);
    return folder;
}

QWidget* LocationDialogTest::OpenDialog()
{
    host_->SendCommand("LoadDozoDavizad");
    lx3d::testhost::HostApplication::ProcessEvents();
    QWidget* shown = lx3d::mfc::ForemostDialog();
    // The first window is kept for the rest of the test, which lets tests compare it with the
    // window a later opening returns.
    if (dialog_ == nullptr) dialog_ = shown;
    return shown;
}

QWidget* LocationDialogTest::Control(int id) const
{
    QWidget* control = dialog_ ? lx3d::mfc::FindControl(dialog_, id) : nullptr;
    // A missing control is recorded as a failure but the test continues, so callers must cope with
    // null; qobject_cast turns it into null again.
    EXPECT_NE(control, nullptr) << "control " << id;
    return control;
}

std::string LocationDialogTest::Text(int id) const
{
    QWidget* control = Control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text().toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentText().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text().toStdString();
    return {};
}

void LocationDialogTest::SetText(int id, const std::string& utf8)
{
    auto* edit = qobject_cast<QLineEdit*>(Control(id));
    // An ASSERT leaves just this helper, not the test that called it.
    ASSERT_NE(edit, nullptr) << "edit " << id;
    edit->setText(QString::fromStdString(utf8));
}

void LocationDialogTest::Click(int id)
{
    auto* button = qobject_cast<QAbstractButton*>(Control(id));
    ASSERT_NE(button, nullptr) << "button " << id;
    // Qt ignores click() on a disabled button, so such a click has no effect and reports nothing.
    button->click();
    lx3d::testhost::HostApplication::ProcessEvents();
}

void LocationDialogTest::ChooseMethod(int index)
{
    auto* combo = qobject_cast<QComboBox*>(Control(kMethodCombo));
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(index);
    // Setting the index by code is not a user's choice, so the notification that goes with one is
    // sent explicitly.
    lx3d::mfc::NotifyParent(combo, CBN_SELCHANGE);
}

int LocationDialogTest::MethodIndex() const
{
    auto* combo = qobject_cast<QComboBox*>(Control(kMethodCombo));
    // -2 marks a missing combo box, since Qt uses -1 for one without a selection.
    return combo ? combo->currentIndex() : -2;
}

bool LocationDialogTest::Enabled(int id) const
{
    QWidget* control = Control(id);
    return control != nullptr && control->isEnabled();
}

bool LocationDialogTest::DialogVisible() const { return dialog_ != nullptr && dialog_->isVisible(); }

std::vector<std::string> LocationDialogTest::PointTexts() const
{
    std::vector<std::string> texts;
    for (int id : kPointEdits) texts.push_back(Text(id));
    return texts;
}

void LocationDialogTest::SetPointTexts(const std::vector<std::string>& texts)
{
    // A shorter list leaves the remaining edits as they are, and entries past the twelfth are
    // ignored.
    for (std::size_t i = 0; i < texts.size() && i < 12; ++i) SetText(kPointEdits[i], texts[i]);
}

bool LocationDialogTest::WaitUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 200; ++i) {
        if (done()) return true;
        lx3d::testhost::HostApplication::ProcessEvents();
        Sleep(10);
    }
    // Asks once more, as the condition may have come true during the last of the 200 waits of 10
    // ms.
    return done();
}

void LocationDialogTest::SaveScreenshotIfAsked(const std::string& name) const
{
    const char* folder = std::getenv("LX3D_SCREENSHOT_DIR");
    if (folder == nullptr || dialog_ == nullptr) return;
    lx3d::testhost::HostApplication::ProcessEvents();
    dialog_->grab().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

std::vector<std::string> LocationDialogTest::Messages() const
{
    std::vector<std::string> texts;
    for (const lx3d::ui::PromptRecord& record : prompts_.Records()) {
        if (record.request.kind == lx3d::ui::PromptKind::Message)
            texts.push_back(record.request.text);
    }
    return texts;
}

}  // namespace locdlg
