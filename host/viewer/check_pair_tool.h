#pragma once
// The placement check: check pairs picked in the view (a point on the positioning tool's data
// set, then the same point on the city model), their table, and saving and loading it. The
// table follows the data set's placement: when the tool reloads its layer, every row and the
// summary are computed again.

#include "host/viewer/check_pair_table.h"

#include <QObject>
#include <QPointF>

#include <memory>
#include <optional>
#include <string>

namespace qvz3d::viewer {

class CheckDock;
class ViewerHost;

class CheckPairTool : public QObject {
  Q_OBJECT
 public:
  /** Which click a pending pair waits for. */
  enum class Step { None, DataSet, Model };

  /** Adds the menu entry, takes the clicks of pending pairs and follows the scene's layers. */
  explicit CheckPairTool(ViewerHost& host);
  ~CheckPairTool() override;

  CheckPairTable& table() { return table_; }
  /** The dock, made on first use and shown. */
  CheckDock& showDock();
  CheckDock* dock() const { return dock_; }

  /** Starts a pair: the next click picks on the data set only, the one after on the city
   *  models only. False with a message when the scene holds no data set of the tool. */
  bool start(QString& error);
  /** Ends a pending pair without adding it; nothing when none is pending. */
  void cancel();
  Step step() const { return step_; }
  /** What the user is asked to do now (empty when no pair is pending). */
  const QString& prompt() const { return prompt_; }

  /** Adds a pair from two world points; false with a message without a data set to hold the
   *  first one. */
  bool addWorldPair(const std::string& name, const AcGePoint3d& dataSetWorld, const AcGePoint3d& modelWorld,
                    QString& error);
  /** Writes the table as CSV (replaced whole); false with a message naming path and reason. */
  bool save(const std::string& nativePath, QString& error) const;
  /** Replaces the table by a CSV file's pairs, offsets from the current placement; false with a
   *  message (and the table unchanged) when the file cannot be read or is not such a file. */
  bool load(const std::string& nativePath, QString& error);

  /** The native data folder the table's data-set points were taken on; empty while the table
   *  is empty. */
  const std::string& pairsDataSet() const { return pairsDataSet_; }

 signals:
  void promptChanged(const QString& prompt);

 private:
  bool takeClick(QPointF position);
  /** Shows the table through the placement of the tool's data-set layer, when it is the data
   *  set the pairs were taken on. */
  void refreshFrame();
  void addPair(checks::CheckPair pair);
  void setStep(Step step, const QString& prompt);
  void drawMarks();

  ViewerHost& host_;
  CheckPairTable table_;
  CheckDock* dock_ = nullptr;  ///< owned by the main window
  Step step_ = Step::None;
  AcGePoint3d pendingDataSet_;  ///< own coordinates of the first click
  std::string pairsDataSet_;
  QString prompt_;
};

}  // namespace qvz3d::viewer
