// Selection and previous/next navigation.
#include "mainwindow/NavigationRules.h"
#include "mainwindow/Window1.h"
#include "platform/MessageDialogs.h"
#include "platform/geocoding/Geocoder.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/SegmentedButton.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalBlocker>

namespace {

// While a place is being looked up, the panel belongs to that request.
bool geocoding(const Window1 &window) { return window.getcoord && window.getcoord->isGeocoding(); }

// The row goes without a selection event: what the load had shown stays
// until the next load. No other row is left selected, since none is shown,
// so the next step or click on any row loads it; the arrow keys go on from
// where the row was.
void removeRow(Window1 &window, int row) {
  const QSignalBlocker quiet(window.PhotoList);
  window.PhotoList->RemoveRowAt(row);
  window.PhotoList->clearSelection();
}

} // namespace

void Window1::loadSelectedRow(int row, bool fromStep) {
  if (!QFileInfo::exists(PhotoList->CellTextAt(row, 2))) {
    platform::MessageDialogs::show(navrules::kMovedOrDeleted);
    removeRow(*this, row);
    return;
  }
  try {
    PhotoList->setRowSelectedAt(row, true);
    cleardetails(fromStep);
    Dopreviewrow(row);
    thefilename->setText(PhotoList->CellTextAt(row, 1));
    removepins();
    GroupBox3->setEnabled(false);
    getgpsinfo(row);
    GroupBox3->setEnabled(true);
  } catch (...) {
    platform::MessageDialogs::show(navrules::loadFailureMessage(fromStep));
    removeRow(*this, row);
  }
}

void Window1::PhotoList_SelectionChanged() {
  if (!geocoding(*this)) {
    // The same fields, in the same order, as clearing the details.
    cleardetails(true);
    const int rows = PhotoList->RowCount();
    if (rows > 0) {
      const int r = PhotoList->SelectedRowIndex();
      // A step of the previous/next control loads its row itself.
      if (!btntrigger && navrules::isRowInList(r, rows)) {
        currentrow = r;
        loadSelectedRow(r, false);
      }
      btntrigger = false;
    }
  }
  applyMapButtonRule();
}

void Window1::nactype_Pressed(int segmentIndex) {
  if (geocoding(*this))
    return;
  const int rows = PhotoList->RowCount();
  // At either end, from the row shown and still selected, there is nowhere
  // to go: the panel keeps that photo, since nothing would load it again.
  if (navrules::isRowInList(currentrow, rows) && PhotoList->SelectedRowIndex() == currentrow &&
      navrules::steppedRow(segmentIndex, currentrow, rows) == currentrow)
    return;
  cleardetails(true);
  if (rows == 0)
    return;
  btntrigger = true;
  const auto reset = qScopeGuard([this] { btntrigger = false; });
  currentrow = navrules::steppedRow(segmentIndex, currentrow, rows);
  if (navrules::isRowInList(currentrow, rows)) {
    // Selecting raises the selection event at once; it only takes the flag back.
    PhotoList->setRowSelectedAt(currentrow, true);
    PhotoList->setSelectedRowIndex(currentrow);
    const int r = PhotoList->SelectedRowIndex();
    if (!btntrigger && navrules::isRowInList(r, PhotoList->RowCount()))
      loadSelectedRow(r, true);
  }
  btntrigger = false;
  applyMapButtonRule();
}

void Window1::nactype_Opening() {
  QFont font(QStringLiteral("SF Pro"));
  font.setPixelSize(14);
  nactype->setSegmentFont(font);
}
