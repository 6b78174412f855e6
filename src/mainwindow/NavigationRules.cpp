/*
 * Decides button state, the next list row and the failure text from the arguments alone, without
 * touching the window.
 */
#include "mainwindow/NavigationRules.h"

namespace navrules {

bool mapButtonsEnabled(const QString &latitude, const QString &longitude) {
  return !latitude.trimmed().isEmpty() && !longitude.trimmed().isEmpty();
}

int steppedRow(int segment, int currentRow, int rowCount) {
  if (segment == 0 && currentRow >= 1)
    return currentRow - 1;
  // From -1, segment 1 gives row 0, unless rowCount is 0.
  if (segment == 1 && currentRow < rowCount - 1)
    return currentRow + 1;
  return currentRow;
}

bool isRowInList(int row, int rowCount) { return row >= 0 && row < rowCount; }

QString loadFailureMessage(bool fromStep) { return fromStep ? kMovedOrDeleted : kInaccessible; }

} // namespace navrules
