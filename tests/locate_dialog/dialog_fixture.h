// A host with the plug-in loaded, scripted prompts, a host folder with its LOD settings file and
// a scratch folder for data sets: the positioning dialog as a user meets it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lx3d/testhost/host_application.h"
#include "lx3d/testhost/plugin_module.h"
#include "lx3d/testhost/test_host.h"
#include "lx3d/ui/prompts.h"

class QWidget;

namespace locdlg {

namespace fs = std::filesystem;

/** CP936 bytes of a UTF-8 text. */
std::string Ansi(const std::string& utf8);
/** Windows path of a native path (through the drive map). */
std::string WinPath(const fs::path& native);
/** Whole file as bytes; empty when it does not exist. */
std::string ReadBytes(const fs::path& file);
void WriteBytes(const fs::path& file, const std::string& bytes);
/** Runs a program and returns its standard output; exit code in *status. */
std::string RunCommand(const std::string& command, int* status = nullptr);
/** Path of the lx3d command of this build tree. */
std::string Lx3dCommand();

/** Test name of a case that has a name member. */
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param)
{
    return param.param.name;
}

/** Template control ids of the positioning dialog. */
enum Control : int {
    kDataPathEdit = 3022,
    kBrowseButton = 3023,
    kPhoto1X = 3024, kPhoto2X = 3025, kPhoto1Y = 3026, kPhoto2Y = 3027, kPhoto1Z = 3028,
    kPhoto2Z = 3029,
    kPickPhoto1 = 3030, kPickPhoto2 = 3031,
    kModel1X = 3032, kModel2X = 3033, kModel1Y = 3034, kModel2Y = 3035, kModel1Z = 3036,
    kModel2Z = 3037,
    kPickModel1 = 3038, kPickModel2 = 3039,
    kMethodCombo = 3040,
    kApplyButton = 3041,
    kZoomPhoto = 3080, kZoomModel = 3081,
    kOkButton = 1, kCloseButton = 2,
};

/** The twelve coordinate edits: photo 1, photo 2, model 1, model 2, each x y z. */
extern const int kPointEdits[12];

/** A two-point init.ini, and the texts the dialog's twelve edits show for it (kPointEdits order). */
inline constexpr char kTwoPointIni[] =
    "[LODTerrain]\r\nLocationType=0\r\nOSG_Position1=1,2,3\r\nOgre_Position1=10,20,30\r\n"
    "OSG_Position2=4,5,6\r\nOgre_Position2=40,50,60\r\n";
inline const std::vector<std::string> kStoredTexts = {"1", "2", "3", "4", "5", "6",
                                                      "10", "20", "30", "40", "50", "60"};

class LocationDialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /** Names folder (native) in the host's LOD settings file as the data set it shows. */
    void NameDataSetInHostSettings(const fs::path& folder);
    /** A new empty data-set folder below the scratch folder. */
    fs::path MakeDataSet(const std::string& name);
    /** The command "LoadDozoDavizad"; returns the dialog's window. */
    QWidget* OpenDialog();

    QWidget* Control(int id) const;
    std::string Text(int id) const;  // UTF-8
    void SetText(int id, const std::string& utf8);
    void Click(int id);
    /** Chooses a method entry as the user does (0 two-point, 1 single-point). */
    void ChooseMethod(int index);
    int MethodIndex() const;
    bool Enabled(int id) const;
    bool DialogVisible() const;
    /** The twelve edit texts in kPointEdits order. */
    std::vector<std::string> PointTexts() const;
    void SetPointTexts(const std::vector<std::string>& texts);

    /** Pumps events until done() or about two seconds passed; done()'s last answer. */
    bool WaitUntil(const std::function<bool()>& done);
    /** Saves the dialog as name.png into the folder LX3D_SCREENSHOT_DIR names, if it is set
     *  (for looking at the dialog under a real X server). */
    void SaveScreenshotIfAsked(const std::string& name) const;
    /** Texts (UTF-8) of the recorded message boxes. */
    std::vector<std::string> Messages() const;

    static lx3d::testhost::HostApplication* app_;
    lx3d::ui::ScriptedPrompts prompts_;
    std::unique_ptr<lx3d::ui::ScopedPromptService> promptScope_;
    std::unique_ptr<lx3d::testhost::TestHost> host_;
    std::unique_ptr<lx3d::testhost::PluginModule> plugin_;
    fs::path scratch_;
    fs::path hostSettings_;
    QWidget* dialog_ = nullptr;

public:
    static void SetUpTestSuite();
    static void ReleaseApplication();
};

}  // namespace locdlg
