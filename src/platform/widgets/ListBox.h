#pragma once

#include "platform/widgets/DragItem.h"

#include <QTableWidget>
#include <functional>

class QPainter;

namespace platform {

// The list control: text cells painted by the window's handlers, one row
// selected at a time, file drops of registered types.
class ListBox : public QTableWidget {
  Q_OBJECT
public:
  explicit ListBox(QWidget *parent = nullptr);

  void setColumnCountAndWidths(int columns, const QString &widths);
  // Column 0 takes the whole visible width, less the vertical scroll bar
  // when it shows, so rows that fit never need a horizontal scroll bar.
  void setFirstColumnFillsView(bool on);
  void setRowHeight(int height);
  void setRequiresSelection(bool on) { requiresSelection_ = on; }
  bool requiresSelection() const { return requiresSelection_; }

  void AddRow(const QStringList &cells);
  int RowCount() const { return rowCount(); }
  QString CellTextAt(int row, int column) const;
  void RemoveRowAt(int row);
  void RemoveAllRows();
  int SelectedRowIndex() const;
  void setSelectedRowIndex(int row);
  void setRowSelectedAt(int row, bool selected);
  void HeaderAt(int column, const QString &text);

  // The ";"-separated names of registered file types accepted in drops;
  // folders are accepted as well.
  void AcceptFileDrop(const QString &fileTypes);
  QString acceptedFileTypes() const { return dropTypes_; }
  bool acceptsDrop(const QList<QUrl> &urls) const;

  // Handlers with a result. Cell painting gets the painter with its origin
  // at the cell's top left; True tells that the text was painted.
  std::function<bool(QPainter &, int row, int column, int x, int y)> paintCellText;
  std::function<bool(QPainter &, int row, int column)> paintCellBackground;
  std::function<bool(int row, int column, int x, int y)> cellPressed;
  std::function<bool(const QString &key)> keyDown;

Q_SIGNALS:
  void SelectionChanged();
  void DropObject(platform::DragItem &item, int action);

protected:
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                       const QEvent *event = nullptr) const override;
  void mousePressEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dropEvent(QDropEvent *event) override;

private:
  bool requiresSelection_ = false;
  // Where the current row was removed, while no row is current since.
  int removedAt_ = -1;
  QString dropTypes_;
};

} // namespace platform
