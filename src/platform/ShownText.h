#pragma once

#include <QString>

namespace platform {

// The text a control shows for a value of any length. Qt lays a long line out
// in time that grows faster than its length (a line of a million characters
// holds the window for minutes), while a label shows a line or three and a
// text area a few hundred lines. So longer texts are cut at a bound, never
// inside a character, and end in "…"; the value itself is left alone.
inline constexpr qsizetype kLabelTextBound = 1000;
inline constexpr qsizetype kTextAreaBound = 10000;

// `text` unchanged when it has at most `bound` UTF-16 units, else its start
// and "…", `bound` units at most in all.
QString shownText(const QString &text, qsizetype bound);

} // namespace platform
