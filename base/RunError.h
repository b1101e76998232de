#pragma once
// Errors that stop a conversion run (files, memory, a code number too large to truncate).
// They are raised where they happen and shown in one place: the window's standard error
// report, or the command-line tool's stderr.
#include <stdexcept>
#include <string>

namespace tornaline {

class TRunError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A refusal that only the reading can find: the run stops as a refused one (the message shown as
// the refusals before a run are, nothing written). what() is the whole message.
class TRunRefusal : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The text of the standard error report: the message, with a full stop added when its last
// character sorts after the full stop.
std::string StandardErrorText(const std::string &Message);

} // namespace tornaline
