/*
 * Shows the scene's layers as a checkable list in a dock, with buttons that act on the current row
 * and a text telling how a data set was positioned. The list model stores no rows: it reads the
 * scene through the host on each call and resets when the host emits layersChanged. User actions
 * go the other way, as calls to the host for visibility, zoom and removal. Resets and changes of
 * the current row end in refresh(), which derives the buttons and the text anew from the scene.
 */
#include "host/viewer/layer_panel.h"

#include "host/viewer/viewer_host.h"

#include "locate/placement_summary.h"

#include <lx3d/cp936.h>
#include <lx3d/paths.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qvz3d::viewer {
namespace {

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The file that positioned a data set, as the user knows it: a native path.
QString nativeFile(const std::string& windowsCp936) {
  // Tries the native path first, then the Windows path decoded to UTF-8, and last the bytes as
  // they came, so the user sees some name even for an unmapped drive.
  const lx3d::PathResult native = lx3d::ToNativePath(windowsCp936);
  if (native) return fromUtf8(native.path);
  return fromUtf8(lx3d::Cp936ToUtf8(windowsCp936).value_or(windowsCp936));
}

QString point(const AcGePoint3d& p) { return fromUtf8(lx3d::FormatPointText(p)); }
QString number(double v) { return fromUtf8(lx3d::FormatShortestNumber(v)); }

}  // namespace

// Returns an empty text for a layer without placement, which refresh() takes as the sign to hide
// the label.
QString placementDescription(const Layer& layer) {
  if (!layer.placement) return QString();
  const lx3d::PlacementSummary s = lx3d::SummarizePlacement(*layer.placement);
  const QString file = nativeFile(layer.placement->load.file);
  QStringList lines;
  switch (s.source) {
    case lx3d::LocationSource::InitIni: lines << QStringLiteral("来源：init.ini（%1）").arg(file); break;
    case lx3d::LocationSource::MetadataXml: lines << QStringLiteral("来源：metadata.xml（%1）").arg(file); break;
    case lx3d::LocationSource::None:
      lines << QStringLiteral("来源：无（没有 init.ini，也没有可用的 metadata.xml），未定位");
      break;
  }
  // Any type other than the two-point method is labelled as single point.
  lines << QStringLiteral("方法：%1").arg(s.locationType == lx3d::kTwoPointMethod ? QStringLiteral("两点定位 (0)")
                                                                                 : QStringLiteral("单点定位 (1)"));
  lines << QStringLiteral("航向角：%1°").arg(number(s.headingDegrees));
  lines << QStringLiteral("倾斜角：%1°").arg(number(s.tiltDegrees));
  lines << QStringLiteral("比例：%1").arg(number(s.scale));
  // Both points go into one arg() call, which fills the two places in a single pass.
  lines << QStringLiteral("平移：摄影坐标 %1 → 模型坐标 %2").arg(point(s.photoBase), point(s.modelBase));
  return lines.join(QLatin1Char('\n'));
}

LayerListModel::LayerListModel(ViewerHost& host, QObject* parent) : QAbstractListModel(parent), host_(host) {
  // Every change of the scene goes through the host's signal; the rows are few, so a reset is
  // the honest answer to any of them.
  connect(&host_, &ViewerHost::layersChanged, this, [this] {
    beginResetModel();
    endResetModel();
  });
}

int LayerListModel::rowCount(const QModelIndex& parent) const {
  // A list has no children: only the invalid root index has rows, as Qt's views expect.
  return parent.isValid() ? 0 : static_cast<int>(host_.scene().layers().size());
}

Layer* LayerListModel::layerAt(const QModelIndex& index) const {
  const auto& layers = host_.scene().layers();
  // The row is checked against the scene as it is now, so an index from before a removal gives
  // null instead of reading past the end. The returned layer stays owned by the scene.
  if (!index.isValid() || index.row() < 0 || index.row() >= static_cast<int>(layers.size())) return nullptr;
  return layers[static_cast<std::size_t>(index.row())].get();
}

QModelIndex LayerListModel::indexOf(const Layer* layer) const {
  const auto& layers = host_.scene().layers();
  // Layers are compared by address only; a null or removed layer matches nothing and gives an
  // invalid index.
  const auto it = std::find_if(layers.begin(), layers.end(), [layer](const auto& l) { return l.get() == layer; });
  return it == layers.end() ? QModelIndex() : index(static_cast<int>(it - layers.begin()));
}

QVariant LayerListModel::data(const QModelIndex& index, int role) const {
  const Layer* layer = layerAt(index);
  if (!layer) return {};
  switch (role) {
    case Qt::DisplayRole: return fromUtf8(layer->name);
    case Qt::CheckStateRole: return layer->visible ? Qt::Checked : Qt::Unchecked;
    case Qt::ToolTipRole:
      return (layer->type == kTileSetLayer ? QStringLiteral("倾斜摄影数据：") : QStringLiteral("城市模型："))
             + fromUtf8(layer->source);
    default: return {};
  }
}

// Only the check box can be edited. No dataChanged is emitted here: the repaint is left to the
// reset that follows the host's layersChanged.
bool LayerListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  Layer* layer = layerAt(index);
  if (!layer || role != Qt::CheckStateRole) return false;
  host_.setLayerVisible(*layer, value.toInt() == Qt::Checked);
  return true;
}

Qt::ItemFlags LayerListModel::flags(const QModelIndex& index) const {
  if (!layerAt(index)) return Qt::NoItemFlags;
  // Without ItemIsUserCheckable the view would draw the box but never pass a click on to
  // setData().
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

LayerPanel::LayerPanel(ViewerHost& host, QWidget* parent)
    : QDockWidget(QStringLiteral("图层"), parent),
      host_(host),
      model_(new LayerListModel(host, this)),
      list_(new QListView),
      zoom_(new QPushButton(QStringLiteral("缩放到"))),
      remove_(new QPushButton(QStringLiteral("移除"))),
      placement_(new QLabel) {
  // QMainWindow::saveState identifies docks by object name, so changing it loses the saved
  // position of this panel.
  setObjectName(QStringLiteral("layerPanel"));
  // DockWidgetClosable is left out, so the title bar offers no close button.
  setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  // Must come before the connection to selectionModel() below: setModel() gives the view a new
  // selection model, and a connection to an earlier one would never fire.
  list_->setModel(model_);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  placement_->setWordWrap(true);
  placement_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  placement_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(zoom_);
  buttons->addWidget(remove_);
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  // Only the list has a stretch factor, so it takes the spare height while buttons and text keep
  // what they need.
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  layout->addWidget(placement_);
  // The dock takes ownership of content, and with it of the list, buttons and label, which were
  // created without a parent.
  setWidget(content);

  connect(zoom_, &QPushButton::clicked, this, &LayerPanel::zoomToSelected);
  connect(remove_, &QPushButton::clicked, this, &LayerPanel::removeSelected);
  connect(list_, &QListView::doubleClicked, this, &LayerPanel::zoomToSelected);
  // A reset drops the selection: keep the layer selected while it stays in the scene.
  connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { keptSelection_ = selectedLayer(); });
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    if (const QModelIndex index = model_->indexOf(keptSelection_); index.isValid())
      list_->setCurrentIndex(index);
    keptSelection_ = nullptr;
    // Called explicitly because a reset clears the current row without emitting currentChanged;
    // after the last layer is gone, the buttons would otherwise stay enabled.
    refresh();
  });
  connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, &LayerPanel::refresh);
  // No signal has fired yet, so this sets the first state of the buttons and the label.
  refresh();
}

// The list selects one row at a time: the row the user works on is the current one.
Layer* LayerPanel::selectedLayer() const { return model_->layerAt(list_->currentIndex()); }

QString LayerPanel::placementText() const { return placement_->text(); }

void LayerPanel::refresh() {
  const Layer* selected = selectedLayer();
  zoom_->setEnabled(selected != nullptr);
  remove_->setEnabled(selected != nullptr);
  // A selected layer with a placement is described itself. With nothing selected, or a layer
  // without placement such as a plain model, the text falls back to the positioning layer, if the
  // scene has one.
  const Layer* shown = selected && selected->placement ? selected : host_.scene().findLayer(kPositioningLayerName);
  const QString description = shown ? placementDescription(*shown) : QString();
  placement_->setVisible(!description.isEmpty());
  // The description is appended after arg() has run, so a percent sign in a file path cannot be
  // taken for a placeholder. A hidden label is emptied too, which makes placementText() return an
  // empty string.
  placement_->setText(description.isEmpty() ? QString()
                                            : QStringLiteral("定位（%1）\n").arg(fromUtf8(shown->name)) + description);
}

void LayerPanel::zoomToSelected() {
  if (const Layer* layer = selectedLayer()) host_.zoomTo(*layer);
}

void LayerPanel::removeSelected() {
  // The pointer is good only up to the removal; after a success it must not be used again, which
  // is why the warning shows just the host's error text.
  Layer* layer = selectedLayer();
  if (!layer) return;
  std::string error;
  if (!host_.removeLayer(layer, error))
    QMessageBox::warning(this, QStringLiteral("图层"), QStringLiteral("无法移除图层：%1").arg(fromUtf8(error)));
}

}  // namespace qvz3d::viewer
