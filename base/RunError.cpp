/*
 * Punctuates an error message for display, leaving an empty one as it is.
 */
#include "base/RunError.h"

namespace tornaline {

std::string StandardErrorText(const std::string &Message) {
  // Compared unsigned, so a message ending in a UTF-8 letter (last byte 128 or more) gains the
  // stop too; one ending in ")" does not.
  if (!Message.empty() && static_cast<unsigned char>(Message.back()) > static_cast<unsigned char>('.'))
    return Message + ".";
  return Message;
}

} // namespace tornaline
