// The widget of a report control: a flat tree view over the rows, check boxes drawn where the
// item asks (centred for xtpColumnIconCenter), auto-sized columns, no sorting, no editing.
#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTreeView>

#include "report_core.h"

namespace lx3d::xtp {

class ReportModel : public QAbstractTableModel {
public:
    explicit ReportModel(ReportCore* core, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    /** A check-state change is the user's toggle: the core flips the item and notifies. */
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    CXTPReportRecordItem* itemAt(const QModelIndex& index) const;
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    void cellsChanged(int row);

private:
    ReportCore* core_;
};

/** Paints an item's check box where its alignment says (centred for xtpColumnIconCenter) and
 *  toggles it on a click inside the box. */
class CheckDelegate : public QStyledItemDelegate {
public:
    CheckDelegate(ReportModel* model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    /** Where the check box of index is drawn, for a cell at option.rect. */
    QRect checkRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    ReportModel* model_;
};

class ReportView : public QTreeView, public ReportObserver {
public:
    ReportView(ReportCore* core, QWidget* parent = nullptr);
    ~ReportView() override;

    ReportModel* reportModel() const { return model_; }
    /** Rectangle of the check box of (row, column) in viewport coordinates; empty if none. */
    QRect checkBoxRect(int row, int column);

    void rowsAboutToReset() override;
    void rowsReset() override;
    void columnsChanged() override;
    void selectionChanged() override;
    void rowChanged(int row) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void fitColumns();

    ReportCore* core_;
    ReportModel* model_;
    CheckDelegate* delegate_;
    bool syncing_ = false;
};

}  // namespace lx3d::xtp
