#pragma once
// The only ways a conversion run touches its window. The Qt window, the command-line tool and
// the tests each carry them out in their own way.
#include <string>

namespace tornaline {

class TWindowOperations {
public:
  virtual ~TWindowOperations() = default;
  // Modal message (each "\n" a line break) with the stop icon and one OK button.
  virtual void ShowMessageBox(const std::string &Text, const std::string &Caption) = 0;
  // Replaces the status line; it shows at the next repaint.
  virtual void SetStatus(const std::string &Text) = 0;
  // Repaints the whole window now, without waiting for the event loop.
  virtual void RefreshWindow() = 0;
  // Repaints the status line alone now.
  virtual void RefreshStatus() = 0;
  // Enables or disables the twelve inputs: ProfileButton, OriginalGCodeButton, NewGCodeButton,
  // HelpButton, CloseButton, Edit1 ... Edit5, Header, Footer, in this order.
  virtual void SetInputsEnabled(bool Enabled) = 0;

  // The problem report at the end of a run. Details lists what the input check found, for a
  // window that can show more than the report itself; by default the report alone is shown.
  virtual void ShowProblemReport(const std::string &Text, const std::string &Details) {
    (void)Details;
    ShowMessageBox(Text, "Warning");
  }
};

} // namespace tornaline
