/*
 * Carries out the steps the wizard's tests are written in: it loads the plug-in into a new test
 * host, finds the wizard's widgets by control id and works them. A path is chosen by queuing a
 * prompt answer and then clicking the button that asks for it. The helpers look the widgets up
 * again on each call and keep no pointers to them, since a wizard can be replaced within a test.
 * The application object is shared between tests, while host, module and scratch folder belong to
 * one test and are taken down in a fixed order.
 */
#include "wizard_fixture.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <system_error>

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeView>

#include <XTToolkitPro.h>

#include "lx3d/cp936.h"
#include "lx3d/test_hooks.h"
#include "tests/support/own_program_folder.h"
#include "lx3d/mfc/qt_bridge.h"
#include "property_grid_view.h"
#include "report_view.h"

namespace lx3d::wizardtest {

namespace {
// Null until the first call to Application and again after the environment's TearDown.
testhost::HostApplication* application = nullptr;

// The application lives for the whole program, after every module has been unloaded.
class ApplicationEnvironment : public ::testing::Environment {
public:
    // GoogleTest calls this after the last test and before static objects are destroyed. With the
    // pointer reset, a later call to Application builds a new object instead of returning the
    // deleted one.
    void TearDown() override {
        delete application;
        application = nullptr;
    }
};
// The variable exists only so that the registration runs during static initialization. GoogleTest
// takes ownership of the environment and deletes it.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

constexpr int kNameEdit = 103;
constexpr int kProjectBrowse = 105;
constexpr int kPageList = 106;
constexpr int kTerrainBrowse = 111;
constexpr int kCityModelAdd = 113;
constexpr int kCityModelReport = 117;
constexpr int kDatasetAdd = 118;
constexpr int kDatasetGrid = 124;

// The control with an id may be the wanted view itself or a frame around it. The control is tried
// first, then its descendants at any depth, and the first match is returned.
template <class T>
T* FindInside(QWidget* control) {
    if (auto* self = dynamic_cast<T*>(control)) return self;
    for (QWidget* child : control->findChildren<QWidget*>()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
}

lx3d::xtp::PropertyGridView* GridView(QWidget* control) {
    return FindInside<lx3d::xtp::PropertyGridView>(control);
}
}  // namespace

testhost::HostApplication& Application() {
    if (application == nullptr) {
        application = new testhost::HostApplication();
        // A place away from the screen's origin lets a wizard put on the view's corner be told
        // from one left at the origin.
        application->View()->move(40, 30);
        application->View()->show();
    }
    return *application;
}

std::string Utf8(const std::string& cp936) {
    // Text that cannot be converted turns into a marker, so a comparison fails with something
    // readable instead of an exception.
    return lx3d::Cp936ToUtf8(cp936).value_or("<not CP936>");
}
std::string Cp936(const std::string& utf8) {
    return lx3d::Utf8ToCp936(utf8).value_or("<not CP936>");
}

// Binary mode keeps CR LF as two bytes. A missing file and an empty one give the same result, so a
// test that cares has to ask whether the file exists.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WizardTest::SetUp() {
    // Qt needs the application object before any widget is made, so it comes before the plug-in is
    // loaded.
    Application();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterized names contain slashes: "Names/ProjectNameTest.BrowseChecksTheNameFirst/Empty"
    // becomes "Names_ProjectNameTest.BrowseChecksTheNameFirst_Empty". Left in, they would nest
    // folders, and the parent that TearDown removes would not be the process's folder.
    for (char& c : name)
        if (c == '/') c = '_';
    // One folder per process, so that two runs of the suite at once never share files.
    scratch = std::filesystem::temp_directory_path() /
              ("lx3d-wizard-tests-" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);

    host = std::make_unique<testhost::TestHost>();
    std::string error;
    // A fatal failure here skips the test's body, but TearDown still runs.
    ASSERT_TRUE(module.Load(testhost::PluginModule::DefaultPath(), &error)) << error;
    host->UsePlugin(module.EntryPoint());
    host->scene.viewWindow = Application().ViewWindow();
    ASSERT_TRUE(host->HandOverInterfaces());
}

// The module goes first, while the host still stands, because unloading calls back into it to
// release what the wizard holds. Pending events are run before the host is destroyed.
void WizardTest::TearDown() {
    // Also reached by tests that have unloaded the module themselves.
    module.Unload();
    testhost::HostApplication::ProcessEvents();
    host.reset();
    lx3d::testing::UseOwnHostFolder();
    // An answer left over means that a prompt the test counted on was never raised.
    EXPECT_EQ(prompts.PendingAnswers(), 0u) << "scripted answers left over";
    // With an error code these calls report a failure instead of throwing, so trouble while
    // tidying up does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    std::filesystem::remove(scratch.parent_path(), ignored);  // only once it is empty
}

// The name may hold several levels, such as "host/Data". A folder that already exists keeps its
// contents.
std::filesystem::path WizardTest::MakeFolder(const std::string& name) {
    std::filesystem::path folder = scratch / name;
    std::filesystem::create_directories(folder);
    return folder;
}

// Expects an absolute path: "/tmp/a/demo.proj" becomes "Z:\tmp\a\demo.proj".
std::string WizardTest::WindowsPath(const std::filesystem::path& native) {
    std::string path = "Z:" + native.string();
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

void WizardTest::Open() {
    auto opener = module.WizardOpener();
    // A failed assertion leaves only this helper; the calling test goes on and has to notice the
    // missing wizard itself.
    ASSERT_NE(opener, nullptr);
    opener();
    testhost::HostApplication::ProcessEvents();
}

// The page list tells the wizard from other dialogs, so the result is also null while a different
// dialog is foremost.
QWidget* WizardTest::Wizard() const {
    QWidget* dialog = lx3d::mfc::ForemostDialog();
    if (dialog == nullptr || lx3d::mfc::FindControl(dialog, kPageList) == nullptr) return nullptr;
    return dialog;
}

// Fatal assertions cannot be used in a function that returns a value. The failure is recorded here
// and null goes back to the caller.
QWidget* WizardTest::Control(int id) const {
    QWidget* wizard = Wizard();
    EXPECT_NE(wizard, nullptr) << "the wizard is not shown";
    if (wizard == nullptr) return nullptr;
    QWidget* control = lx3d::mfc::FindControl(wizard, id);
    EXPECT_NE(control, nullptr) << "no control " << id;
    return control;
}

void WizardTest::TypeName(const QString& name) {
    if (auto* edit = ControlAs<QLineEdit>(kNameEdit)) edit->setText(name);
}

// The button's handler runs inside click, and a disabled button ignores the call. The event loop
// runs afterwards for work put off until then, such as the release of a wizard that has ended.
void WizardTest::Click(int id) {
    if (auto* button = ControlAs<QAbstractButton>(id)) button->click();
    testhost::HostApplication::ProcessEvents();
}

// Changing the current row emits the list's signal, as a user's choice does; choosing the row that
// is already current emits nothing.
void WizardTest::SelectPage(int index) {
    if (auto* list = ControlAs<QListWidget>(kPageList)) list->setCurrentRow(index);
}

// Type a valid name first: the browse button checks it, and a refused name would raise a message
// instead of the dialog this answer is meant for.
void WizardTest::ChooseProjectFile(const std::string& windowsPath) {
    prompts.Then(PromptKind::SaveFile, PromptAnswer::Path(windowsPath));
    Click(kProjectBrowse);
}

void WizardTest::AddCityModel(const std::string& windowsPath) {
    prompts.Then(PromptKind::OpenFile, PromptAnswer::Path(windowsPath));
    Click(kCityModelAdd);
}

void WizardTest::AddDataset(const std::string& windowsPath) {
    prompts.Then(PromptKind::FolderBrowser, PromptAnswer::Path(windowsPath));
    Click(kDatasetAdd);
}

void WizardTest::ChooseTerrain(const std::string& windowsPath) {
    prompts.Then(PromptKind::FolderBrowser, PromptAnswer::Path(windowsPath));
    Click(kTerrainBrowse);
}

std::vector<std::pair<bool, std::string>> WizardTest::CityModelRows() const {
    std::vector<std::pair<bool, std::string>> rows;
    auto* view = FindInside<QTreeView>(Control(kCityModelReport));
    if (view == nullptr) return rows;
    QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        // Column 0 carries the mark as a check state, column 1 the path as text.
        const bool marked = model->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
        rows.emplace_back(marked,
                          model->index(row, 1).data(Qt::DisplayRole).toString().toStdString());
    }
    return rows;
}

void WizardTest::SelectCityModelRow(int row) {
    auto* view = FindInside<QTreeView>(Control(kCityModelReport));
    ASSERT_NE(view, nullptr);
    view->setCurrentIndex(view->model()->index(row, 1));
}

int WizardTest::SelectedCityModelRow() const {
    auto* view = FindInside<QTreeView>(Control(kCityModelReport));
    // -2 stands for a missing view and -1 for no selection, so a test that expects nothing
    // selected cannot pass because the view was not found.
    if (view == nullptr) return -2;
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void WizardTest::ToggleCityModelMark(int row) {
    auto* view = FindInside<QTreeView>(Control(kCityModelReport));
    ASSERT_NE(view, nullptr);
    const QModelIndex index = view->model()->index(row, 0);
    const bool marked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    view->model()->setData(index, marked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

// A category's place in this list is the number GridRow takes: the third category shown is number
// 2.
std::vector<CXTPPropertyGridItem*> WizardTest::DatasetCategories() const {
    std::vector<CXTPPropertyGridItem*> categories;
    lx3d::xtp::PropertyGridView* view = GridView(Control(kDatasetGrid));
    if (view == nullptr) return categories;
    for (const lx3d::xtp::VisibleRow& row : view->visibleRows())
        if (row.item->IsCategory()) categories.push_back(row.item);
    return categories;
}

// Goes down one level per caption: "两点定位/三维模型" looks for the first among the category's children
// and the second among that child's. Collapsed rows are found too, as the items are searched and
// not the screen. An unknown caption or category number gives null, an empty path the category
// itself.
CXTPPropertyGridItem* WizardTest::GridRow(int category, const std::string& captionPathUtf8) const {
    const std::vector<CXTPPropertyGridItem*> categories = DatasetCategories();
    if (category < 0 || category >= static_cast<int>(categories.size())) return nullptr;
    CXTPPropertyGridItem* row = categories[static_cast<size_t>(category)];
    std::stringstream path(captionPathUtf8);
    std::string caption;
    while (row != nullptr && std::getline(path, caption, '/')) {
        CXTPPropertyGridItem* next = nullptr;
        // The grid's captions are CP936, so the wanted text is converted before the bytes are
        // compared.
        const std::string wanted = Cp936(caption);
        for (int i = 0; i < row->GetChilds()->GetCount(); ++i) {
            CXTPPropertyGridItem* child = row->GetChilds()->GetAt(i);
            if (child->GetCaption().str() == wanted) {
                next = child;
                break;
            }
        }
        row = next;
    }
    return row;
}

// Only rows on show are searched, so a selected row below a collapsed parent is not found.
CXTPPropertyGridItem* WizardTest::SelectedGridRow() const {
    lx3d::xtp::PropertyGridView* view = GridView(Control(kDatasetGrid));
    if (view == nullptr) return nullptr;
    for (const lx3d::xtp::VisibleRow& row : view->visibleRows())
        if (row.item->IsSelected()) return row.item;
    return nullptr;
}

void WizardTest::SelectGridRow(CXTPPropertyGridItem* row) {
    ASSERT_NE(row, nullptr);
    // Expanding the ancestors shows the row, as the user opens them before clicking it.
    for (CXTPPropertyGridItem* parent = row->GetParentItem(); parent;
         parent = parent->GetParentItem())
        parent->Expand();
    row->Select();
}

// The row needs at least one in-place button and has to be on show; an empty rectangle fails the
// test instead of clicking somewhere else. The click can hide the wizard, as a pick button does,
// so Wizard() may be null afterwards.
void WizardTest::PressRowButton(CXTPPropertyGridItem* row) {
    ASSERT_NE(row, nullptr);
    lx3d::xtp::PropertyGridView* view = GridView(Control(kDatasetGrid));
    ASSERT_NE(view, nullptr);
    const QRect rect = view->buttonRect(row->GetInplaceButtons()->GetAt(0));
    ASSERT_FALSE(rect.isEmpty()) << "the row's button is not shown";
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    testhost::HostApplication::ProcessEvents();
}

void WizardTest::TypeIntoRow(CXTPPropertyGridItem* row, const QString& text) {
    ASSERT_NE(row, nullptr);
    lx3d::xtp::PropertyGridView* view = GridView(Control(kDatasetGrid));
    ASSERT_NE(view, nullptr);
    // Selected first, since startEdit is not told which row to edit.
    row->Select();
    ASSERT_TRUE(view->startEdit());
    ASSERT_NE(view->editor(), nullptr);
    view->editor()->setText(text);
    QTest::keyClick(view->editor(), Qt::Key_Return);
    testhost::HostApplication::ProcessEvents();
}

// The prompts keep their full record; only the count already handed out moves on. With three texts
// recorded the first call returns all three, and after two more the next call returns just those
// two.
std::vector<std::string> WizardTest::TakePromptTexts() {
    const std::vector<std::string> all = prompts.Texts();
    std::vector<std::string> texts(all.begin() + static_cast<std::ptrdiff_t>(promptsTaken),
                                   all.end());
    promptsTaken = all.size();
    return texts;
}

}  // namespace lx3d::wizardtest
