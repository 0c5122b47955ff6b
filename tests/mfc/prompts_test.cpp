// Every prompt goes through the prompt service: what is asked is recorded, answers come in
// script order, an unscripted prompt fails, and a message box asked from a worker thread is
// shown on the user-interface thread without blocking it.
#include "qt_environment.h"

#include <afxdlgs.h>
#include <afxwin.h>
#include <shlobj.h>

#include "lx3d/cp936.h"
#include "lx3d/paths.h"
#include "../support/trail_byte_names.h"

#include <atomic>
#include <functional>
#include <thread>

namespace {

using lx3d::ui::PromptAnswer;
using lx3d::ui::PromptKind;

// Turns a UTF-8 literal into the CP936 bytes that the narrow-character calls take. The result is
// dereferenced without a test, so the text must be one that CP936 can express.
std::string Ansi(const char* utf8) { return *lx3d::Utf8ToCp936(utf8); }

class PromptsTest : public lx3d::testing::ScriptedPromptsTest {};

TEST_F(PromptsTest, MessageBoxesAreRecordedAndAnsweredInOrder)
{
    // The first answer is tied to a message box, the second names no kind. They are used up in
    // this order, so IDOK goes to the first box and IDNO to the second.
    prompts.Then(PromptKind::Message, PromptAnswer::Button(IDOK)).Then(PromptAnswer::Button(IDNO));
    EXPECT_EQ(MessageBoxA(NULL, Ansi("工程名字不能为空，请输入").c_str(), Ansi("提示").c_str(), MB_OK | MB_ICONINFORMATION), IDOK);
    EXPECT_EQ(MessageBoxA(NULL, "second", NULL, MB_YESNO), IDNO);
    auto records = prompts.Records();
    ASSERT_EQ(records.size(), 2u);
    // The box was given CP936 bytes, but the record holds UTF-8, so it is compared with the plain
    // literal and not with Ansi().
    EXPECT_EQ(records[0].request.text, "工程名字不能为空，请输入");
    EXPECT_EQ(records[0].request.caption, "提示");
    EXPECT_EQ(records[0].request.icon(), static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(records[0].request.buttons(), static_cast<UINT>(MB_OK));
    EXPECT_EQ(records[1].request.caption, "错误") << "the platform's caption when none is given";
    EXPECT_EQ(prompts.PendingAnswers(), 0u);
}

TEST_F(PromptsTest, FrameworkMessageBoxUsesTheApplicationNameAndAnIcon)
{
    prompts.Then(PromptAnswer::Button(IDOK));
    AfxMessageBox(Ansi("拾取点失败").c_str());
    auto r = prompts.Records().at(0).request;
    // The call passes only a text, so both the caption and the exclamation icon come from the
    // framework's defaults.
    EXPECT_EQ(r.caption, AfxGetAppName());
    EXPECT_EQ(r.icon(), static_cast<UINT>(MB_ICONEXCLAMATION));
}

// This test does not use the PromptsTest fixture, whose callback turns an unscripted prompt into a
// test failure. Here such prompts are the subject, so the callback only collects their texts.
TEST(UnscriptedPromptTest, FailsInsteadOfWaiting)
{
    std::vector<std::string> failures;
    lx3d::ui::ScriptedPrompts prompts([&](const lx3d::ui::PromptRecord& r) { failures.push_back(r.request.text); });
    lx3d::ui::ScopedPromptService scope(prompts);
    EXPECT_EQ(MessageBoxA(NULL, "nobody expects this", "c", MB_YESNO), IDCANCEL);
    // The queued answer is for a save dialog while a folder picker asks, so the picker is
    // cancelled and reported. With the message box before it, that makes the two failures counted
    // below.
    prompts.Then(PromptKind::SaveFile, PromptAnswer::Path("Z:\\a.proj"));
    CFolderPickerDialog picker;
    EXPECT_EQ(picker.DoModal(), IDCANCEL) << "a prompt of another kind than scripted is refused";
    EXPECT_EQ(failures.size(), 2u);
    EXPECT_FALSE(prompts.Records().back().scripted);
}

TEST_F(PromptsTest, SaveDialogAsksWithItsSettingsAndAnswersAWindowsPath)
{
    prompts.Then(PromptKind::SaveFile, PromptAnswer::Path("D:\\工程\\城市.proj"));
    CFileDialog dlg(FALSE, "proj", Ansi("城市").c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR,
                    Ansi("三维漫游工程文件 (*.proj)|*.proj|").c_str());
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The getters split one answer: the name is 城市.proj, the title drops the extension, the
    // extension comes without its dot and the folder without a trailing backslash.
    EXPECT_EQ(dlg.GetPathName(), CString(Ansi("D:\\工程\\城市.proj").c_str()));
    EXPECT_EQ(dlg.GetFileName(), CString(Ansi("城市.proj").c_str()));
    EXPECT_EQ(dlg.GetFileTitle(), CString(Ansi("城市").c_str()));
    EXPECT_EQ(dlg.GetFileExt(), "proj");
    EXPECT_EQ(dlg.GetFolderPath(), CString(Ansi("D:\\工程").c_str()));
    auto r = prompts.Records().at(0).request;
    EXPECT_EQ(r.fileName, "城市");
    EXPECT_EQ(r.defaultExt, "proj");
    EXPECT_EQ(r.filter, "三维漫游工程文件 (*.proj)|*.proj|");
    // OFN_OVERWRITEPROMPT is 2, OFN_HIDEREADONLY 4 and OFN_NOCHANGEDIR 8, together 0x0E. The mask
    // lets the dialog carry further flags without failing the test.
    EXPECT_EQ(r.options & 0x0E, 0x0Eu);

    prompts.Then(PromptKind::OpenFile, PromptAnswer::Cancel());
    CFileDialog open(TRUE, NULL, NULL, 0x0E, "x (*.z3dx)|*.z3dx|");
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    EXPECT_EQ(open.GetPathName(), "");
}

// The shell's folder browser: a native answer is mapped, the shell's form has no trailing
// backslash except at a drive's root, and the item list is freed with the shell allocator.
struct FolderCase {
    // What the script answers, in UTF-8: either a Windows path or a native one that the drive map
    // has to translate.
    const char* answer;
    const char* path;  // "" when the item has no file-system path
};

class FolderBrowserTest : public lx3d::testing::ScriptedPromptsTest,
                          public ::testing::WithParamInterface<FolderCase> {};

TEST_P(FolderBrowserTest, AnswersThePathAsTheShellGivesIt)
{
    // With this map /srv/data/osgb/a becomes D:\osgb\a. The setting is not part of the fixture, so
    // the test sets it again at its end.
    lx3d::SetDriveMapForTesting("D:=/srv/data");
    prompts.Then(PromptKind::FolderBrowser, PromptAnswer::Path(GetParam().answer));
    char display[261];
    BROWSEINFOA bi{};
    bi.pszDisplayName = display;
    std::string title = Ansi("选择路径");
    bi.lpszTitle = title.c_str();
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
    PIDLIST_ABSOLUTE pidl = SHBrowseForFolderA(&bi);
    ASSERT_NE(pidl, nullptr);
    // The buffer starts with text so that the case without a path shows it being emptied, not
    // merely left alone.
    char path[1024] = "junk";
    BOOL ok = SHGetPathFromIDListA(pidl, path);
    // Success is expected exactly when the case has a path; an item may exist and still have none.
    EXPECT_EQ(ok != FALSE, *GetParam().path != 0);
    EXPECT_STREQ(path, GetParam().path);
    LPMALLOC shell = nullptr;
    ASSERT_EQ(SHGetMalloc(&shell), S_OK);
    // The caller owns the item list and returns it to the shell's allocator. The allocator is
    // itself a counted reference, so it is released afterwards.
    shell->Free(pidl);
    shell->Release();
    auto r = prompts.Records().at(0).request;
    EXPECT_EQ(r.text, "选择路径");
    EXPECT_EQ(r.options, static_cast<UINT>(BIF_RETURNONLYFSDIRS));
    lx3d::SetDriveMapForTesting("");
}

// In order: a trailing backslash is dropped, a drive's root keeps its own, a bare drive gains one,
// a native path is mapped, and an empty answer gives an item without a path.
INSTANTIATE_TEST_SUITE_P(Answers, FolderBrowserTest,
                         ::testing::Values(FolderCase{"D:\\tiles\\", "D:\\tiles"}, FolderCase{"D:\\", "D:\\"},
                                           FolderCase{"D:", "D:\\"}, FolderCase{"/srv/data/osgb/a", "D:\\osgb\\a"},
                                           FolderCase{"", ""}));

// A folder whose last character ends in the byte 0x5C keeps that character in both browsers,
// whether the answer names it natively or as a Windows path with a trailing backslash.
TEST_F(PromptsTest, BothBrowsersKeepALastCharacterEndingInTrailByte5C)
{
    lx3d::SetDriveMapForTesting("D:=/srv/data");
    for (const lx3d::testing::TrailByteName& name : lx3d::testing::kTrailByteNames) {
        // In CP936 the second byte of a character can be 0x5C, the code of a backslash. Code that
        // strips a trailing backslash by looking at the last byte alone would cut such a name in
        // half.
        const std::string expected = std::string("D:\\osgb\\") + name.cp936;
        // Both answers must give the same path. In the second one the added backslash is a real
        // separator and has to go, while the 0x5C inside the name stays.
        for (const std::string& answer :
             {std::string("/srv/data/osgb/") + name.utf8, std::string("D:\\osgb\\") + name.utf8 + "\\"}) {
            prompts.Then(PromptKind::FolderBrowser, PromptAnswer::Path(answer));
            char display[261] = {};
            BROWSEINFOA bi{};
            bi.pszDisplayName = display;
            PIDLIST_ABSOLUTE pidl = SHBrowseForFolderA(&bi);
            ASSERT_NE(pidl, nullptr);
            char path[1024] = {};
            EXPECT_TRUE(SHGetPathFromIDListA(pidl, path));
            EXPECT_EQ(std::string(path), expected) << answer;
            // The display name is the last folder alone, so it too must keep its final byte.
            EXPECT_STREQ(display, name.cp936) << answer;
            CoTaskMemFree(pidl);

            prompts.Then(PromptKind::FolderPicker, PromptAnswer::Path(answer));
            CFolderPickerDialog picker("\\", 0, NULL, 0);
            ASSERT_EQ(picker.DoModal(), IDOK);
            EXPECT_EQ(std::string(picker.GetPathName()), expected) << answer;
        }
    }
    lx3d::SetDriveMapForTesting("");
}

// A native choice that a Windows path cannot name ('\' would split it into folders) is refused
// with the reason and asked again, in every dialog that answers a path.
TEST_F(PromptsTest, ChoiceWithoutAWindowsPathIsRefusedAndAskedAgain)
{
    lx3d::SetDriveMapForTesting("D:=/srv/data");
    // A backslash is an ordinary character in a native file name. Mapped as it stands, this folder
    // would read D:\bs\a\b, which names a folder b inside a.
    const std::string refused = "/srv/data/bs/a\\b";
    const std::string message = "无法使用“" + refused + "”：名称中含有“\\”，在 Windows 路径中它是分隔符。请重新选择。";
    // Each entry pairs the kind of prompt to script with a function that runs the matching dialog
    // and reduces its outcome to one string, so the loop can treat all the dialogs alike.
    const struct {
        PromptKind kind;
        std::function<std::string()> ask;  // the path chosen, "" when cancelled
    } dialogs[] = {
        {PromptKind::FolderPicker,
         [] {
             CFolderPickerDialog picker("\\", 0, NULL, 0);
             return picker.DoModal() == IDOK ? std::string(picker.GetPathName()) : std::string();
         }},
        {PromptKind::FolderBrowser,
         [] {
             BROWSEINFOA bi{};
             PIDLIST_ABSOLUTE pidl = SHBrowseForFolderA(&bi);
             char path[1024] = {};
             // After a cancel there is no item, so path keeps the empty string it was initialised
             // with; CoTaskMemFree accepts null.
             if (pidl) SHGetPathFromIDListA(pidl, path);
             CoTaskMemFree(pidl);
             return std::string(path);
         }},
        {PromptKind::SaveFile,
         [] {
             CFileDialog dlg(FALSE, "proj", NULL, 0, "x (*.proj)|*.proj|");
             return dlg.DoModal() == IDOK ? std::string(dlg.GetPathName()) : std::string();
         }},
    };
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(lx3d::ui::KindName(dialog.kind));
        // One call to the dialog uses three answers: the refused folder, the button that closes
        // the message, and the second choice, whose path is the one returned.
        prompts.Then(dialog.kind, PromptAnswer::Path(refused))
            .Then(PromptKind::Message, PromptAnswer::Button(IDOK))
            .Then(dialog.kind, PromptAnswer::Path("/srv/data/bs/a"));
        EXPECT_EQ(dialog.ask(), "D:\\bs\\a");
        // Cancelling the second question must end the dialog as a plain cancel, without falling
        // back to the refused folder.
        prompts.Then(dialog.kind, PromptAnswer::Path(refused))
            .Then(PromptKind::Message, PromptAnswer::Button(IDOK))
            .Then(dialog.kind, PromptAnswer::Cancel());
        EXPECT_EQ(dialog.ask(), "");
        const auto records = prompts.Records();
        ASSERT_GE(records.size(), 6u);
        // Records pile up over the loop, so they are counted from the end. The two calls add six,
        // each with its message in the middle: for the first dialog that is size 6, and indexes 6
        // - 5 = 1 and 6 - 2 = 4.
        for (std::size_t shown : {records.size() - 5, records.size() - 2}) {
            EXPECT_EQ(records[shown].request.text, message);
            EXPECT_EQ(records[shown].request.icon(), static_cast<UINT>(MB_ICONEXCLAMATION));
        }
    }
    EXPECT_EQ(prompts.PendingAnswers(), 0u);
    lx3d::SetDriveMapForTesting("");
}

TEST_F(PromptsTest, CancelledFolderBrowserGivesNoItem)
{
    prompts.Then(PromptKind::FolderBrowser, PromptAnswer::Cancel());
    BROWSEINFOA bi{};
    EXPECT_EQ(SHBrowseForFolderA(&bi), nullptr);
    // Filled beforehand, so the check below proves that a null item empties the buffer as well as
    // returning FALSE.
    char path[MAX_PATH] = "x";
    EXPECT_FALSE(SHGetPathFromIDListA(nullptr, path));
    EXPECT_STREQ(path, "");
}

TEST_F(PromptsTest, WorkerThreadMessageBoxDoesNotBlockTheUiThread)
{
    prompts.ThenKeepOpen(IDOK);
    // -1 is no button's value, so it shows that MessageBoxA has not returned yet.
    std::atomic<int> answer{-1};
    std::thread worker([&] { answer = MessageBoxA(NULL, Ansi("没有init.ini或者metadata.xml定位文件，请手工定位！").c_str(), NULL, MB_OK); });
    // The UI thread keeps running its events while the box is open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.OpenCount() == 1; }, 2000));
    // Leaves time for a call that wrongly returns early to store its answer before the check.
    QTest::qWait(20);
    EXPECT_EQ(answer.load(), -1) << "the worker waits until the box is closed";
    EXPECT_TRUE(prompts.Records().at(0).request.nonBlocking);
    // The box has to be closed before the join: join stops this thread, and the worker cannot
    // finish while its box is open.
    prompts.CloseOpen();
    worker.join();
    EXPECT_EQ(answer.load(), IDOK);
    EXPECT_EQ(lx3d::ui::OpenMessageBoxCount(), 0u);
}

TEST_F(PromptsTest, ModuleUnloadReleasesWaitingThreads)
{
    prompts.ThenKeepOpen(IDOK).ThenKeepOpen(IDOK);
    std::atomic<int> done{0};
    std::thread a([&] { MessageBoxA(NULL, "a", NULL, MB_OK); ++done; });
    // Waiting until the first box is really shown fixes the order, so the second thread's request
    // is the one left in the queue.
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.OpenCount() == 1; }, 2000));
    // The second request is still queued (its box not shown) when the module goes.
    std::thread b([&] { MessageBoxA(NULL, "b", NULL, MB_OK); ++done; });
    // This count takes in a request whose box is not shown yet, whereas OpenCount covers the boxes
    // shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lx3d::ui::OpenMessageBoxCount() == 2; }, 2000));
    // Both threads are held inside MessageBoxA, so this must come before the joins or they would
    // never end.
    lx3d::ui::CloseOpenMessageBoxes();
    a.join();
    b.join();
    EXPECT_EQ(done.load(), 2);
    QCoreApplication::processEvents();  // the queued request finds its box gone
    // Zero proves that the late request was dropped and did not open a box for a thread that has
    // already gone on.
    EXPECT_EQ(prompts.OpenCount(), 0u);
}

}  // namespace
