// The layer panel: it lists what the scene holds whoever changed it, its check boxes hide and
// show layers (and picks follow), its buttons zoom and remove, and it shows how the tool's
// data set is placed.
#include "viewer_fixture.h"

#include "host/viewer/layer_panel.h"
#include "host/viewer/sdk_text.h"

#include <lx3d/paths.h>
#include <qvz3d/layer_list.h>

#include <QListView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QPushButton>
#include <QRegularExpression>

namespace qvz3d::viewer::testing {
namespace {

namespace fs = std::filesystem;

class LayerPanelTest : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    panel_ = host_->window().findChild<LayerPanel*>();
    ASSERT_NE(panel_, nullptr);
    ASSERT_TRUE(panel_->isVisible());
  }
  // The rows as the list shows them: name and "+" for a checked box; a row the view was not
  // told of has no place on screen and shows as "?".
  std::string rows() const {
    QStringList names;
    QListView* list = panel_->list();
    QCoreApplication::processEvents();
    for (int row = 0; row < list->model()->rowCount(); ++row) {
      const QModelIndex index = list->model()->index(row, 0);
      const QRect place = list->visualRect(index);
      if (!place.isValid() || list->indexAt(place.center()) != index) {
        names << "?";
        continue;
      }
      names << index.data().toString() + (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? "+" : "-");
    }
    return names.join(" | ").toStdString();
  }
  void select(int row) {
    panel_->list()->setCurrentIndex(panel_->list()->model()->index(row, 0));
  }
  // Space on the focused row toggles its check box, as a click on the box does.
  void toggle(int row) {
    select(row);
    QTest::keyClick(panel_->list(), Qt::Key_Space);
  }
  QPushButton* button(const QString& text) const {
    for (QPushButton* b : panel_->findChildren<QPushButton*>())
      if (b->text() == text) return b;
    return nullptr;
  }
  std::string city() const { return (sampleDir() / lx3d::sample::kCityModelFile).string(); }

  LayerPanel* panel_ = nullptr;
};

TEST_F(LayerPanelTest, ListsEveryLayerWhoeverAddedOrRemovedIt) {
  std::string error;
  ASSERT_NE(host_->addModelLayer("城市模型", city(), error), nullptr) << error;
  EXPECT_EQ(rows(), "城市模型+");

  // As the positioning tool adds its layer: through the host library, CP936, hidden at first.
  const std::string url = lx3d::ToWindowsPath((sampleDir() / lx3d::sample::kDataFolder).string()).path;
  QVZ3D::HostString hostError;
  CQmLayer* tool = CQmLayerList::Instance()->AddLayer(
      ("TYPE:OSGBLOD;URL:" + url + ";LAYER:" + toCp936(kPositioningLayerName) + ";Visible:0").c_str(), hostError,
      true, true);
  ASSERT_NE(tool, nullptr) << fromCp936(hostError.c_str());
  EXPECT_EQ(rows(), "城市模型+ | 倾斜摄影定位-");

  ASSERT_TRUE(CQmLayerList::Instance()->RemoveLayer(CQmLayerList::Instance()->Find(toCp936("城市模型").c_str()), hostError));
  EXPECT_EQ(rows(), "倾斜摄影定位-");

  const fs::path project = sampleDir() / "panel.proj";
  std::ofstream(project, std::ios::binary) << "model\\city.osgb,1\r\n";
  std::vector<std::string> problems;
  ASSERT_TRUE(host_->openProject(project.string(), error, problems)) << error;
  EXPECT_EQ(rows(), "倾斜摄影定位- | model\\city.osgb+");
}

// The data set with the sample's metadata origin lies elsewhere than the city model: over a
// city roof the pick hits the city while it is shown, never once its box is unchecked.
TEST_F(LayerPanelTest, CheckBoxesHideAndShowLayersAndPicksFollow) {
  const osg::Vec3d origin(500000, 3000000, 0);
  host_->scene().setOrigin(origin);
  std::string error;
  ASSERT_NE(host_->addTileSetLayer(kPositioningLayerName, (sampleDir() / lx3d::sample::kDataFolder).string(), error),
            nullptr)
      << error;
  ASSERT_NE(host_->addModelLayer("城市模型", city(), error), nullptr) << error;
  const osg::Vec3d roof = lx3d::sample::describeSampleScene().checkPoints[2].model + origin;
  lookAt(roof);
  auto pick = [&] { return pickThrough(roof); };
  auto onRoof = [&](const std::optional<osg::Vec3d>& hit) { return hit && (*hit - roof).length() < 1e-3; };
  ASSERT_TRUE(onRoof(pick()));

  toggle(1);
  EXPECT_EQ(rows(), "倾斜摄影定位+ | 城市模型-");
  EXPECT_FALSE(host_->scene().layers()[1]->visible);
  EXPECT_FALSE(onRoof(pick()));
  toggle(0);
  EXPECT_EQ(rows(), "倾斜摄影定位- | 城市模型-");
  EXPECT_FALSE(pick());
  toggle(1);
  EXPECT_TRUE(onRoof(pick()));
  EXPECT_EQ(panel_->list()->currentIndex().row(), 1);  // the row stays the one worked on
  EXPECT_TRUE(button(QStringLiteral("缩放到"))->isEnabled());

  // A click on the box itself, as the user does it.
  const QModelIndex first = panel_->list()->model()->index(0, 0);
  QStyleOptionViewItem option;
  option.initFrom(panel_->list());
  option.rect = panel_->list()->visualRect(first);
  option.features |= QStyleOptionViewItem::HasCheckIndicator;
  const QRect box = panel_->list()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option,
                                                            panel_->list());
  QTest::mouseClick(panel_->list()->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
  EXPECT_EQ(rows(), "倾斜摄影定位+ | 城市模型+");
  EXPECT_EQ(panel_->list()->currentIndex().row(), 1);  // a box is no row to work on
  EXPECT_TRUE(button(QStringLiteral("移除"))->isEnabled());
}

TEST_F(LayerPanelTest, ZoomToAndRemoveActOnTheSelectedLayer) {
  std::string error;
  ASSERT_NE(host_->addModelLayer("城市模型", city(), error, false), nullptr) << error;
  ASSERT_NE(host_->addModelLayer("other", city(), error, false), nullptr) << error;
  QPushButton* zoom = button(QStringLiteral("缩放到"));
  QPushButton* remove = button(QStringLiteral("移除"));
  ASSERT_TRUE(zoom && remove);
  EXPECT_FALSE(zoom->isEnabled());  // nothing selected
  host_->view().setPose({{5000, 5000, 5000}, {4000, 4000, 4000}});

  select(0);
  QTest::mouseClick(zoom, Qt::LeftButton);
  osg::BoundingBoxd box;
  ASSERT_TRUE(host_->scene().layerBox(*host_->scene().layers()[0], box));
  const std::optional<QPointF> centre = host_->view().project(box.center());
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->x(), host_->view().width() / 2.0, 1.0);
  EXPECT_NEAR(centre->y(), host_->view().height() / 2.0, 1.0);

  QTest::mouseClick(remove, Qt::LeftButton);
  ASSERT_EQ(host_->scene().layers().size(), 1u);
  EXPECT_EQ(host_->scene().layers()[0]->name, "other");
  EXPECT_EQ(rows(), "other+");
}

// The figures are those the sample's data set was made with: heading 20°, scale 1.25.
TEST_F(LayerPanelTest, ShowsThePlacementOfTheToolsDataSet) {
  const fs::path dir = sampleDir().parent_path() / (sampleDir().filename().string() + "-panel");
  fs::remove_all(dir);
  fs::copy(sampleDir(), dir, fs::copy_options::recursive);
  writeTrueInitIni(dir / lx3d::sample::kDataFolder);
  std::string error;
  ASSERT_NE(host_->addModelLayer("城市模型", city(), error), nullptr) << error;
  EXPECT_TRUE(panel_->placementText().isEmpty());
  ASSERT_NE(host_->addTileSetLayer(kPositioningLayerName, (dir / lx3d::sample::kDataFolder).string(), error), nullptr)
      << error;
  select(0);  // the city model has no placement: the tool's data set is still shown
  const QString text = panel_->placementText();
  EXPECT_TRUE(text.startsWith(QStringLiteral("定位（倾斜摄影定位）\n"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("来源：init.ini（%1）")
                                .arg(QString::fromStdString((dir / lx3d::sample::kDataFolder / "init.ini").string()))))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("方法：两点定位 (0)"))) << text.toStdString();
  auto figure = [&](const QString& label) {
    const QRegularExpressionMatch m = QRegularExpression(label + QStringLiteral("：([-0-9.e+]+)")).match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : std::nan("");
  };
  EXPECT_NEAR(figure(QStringLiteral("航向角")), 20.0, 1e-9) << text.toStdString();
  EXPECT_NEAR(figure(QStringLiteral("倾斜角")), 0.0, 1e-6) << text.toStdString();
  EXPECT_NEAR(figure(QStringLiteral("比例")), 1.25, 1e-12) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("→ 模型坐标 (-104.8, -104.5, 9)"))) << text.toStdString();

  Layer* tool = host_->scene().findLayer(kPositioningLayerName);
  ASSERT_TRUE(host_->removeLayer(tool, error)) << error;
  EXPECT_TRUE(panel_->placementText().isEmpty());
}

}  // namespace
}  // namespace qvz3d::viewer::testing
