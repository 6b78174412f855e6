#pragma once

#include "places/DetailTexts.h"

class Window1;

namespace places {

// What the detail fields of the window hold right now.
DetailTexts shownDetails(const Window1 &window);

} // namespace places
