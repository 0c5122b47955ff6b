#pragma once
// The layer panel: a dock beside the view listing every layer the host holds, with a check box
// for its visibility, "zoom to" and "remove", and the placement of the selected data set (else
// of the positioning tool's). It follows every change of the scene at once, whoever made it.

#include <QAbstractListModel>
#include <QDockWidget>

class QLabel;
class QListView;
class QPushButton;

namespace qvz3d::viewer {

class ViewerHost;
struct Layer;

/** The host's layers as rows: name, visibility as the check state, source as the tool tip. */
class LayerListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit LayerListModel(ViewerHost& host, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  /** The layer of a row; null for an invalid index. */
  Layer* layerAt(const QModelIndex& index) const;
  /** The row of a layer; invalid when it is not in the scene. */
  QModelIndex indexOf(const Layer* layer) const;

 private:
  ViewerHost& host_;
};

class LayerPanel : public QDockWidget {
  Q_OBJECT
 public:
  explicit LayerPanel(ViewerHost& host, QWidget* parent = nullptr);

  QListView* list() const { return list_; }
  LayerListModel* model() const { return model_; }
  /** The placement shown (plain text, one figure a line). */
  QString placementText() const;

 private:
  Layer* selectedLayer() const;
  void zoomToSelected();
  void removeSelected();
  void refresh();

  ViewerHost& host_;
  LayerListModel* model_;
  QListView* list_;
  QPushButton* zoom_;
  QPushButton* remove_;
  QLabel* placement_;
  const Layer* keptSelection_ = nullptr;
};

/** The placement of a tile-set layer in the figures `lx3d show` prints, with Chinese labels;
 *  empty for a layer without one. */
QString placementDescription(const Layer& layer);

}  // namespace qvz3d::viewer
