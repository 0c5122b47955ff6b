#pragma once
// The table of check pairs the placement check shows: each pair's data-set point (kept in the
// data set's own coordinates, shown in world coordinates through the current placement), its
// model point and their offsets, and the summary over all of them.

#include "host/checkpairs/check_pair_csv.h"
#include "host/checkpairs/check_residuals.h"
#include "host/checkpairs/data_set_frame.h"

#include <QAbstractTableModel>

#include <optional>
#include <vector>

namespace qvz3d::viewer {

class CheckPairTable : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { kName, kDataSetX, kDataSetY, kDataSetZ, kModelX, kModelY, kModelZ, kDx, kDy, kDz, kHorizontal, kDistance, kColumns };

  explicit CheckPairTable(QObject* parent = nullptr);

  /** The placement the data-set points are shown through; none while the scene holds no data
   *  set of theirs (their world points and offsets are then unknown, and the footer gives
   *  whyNone). Every row is computed again. */
  void setFrame(std::optional<checks::DataSetFrame> frame, QString whyNone = {});
  const std::optional<checks::DataSetFrame>& frame() const { return frame_; }

  /** Appends a pair; an empty name becomes the next free "C<n>" (C for check: the registration
   *  pairs are the P ones). */
  void add(checks::CheckPair pair);
  /** Removes the rows given (any order; rows out of range are ignored). */
  void remove(std::vector<int> rows);
  /** Replaces every pair. */
  void setPairs(std::vector<checks::CheckPair> pairs);
  const std::vector<checks::CheckPair>& pairs() const { return pairs_; }

  /** World point of row's data-set point; nullopt without a placement. */
  std::optional<AcGePoint3d> dataSetWorld(int row) const;
  const std::vector<std::optional<checks::CheckOffset>>& offsets() const { return offsets_; }
  /** Over the rows whose offsets are known. */
  checks::CheckSummary summary() const;
  /** The pairs as a CSV file. */
  std::string csv() const { return checks::FormatCheckPairCsv(pairs_, offsets_); }
  /** The footer line the dock shows (Simplified Chinese). */
  QString summaryText() const;
  /** A name for the next pair that no row has yet. */
  std::string nextName() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 signals:
  /** Rows were added, removed or computed again. */
  void summaryChanged();

 private:
  void computeOffsets();

  std::vector<checks::CheckPair> pairs_;
  std::vector<std::optional<checks::CheckOffset>> offsets_;
  std::optional<checks::DataSetFrame> frame_;
  QString whyNoFrame_;
};

}  // namespace qvz3d::viewer
