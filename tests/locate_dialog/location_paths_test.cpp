// Data-set folders whose last character ends in the byte of '\' (0x5C), through every way the
// positioning tool reaches one: the host's LOD settings, the folder picker, Apply and the load
// after it.
#include <QWidget>

#include "dialog_fixture.h"
#include "lx3d/cp936.h"
#include "../support/trail_byte_names.h"

namespace locdlg {
namespace {

constexpr char kStoredIni[] =
    "[LODTerrain]\r\nLocationType=0\r\nOSG_Position1=0,0,0\r\nOgre_Position1=500,300,10\r\n"
    "OSG_Position2=10,0,0\r\nOgre_Position2=500,320,10\r\n";

class TrailByteFolderTest : public LocationDialogTest,
                            public ::testing::WithParamInterface<lx3d::testing::TrailByteName> {};

TEST_P(TrailByteFolderTest, IsShownFromTheHostSettingsAndApplyWritesIntoTheFolderChosen)
{
    const lx3d::testing::TrailByteName name = GetParam();
    const fs::path shown = MakeDataSet(name.utf8);
    WriteBytes(shown / "init.ini", kStoredIni);
    NameDataSetInHostSettings(shown);
    ASSERT_NE(OpenDialog(), nullptr);
    EXPECT_EQ(Text(kDataPathEdit), lx3d::Cp936ToUtf8(WinPath(shown)).value_or("?"));
    EXPECT_EQ(PointTexts(), (std::vector<std::string>{"0", "0", "0", "10", "0", "0", "500", "300", "10", "500",
                                                      "320", "10"}));

    const fs::path chosen = MakeDataSet(std::string("另") + name.utf8);
    WriteBytes(chosen / "init.ini", kStoredIni);
    prompts_.Then(lx3d::ui::PromptKind::FolderPicker, lx3d::ui::PromptAnswer::Path(chosen.string()));
    Click(kBrowseButton);
    EXPECT_EQ(Text(kDataPathEdit), lx3d::Cp936ToUtf8(WinPath(chosen)).value_or("?"));
    SetText(kPhoto1X, "7");
    Click(kApplyButton);
    EXPECT_TRUE(Messages().empty());
    EXPECT_NE(ReadBytes(chosen / "init.ini").find("OSG_Position1=7.000000,0.000000,0.000000\r\n"), std::string::npos);
    EXPECT_EQ(ReadBytes(shown / "init.ini"), kStoredIni);
    EXPECT_EQ(PointTexts().front(), "7");  // read back from the file just written
}

INSTANTIATE_TEST_SUITE_P(Names, TrailByteFolderTest, ::testing::ValuesIn(lx3d::testing::kTrailByteNames),
                         [](const ::testing::TestParamInfo<lx3d::testing::TrailByteName>& param) {
                             return "name" + std::to_string(param.index);
                         });

}  // namespace
}  // namespace locdlg
