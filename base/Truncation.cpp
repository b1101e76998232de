/*
 * Lets the inline TruncateToInt raise TRunError without its header including RunError.h.
 */
#include "base/Truncation.h"

#include "base/RunError.h"

namespace tornaline {

void ThrowInvalidFloatingPointOperation() { throw TRunError("Invalid floating point operation"); }

} // namespace tornaline
