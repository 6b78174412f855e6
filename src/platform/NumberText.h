#pragma once

#include <QString>

namespace platform {

// A number in plain decimal form: at most `maxDecimals` places after a '.'
// point, trailing zeros and a bare point dropped, no grouping, no exponent,
// the same whatever the locale; "-0" is written "0".
QString decimalText(double value, int maxDecimals);

} // namespace platform
