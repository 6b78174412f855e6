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

namespace platform {

namespace {
class CellDelegate : public QStyledItemDelegate {
public:
  explicit CellDelegate(ListBox *list) : QStyledItemDelegate(list), list_(list) {}

  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    const int row = index.row();
    const int column = index.column();
    painter->save();
    bool backgroundDone = false;
    if (list_->paintCellBackground) {
      painter->translate(option.rect.topLeft());
      backgroundDone = list_->paintCellBackground(*painter, row, column);
      painter->restore();
      painter->save();
    }
    if (!backgroundDone) {
      // The list's own background and selection, without the cell text.
      QStyleOptionViewItem opt = option;
      initStyleOption(&opt, index);
      opt.text.clear();
      const QWidget *widget = opt.widget;
      QStyle *style = widget ? widget->style() : nullptr;
      if (style)
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    }
    bool textDone = false;
    if (list_->paintCellText) {
      painter->setClipRect(option.rect);
      painter->translate(option.rect.topLeft());
      textDone = list_->paintCellText(*painter, row, column, 0, option.rect.height() / 2);
    }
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
    const int w = c < parts.size() ? parts[c].trimmed().toInt() : 0;
    setColumnWidth(c, w);
  }
}

void ListBox::setFirstColumnFillsView(bool on) {
  if (columnCount() > 0)
    horizontalHeader()->setSectionResizeMode(0, on ? QHeaderView::Stretch : QHeaderView::Fixed);
}

void ListBox::setRowHeight(int height) { verticalHeader()->setDefaultSectionSize(height); }

void ListBox::AddRow(const QStringList &cells) {
  const int row = rowCount();
  insertRow(row);
  for (int c = 0; c < cells.size() && c < columnCount(); ++c)
    setItem(row, c, new QTableWidgetItem(cells[c]));
}

QString ListBox::CellTextAt(int row, int column) const {
  const QTableWidgetItem *cell = item(row, column);
  return cell ? cell->text() : QString();
}

void ListBox::RemoveRowAt(int row) { removeRow(row); }

void ListBox::RemoveAllRows() { setRowCount(0); }

int ListBox::SelectedRowIndex() const {
  const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void ListBox::setSelectedRowIndex(int row) {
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
    const QPoint p = event->position().toPoint() - cell.topLeft();
    if (cellPressed(index.row(), index.column(), p.x(), p.y()))
      return;
  }
  QTableWidget::mousePressEvent(event);
}

void ListBox::keyPressEvent(QKeyEvent *event) {
  if (keyDown && keyDown(event->text()))
    return;
  QTableWidget::keyPressEvent(event);
}

// The keys step through rows, as in a list: Left and Right would move into the
// columns of no width and scroll the visible one aside.
QModelIndex ListBox::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
  const QModelIndex current = currentIndex();
  const int column = current.isValid() ? current.column() : 0;
  switch (cursorAction) {
  case MoveLeft:
  case MoveRight:
  case MoveNext:
  case MovePrevious:
    return current;
  case MoveHome:
    return rowCount() > 0 ? model()->index(0, column) : current;
  case MoveEnd:
    return rowCount() > 0 ? model()->index(rowCount() - 1, column) : current;
  default:
    return QTableWidget::moveCursor(cursorAction, modifiers);
  }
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
  event->setDropAction(Qt::CopyAction);
  event->accept();
  DragItem item(event->mimeData()->urls());
  Q_EMIT DropObject(item, static_cast<int>(event->dropAction()));
}

} // namespace platform
