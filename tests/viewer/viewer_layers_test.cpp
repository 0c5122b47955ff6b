// Loading layers, projects and the LOD settings file; scripted runs.
#include "viewer_fixture.h"

#include <sys/stat.h>

#include "host/viewer/host_services.h"
#include "host/viewer/lod_settings_file.h"
#include "host/viewer/script_runner.h"
#include "host/viewer/sdk_text.h"
#include "locate/host_lod_setting.h"
#include "tests/support/own_program_folder.h"
#include "tests/support/trail_byte_names.h"

#include <lx3d/atomic_file.h>
#include <lx3d/paths.h>

#include <lx3d/test_hooks.h>

#include <QSignalSpy>

#include <sstream>

namespace qvz3d::viewer::testing {
namespace {

namespace fs = std::filesystem;

fs::path freshDir(const std::string& name) {
  const fs::path dir = sampleDir().parent_path() / (sampleDir().filename().string() + "-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

using LayersTest = ViewerTest;

// The URL may name the Data folder, the folder above it, or carry a trailing slash; anything
// else is refused with a text that says what is wrong with the folder.
TEST_F(LayersTest, TileSetUrlsAndTheirErrors) {
  const fs::path empty = freshDir("empty");
  const fs::path broken = freshDir("broken");
  fs::create_directories(broken / "Tile_+000_+000");
  std::ofstream(broken / "Tile_+000_+000" / "Tile_+000_+000.osgb") << "not an osgb file";
  const fs::path data = sampleDir() / lx3d::sample::kDataFolder;
  struct Case {
    std::string url;
    bool loads;
    std::string errorPart;
  } cases[] = {
      {data.string(), true, ""},
      {data.string() + "/", true, ""},
      {(sampleDir() / "oblique").string(), true, ""},
      {(sampleDir() / "absent").string(), false, "数据文件夹不存在"},
      {empty.string(), false, "没有 Tile_* 文件夹"},
      {broken.string(), false, "没有可读取的根 .osgb 文件"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::string error;
    Layer* layer = host_->addTileSetLayer("set", c.url, error);
    EXPECT_EQ(layer != nullptr, c.loads) << error;
    if (layer) {
      EXPECT_EQ(fs::path(layer->source), data);
      EXPECT_EQ(layer->node->getChild(0)->asGroup()->getNumChildren(), 4u);
      ASSERT_TRUE(host_->removeLayer(layer, error));
    } else {
      EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
      EXPECT_NE(error.find(c.url), std::string::npos) << error;
    }
  }
  std::string error;
  EXPECT_FALSE(host_->removeLayer(nullptr, error));
  EXPECT_FALSE(error.empty());
}

TEST_F(LayersTest, ProjectLoadsItsDataSetsAndModelsAndNamesWhatItCannotShow) {
  const fs::path dir = sampleDir();
  const fs::path project = dir / "demo.proj";
  std::ofstream(project, std::ios::binary)
      << "model\\city.osgb,1\r\nLOD=\r\nOSGBLOD=oblique\\Data\r\nNoIndex=(urbis\\b.z3dx,2)\r\nOSGBLOD=empty\r\n";
  fs::create_directories(dir / "empty");
  std::string error;
  std::vector<std::string> problems;
  ASSERT_TRUE(host_->openProject(project.string(), error, problems)) << error;
  const auto& layers = host_->scene().layers();
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0]->type, kCityModelLayer);
  EXPECT_EQ(fs::path(layers[0]->source), dir / "model" / "city.osgb");
  EXPECT_EQ(layers[1]->type, kTileSetLayer);
  EXPECT_FALSE(layers[1]->worldFixed);  // placed by its metadata.xml
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0], "第 4 行 NoIndex=(urbis\\b.z3dx,2)：模型文件不存在：" + (dir / "urbis" / "b.z3dx").string())
      << problems[0];
  EXPECT_EQ(problems[1].rfind("第 5 行 OSGBLOD=empty：", 0), 0u) << problems[1];
  EXPECT_NE(problems[1].find("没有 Tile_* 文件夹"), std::string::npos) << problems[1];

  problems.clear();
  EXPECT_FALSE(host_->openProject((dir / "absent.proj").string(), error, problems));
  EXPECT_NE(error.find("absent.proj"), std::string::npos);
  EXPECT_EQ(host_->scene().layers().size(), 2u);  // an unreadable project changes nothing
  // A pipe would keep the viewer waiting for a writer that never comes.
  ASSERT_EQ(mkfifo((dir / "pipe.proj").c_str(), 0644), 0);
  EXPECT_FALSE(host_->openProject((dir / "pipe.proj").string(), error, problems));
  EXPECT_EQ(error, "无法读取工程文件：" + (dir / "pipe.proj").string() + ": is a pipe (FIFO), not a regular file");
  fs::remove(dir / "pipe.proj");  // other tests copy the folder, which a pipe cannot be
}

// Both values of the LOD settings go in one replacement of the file: a failure on the way
// leaves the old settings whole, never a file that shows a data set it does not name.
TEST_F(LayersTest, LodSettingsAreReplacedOnceWithBothValues) {
  const fs::path hostDir = freshDir("host-once");
  lx3d::SetExecutablePathForTesting((hostDir / "bin" / "qvz3d-viewer").string());
  const fs::path ini = hostDir / "Data" / "QVZ3DAppLODTerrain.ini";
  fs::create_directories(ini.parent_path());
  const std::string old = "[QVLOD]\r\nShowOSGBLod=0\r\nOSGBLodFileName=Z:\\old\r\n";
  std::ofstream(ini, std::ios::binary) << old;
  std::string error;
  // The fault strikes the second replacement: a writer that stored each value on its own
  // would be left with the first one only.
  lx3d::InjectWriteFaultForTesting(ENOSPC, lx3d::WriteStep::Write, 1);
  const bool written = qvz3d::viewer::writeLodSettings((hostDir / "new").string(), error);
  lx3d::ClearWriteFaultForTesting();
  EXPECT_TRUE(written) << error;
  std::string windowsNew = "Z:" + (hostDir / "new").string();
  std::replace(windowsNew.begin(), windowsNew.end(), '/', '\\');
  EXPECT_EQ(readAll(ini), "[QVLOD]\r\nShowOSGBLod=1\r\nOSGBLodFileName=" + windowsNew + "\r\n");

  lx3d::InjectWriteFaultForTesting(ENOSPC, lx3d::WriteStep::Write);
  EXPECT_FALSE(qvz3d::viewer::writeLodSettings((hostDir / "other").string(), error));
  lx3d::ClearWriteFaultForTesting();
  lx3d::SetExecutablePathForTesting("");
  EXPECT_EQ(readAll(ini), "[QVLOD]\r\nShowOSGBLod=1\r\nOSGBLodFileName=" + windowsNew + "\r\n");
}

// The positioning tool reads the data set from <parent of the program's folder>/Data.
TEST_F(LayersTest, DataSetCommandWritesTheLodSettingsTheToolReads) {
  const fs::path hostDir = freshDir("host");
  lx3d::SetExecutablePathForTesting((hostDir / "bin" / "qvz3d-viewer").string());
  std::ostringstream out;
  ScriptRunner runner(*host_, out);
  std::string error;
  // A folder name outside ASCII: the file must hold its CP936 bytes, as the tool reads them.
  const fs::path data = hostDir / "倾斜 数据" / "Data";
  fs::create_directories(data);
  fs::copy(sampleDir() / lx3d::sample::kDataFolder, data, fs::copy_options::recursive);
  ASSERT_TRUE(runner.runLine("dataset \"" + data.string() + "\"", error)) << error;
  ASSERT_TRUE(runner.runLine("print written", error)) << error;
  lx3d::testing::UseOwnHostFolder();
  const fs::path ini = hostDir / "Data" / "QVZ3DAppLODTerrain.ini";
  const std::string content = readAll(ini);
  EXPECT_NE(content.find("[QVLOD]"), std::string::npos) << content;
  EXPECT_NE(content.find("ShowOSGBLod=1"), std::string::npos) << content;
  std::string windowsData = toCp936("Z:" + data.string());
  std::replace(windowsData.begin(), windowsData.end(), '/', '\\');
  EXPECT_NE(content.find("OSGBLodFileName=" + windowsData), std::string::npos) << content;
  EXPECT_NE(out.str().find("written " + ini.string()), std::string::npos) << out.str();
  EXPECT_NE(host_->scene().findLayer(kPositioningLayerName), nullptr);
}

// Names whose last character ends in the byte of '\' (0x5C), both in the program's folder and in
// the data set's: the settings file lands beside the program's parent and names the data set,
// and the tool reads that data set back.
TEST_F(LayersTest, LodSettingsKeepNamesEndingInTrailByte5C) {
  std::ostringstream out;
  ScriptRunner runner(*host_, out);
  int index = 0;
  for (const lx3d::testing::TrailByteName& name : lx3d::testing::kTrailByteNames) {
    SCOPED_TRACE(name.utf8);
    const fs::path hostDir = freshDir("trail" + std::to_string(index++));
    lx3d::SetExecutablePathForTesting((hostDir / name.utf8 / name.utf8 / "qvz3d-viewer").string());
    const fs::path data = hostDir / "倾斜" / name.utf8;
    fs::create_directories(data);
    fs::copy(sampleDir() / lx3d::sample::kDataFolder, data, fs::copy_options::recursive);
    std::string error;
    if (Layer* old = host_->scene().findLayer(kPositioningLayerName)) host_->removeLayer(old, error);
    ASSERT_TRUE(runner.runLine("dataset \"" + data.string() + "\"", error)) << error;
    EXPECT_TRUE(fs::exists(hostDir / name.utf8 / "Data" / "QVZ3DAppLODTerrain.ini"));
    std::string dataPath;
    EXPECT_TRUE(lx3d::ReadHostLodSetting(dataPath));
    EXPECT_EQ(dataPath, lx3d::ToWindowsPath(data.string()).path);
  }
  lx3d::testing::UseOwnHostFolder();
}

// A data folder that the LOD settings cannot name (no Windows path, or a line break that would
// start a line of its own) is refused before the tool's layer changes: the settings keep
// naming the data set shown, and the tool never opens another folder.
TEST_F(LayersTest, DataSetsTheSettingsCannotNameAreRefused) {
  const fs::path hostDir = freshDir("refused");
  lx3d::SetExecutablePathForTesting((hostDir / "bin" / "qvz3d-viewer").string());
  const auto tileSet = [&](const std::string& name) {
    const fs::path folder = hostDir / name;
    fs::create_directories(folder);
    fs::copy(sampleDir() / lx3d::sample::kDataFolder, folder, fs::copy_options::recursive);
    return folder;
  };
  std::string error;
  if (Layer* old = host_->scene().findLayer(kPositioningLayerName)) host_->removeLayer(old, error);
  const fs::path shown = tileSet("shown");
  ASSERT_NE(host_->openDataSet(kPositioningLayerName, shown.string(), error), nullptr) << error;
  const fs::path ini = hostDir / "Data" / "QVZ3DAppLODTerrain.ini";
  const std::string settings = readAll(ini);
  const struct {
    std::string name, reason;
  } cases[] = {
      {"bs/a\\b", "a name holds '\\'"},
      {"x\\..\\..\\victim", "a name holds '\\'"},
      {"line\nbreak", "换行符"},
      {"carriage\rreturn", "换行符"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path refused = tileSet(c.name);
    error.clear();
    EXPECT_EQ(host_->openDataSet(kPositioningLayerName, refused.string(), error), nullptr);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(error.find(refused.string()), std::string::npos) << error;
    EXPECT_EQ(readAll(ini), settings);
    const Layer* layer = host_->scene().findLayer(kPositioningLayerName);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(fs::path(layer->source), shown);
  }
  // A program whose own folder has no Windows path cannot name the settings file at all (it is
  // never taken to be "\Data\..." on the current drive).
  lx3d::SetExecutablePathForTesting((hostDir / "a\\b" / "bin" / "qvz3d-viewer").string());
  const bool atRootBefore = fs::exists("/Data/QVZ3DAppLODTerrain.ini");
  error.clear();
  EXPECT_EQ(host_->openDataSet(kPositioningLayerName, tileSet("other").string(), error), nullptr);
  EXPECT_NE(error.find("无法确定 LOD 设置文件的位置"), std::string::npos) << error;
  EXPECT_EQ(fs::exists("/Data/QVZ3DAppLODTerrain.ini"), atRootBefore);
  lx3d::testing::UseOwnHostFolder();
}

// Lines relative to a project folder that has no Windows path are not loaded, and never looked
// up in the working folder instead.
TEST_F(LayersTest, ProjectInAFolderWithoutAWindowsPathLoadsNoRelativeLine) {
  const fs::path dir = freshDir("project") / "p\\q";
  fs::create_directories(dir);
  std::ofstream(dir / "demo.proj", std::ios::binary) << "LOD=\r\nOSGBLOD=oblique\\Data\r\n";
  const fs::path before = fs::current_path();
  fs::current_path(sampleDir());  // holds an oblique/Data of its own
  std::string error;
  std::vector<std::string> problems;
  EXPECT_TRUE(host_->openProject((dir / "demo.proj").string(), error, problems)) << error;
  fs::current_path(before);
  EXPECT_TRUE(host_->scene().layers().empty());
  ASSERT_EQ(problems.size(), 1u);  // told once, not for every line
  EXPECT_NE(problems[0].find("工程文件夹没有对应的 Windows 路径"), std::string::npos) << problems[0];
}

TEST_F(LayersTest, ScriptStopsAtTheFirstBadLineAndNamesIt) {
  const fs::path dir = freshDir("scripts");
  struct Case {
    std::string script;
    std::string expected;  // part of the error; empty: the run succeeds
  } cases[] = {
      {"# a comment\n\nprint camera\nquit\nfrobnicate\n", ""},
      {"print camera\nfrobnicate 1 2\n", ":2: unknown command frobnicate"},
      {"origin 1 2\n", ":1: expected 3 numbers"},
      {"origin 1 2 3,5\n", ":1: not a number: 3,5"},
      {"hide nothing-of-that-name\n", ":1: no such layer"},
      {"model /no/such/model.osgb\n", ":1: 模型文件不存在"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const fs::path file = dir / "run.script";
    std::ofstream(file) << c.script;
    std::ostringstream out;
    ScriptRunner runner(*host_, out);
    std::string error;
    EXPECT_EQ(runner.runFile(file.string(), error), c.expected.empty()) << error;
    if (!c.expected.empty()) {
      EXPECT_NE(error.find(file.string() + c.expected), std::string::npos) << error;
    }
  }
}

// A scripted click is a press and release at one place: it picks where it was aimed, and the
// camera does not move.
TEST_F(LayersTest, ScriptedClickPicksTheAimedPointWithoutMovingTheCamera) {
  std::ostringstream out;
  ScriptRunner runner(*host_, out);
  QSignalSpy clicks(&host_->view(), &OsgView::mouseClicked);
  const auto scene = lx3d::sample::describeSampleScene();
  const osg::Vec3d model = scene.checkPoints[2].model;
  std::string error;
  for (const std::string& line :
       {std::string("origin 500000 3000000 0"),
        "model \"" + (sampleDir() / lx3d::sample::kCityModelFile).string() + "\" city",
        "camera 499950 2999950 200 " + text(model.x() + 500000) + " " + text(model.y() + 3000000) + " " + text(model.z()),
        "click world " + text(model.x() + 500000) + " " + text(model.y() + 3000000) + " " + text(model.z()),
        "expect-pick " + text(model.x() + 500000) + " " + text(model.y() + 3000000) + " " + text(model.z()) + " 0.001"})
    ASSERT_TRUE(runner.runLine(line, error)) << line << ": " << error;
  EXPECT_EQ(clicks.size(), 1);
  const ViewPose pose = host_->view().pose();
  host_->view().renderFrame();
  EXPECT_NEAR((host_->view().pose().eye - pose.eye).length(), 0.0, 1e-6);
  EXPECT_NEAR((pose.eye - osg::Vec3d(499950, 2999950, 200)).length(), 0.0, 1e-6);
}

}  // namespace
}  // namespace qvz3d::viewer::testing

namespace qvz3d::viewer::testing {
namespace {

TEST(LayerDescriptor, PartsAndTheirErrors) {
  struct Case {
    std::string text;
    bool ok;
    std::string type, url, layer;
    bool visible;
  } cases[] = {
      {"TYPE:OSGBLOD;URL:D:\\proj\\tiles;LAYER:倾斜摄影定位;Visible:1", true, "OSGBLOD", "D:\\proj\\tiles", "倾斜摄影定位", true},
      {"TYPE:OSGBLOD;URL:D:\\a;b\\tiles;LAYER:x;Visible:0", true, "OSGBLOD", "D:\\a;b\\tiles", "x", false},
      {"TYPE:MODEL;LAYER:city;URL:Z:\\m\\city.osgb", true, "MODEL", "Z:\\m\\city.osgb", "city", true},
      {"TYPE:OSGBLOD;LAYER:x;Visible:1", false, "", "", "", true},
      {"URL:D:\\t;LAYER:x", false, "", "", "", true},
      {"", false, "", "", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LayerDescriptor d;
    std::string error;
    ASSERT_EQ(parseLayerDescriptor(c.text, d, error), c.ok) << error;
    if (!c.ok) {
      EXPECT_NE(error.find("图层描述缺少"), std::string::npos);
      continue;
    }
    EXPECT_EQ(d.type, c.type);
    EXPECT_EQ(d.url, c.url);
    EXPECT_EQ(d.layer, c.layer);
    EXPECT_EQ(d.visible, c.visible);
  }
}

// Through the library calls, as the positioning tool adds its layer: CP936 name, Windows path,
// and a refusal text that names what is wrong.
TEST_F(LayersTest, AddLayerThroughTheLibraryTakesCp936AndWindowsPaths) {
  const std::string name = toCp936(kPositioningLayerName);
  const std::string url = lx3d::ToWindowsPath((sampleDir() / lx3d::sample::kDataFolder).string()).path;
  QVZ3D::HostString error;
  CQmLayer* layer = CQmLayerList::Instance()->AddLayer(
      ("TYPE:OSGBLOD;URL:" + url + ";LAYER:" + name + ";Visible:1").c_str(), error, true, true);
  ASSERT_NE(layer, nullptr) << fromCp936(error.c_str());
  EXPECT_EQ(CQmLayerList::Instance()->Find(name.c_str()), layer);
  EXPECT_EQ(layer->GetLayerType(), kTileSetLayer);
  EXPECT_NE(host_->scene().findLayer(kPositioningLayerName), nullptr);

  CQmLayer* refused = CQmLayerList::Instance()->AddLayer(
      ("TYPE:OSGBLOD;URL:" + url + "\\..\\nothing;LAYER:other;Visible:1").c_str(), error, true, true);
  EXPECT_EQ(refused, nullptr);
  EXPECT_NE(fromCp936(error.c_str()).find("数据文件夹不存在"), std::string::npos) << fromCp936(error.c_str());
  CQmLayer* twice = CQmLayerList::Instance()->AddLayer(
      ("TYPE:OSGBLOD;URL:" + url + ";LAYER:" + name + ";Visible:1").c_str(), error, true, true);
  EXPECT_EQ(twice, nullptr);
  EXPECT_NE(fromCp936(error.c_str()).find("已有名为“倾斜摄影定位”的图层"), std::string::npos);

  EXPECT_TRUE(CQmLayerList::Instance()->RemoveLayer(layer, error));
  EXPECT_EQ(CQmLayerList::Instance()->Find(name.c_str()), nullptr);
  EXPECT_FALSE(CQmLayerList::Instance()->RemoveLayer(layer, error));
}

}  // namespace
}  // namespace qvz3d::viewer::testing
