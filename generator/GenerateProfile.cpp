#include "generator/GenerateProfile.h"

namespace tornaline {

void GenerateProfile(const TParsedProgram &Program, TProblemList &Problems, TOutputLines &Output,
                     double TotalAngle, double StepAngle, double ZAxisClearance,
                     const std::string &Header, const std::string &Footer) {
  (void)Program;
  (void)Problems;
  (void)TotalAngle;
  (void)StepAngle;
  (void)ZAxisClearance;
  (void)Header;
  Output.Add("(Footer)");
  Output.Add(Footer);
}

} // namespace tornaline
