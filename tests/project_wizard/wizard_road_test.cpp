// A whole project as a user makes it, against what the command line writes for the same inputs.
#include <cstdlib>

#include "wizard_fixture.h"

namespace lx3d::wizardtest {
namespace {

// Drives the wizard through one whole project, reads the file it leaves on disk, then runs the
// lx3d program with the same inputs and requires identical bytes. The wizard has to run first,
// because its output is the reference for the second half. Single quotes keep spaces in a path
// from splitting an argument when std::system hands the command to the shell.
std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

TEST_F(WizardTest, ProjectOnDiskIsWhatTheCommandLineWrites) {
    const std::filesystem::path city = MakeFolder("city");
    const std::filesystem::path project = city / "demo.proj";
    const std::filesystem::path a = city / "models" / "a.z3dx";
    const std::filesystem::path b = scratch / "shared" / "b.z3dx";
    const std::filesystem::path c = city / "c.z3dx";
    const std::filesystem::path terrain = MakeFolder("city/terrain");
    const std::filesystem::path set1 = MakeFolder("oblique/set1");
    const std::filesystem::path set2 = MakeFolder("city/set2");

    Open();
    TypeName("演示工程");
    ChooseProjectFile(WindowsPath(project));
    for (const auto& file : {b, c, a}) AddCityModel(WindowsPath(file));
    ToggleCityModelMark(1);  // c
    ToggleCityModelMark(2);  // a
    SelectCityModelRow(2);
    // Rows start as b, c, a; the two clicks give b, a, c and then a, b, c.
    Click(115);  // a above c
    Click(115);  // a above b
    SelectPage(1);
    AddDataset(WindowsPath(set2));
    AddDataset(WindowsPath(set1));
    SelectGridRow(GridRow(1, "序号"));
    Click(120);  // set1 first
    SelectPage(2);
    ChooseTerrain(WindowsPath(terrain));
    Click(1);
    testhost::HostApplication::ProcessEvents();
    EXPECT_EQ(Wizard(), nullptr);

    const std::string written = ReadBytes(project);
    // Marked models are numbered first, so a and c get 1 and 2 and unmarked b gets 3, although b
    // stands second. Paths below the project's folder are relative; b and set1 lie outside it and
    // stay absolute.
    EXPECT_EQ(written,
              "models\\a.z3dx,1\r\nc.z3dx,2\r\nLOD=terrain\r\nOSGBLOD=" + WindowsPath(set1) +
                  "\r\nOSGBLOD=set2\r\nNoIndex=(" + WindowsPath(b) + ",3)\r\n");
    EXPECT_FALSE(std::filesystem::exists(set1 / "init.ini")) << "no points were picked";

    // Without this, the wizard's own file could pass for the command's output.
    std::filesystem::remove(project);
    const std::string command = std::string(LX3D_BINARY_DIR) + "/bin/lx3d project " +
                                Quoted(project) + " --index " + Quoted(a) + " --noindex " +
                                Quoted(b) + " --index " + Quoted(c) + " --terrain " +
                                Quoted(terrain) + " --oblique " + Quoted(set1) + " --oblique " +
                                Quoted(set2) + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(ReadBytes(project), written);
}

}  // namespace
}  // namespace lx3d::wizardtest
