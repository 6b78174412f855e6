/*
 * Makes a QTableWidget behave as a list of whole rows with one selection, whose owner can take
 * over painting, mouse presses and keys through optional callbacks; a callback that returns true
 * replaces the default handling. When the current row is removed, the list remembers the gap in
 * removedAt_, the cursor keys step from there, and the next valid current row clears it. File
 * drops are checked against the accepted types on enter, on move and again on drop, then handed on
 * by a signal.
 */
#include "platform/widgets/ListBox.h"

#include "platform/FileTypeRegistry.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace platform {

namespace {
// Paints a cell in two layers, background and text, each of which falls back to the default on its
// own when its callback is unset or returns false. A callback can thus replace one layer and keep
// the other.
class CellDelegate : public QStyledItemDelegate {
public:
  explicit CellDelegate(ListBox *list) : QStyledItemDelegate(list), list_(list) {}

  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    const int row = index.row();
    const int column = index.column();
    painter->save();
    bool backgroundDone = false;
    if (list_->paintCellBackground) {
      // The callback draws with the cell's top left corner as its origin. The restore and save
      // after it undo whatever it changed and keep the painter's stack balanced for the restore
      // further down.
      painter->translate(option.rect.topLeft());
      backgroundDone = list_->paintCellBackground(*painter, row, column);
      painter->restore();
      painter->save();
    }
    if (!backgroundDone) {
      // The list's own background and selection, without the cell text.
      QStyleOptionViewItem opt = option;
      initStyleOption(&opt, index);
      // Cleared after initStyleOption(), which fills the text in; the style would otherwise draw
      // the text here and it would be drawn again below.
      opt.text.clear();
      const QWidget *widget = opt.widget;
      QStyle *style = widget ? widget->style() : nullptr;
      if (style)
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    }
    bool textDone = false;
    if (list_->paintCellText) {
      // The clip keeps long text out of the neighbouring cells. The callback gets x 0 and the
      // middle of the row as y, 20 for a row 40 pixels high.
      painter->setClipRect(option.rect);
      painter->translate(option.rect.topLeft());
      textDone = list_->paintCellText(*painter, row, column, 0, option.rect.height() / 2);
    }
    // Must come before the default text, whose rectangle is in viewport coordinates and would be
    // shifted twice under the moved origin.
    painter->restore();
    if (!textDone) {
      const QString text = index.data(Qt::DisplayRole).toString();
      if (!text.isEmpty())
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
  }

private:
  ListBox *list_;
};
} // namespace

ListBox::ListBox(QWidget *parent) : QTableWidget(parent) {
  // setItemDelegate() takes no ownership; the delegate is freed with the list because the list is
  // its parent.
  setItemDelegate(new CellDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(false);
  setDragDropMode(QAbstractItemView::DropOnly);
  setDropIndicatorShown(false);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setShowGrid(false);
  setWordWrap(true);
  // Tab moves the focus on to the next control, not across the cells.
  setTabKeyNavigation(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  verticalHeader()->setVisible(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setVisible(true);
  // Lets columns have no width at all, which setColumnCountAndWidths() gives to those without a
  // usable number.
  horizontalHeader()->setMinimumSectionSize(0);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionsMovable(false);
  horizontalHeader()->setSortIndicatorShown(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(false);
  connect(this, &QTableWidget::itemSelectionChanged, this, [this] { Q_EMIT SelectionChanged(); });
}

void ListBox::setColumnCountAndWidths(int columns, const QString &widths) {
  setColumnCount(columns);
  const QStringList parts = widths.split(QLatin1Char(','));
  for (int c = 0; c < columns; ++c) {
    // For three columns, "120, 80" gives 120, 80 and 0. An entry that is not a whole number also
    // becomes 0, and surplus entries are ignored.
    const int w = c < parts.size() ? parts[c].trimmed().toInt() : 0;
    setColumnWidth(c, w);
  }
}

void ListBox::setFirstColumnFillsView(bool on) {
  // Does nothing while there are no columns, so the column count has to be set first.
  if (columnCount() > 0)
    horizontalHeader()->setSectionResizeMode(0, on ? QHeaderView::Stretch : QHeaderView::Fixed);
}

void ListBox::setRowHeight(int height) { verticalHeader()->setDefaultSectionSize(height); }

void ListBox::AddRow(const QStringList &cells) {
  const int row = rowCount();
  insertRow(row);
  // Cells beyond the last column are dropped. Columns without a cell get no item, which
  // CellTextAt() reads as an empty string.
  for (int c = 0; c < cells.size() && c < columnCount(); ++c)
    setItem(row, c, new QTableWidgetItem(cells[c]));
}

QString ListBox::CellTextAt(int row, int column) const {
  const QTableWidgetItem *cell = item(row, column);
  return cell ? cell->text() : QString();
}

// When the current row goes, the row that takes its place would become
// current, and Down would step past it. The list keeps no current row then
// and the keys step from the gap instead.
void ListBox::RemoveRowAt(int row) {
  // Read before the removal, during which Qt moves the current index to another row.
  const bool wasCurrent = currentIndex().isValid() && currentIndex().row() == row;
  removeRow(row);
  if (wasCurrent) {
    selectionModel()->clearCurrentIndex();
    // Set last, because a valid current index during the removal resets it through
    // currentChanged(). Removing current row 3 leaves 3, now the index of the row that followed
    // it.
    removedAt_ = row;
  } else if (removedAt_ > row) {
    // A row removed above the gap shifts it up: with the gap at 5, removing row 2 makes it 4.
    // Removing the row at the gap itself leaves the number as it is.
    --removedAt_;
  }
}

void ListBox::RemoveAllRows() {
  setRowCount(0);
  removedAt_ = -1;
}

int ListBox::SelectedRowIndex() const {
  const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void ListBox::setSelectedRowIndex(int row) {
  // Any row out of range, -1 included, empties the selection, whereas setRowSelectedAt() ignores
  // such a row.
  if (row < 0 || row >= rowCount()) {
    clearSelection();
    return;
  }
  selectRow(row);
}

void ListBox::setRowSelectedAt(int row, bool selected) {
  if (row < 0 || row >= rowCount())
    return;
  if (selected) {
    selectRow(row);
  } else {
    // Goes straight to the selection model and not through selectionCommand(), so code can empty
    // the selection even where the user cannot.
    selectionModel()->select(model()->index(row, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
  }
}

void ListBox::HeaderAt(int column, const QString &text) {
  QTableWidgetItem *header = horizontalHeaderItem(column);
  if (!header) {
    header = new QTableWidgetItem;
    setHorizontalHeaderItem(column, header);
  }
  header->setText(text);
}

void ListBox::AcceptFileDrop(const QString &fileTypes) { dropTypes_ = fileTypes; }

// One folder or one matching file is enough to accept the whole drop, so the receiver must expect
// items of other types among the rest. Folders pass whatever types are set, and addresses that are
// not local never count.
bool ListBox::acceptsDrop(const QList<QUrl> &urls) const {
  for (const QUrl &url : urls) {
    if (!url.isLocalFile())
      continue;
    const QFileInfo info(url.toLocalFile());
    if (info.isDir() || FileTypeRegistry::matches(dropTypes_, info.fileName()))
      return true;
  }
  return false;
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex &index, const QEvent *event) const {
  QItemSelectionModel::SelectionFlags flags = QTableWidget::selectionCommand(index, event);
  // A selection is required: a click beside the rows or a ctrl-click on the
  // selected row does not empty it.
  if (requiresSelection_ && (!index.isValid() || flags.testFlag(QItemSelectionModel::Deselect)))
    return QItemSelectionModel::NoUpdate;
  return flags;
}

void ListBox::mousePressEvent(QMouseEvent *event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid() && cellPressed) {
    const QRect cell = visualRect(index);
    // The callback gets the point relative to the cell: a press at (130, 45) in a cell starting at
    // (120, 40) arrives as (10, 5). If it returns true, the press does not reach the table and
    // selects nothing.
    const QPoint p = event->position().toPoint() - cell.topLeft();
    if (cellPressed(index.row(), index.column(), p.x(), p.y()))
      return;
  }
  QTableWidget::mousePressEvent(event);
}

void ListBox::keyPressEvent(QKeyEvent *event) {
  // The callback sees only the text of the key, which is empty for keys such as the arrows.
  if (keyDown && keyDown(event->text()))
    return;
  QTableWidget::keyPressEvent(event);
}

// The keys step through rows, as in a list: Left and Right would move into the
// columns of no width and scroll the visible one aside.
QModelIndex ListBox::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
  const QModelIndex current = currentIndex();
  const int column = current.isValid() ? current.column() : 0;
  if (!current.isValid() && removedAt_ >= 0 && rowCount() > 0) {
    // From the gap of a removed row: Down to the row in its place, Up to the
    // one before it (the first row when it was the first); a page on from
    // the row in its place.
    const int last = rowCount() - 1;
    // The gap can lie past the end: removing row 4 of five leaves 3 as the last row, and both Down
    // and Up then go to row 3.
    const QRect place = visualRect(model()->index(std::min(removedAt_, last), 0));
    int row = -1;
    switch (cursorAction) {
    case MoveDown:
      return model()->index(std::min(removedAt_, last), 0);
    case MoveUp:
      return model()->index(std::clamp(removedAt_ - 1, 0, last), 0);
    case MovePageDown:
      row = rowAt(place.top() + viewport()->height());
      // rowAt() gives -1 where no row lies, so a page past the end stops at the last row, and Page
      // Up below stops at the first in the same way.
      return model()->index(row < 0 ? last : row, 0);
    case MovePageUp:
      row = rowAt(place.bottom() - viewport()->height());
      return model()->index(row < 0 ? 0 : row, 0);
    default:
      break;
    }
  }
  switch (cursorAction) {
  case MoveLeft:
  case MoveRight:
  case MoveNext:
  case MovePrevious:
    return current;
  case MoveHome:
    // The table's own Home and End would move along the columns of the row; here they go to the
    // first and last row and keep the column.
    return rowCount() > 0 ? model()->index(0, column) : current;
  case MoveEnd:
    return rowCount() > 0 ? model()->index(rowCount() - 1, column) : current;
  default:
    return QTableWidget::moveCursor(cursorAction, modifiers);
  }
}

void ListBox::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
  // An invalid index must leave the gap alone, as RemoveRowAt() clears the current index on
  // purpose.
  if (current.isValid())
    removedAt_ = -1;
  QTableWidget::currentChanged(current, previous);
}

// Always a copy: photos are only read, and a source told they were moved
// might delete them.
void ListBox::dragEnterEvent(QDragEnterEvent *event) {
  if (event->mimeData()->hasUrls() && acceptsDrop(event->mimeData()->urls())) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void ListBox::dragMoveEvent(QDragMoveEvent *event) {
  // Qt asks again on each move, and the table's own handler would judge by the model's data types
  // instead of by the files.
  if (event->mimeData()->hasUrls() && acceptsDrop(event->mimeData()->urls())) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void ListBox::dropEvent(QDropEvent *event) {
  if (!event->mimeData()->hasUrls() || !acceptsDrop(event->mimeData()->urls())) {
    event->ignore();
    return;
  }
  // Set before the signal reads dropAction(), so receivers are told of a copy whatever the source
  // proposed. The base class is not called, which keeps the table from placing the dropped data in
  // its cells.
  event->setDropAction(Qt::CopyAction);
  event->accept();
  DragItem item(event->mimeData()->urls());
  Q_EMIT DropObject(item, static_cast<int>(event->dropAction()));
}

} // namespace platform
