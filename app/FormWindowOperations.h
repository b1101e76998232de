#pragma once
// The operations a conversion run asks of the window, carried out on the Qt form. The run
// keeps the event loop waiting, so every repaint happens at once, by hand.
#include "base/WindowOperations.h"

namespace tornaline {

class TProfileForm;

class TFormWindowOperations : public TWindowOperations {
public:
  explicit TFormWindowOperations(TProfileForm &Form) : Form(Form) {}

  void ShowMessageBox(const std::string &Text, const std::string &Caption) override;
  void SetStatus(const std::string &Text) override;
  void RefreshWindow() override;
  void RefreshStatus() override;
  void SetInputsEnabled(bool Enabled) override;
  // The report as its own text, with the input check's findings as its detailed text.
  void ShowProblemReport(const std::string &Text, const std::string &Details) override;

private:
  TProfileForm &Form;
};

} // namespace tornaline
