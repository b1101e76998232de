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
  // HelpButton, CloseButton, then the seven fields from the input file to the footer, in this order.
  virtual void SetInputsEnabled(bool Enabled) = 0;

  // The problem report at the end of a run. Details lists what the input check found, for a
  // window that can show more than the report itself; by default the report alone is shown.
  virtual void ShowProblemReport(const std::string &Text, const std::string &Details) {
    (void)Details;
    ShowMessageBox(Text, "Warning");
  }
};

// A window nobody sees: for reading a file without a run (the preview, the input check).
class TSilentWindow : public TWindowOperations {
public:
  void ShowMessageBox(const std::string &, const std::string &) override {}
  void SetStatus(const std::string &) override {}
  void RefreshWindow() override {}
  void RefreshStatus() override {}
  void SetInputsEnabled(bool) override {}
};

} // namespace tornaline
