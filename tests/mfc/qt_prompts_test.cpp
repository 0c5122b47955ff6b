// The product's own file dialogs (Qt's, no script): the positioning tool's folder picker and
// the wizard's file dialogs start where the user last chose, not at the drive's root.
#include "qt_environment.h"

#include <afxdlgs.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QLineEdit>
#include <QSettings>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

// Runs handle on the next modal file dialog as soon as it shows. A dialog still open after it
// fails the test and is closed, rather than waiting for a hand that never comes.
void onNextFileDialog(std::function<void(QFileDialog&)> handle)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, handle] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            poll->stop();
            poll->deleteLater();
            handle(*dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog did not take the answer";
                dialog->reject();
            }
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            ADD_FAILURE() << "unexpected message: " << box->text().toStdString();
            box->reject();
        }
    });
    poll->start(10);
}

// Types a path into the dialog's name field, as a user does (selectFile leaves a field that
// has the focus alone).
void typeName(QFileDialog& dialog, const QString& path)
{
    QLineEdit* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(path);
}

class QtFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch_ = fs::temp_directory_path() / ("lx3d-qt-prompts-" + std::to_string(::getpid()));
        fs::remove_all(scratch_);
        fs::create_directories(scratch_ / "settings");
        fs::create_directories(scratch_ / "sets" / "a");
        fs::create_directories(scratch_ / "sets" / "b");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString((scratch_ / "settings").string()));
        QSettings().clear();
    }
    void TearDown() override
    {
        QSettings().clear();
        fs::remove_all(scratch_);
    }
    QString native(const fs::path& p) const { return QString::fromStdString(p.string()); }
    fs::path scratch_;
};

TEST_F(QtFileDialogTest, FolderPickerStartsBesideTheFolderChosenLast)
{
    QString shownAt;
    onNextFileDialog([&](QFileDialog& dialog) {
        shownAt = dialog.directory().absolutePath();
        typeName(dialog, native(scratch_ / "sets" / "a"));
        static_cast<QDialog&>(dialog).accept();  // as the Open button does
    });
    CFolderPickerDialog first("\\", 0, NULL, 0);
    ASSERT_EQ(first.DoModal(), IDOK);
    EXPECT_EQ(shownAt, "/");  // nothing remembered yet: the root the tool names
    std::string expected = "Z:" + (scratch_ / "sets" / "a").string();
    for (char& c : expected)
        if (c == '/') c = '\\';
    EXPECT_EQ(std::string(static_cast<const char*>(first.GetPathName())), expected);

    onNextFileDialog([&](QFileDialog& dialog) {
        shownAt = dialog.directory().absolutePath();
        dialog.reject();
    });
    CFolderPickerDialog again("\\", 0, NULL, 0);
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    EXPECT_EQ(shownAt, native(scratch_ / "sets"));
}

TEST_F(QtFileDialogTest, AFolderTheCallerNamesWinsOverTheRememberedOne)
{
    QSettings().setValue("folders/picker", native(scratch_ / "sets" / "a"));
    QString shownAt;
    onNextFileDialog([&](QFileDialog& dialog) {
        shownAt = dialog.directory().absolutePath();
        dialog.reject();
    });
    std::string windows = "Z:" + (scratch_ / "sets" / "b").string();
    for (char& c : windows)
        if (c == '/') c = '\\';
    CFolderPickerDialog named(windows.c_str(), 0, NULL, 0);
    EXPECT_EQ(named.DoModal(), IDCANCEL);
    EXPECT_EQ(shownAt, native(scratch_ / "sets" / "b"));
}

TEST_F(QtFileDialogTest, FileDialogStartsInTheFolderOfTheFileChosenLast)
{
    // A folder no dialog of this program has shown yet (Qt's dialog itself remembers the last one).
    fs::create_directories(scratch_ / "sets" / "c");
    const fs::path file = scratch_ / "sets" / "c" / "city.z3dx";
    std::ofstream(file) << "x";
    QString shownAt;
    onNextFileDialog([&](QFileDialog& dialog) {
        shownAt = dialog.directory().absolutePath();
        typeName(dialog, native(file));
        static_cast<QDialog&>(dialog).accept();  // as the Open button does
    });
    CFileDialog open(TRUE, NULL, NULL, 0, "x (*.z3dx)|*.z3dx|");
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_NE(shownAt, native(scratch_ / "sets" / "c"));

    onNextFileDialog([&](QFileDialog& dialog) {
        shownAt = dialog.directory().absolutePath();
        dialog.reject();
    });
    CFileDialog next(TRUE, NULL, NULL, 0, "x (*.z3dx)|*.z3dx|");
    EXPECT_EQ(next.DoModal(), IDCANCEL);
    EXPECT_EQ(shownAt, native(scratch_ / "sets" / "c"));
}

}  // namespace
