/*
 * Turns pairs of clicks in the view into check pairs and keeps their table tied to the data set
 * they were picked on. After start, takeClick moves from the data-set point to the model point and
 * hands the finished pair to addPair. pairsDataSet_ holds the folder the points belong to;
 * refreshFrame withholds the placement from the table when the positioning layer is gone or comes
 * from another folder. Changes to the table come back through summaryChanged, which redraws the
 * marks.
 */
#include "host/viewer/check_pair_tool.h"

#include "host/viewer/check_dock.h"
#include "host/viewer/check_pair_marks.h"
#include "host/viewer/viewer_host.h"

#include <lx3d/atomic_file.h>

#include <QAction>

#include <filesystem>
#include <QMenu>
#include <QStringDecoder>

namespace qvz3d::viewer {
namespace {

AcGePoint3d point(const osg::Vec3d& v) { return AcGePoint3d(v.x(), v.y(), v.z()); }

// Model layers are those of types 1 and 4, as the host's layer list reports them.
std::vector<const Layer*> cityModelLayers(const ViewerScene& scene) {
  // The pointers stay owned by the scene, so the list is only good for as long as its layers are.
  std::vector<const Layer*> layers;
  for (const auto& layer : scene.layers())
    if (layer->type == 1 || layer->type == 4) layers.push_back(layer.get());
  return layers;
}

const QString kNoDataSet = QStringLiteral("场景中没有“倾斜摄影定位”图层：请先用“倾斜摄影定位”工具或“文件”菜单打开倾斜摄影数据。");

bool sameFolder(const std::string& a, const std::string& b) {
  std::error_code error;
  // Compares what the paths lead to, so two spellings of one folder, or a link to it, count as the
  // same. When the file system cannot tell, as when neither folder exists any more, the texts
  // decide.
  const bool same = std::filesystem::equivalent(a, b, error);
  return error ? a == b : same;
}

QString otherDataSet(const std::string& folder) {
  return QStringLiteral("检查点取自另一个倾斜摄影数据 %1").arg(QString::fromStdString(folder));
}

}  // namespace

CheckPairTool::CheckPairTool(ViewerHost& host) : host_(host) {
  connect(host_.window().toolsMenu()->addAction(QStringLiteral("定位检查")), &QAction::triggered, this,
          [this] { showDock(); });
  host_.setClickTaker([this](QPointF position) { return takeClick(position); });
  connect(&host_, &ViewerHost::escapePressed, this, &CheckPairTool::cancel);
  // The tool's Apply removes its layer and loads it again, placed by the new init.ini.
  connect(&host_, &ViewerHost::layersChanged, this, &CheckPairTool::refreshFrame);
  connect(&table_, &CheckPairTable::summaryChanged, this, [this] {
    // An emptied table belongs to no data set any more.
    if (table_.rowCount() == 0 && !pairsDataSet_.empty()) {
      // Cleared before refreshFrame: its setFrame can raise summaryChanged again, and the nested
      // call must find the folder empty or it would come back here without end.
      pairsDataSet_.clear();
      refreshFrame();
    }
    drawMarks();
  });
  refreshFrame();
}

CheckPairTool::~CheckPairTool() { delete dock_; }

CheckDock& CheckPairTool::showDock() {
  if (!dock_) {
    dock_ = new CheckDock(*this, &host_.window());
    host_.window().addDockWidget(Qt::BottomDockWidgetArea, dock_);
    // A few rows and the footer; the view keeps the most of the window.
    host_.window().resizeDocks({dock_}, {220}, Qt::Vertical);
  }
  dock_->show();
  dock_->raise();
  return *dock_;
}

void CheckPairTool::refreshFrame() {
  const Layer* layer = host_.scene().findLayer(kPositioningLayerName);
  if (!layer) return table_.setFrame(std::nullopt, QStringLiteral("场景中没有倾斜摄影数据"));
  // Another data set's own coordinates mean nothing in this one.
  if (!pairsDataSet_.empty() && !sameFolder(pairsDataSet_, layer->source))
    return table_.setFrame(std::nullopt, otherDataSet(pairsDataSet_));
  checks::DataSetFrame frame;
  // The placement the layer was placed by when it was loaded; a layer that could not look for
  // one was left unplaced, as a default placement says.
  if (layer->placement) frame.placement = *layer->placement;
  const osg::Vec3d& origin = host_.scene().origin();
  frame.sceneOrigin = AcGeVector3d(origin.x(), origin.y(), origin.z());
  table_.setFrame(frame);
}

void CheckPairTool::addPair(checks::CheckPair pair) {
  // The first pair binds the table to the data set now shown. It is bound before the add, so that
  // the slots run by the table's signal already see the folder.
  if (pairsDataSet_.empty())
    if (const Layer* layer = host_.scene().findLayer(kPositioningLayerName)) pairsDataSet_ = layer->source;
  table_.add(std::move(pair));
}

void CheckPairTool::setStep(Step step, const QString& prompt) {
  // Stored first because drawMarks reads step_. A missed click sets the same step again, only to
  // change the prompt.
  step_ = step;
  prompt_ = prompt;
  drawMarks();
  emit promptChanged(prompt_);
}

void CheckPairTool::drawMarks() {
  std::optional<AcGePoint3d> pending;
  // The first click is marked only while the second is awaited. It goes through the table's
  // current placement, so its mark moves along when the layer is placed anew.
  if (step_ == Step::Model && table_.frame()) pending = table_.frame()->toWorld(pendingDataSet_);
  drawCheckPairMarks(host_.scene(), table_, pending);
  host_.view().requestRedraw();
}

bool CheckPairTool::start(QString& error) {
  if (!host_.scene().findLayer(kPositioningLayerName)) {
    error = kNoDataSet;
    return false;
  }
  // With the layer present, a missing frame means that the rows belong to another folder: new
  // points would mix two coordinate systems in one table.
  if (!table_.frame()) {
    error = otherDataSet(pairsDataSet_) + QStringLiteral("：请先保存并删除这些检查点，再检查当前的数据。");
    return false;
  }
  // Starting again while a model click is awaited goes back to the first click; the point already
  // picked is overwritten by the next one.
  setStep(Step::DataSet, QStringLiteral("请在倾斜摄影数据上点取检查点（Esc 取消）"));
  return true;
}

void CheckPairTool::cancel() {
  if (step_ == Step::None) return;
  setStep(Step::None, QString());
}

bool CheckPairTool::takeClick(QPointF position) {
  // False tells the host that the click was not used here. While a pair is pending every click is
  // taken, even one that hits nothing, and a miss leaves the step as it was.
  if (step_ == Step::None) return false;
  if (step_ == Step::DataSet) {
    const Layer* layer = host_.scene().findLayer(kPositioningLayerName);
    const std::optional<checks::DataSetFrame>& frame = table_.frame();
    // The layer can be removed or replaced between start and the click; the pending pair is then
    // dropped.
    if (!layer || !frame) {
      setStep(Step::None, QString());
      return true;
    }
    const std::optional<osg::Vec3d> hit = host_.view().pickOn(position, {layer}, PickDepth::Finest);
    if (!hit) {
      setStep(Step::DataSet, QStringLiteral("此处没有倾斜摄影数据，请重新点取（Esc 取消）"));
      return true;
    }
    // Kept in the data set's own coordinates, so a new placement between the two clicks does not
    // spoil the point.
    pendingDataSet_ = frame->toOwn(point(*hit));
    setStep(Step::Model, QStringLiteral("请在城市模型上点取同一点（Esc 取消）"));
    return true;
  }
  const std::optional<osg::Vec3d> hit = host_.view().pickOn(position, cityModelLayers(host_.scene()), PickDepth::Finest);
  if (!hit) {
    setStep(Step::Model, QStringLiteral("此处没有城市模型，请重新点取（Esc 取消）"));
    return true;
  }
  // Ended before the pair is added, so that the redraw the add sets off shows no pending mark
  // beside the new row.
  setStep(Step::None, QString());
  addPair(checks::CheckPair{std::string(), pendingDataSet_, point(*hit)});
  return true;
}

bool CheckPairTool::addWorldPair(const std::string& name, const AcGePoint3d& dataSetWorld,
                                 const AcGePoint3d& modelWorld, QString& error) {
  const std::optional<checks::DataSetFrame>& frame = table_.frame();
  if (!frame) {
    // Without a frame there are two cases: a layer that is present must be another data set than
    // the pairs' one, otherwise there is no layer at all.
    error = host_.scene().findLayer(kPositioningLayerName) ? otherDataSet(pairsDataSet_) : kNoDataSet;
    return false;
  }
  addPair(checks::CheckPair{name, frame->toOwn(dataSetWorld), modelWorld});
  return true;
}

bool CheckPairTool::save(const std::string& nativePath, QString& error) const {
  if (const lx3d::FileResult written = lx3d::ReplaceFileAtomically(nativePath, table_.csv()); !written) {
    error = QStringLiteral("检查点文件没有保存：") + QString::fromStdString(written.message());
    return false;
  }
  host_.noteWrittenFile(nativePath);
  return true;
}

bool CheckPairTool::load(const std::string& nativePath, QString& error) {
  std::string bytes;
  if (const lx3d::FileResult read = lx3d::ReadWholeFile(nativePath, bytes); !read) {
    error = QStringLiteral("无法读取检查点文件：") + QString::fromStdString(read.message());
    return false;
  }
  // The decoder works only when its result is turned into a string, hence the explicit conversion;
  // hasError means nothing before that. The text is dropped, since the parser reads the bytes
  // themselves.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  (void)utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()))).operator QString();
  // Parsed into a list of its own, so a file that fails halfway leaves the table's rows alone.
  std::vector<checks::CheckPair> pairs;
  std::string reason;
  if (utf8.hasError()) {
    reason = "不是 UTF-8 文本";
  } else if (checks::ParseCheckPairCsv(bytes, pairs, reason)) {
    // A file does not name its data set: its points are taken as the shown data set's.
    const Layer* layer = host_.scene().findLayer(kPositioningLayerName);
    pairsDataSet_ = layer && !pairs.empty() ? layer->source : std::string();
    refreshFrame();
    table_.setPairs(std::move(pairs));
    return true;
  }
  error = QString::fromStdString(nativePath) + QStringLiteral("：") + QString::fromStdString(reason);
  return false;
}

}  // namespace qvz3d::viewer
