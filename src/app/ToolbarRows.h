#pragma once

#include <QString>
#include <optional>

// The rows of the main toolbar's items.
namespace toolbarrows {

struct Row {
  QString identifier;
  QString text; // label, palette label and tool tip
  QString symbol;
  int pointSize = 0;
};

// The row of an item identifier, compared without regard to letter case
// with "loadfiles", "loadfolders" and "clearlist" in this order; nullopt for
// any other identifier. `sequoia` picks the newer name of the Clear List symbol.
std::optional<Row> rowFor(const QString &identifier, bool sequoia);

} // namespace toolbarrows
