// The File menu as a user meets it: Qt's dialogs in Chinese, starting where the user last
// chose; a refused folder leaves the shown data set; a project replaces what was opened before.
#include "viewer_fixture.h"

#include "host/viewer/sdk_text.h"
#include "tests/support/own_program_folder.h"

#include <lx3d/paths.h>
#include <lx3d/test_hooks.h>
#include <qvz3d/layer_list.h>

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>

namespace qvz3d::viewer::testing {
namespace {

namespace fs = std::filesystem;

// Answers the modal dialogs the next menu command opens, one handler each, in order.
class ModalAnswers {
 public:
  ModalAnswers() {
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      // A dialog of the next command may take the address of the last one: mark the answered.
      if (!modal || modal->property("answered").toBool()) return;
      modal->setProperty("answered", true);
      if (handlers_.empty()) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ADD_FAILURE() << "unexpected dialog " << modal->metaObject()->className() << " "
                      << (box ? box->text().toStdString() : modal->windowTitle().toStdString());
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        return;
      }
      auto handle = std::move(handlers_.front());
      handlers_.pop_front();
      QPointer<QWidget> answered(modal);
      handle(modal);
      if (answered && answered->isVisible()) {
        ADD_FAILURE() << "the dialog did not take the answer: " << modal->metaObject()->className();
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      }
    });
    poll_.start(10);
  }
  ModalAnswers& then(std::function<void(QWidget*)> handle) {
    handlers_.push_back(std::move(handle));
    return *this;
  }
  bool allAnswered() const { return handlers_.empty(); }

 private:
  QTimer poll_;
  std::deque<std::function<void(QWidget*)>> handlers_;
};

// A file dialog answered with a path, as a user who types it and presses Open.
std::function<void(QWidget*)> choose(const fs::path& path, QString* startedIn = nullptr) {
  return [path, startedIn](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
    if (startedIn) *startedIn = dialog->directory().absolutePath();
    // Typed into the name field: selectFile leaves a field that has the focus alone.
    QLineEdit* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(QString::fromStdString(path.string()));
    static_cast<QDialog*>(dialog)->accept();
  };
}

std::function<void(QWidget*)> press(QMessageBox::StandardButton button, QString* text) {
  return [button, text](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr) << modal->metaObject()->className();
    *text = box->text();
    box->button(button)->click();
  };
}

class FileMenuTest : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    hostDir_ = sampleDir().parent_path() / (sampleDir().filename().string() + "-menu-host");
    fs::remove_all(hostDir_);
    lx3d::SetExecutablePathForTesting((hostDir_ / "bin" / "qvz3d-viewer").string());
    QSettings().clear();
  }
  void TearDown() override {
    lx3d::testing::UseOwnHostFolder();
    ViewerTest::TearDown();
  }
  void trigger(const QString& entry, ModalAnswers& answers) {
    QAction* action = nullptr;
    for (QAction* a : host_->window().menuBar()->findChildren<QAction*>())
      if (a->text() == entry) action = a;
    ASSERT_NE(action, nullptr) << entry.toStdString();
    action->trigger();
    EXPECT_TRUE(answers.allAnswered()) << entry.toStdString();
  }
  fs::path hostDir_;
};

TEST_F(FileMenuTest, RefusedFolderLeavesTheShownDataSet) {
  const fs::path data = sampleDir() / lx3d::sample::kDataFolder;
  const fs::path empty = sampleDir().parent_path() / (sampleDir().filename().string() + "-not-a-data-set");
  fs::create_directories(empty);
  ModalAnswers answers;
  answers.then(choose(data));
  trigger(QStringLiteral("打开倾斜摄影数据..."), answers);
  Layer* shown = host_->scene().findLayer(kPositioningLayerName);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(fs::path(shown->source), data);

  QString message, startedIn;
  answers.then(choose(empty, &startedIn)).then(press(QMessageBox::Ok, &message));
  trigger(QStringLiteral("打开倾斜摄影数据..."), answers);
  EXPECT_EQ(startedIn.toStdString(), data.parent_path().string());  // beside the data set chosen last
  EXPECT_TRUE(message.contains(QStringLiteral("没有 Tile_* 文件夹"))) << message.toStdString();
  ASSERT_EQ(host_->scene().layers().size(), 1u);
  EXPECT_EQ(host_->scene().findLayer(kPositioningLayerName), shown);
  EXPECT_EQ(fs::path(shown->source), data);
  // Placed by the sample's metadata.xml origin, the scene origin being zero.
  const osg::Vec3d roof = lx3d::sample::describeSampleScene().checkPoints[2].photo + osg::Vec3d(500000, 3000000, 0);
  lookAt(roof);
  const std::optional<osg::Vec3d> hit = pickThrough(roof);
  ASSERT_TRUE(hit);  // still drawn and picked where it was
  EXPECT_NEAR((*hit - roof).length(), 0.0, 1e-3);
}

// The project holds the city model, the data set the tool shows already, and a line that
// cannot be shown. The city model opened from the menu goes; the tool's and a plug-in's layers stay.
TEST_F(FileMenuTest, ProjectReplacesWhatTheMenuOpenedAfterAsking) {
  const fs::path dir = sampleDir();
  const fs::path project = dir / "replace.proj";
  std::ofstream(project, std::ios::binary) << "model\\city.osgb,1\r\nOSGBLOD=oblique\r\nabsent.z3dx,2\r\n";
  std::string error;
  ASSERT_NE(host_->addModelLayer("opened.osgb", (dir / lx3d::sample::kCityModelFile).string(), error), nullptr);
  ASSERT_NE(host_->openDataSet(kPositioningLayerName, (dir / lx3d::sample::kDataFolder).string(), error), nullptr)
      << error;
  const std::string url = lx3d::ToWindowsPath((dir / lx3d::sample::kCityModelFile).string()).path;
  QVZ3D::HostString hostError;
  ASSERT_NE(CQmLayerList::Instance()->AddLayer(("TYPE:MODEL;URL:" + url + ";LAYER:" + toCp936("插件图层")).c_str(),
                                               hostError, true, true),
            nullptr);
  auto names = [this] {
    std::string all;
    for (const auto& layer : host_->scene().layers()) all += (all.empty() ? "" : " | ") + layer->name;
    return all;
  };
  const std::string before = names();

  QString question;
  ModalAnswers answers;
  answers.then(choose(project)).then(press(QMessageBox::No, &question));
  trigger(QStringLiteral("打开工程..."), answers);
  EXPECT_TRUE(question.contains(QStringLiteral("opened.osgb"))) << question.toStdString();
  EXPECT_FALSE(question.contains(QStringLiteral("插件图层"))) << question.toStdString();
  EXPECT_EQ(names(), before);  // refused: nothing changed

  QString problems;
  answers.then(choose(project)).then(press(QMessageBox::Yes, &question)).then(press(QMessageBox::Ok, &problems));
  trigger(QStringLiteral("打开工程..."), answers);
  EXPECT_EQ(names(), "倾斜摄影定位 | 插件图层 | model\\city.osgb");
  // The camera goes to the project, not to the tool's data set that stayed (500 km away here).
  osg::BoundingBoxd box;
  ASSERT_TRUE(host_->scene().layerBox(*host_->scene().layers().back(), box));
  const std::optional<QPointF> centre = host_->view().project(box.center());
  EXPECT_TRUE(centre && host_->view().rect().contains(centre->toPoint()));
  EXPECT_TRUE(problems.startsWith(QStringLiteral("工程中有 1 项无法显示：\n第 3 行 absent.z3dx,2："))) << problems.toStdString();

  // A second project replaces the first one's layers, without a line of it left.
  std::ofstream(project, std::ios::binary) << "model\\city.osgb,1\r\n";
  answers.then(choose(project)).then(press(QMessageBox::Yes, &question));
  trigger(QStringLiteral("打开工程..."), answers);
  EXPECT_TRUE(question.contains(QStringLiteral("model\\city.osgb"))) << question.toStdString();
  EXPECT_EQ(names(), "倾斜摄影定位 | 插件图层 | model\\city.osgb");
}

TEST_F(FileMenuTest, DialogsSpeakChineseAndStartWhereTheUserLastChose) {
  const fs::path model = sampleDir() / lx3d::sample::kCityModelFile;
  QString startedIn;
  QStringList texts;
  ModalAnswers answers;
  answers.then([&](QWidget* modal) {
    for (const QLabel* label : modal->findChildren<QLabel*>()) texts << label->text();
    for (const QAbstractButton* button : modal->findChildren<QDialogButtonBox*>().value(0)->buttons())
      texts << button->text();
    choose(model, &startedIn)(modal);
  });
  trigger(QStringLiteral("打开城市模型..."), answers);
  EXPECT_TRUE(texts.contains(QStringLiteral("查找范围："))) << texts.join(" / ").toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("文件类型："))) << texts.join(" / ").toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("取消"))) << texts.join(" / ").toStdString();
  EXPECT_NE(host_->scene().findLayer("city.osgb"), nullptr);

  answers.then([&](QWidget* modal) {
    startedIn = qobject_cast<QFileDialog*>(modal)->directory().absolutePath();
    static_cast<QDialog*>(modal)->reject();
  });
  trigger(QStringLiteral("打开城市模型..."), answers);
  EXPECT_EQ(startedIn.toStdString(), model.parent_path().string());
  // Kept in the test's own settings folder, never in the user's.
  EXPECT_TRUE(fs::exists(scratchSettingsDir() / "LX3D" / "qvz3d-viewer.conf"));
}

TEST(Translations, MissingChineseTextsLeaveQtInEnglish) {
  application();
  const fs::path none = fs::temp_directory_path() / ("lx3d-no-translations-" + std::to_string(::getpid()));
  fs::create_directories(none);
  EXPECT_FALSE(setUpApplication(*qApp, QString::fromStdString(none.string())));
  EXPECT_EQ(QCoreApplication::organizationName(), "LX3D");
  fs::remove_all(none);
}

}  // namespace
}  // namespace qvz3d::viewer::testing
