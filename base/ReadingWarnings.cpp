#include "base/ReadingWarnings.h"

#include <cstddef>
#include <vector>

namespace tornaline {

namespace {

const char *const TryCamReading = "; this looks like CAM output: try --reading cam";

// "1 axis word that ... was" or "82 axis words that ... were".
std::string Counted(std::size_t Count, const char *One, const char *Many) {
  return std::to_string(Count) + " " + (Count == 1 ? One : Many);
}

struct TWarning {
  TFindingKind Kind;
  bool ExactReadingOnly;
  // The line after "warning: ", from the words of the kind counted and the first finding.
  std::string (*Text)(std::size_t Count, const TFinding &First);
};

// One row a kind, in the order the lines are printed.
const TWarning Warnings[] = {
    {fkAxisWordsPassedOver, true,
     [](std::size_t Count, const TFinding &) {
       return Counted(Count, "axis word that no G0, G1, G2 or G3 takes was",
                      "axis words that no G0, G1, G2 or G3 takes were") +
              " passed over" + TryCamReading;
     }},
    {fkArcRadius, true,
     [](std::size_t Count, const TFinding &) {
       return Counted(Count, "arc was", "arcs were") + " given by R, which the exact reading does not take" +
              TryCamReading;
     }},
    {fkWordsRunTogether, true,
     [](std::size_t Count, const TFinding &) {
       return Counted(Count, "word was", "words were") +
              " not read as written (words run together, a tab, an expression)" + TryCamReading;
     }},
    {fkStoppedAtNul, false,
     [](std::size_t, const TFinding &First) {
       return "the reading stopped at a NUL byte on line " + std::to_string(First.Line) + ": " + First.Sentence;
     }},
};

} // namespace

std::string WarningLines(const TFindings &Findings, TReading Reading) {
  std::string Lines;
  for (const TWarning &Warning : Warnings) {
    if (Warning.ExactReadingOnly && Reading != rdExact) continue;
    std::size_t Count = 0;
    const TFinding *First = nullptr;
    for (const TFinding &Finding : Findings) {
      if (Finding.Kind != Warning.Kind) continue;
      if (!First) First = &Finding;
      Count += Finding.Count;
    }
    if (First) Lines += "warning: " + Warning.Text(Count, *First) + "\n";
  }
  return Lines;
}

std::string CamReadingSentence(const TFindings &Findings, TReading Reading) {
  if (Reading != rdExact) return std::string();
  std::vector<std::string> Parts;
  const auto Add = [&](TFindingKind Kind, const char *One, const char *Many) {
    std::size_t Count = 0;
    for (const TFinding &Finding : Findings)
      if (Finding.Kind == Kind) Count += Finding.Count;
    if (Count) Parts.push_back(Counted(Count, One, Many));
  };
  Add(fkAxisWordsPassedOver, "axis word no G0 to G3 takes", "axis words no G0 to G3 takes");
  Add(fkArcRadius, "arc given by R", "arcs given by R");
  Add(fkWordsRunTogether, "word run together", "words run together");
  if (Parts.empty()) return std::string();
  std::string List = Parts.front();
  for (std::size_t I = 1; I < Parts.size(); ++I) List += (I + 1 == Parts.size() ? " and " : ", ") + Parts[I];
  return "This looks like CAM output, which the exact reading does not follow: it met " + List + ".";
}

} // namespace tornaline
