#include "base/ReadingWarnings.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/TextNumbers.h"

namespace tornaline {

namespace {

// What a warning suggests: nothing, or the other reading.
enum THint : std::uint8_t {
  hnNone,
  hnCamOutput,      // the exact reading passed over what the CAM reading takes
  hnRelativeCentres, // arcs that fit with their centres relative to their start
  hnAbsoluteCentres, // arcs that fit with their centres absolute
};

// "1 axis word that ... was" or "82 axis words that ... were".
std::string Counted(std::size_t Count, const char *One, const char *Many) {
  return std::to_string(Count) + " " + (Count == 1 ? One : Many);
}

// "the first on line 17", or "on line 17" for the only one.
std::string WhereFirst(std::size_t Count, const TFinding &First) {
  return (Count == 1 ? "on line " : "the first on line ") + std::to_string(First.Line);
}

std::string ArcsRefused(std::size_t Count, const TFinding &First) {
  return Counted(Count, "arc whose", "arcs whose") + " two radii differ by more than the controller takes (" +
         WhereFirst(Count, First) + "): the controller refuses " + (Count == 1 ? "it" : "them");
}

struct TWarning {
  TFindingKind Kind;
  bool ExactReadingOnly;
  bool Refused; // a line of the output the controller refuses
  THint Hint;
  // The warning after "warning: ", without its hint, from the words or arcs counted and the
  // first finding.
  std::string (*Text)(std::size_t Count, const TFinding &First);
  // The banner's name of the kind, for one and for more (the kinds that call for the CAM reading).
  const char *BannerOne;
  const char *BannerMany;
};

// One row a kind, in the order the lines are printed.
const TWarning Warnings[] = {
    {fkAxisWordsPassedOver, true, false, hnCamOutput,
     [](std::size_t Count, const TFinding &) {
       return Counted(Count, "axis word that no G0, G1, G2 or G3 takes was",
                      "axis words that no G0, G1, G2 or G3 takes were") +
              " passed over";
     },
     "axis word no G0 to G3 takes", "axis words no G0 to G3 takes"},
    {fkArcRadius, true, false, hnCamOutput,
     [](std::size_t Count, const TFinding &) {
       return Counted(Count, "arc was", "arcs were") + " given by R, which the exact reading does not take";
     },
     "arc given by R", "arcs given by R"},
    {fkWordsRunTogether, true, false, hnCamOutput,
     [](std::size_t Count, const TFinding &) {
       return Counted(Count, "word was", "words were") +
              " not read as written (words run together, a tab, an expression)";
     },
     "word run together", "words run together"},
    {fkStoppedAtNul, false, false, hnNone,
     [](std::size_t, const TFinding &First) {
       return "the reading stopped at a NUL byte on line " + std::to_string(First.Line) + ": " + First.Sentence;
     },
     nullptr, nullptr},
    {fkArcCentresRelative, false, true, hnRelativeCentres, ArcsRefused, nullptr, nullptr},
    {fkArcCentresAbsolute, false, true, hnAbsoluteCentres, ArcsRefused, nullptr, nullptr},
    {fkArcRadii, false, true, hnNone, ArcsRefused, nullptr, nullptr},
    {fkOutputFeed, false, true, hnNone, [](std::size_t, const TFinding &First) { return FindingText(First); },
     nullptr, nullptr},
    // Read as the part's outline, what the tool leaves uncut changes the part: said on every run.
    {fkMaterialLeft, false, false, hnNone,
     [](std::size_t Count, const TFinding &First) {
       return Count == 1 ? First.Sentence
                         : First.Sentence + ", and " + Counted(Count - 1, "stretch more", "stretches more") +
                               " (see --check)";
     },
     nullptr, nullptr},
};

// The hint behind a warning, in the shell's words; "" when none fits the reading.
std::string HintText(THint Hint, TReading Reading, const TReadingChoice &Choice) {
  switch (Hint) {
  case hnNone: return "";
  case hnCamOutput: return Choice.CamOutput;
  case hnRelativeCentres:
    return Reading == rdExact ? "; relative centres read as absolute: " + Choice.TryCam : "";
  case hnAbsoluteCentres:
    return Reading == rdCam ? "; absolute centres read as relative: " + Choice.TryExact : "";
  }
  return "";
}

// The count of the findings of Warning's kind (what they stand for) and the first of them.
const TFinding *Tally(const TWarning &Warning, const TFindings &Findings, std::size_t &Count) {
  Count = 0;
  const TFinding *First = nullptr;
  for (const TFinding &Finding : Findings) {
    if (Finding.Kind != Warning.Kind) continue;
    if (!First) First = &Finding;
    Count += Finding.Count;
  }
  return First;
}

bool Applies(const TWarning &Warning, TReading Reading) { return !Warning.ExactReadingOnly || Reading == rdExact; }

} // namespace

std::string WarningLines(const TFindings &Findings, TReading Reading, const TReadingChoice &Choice) {
  std::string Lines;
  for (const TWarning &Warning : Warnings) {
    if (!Applies(Warning, Reading)) continue;
    std::size_t Count = 0;
    if (const TFinding *First = Tally(Warning, Findings, Count))
      Lines += "warning: " + Warning.Text(Count, *First) + HintText(Warning.Hint, Reading, Choice) + "\n";
  }
  return Lines;
}

bool ControllerRefuses(const TFindings &Findings) {
  for (const TWarning &Warning : Warnings) {
    std::size_t Count = 0;
    if (Warning.Refused && Tally(Warning, Findings, Count)) return true;
  }
  return false;
}

std::vector<std::string> RefusedLineSentences(const TFindings &Findings, TReading Reading,
                                              const TReadingChoice &Choice) {
  std::vector<std::string> Sentences;
  for (const TWarning &Warning : Warnings) {
    if (!Warning.Refused) continue;
    std::size_t Count = 0;
    if (const TFinding *First = Tally(Warning, Findings, Count))
      Sentences.push_back(Warning.Text(Count, *First) + HintText(Warning.Hint, Reading, Choice));
  }
  return Sentences;
}

std::string RefusedLinesReport(const TFindings &Findings, TReading Reading, const TReadingChoice &Choice) {
  const std::vector<std::string> Sentences = RefusedLineSentences(Findings, Reading, Choice);
  if (Sentences.empty()) return "";
  std::string Report = "The controller refuses lines of the output:\n";
  for (const std::string &Sentence : Sentences) Report += "\t" + Sentence + "\n";
  return Report;
}

std::vector<TCamHintPart> CamHintParts(const TFindings &Findings, TReading Reading) {
  std::vector<TCamHintPart> Parts;
  if (Reading != rdExact) return Parts;
  for (const TWarning &Warning : Warnings) {
    if (Warning.Hint != hnCamOutput) continue;
    std::size_t Count = 0;
    if (Tally(Warning, Findings, Count) && Count > 0)
      Parts.push_back({Count, Count == 1 ? Warning.BannerOne : Warning.BannerMany});
  }
  return Parts;
}

std::string CamReadingSentence(const TFindings &Findings, TReading Reading) {
  const std::vector<TCamHintPart> Parts = CamHintParts(Findings, Reading);
  if (Parts.empty()) return std::string();
  std::string List;
  for (std::size_t I = 0; I < Parts.size(); ++I) {
    if (I > 0) List += I + 1 == Parts.size() ? " and " : ", ";
    List += GroupedText(Parts[I].Count) + " " + Parts[I].Name;
  }
  return "This looks like CAM output, which the exact reading does not follow: it met " + List + ".";
}

} // namespace tornaline
