#pragma once

#include <QString>

// The rules of row selection and of the previous/next control.
namespace navrules {

inline const QString kMovedOrDeleted = QStringLiteral("This Photo has been moved or deleted");
inline const QString kInaccessible = QStringLiteral("This Photo is inaccessible");

// The map buttons are enabled exactly when both coordinate texts hold more
// than blanks.
bool mapButtonsEnabled(const QString &latitude, const QString &longitude);

// The row after pressing segment 0 ("<") or 1 (">") from `currentRow`:
// one up or down while that stays inside the list, no wrap-around; any other
// case keeps `currentRow`, even when it lies outside the list.
int steppedRow(int segment, int currentRow, int rowCount);

bool isRowInList(int row, int rowCount);

// The message of a photo that failed to load: a step of the previous/next
// control reports it as moved or deleted, a selection as inaccessible.
QString loadFailureMessage(bool fromStep);

} // namespace navrules
