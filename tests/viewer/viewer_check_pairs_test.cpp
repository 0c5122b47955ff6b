// The placement check in the viewer: check pairs picked on the sample, their residuals before
// and after the data set is positioned, the picks' layer rules, Esc, and the CSV file.
#include "viewer_fixture.h"

#include "host/viewer/check_dock.h"
#include "host/viewer/check_pair_marks.h"
#include "host/viewer/check_pair_tool.h"
#include "host/viewer/host_services.h"

#include <qvz3d/listener.h>

#include <lx3d/atomic_file.h>

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <cerrno>
#include <filesystem>

namespace qvz3d::viewer::testing {
namespace {

namespace fs = std::filesystem;
using lx3d::sample::CheckPoint;

// Counts the messages the plug-ins would get.
class Listener final : public QVZ3D::APP::System::IMessage::IListenerEvent {
 public:
  bool HandleMessage(QVZ3D::HostMessage* message, void*) override {
    if (message->code == QVZ3D::kMouseClick) ++clicks;
    if (message->code == QVZ3D::kCommand && message->commandText) commands.push_back(message->commandText);
    return true;
  }
  bool IsEnabled(void*) override { return true; }
  int clicks = 0;
  std::vector<std::string> commands;
};

osg::Vec3d vec(const AcGePoint3d& p) { return osg::Vec3d(p.x, p.y, p.z); }
AcGePoint3d point(const osg::Vec3d& v) { return AcGePoint3d(v.x(), v.y(), v.z()); }

class CheckPairsTest : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    subscription_.sink = &listener_;
    host_->services().messages().subscribe(&subscription_);
    host_->scene().setOrigin(kOrigin);
  }
  void TearDown() override {
    host_->services().messages().unsubscribe(&subscription_);
    ViewerTest::TearDown();
  }

  // The sample as first shown: the data set placed by its metadata origin only, far from the
  // city model, unless withInitIni places it where it belongs.
  fs::path loadSample(const std::string& name, bool withInitIni) {
    const fs::path dir = sampleDir().parent_path() / (sampleDir().filename().string() + "-checks-" + name);
    fs::remove_all(dir);
    fs::copy(sampleDir(), dir, fs::copy_options::recursive);
    if (withInitIni) writeTrueInitIni(dir / lx3d::sample::kDataFolder);
    std::string error;
    EXPECT_TRUE(host_->addTileSetLayer(kPositioningLayerName, (dir / lx3d::sample::kDataFolder).string(), error, false))
        << error;
    EXPECT_TRUE(host_->addModelLayer("城市模型", (dir / lx3d::sample::kCityModelFile).string(), error, false)) << error;
    return dir;
  }
  // As the positioning tool's Apply: init.ini written, the layer loaded again.
  void applyTruePositioning(const fs::path& dir) {
    writeTrueInitIni(dir / lx3d::sample::kDataFolder);
    std::string error;
    ASSERT_TRUE(host_->removeLayer(host_->scene().findLayer(kPositioningLayerName), error)) << error;
    ASSERT_TRUE(host_->addTileSetLayer(kPositioningLayerName, (dir / lx3d::sample::kDataFolder).string(), error, false))
        << error;
  }
  // Where the data set shows a point of the scene while only its metadata origin places it.
  static osg::Vec3d shownBeforeApply(const CheckPoint& p) { return p.photo + scene().projectedOrigin + kOrigin; }
  static const lx3d::sample::SampleScene& scene() {
    static const lx3d::sample::SampleScene s = lx3d::sample::describeSampleScene();
    return s;
  }
  void clickAt(const osg::Vec3d& world) {
    const std::optional<QPointF> at = host_->view().project(world);
    ASSERT_TRUE(at);
    host_->view().moveMouse(*at);
    host_->view().clickMouse(*at);
  }
  // Looks straight down on a roof point and clicks it.
  void clickRoof(const osg::Vec3d& world) {
    host_->view().setPose({world + osg::Vec3d(0, 0, 80), world});
    host_->view().renderFrame();
    clickAt(world);
  }
  CheckPairTool& tool() { return host_->checkPairs(); }
  void startPair() {
    QString error;
    ASSERT_TRUE(tool().start(error)) << error.toStdString();
  }

  static inline const osg::Vec3d kOrigin{500000, 3000000, 0};
  Listener listener_;
  QVZ3D::ListenerSubscription subscription_;
};

const CheckPoint& checkPoint(const char* name) {
  static const auto scene = lx3d::sample::describeSampleScene();
  for (const CheckPoint& p : scene.checkPoints)
    if (p.name == name) return p;
  throw std::runtime_error(name);
}

// Before Apply the offset of a pair is the whole misplacement at that point, as the sample's
// truth gives it; after Apply the same row, computed again, is within a millimetre.
TEST_F(CheckPairsTest, ResidualIsTheMisplacementBeforeApplyAndVanishesAfter) {
  const fs::path dir = loadSample("apply", false);
  const CheckPoint& c1 = checkPoint("C1-roof");
  const osg::Vec3d onModel = c1.model + kOrigin;
  const osg::Vec3d misplacement = onModel - shownBeforeApply(c1);

  startPair();
  clickRoof(onModel);  // the city model only: no data set there yet
  EXPECT_EQ(tool().step(), CheckPairTool::Step::DataSet);
  EXPECT_EQ(tool().prompt(), QStringLiteral("此处没有倾斜摄影数据，请重新点取（Esc 取消）"));
  clickRoof(shownBeforeApply(c1));
  EXPECT_EQ(tool().step(), CheckPairTool::Step::Model);
  clickRoof(shownBeforeApply(c1));  // the data set again: not a city model
  EXPECT_EQ(tool().step(), CheckPairTool::Step::Model);
  EXPECT_EQ(tool().prompt(), QStringLiteral("此处没有城市模型，请重新点取（Esc 取消）"));
  clickRoof(onModel);
  EXPECT_EQ(tool().step(), CheckPairTool::Step::None);
  EXPECT_EQ(listener_.clicks, 0) << "clicks of a pending pair reached the plug-in";

  CheckPairTable& table = tool().table();
  ASSERT_EQ(table.rowCount(), 1);
  EXPECT_EQ(table.pairs()[0].name, "C1");
  EXPECT_NEAR((vec(table.pairs()[0].dataSet) - c1.photo).length(), 0, 1e-3) << "kept in the data set's coordinates";
  const checks::CheckOffset before = *table.offsets()[0];
  EXPECT_NEAR(before.dx, misplacement.x(), 1e-3);
  EXPECT_NEAR(before.dy, misplacement.y(), 1e-3);
  EXPECT_NEAR(before.dz, misplacement.z(), 1e-3);
  EXPECT_GT(before.dz, 0) << "the model point lies higher";
  EXPECT_NEAR(table.summary().rms, misplacement.length(), 1e-3);
  EXPECT_NEAR(table.summary().rmsVertical, misplacement.z(), 1e-3);
  // Two crosses but no line 3000 km long: in view it would push the near plane past the roofs.
  EXPECT_EQ(host_->scene().polylines().at(kCheckMarkName).size(), 6u);

  // The positioning file changed but the layer not loaded again: the rows follow the layer
  // as the view shows it.
  writeTrueInitIni(dir / lx3d::sample::kDataFolder);
  Layer* model = host_->scene().findLayer("城市模型");
  host_->setLayerVisible(*model, false);
  host_->setLayerVisible(*model, true);
  EXPECT_NEAR(table.summary().rms, misplacement.length(), 1e-3);

  applyTruePositioning(dir);
  ASSERT_EQ(table.rowCount(), 1);
  EXPECT_NEAR((vec(*table.dataSetWorld(0)) - onModel).length(), 0, 1e-3);
  EXPECT_LT(table.summary().rms, 1e-3);
  EXPECT_LT(table.summary().largest, 1e-3);
  EXPECT_EQ(host_->scene().polylines().at(kCheckMarkName).size(), 7u);

  clickRoof(onModel);
  EXPECT_EQ(listener_.clicks, 1) << "without a pending pair the click is the plug-in's";
}

// A pair's first click looks through a city model drawn over the tile set; the second takes
// the city model (a model layer of type 4 here; test 1 has one of type 1), never the tile set.
TEST_F(CheckPairsTest, EachClickPicksOnItsOwnLayersOnly) {
  loadSample("layers", true);
  Layer* raised = host_->scene().findLayer("城市模型");
  raised->type = 4;
  raised->dataToModel = osg::Matrixd::translate(0, 0, 3);
  host_->scene().setOrigin(kOrigin);  // places every layer again
  const osg::Vec3d roof = checkPoint("C3-roof").model + kOrigin;
  host_->view().setPose({roof + osg::Vec3d(0, 0, 80), roof});
  host_->view().renderFrame();
  const std::optional<osg::Vec3d> plain = pickThrough(roof);
  ASSERT_TRUE(plain);
  ASSERT_NEAR(plain->z(), roof.z() + 3, 1e-3) << "the raised model must lie in front";

  startPair();
  clickAt(roof);
  clickAt(roof);
  ASSERT_EQ(tool().table().rowCount(), 1);
  EXPECT_NEAR((vec(*tool().table().dataSetWorld(0)) - roof).length(), 0, 1e-3);
  EXPECT_NEAR((vec(tool().table().pairs()[0].model) - (roof + osg::Vec3d(0, 0, 3))).length(), 0, 1e-3);
  EXPECT_NEAR(tool().table().offsets()[0]->dz, 3, 1e-3);
  EXPECT_NEAR(tool().table().offsets()[0]->horizontal, 0, 1e-3);
}

// The user's way: 添加 in the dock, one click, then Esc with the focus still on the button.
// The plug-ins hear their Esc command all the same.
TEST_F(CheckPairsTest, EscEndsAPendingPairAndTheNextClickIsThePluginsAgain) {
  loadSample("esc", true);
  host_->window().activateWindow();
  CheckDock& dock = tool().showDock();
  auto* add = dock.findChild<QPushButton*>("checkAdd");
  ASSERT_TRUE(add);
  bool escapeSeen = false;
  QObject::connect(host_.get(), &ViewerHost::escapePressed, [&] { escapeSeen = true; });
  QTest::mouseClick(add, Qt::LeftButton);
  EXPECT_EQ(dock.promptText(), QStringLiteral("请在倾斜摄影数据上点取检查点（Esc 取消）"));
  const osg::Vec3d roof = checkPoint("C4-roof").model + kOrigin;
  clickRoof(roof);
  ASSERT_EQ(tool().step(), CheckPairTool::Step::Model);
  // The pending point is marked where it was picked (drawings are in model coordinates).
  const auto marks = host_->scene().polylines();
  ASSERT_EQ(marks.count(kCheckMarkName), 1u);
  ASSERT_EQ(marks.at(kCheckMarkName).size(), 3u);
  for (const auto& arm : marks.at(kCheckMarkName))
    EXPECT_NEAR(((arm.front() + arm.back()) * 0.5 + kOrigin - roof).length(), 0, 1e-2);

  ASSERT_TRUE(QApplication::focusWidget());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_TRUE(escapeSeen);
  EXPECT_EQ(listener_.commands, std::vector<std::string>{"LX3DCancelPick"});
  EXPECT_EQ(tool().step(), CheckPairTool::Step::None);
  EXPECT_EQ(dock.promptText(), QString());
  EXPECT_EQ(tool().table().rowCount(), 0);
  EXPECT_EQ(host_->scene().polylines().count(kCheckMarkName), 0u);
  EXPECT_EQ(listener_.clicks, 0);
  clickRoof(roof);
  EXPECT_EQ(listener_.clicks, 1);
  EXPECT_EQ(tool().table().rowCount(), 0);
}

TEST_F(CheckPairsTest, DockShowsRowsInWorldCoordinatesAndDeletesTheSelected) {
  loadSample("dock", true);
  const osg::Vec3d a = checkPoint("C1-roof").model + kOrigin, b = checkPoint("C2-roof").model + kOrigin;
  QString error;
  ASSERT_TRUE(tool().addWorldPair("A", point(a), point(a + osg::Vec3d(0.3, -0.4, 1.2)), error));
  ASSERT_TRUE(tool().addWorldPair("B", point(b), point(b + osg::Vec3d(0, 0, -0.5)), error));
  ASSERT_TRUE(tool().addWorldPair("", point(b), point(b), error));
  EXPECT_FALSE(tool().dock());
  QAction* entry = nullptr;
  for (QAction* action : host_->window().toolsMenu()->actions())
    if (action->text() == QStringLiteral("定位检查")) entry = action;
  ASSERT_TRUE(entry) << "工具 > 定位检查";
  entry->trigger();
  ASSERT_TRUE(tool().dock());
  CheckDock& dock = *tool().dock();
  EXPECT_TRUE(dock.isVisible());
  EXPECT_EQ(dock.windowTitle(), QStringLiteral("定位检查"));
  QTableView* view = dock.tableView();
  auto cell = [&](int row, int column) { return view->model()->index(row, column).data().toString(); };
  EXPECT_EQ(view->model()->headerData(CheckPairTable::kDz, Qt::Horizontal).toString(), "dZ");
  EXPECT_EQ(view->model()->headerData(CheckPairTable::kDistance, Qt::Horizontal).toString(), "三维偏差");
  EXPECT_EQ(cell(0, CheckPairTable::kDataSetX), "499894.500");
  EXPECT_EQ(cell(0, CheckPairTable::kModelY), "3000104.600");
  EXPECT_EQ(cell(0, CheckPairTable::kDz), "1.200");
  EXPECT_EQ(cell(0, CheckPairTable::kHorizontal), "0.500");
  EXPECT_EQ(cell(0, CheckPairTable::kDistance), "1.300");
  EXPECT_EQ(cell(1, CheckPairTable::kDz), "-0.500");
  EXPECT_EQ(cell(2, CheckPairTable::kName), "C3");
  // 3D offsets 1.3, 0.5, 0: RMS sqrt((1.69 + 0.25) / 3); horizontal 0.5 and 0; vertical 1.2, -0.5.
  EXPECT_EQ(dock.summaryText(),
            "检查点：3    三维 RMS：0.804 m    平面 RMS：0.289 m    高程 RMS：0.751 m    最大三维偏差：1.300 m");

  // Per row a cross at either point and the offset between them.
  EXPECT_EQ(host_->scene().polylines().at(kCheckMarkName).size(), 3u * 7);

  view->selectRow(0);
  QTest::mouseClick(dock.findChild<QPushButton*>("checkDelete"), Qt::LeftButton);
  ASSERT_EQ(tool().table().rowCount(), 2);
  EXPECT_EQ(cell(0, CheckPairTable::kName), "B");
  EXPECT_EQ(dock.summaryText(),
            "检查点：2    三维 RMS：0.354 m    平面 RMS：0.000 m    高程 RMS：0.354 m    最大三维偏差：0.500 m");

  // The Delete key in the table does the same.
  view->setFocus();
  view->selectRow(1);
  QTest::keyClick(view, Qt::Key_Delete);
  ASSERT_EQ(tool().table().rowCount(), 1);
  EXPECT_EQ(cell(0, CheckPairTable::kName), "B");
  ASSERT_TRUE(tool().addWorldPair("D", point(b), point(b), error));

  std::string ignored;
  ASSERT_TRUE(host_->removeLayer(host_->scene().findLayer(kPositioningLayerName), ignored));
  EXPECT_EQ(cell(0, CheckPairTable::kDataSetX), "—");
  EXPECT_EQ(dock.summaryText(), "检查点：2    （场景中没有倾斜摄影数据，无法计算偏差）");
  EXPECT_EQ(host_->scene().polylines().at(kCheckMarkName).size(), 2u * 3) << "only the model points remain known";
  EXPECT_FALSE(tool().start(error));
  EXPECT_FALSE(tool().addWorldPair("C", point(a), point(a), error));
}

// The pairs keep the data set they were taken on: shown through another data set's placement
// their points would be meaningless, so another data set shows none until the table is emptied.
TEST_F(CheckPairsTest, PairsBelongToTheDataSetTheyWereTakenOn) {
  const fs::path dir = loadSample("own", true);
  const fs::path data = dir / lx3d::sample::kDataFolder;
  const fs::path other = dir.parent_path() / (dir.filename().string() + "-other");
  fs::remove_all(other);
  fs::copy(dir, other, fs::copy_options::recursive);
  const osg::Vec3d a = checkPoint("C1-roof").model + kOrigin;
  QString error;
  ASSERT_TRUE(tool().addWorldPair("A", point(a), point(a + osg::Vec3d(0, 0, 0.2)), error));
  auto replaceDataSet = [&](const std::string& url) {
    std::string e;
    ASSERT_TRUE(host_->removeLayer(host_->scene().findLayer(kPositioningLayerName), e)) << e;
    ASSERT_TRUE(host_->addTileSetLayer(kPositioningLayerName, url, e, false)) << e;
  };

  replaceDataSet((other / lx3d::sample::kDataFolder).string());
  EXPECT_FALSE(tool().table().dataSetWorld(0));
  EXPECT_EQ(tool().table().summaryText(),
            QStringLiteral("检查点：1    （检查点取自另一个倾斜摄影数据 %1，无法计算偏差）").arg(QString::fromStdString(data.string())));
  EXPECT_FALSE(tool().start(error));
  EXPECT_TRUE(error.endsWith(QStringLiteral("：请先保存并删除这些检查点，再检查当前的数据。")));
  EXPECT_FALSE(tool().addWorldPair("B", point(a), point(a), error));

  // Its own folder again, named from the folder above it this time: the rows come back.
  replaceDataSet((dir / "oblique").string());
  ASSERT_TRUE(tool().table().offsets()[0]);
  EXPECT_NEAR(tool().table().offsets()[0]->dz, 0.2, 1e-9);

  replaceDataSet((other / lx3d::sample::kDataFolder).string());
  tool().table().remove({0});
  EXPECT_TRUE(tool().start(error)) << "an emptied table takes pairs of any data set";
  tool().cancel();
  ASSERT_TRUE(tool().addWorldPair("B", point(a), point(a), error));
  EXPECT_EQ(fs::path(tool().pairsDataSet()), other / lx3d::sample::kDataFolder);
}

// Save, load, save gives the same bytes; a file saved before Apply, loaded after it, shows the
// residuals of the new placement; a bad file or a failed write loses nothing.
TEST_F(CheckPairsTest, CsvRoundTripsByteForByteAndLoadingFollowsThePlacement) {
  const fs::path dir = loadSample("csv", false);
  QString error;
  std::vector<double> misplacements;
  for (const char* name : {"C1-roof", "C5-roof", "W2-west-wall"}) {
    const CheckPoint& p = checkPoint(name);
    ASSERT_TRUE(tool().addWorldPair(name, point(shownBeforeApply(p)), point(p.model + kOrigin), error));
    misplacements.push_back((p.model + kOrigin - shownBeforeApply(p)).length2());
  }
  tool().table().setData(tool().table().index(1, 0), QStringLiteral("屋顶, \"五\""), Qt::EditRole);
  EXPECT_NEAR(tool().table().summary().rms,
              std::sqrt((misplacements[0] + misplacements[1] + misplacements[2]) / 3), 1e-6);

  const std::string first = (dir / "checks.csv").string(), second = (dir / "again.csv").string();
  ASSERT_TRUE(tool().save(first, error)) << error.toStdString();
  tool().table().setPairs({});
  ASSERT_TRUE(tool().load(first, error)) << error.toStdString();
  ASSERT_EQ(tool().table().rowCount(), 3);
  EXPECT_EQ(tool().table().pairs()[1].name, "屋顶, \"五\"");
  ASSERT_TRUE(tool().save(second, error)) << error.toStdString();
  std::string a, b;
  ASSERT_TRUE(lx3d::ReadWholeFile(first, a));
  ASSERT_TRUE(lx3d::ReadWholeFile(second, b));
  EXPECT_EQ(a, b);

  applyTruePositioning(dir);
  tool().table().setPairs({});
  ASSERT_TRUE(tool().load(first, error)) << error.toStdString();
  EXPECT_LT(tool().table().summary().largest, 1e-6) << "offsets are those of the placement now";

  const std::vector<checks::CheckPair> kept = tool().table().pairs();
  const struct {
    const char* name;
    std::string bytes;
    QString error;
  } bad[] = {
      {"bad.csv", std::string(checks::kCheckPairCsvHeader) + "\r\na,1,2,3,4,5,x\r\n",
       QString::fromStdString((dir / "bad.csv").string()) + "：第 2 行：model_z 不是数字：x"},
      {"gbk.csv", std::string(checks::kCheckPairCsvHeader) + "\r\n\xCE\xDD\xB6\xA5,1,2,3,4,5,6\r\n",
       QString::fromStdString((dir / "gbk.csv").string()) + "：不是 UTF-8 文本"},
  };
  for (const auto& c : bad) {
    ASSERT_TRUE(lx3d::ReplaceFileAtomically((dir / c.name).string(), c.bytes));
    EXPECT_FALSE(tool().load((dir / c.name).string(), error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(tool().table().rowCount(), 3);
  }
  EXPECT_FALSE(tool().load((dir / "missing.csv").string(), error));
  EXPECT_TRUE(error.startsWith("无法读取检查点文件：" + QString::fromStdString((dir / "missing.csv").string())));

  lx3d::InjectWriteFaultForTesting(ENOSPC);
  const bool saved = tool().save(first, error);
  lx3d::ClearWriteFaultForTesting();
  EXPECT_FALSE(saved);
  EXPECT_TRUE(error.startsWith("检查点文件没有保存：" + QString::fromStdString(first))) << error.toStdString();
  std::string after;
  ASSERT_TRUE(lx3d::ReadWholeFile(first, after));
  EXPECT_EQ(after, a);
}

}  // namespace
}  // namespace qvz3d::viewer::testing
