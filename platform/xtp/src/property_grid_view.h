// The widget of a property grid: rows painted from the row tree, the divider between captions
// and values, in-place buttons and in-place editing, and the help area below the rows.
#pragma once

#include <vector>

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QPointer>

#include "grid_core.h"

class QLabel;
class QFrame;

namespace lx3d::xtp {

class ImageStore;

class PropertyGridView : public QAbstractScrollArea, public GridObserver {
public:
    PropertyGridView(GridCore* core, const ImageStore* images, QWidget* parent = nullptr);
    ~PropertyGridView() override;

    /** Rectangle of item's row in viewport coordinates; empty when the row is not shown. */
    QRect rowRect(const CXTPPropertyGridItem* item);
    /** Rectangle of the value cell left of the buttons; empty when the row is not shown. */
    QRect valueRect(const CXTPPropertyGridItem* item);
    /** Rectangle of an in-place button; empty when its row is not shown. */
    QRect buttonRect(const CXTPPropertyGridInplaceButton* button);
    /** The open in-place editor, or NULL. */
    QLineEdit* editor() const { return editor_; }
    /** Opens the in-place editor on the selected row when it may be edited. */
    bool startEdit();
    /** Rows shown from top to bottom (laid out on demand). */
    const std::vector<VisibleRow>& visibleRows();

    int rowHeight() const { return rowHeight_; }

    // GridObserver
    void rowsChanged() override;
    void selectionChanged(CXTPPropertyGridItem* item) override;
    void rowsClearing() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutRows();
    int rowIndexAt(int y);
    int indexOf(const CXTPPropertyGridItem* item);
    int dividerX() const;
    int indentX(int depth) const;
    int buttonWidth(const CXTPPropertyGridInplaceButton* button) const;
    QRect buttonRectAt(int row, int index);
    QRect valueRectAt(int row);
    void ensureVisible(int row);
    void toggleExpanded(CXTPPropertyGridItem* item);
    void commitEdit();
    void cancelEdit();
    void placeEditor();
    void paintRow(QPainter& painter, int row, const QRect& rect);

    GridCore* core_;
    const ImageStore* images_;
    std::vector<VisibleRow> rows_;
    bool dirty_ = true;
    int rowHeight_ = 18;
    QPointer<QLineEdit> editor_;
    CXTPPropertyGridItem* editItem_ = nullptr;
    bool draggingDivider_ = false;
    bool scrollPending_ = false;
};

/** A grid view with its help area (caption and value of the selected row) below it. */
class PropertyGridWidget : public QWidget, public GridObserver {
public:
    PropertyGridWidget(GridCore* core, const ImageStore* images, QWidget* parent = nullptr);
    ~PropertyGridWidget() override;

    PropertyGridView* view() const { return view_; }
    void setHelpVisible(bool visible);
    bool helpVisible() const { return helpShown_; }

    void rowsChanged() override { view_->rowsChanged(); }
    void selectionChanged(CXTPPropertyGridItem* item) override;
    void rowsClearing() override { view_->rowsClearing(); }

private:
    GridCore* core_;
    PropertyGridView* view_;
    QFrame* help_;
    QLabel* helpCaption_;
    QLabel* helpText_;
    bool helpShown_ = true;
};

}  // namespace lx3d::xtp
