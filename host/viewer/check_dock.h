#pragma once
// The dock of the placement check: the table of check pairs, its summary, and the buttons to
// add a pair, delete rows, open and save the table.

#include <QDockWidget>

class QLabel;
class QTableView;

namespace qvz3d::viewer {

class CheckPairTool;

class CheckDock : public QDockWidget {
  Q_OBJECT
 public:
  CheckDock(CheckPairTool& tool, QWidget* parent);

  QTableView* tableView() const { return view_; }
  QString summaryText() const;
  QString promptText() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void addPair();
  void deleteSelected();
  void open();
  void save();
  void showSummary();

  CheckPairTool& tool_;
  QTableView* view_;
  QLabel* prompt_;
  QLabel* summary_;
};

}  // namespace qvz3d::viewer
