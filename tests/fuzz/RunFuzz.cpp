// Fuzzes a whole run as a user makes one: the first bytes of the input choose the options, one
// byte each, the rest is the fragment. The fragment is converted by ProfileRun into a file and
// read again by PreviewInput; the preview's shape, its fit into a view and the part mesh are
// then built from what the preview read. Any crash, hang, leak or undefined behaviour is a
// finding, and so is a run and a preview that disagree: the refusal, the output's size and
// lines against the summary's, the findings; or a number no controller reads in the output; or
// a stroke, radius column or face that points outside what it belongs to; or a simulated cut
// the run and the preview see otherwise, or an STL that is not whole.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "shape/PartMesh.h"
#include "shape/PreviewGeometry.h"
#include "generator/PreviewStock.h"
#include "generator/JobSummary.h"
#include "base/Findings.h"
#include "base/RunError.h"
#include "base/WindowOperations.h"
#include "run/ConversionRun.h"
#include "run/InputPreview.h"
#include "run/JobFields.h"

using namespace tornaline;

namespace {

// The view the preview is fitted into, as the window's panel or the page's canvas gives it.
struct TView {
  double Width = 640.0, Height = 480.0, Margin = 12.0;
};

struct TFuzzRun {
  TRunFields Fields;
  TView View;
  bool WantsStl = false;
};

// Small tables, so that a run stays small: a handful of passes and layers at most, or a refusal.
template <class T, std::size_t N> const T &Pick(const T (&Table)[N], std::uint8_t Byte) { return Table[Byte % N]; }

void ChooseReading(TFuzzRun &Run, std::uint8_t Byte) {
  Run.Fields.Reading = Byte & 1 ? rdCam : rdExact;
  Run.Fields.CheckInput = (Byte & 2) == 0;
}

void ChooseDialect(TFuzzRun &Run, std::uint8_t Byte) {
  const TDialect Dialects[] = {dlLinuxCnc, dlGrbl, dlGrblY};
  Run.Fields.Dialect = Pick(Dialects, Byte);
}

void ChooseRotary(TFuzzRun &Run, std::uint8_t Byte) {
  Run.Fields.Rotary = {Byte & 1 ? rlB : rlA, (Byte & 2) != 0, (Byte & 4) != 0};
}

void ChooseAngles(TFuzzRun &Run, std::uint8_t Byte) {
  struct TAngles {
    const char *Total, *Step;
  };
  // The first rows are the common jobs; then the refusals: below 0, none, no step, no number.
  // (A step that gives more than a million passes is refused after a million additions, some
  // 20 ms under the sanitizers, a fifth of the fuzzer's time for one row: the tests of the
  // fields have it.)
  const TAngles Angles[] = {{"15", "5"},   {"360", "120"}, {"0.0001", "1"}, {"10", "10"},   {"90", "30"},
                            {"720", "90"}, {"20", "7"},    {"45", "45.5"},  {"15", "-5"},   {"-15", "5"},
                            {"", ""},      {"15", "0"},    {"15", "abc"},   {"1e400", "5"}, {"30", "7.5"},
                            {"0", "5"}};
  Run.Fields.TotalAngleText = Pick(Angles, Byte).Total;
  Run.Fields.StepAngleText = Pick(Angles, Byte).Step;
}

void ChooseClearance(TFuzzRun &Run, std::uint8_t Byte) {
  const char *Clearances[] = {"10",   "",   "100000", "-5",  "0.5", "99999999999999", "1000000000000000",
                              "abc",  "50", "20.00004", "1e3", "0"};
  Run.Fields.ClearanceText = Pick(Clearances, Byte);
}

void ChooseHeaderAndFooter(TFuzzRun &Run, std::uint8_t Byte) {
  const char *Headers[] = {"F300", "", "F100 G1", "(a header)", "G0 Y5", "F300\nG0", "S1000 M3", "F1e400"};
  const char *Footers[] = {"M2", "", "M30", "G0 X0", "M2\r"};
  Run.Fields.Header = Pick(Headers, Byte & 7);
  Run.Fields.Footer = Pick(Footers, Byte >> 3);
}

void ChooseStockDiameter(TFuzzRun &Run, std::uint8_t Byte) {
  // A few layers at most: a stock of 200 or 10000 gives dozens to thousands of layers, each
  // formatted and checked, some 20 ms a run under the sanitizers; one of 1e14 is refused.
  const char *Diameters[] = {"", "", "40", "20", "0", "-5", "1e14", "0.001", "abc"};
  Run.Fields.StockDiameterText = Pick(Diameters, Byte);
}

void ChooseRoughingDepth(TFuzzRun &Run, std::uint8_t Byte) {
  // (A depth whose layers give more than a million passes is refused after counting them,
  // as slow a run for a fuzzer: the refusals' table of the input check's tests has it.)
  const char *Depths[] = {"", "", "0", "5", "7.5", "-1", "abc", "100"};
  Run.Fields.RoughingDepthText = Pick(Depths, Byte);
}

void ChooseStepover(TFuzzRun &Run, std::uint8_t Byte) {
  // (A stepover that gives more than a million passes, as the step angle's: the fields' tests.)
  const char *Stepovers[] = {"", "", "", "20", "5", "-2", "1000", "abc"};
  Run.Fields.StepoverText = Pick(Stepovers, Byte);
}

void ChooseView(TFuzzRun &Run, std::uint8_t Byte) {
  const double Sizes[] = {640, 0, 1, 2, 17, 320, 1920, 4000};
  const double Margins[] = {12, 0, 40, 1000};
  Run.View = {Pick(Sizes, Byte & 7), Pick(Sizes, (Byte >> 3) & 7), Pick(Margins, Byte >> 6)};
}

void ChooseTool(TFuzzRun &Run, std::uint8_t Byte) {
  static const TToolShape Shapes[] = {tsNone, tsFlat, tsBall, tsVee};
  static const char *const Diameters[] = {"6", "3", "0.5", "40", "", "0", "-2", "1e-9"};
  static const char *const Angles[] = {"", "90", "60", "170", "179.9999", "0"};
  Run.Fields.ToolShape = Pick(Shapes, Byte & 3);
  Run.Fields.ToolDiameterText = Pick(Diameters, (Byte >> 2) & 7);
  Run.Fields.ToolAngleText = Pick(Angles, Byte >> 5);
}

void ChooseOutline(TFuzzRun &Run, std::uint8_t Byte) { Run.Fields.Outline = (Byte & 1) != 0; }

// Spiral finishing, with a pitch among the common ones and those refused (none, 0, below 0, no
// number, so small that it asks for too many moves).
void ChooseFinish(TFuzzRun &Run, std::uint8_t Byte) {
  static const char *const Pitches[] = {"2", "50", "", "0", "-1", "abc", "1e-7", "10"};
  Run.Fields.Finish = Byte & 1 ? fnSpiral : fnIndexed;
  Run.Fields.PitchText = Pick(Pitches, Byte >> 1);
}

// The scallop height in place of the step (most often none), and the STL of the simulated part.
void ChooseScallop(TFuzzRun &Run, std::uint8_t Byte) {
  static const char *const Scallops[] = {"", "", "", "", "0.05", "0.5", "0", "-1", "1e-12", "abc", "3", "0.001"};
  Run.Fields.ScallopText = Pick(Scallops, Byte & 15);
  Run.WantsStl = (Byte & 16) != 0;
}

// One byte an option, in this order, at the head of the input. A new option is one more entry
// here; until
// then its byte chooses nothing, so the inputs found so far keep their meaning.
using TChoose = void (*)(TFuzzRun &Run, std::uint8_t Byte);
constexpr std::size_t OptionBytes = 16;
const TChoose Options[OptionBytes] = {
    ChooseReading,       ChooseDialect,       ChooseRotary,   ChooseAngles, ChooseClearance,
    ChooseHeaderAndFooter, ChooseStockDiameter, ChooseRoughingDepth, ChooseStepover, ChooseView,
    ChooseTool,          ChooseOutline,       ChooseFinish, ChooseScallop,
    // free for the options still to come
};

[[noreturn]] void Fail(const std::string &What) {
  std::fprintf(stderr, "%s\n", What.c_str());
  std::abort();
}

// A folder of this process's own, in memory where the system has one: each job of a parallel
// run writes its own files.
const std::string &Folder() {
  static const std::string Made = [] {
    std::string Template = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/run-fuzz-XXXXXX");
    if (!mkdtemp(Template.data())) Fail("no folder for the fuzzer's files");
    return Template;
  }();
  return Made;
}

std::string ReadWhole(const std::string &Path) {
  std::ifstream File(Path, std::ios::binary);
  std::ostringstream Text;
  Text << File.rdbuf();
  return Text.str();
}

// What a written file holds, read in pieces (a run may write hundreds of megabytes): its size,
// its CR LF lines, and whether "NAN" or "INF" stands in a line outside its comments, a number no
// controller reads.
struct TWritten {
  std::uint64_t Bytes = 0, Lines = 0;
  bool NoNumber = false;
};

TWritten ReadWritten(const std::string &Path) {
  TWritten Written;
  std::ifstream File(Path, std::ios::binary);
  std::vector<char> Piece(1 << 22);
  std::size_t Held = 0; // the bytes of a line begun in the piece before
  char Before = 0;      // the byte before the piece
  // The text in whole lines, searched with the C library's own (uninstrumented) loops: a run
  // may write gigabytes. A "NAN" or "INF" found is then looked at in its line.
  const auto Look = [&](const char *Text, std::size_t Size) {
    for (const char *At = Text; (At = static_cast<const char *>(std::memchr(At, '\n', Size - (At - Text)))); ++At)
      if ((At > Text ? At[-1] : Before) == '\r') ++Written.Lines;
    for (const char *Word : {"NAN", "INF"})
      for (const char *At = Text; (At = static_cast<const char *>(memmem(At, Size - (At - Text), Word, 3))); ++At) {
        const char *Line = At;
        while (Line > Text && Line[-1] != '\n') --Line;
        int Depth = 0;
        for (const char *C = Line; C < At; ++C) {
          if (*C == '(') ++Depth;
          if (*C == ')' && Depth > 0) --Depth;
        }
        if (Depth == 0) Written.NoNumber = true;
      }
  };
  while (File) {
    File.read(Piece.data() + Held, static_cast<std::streamsize>(Piece.size() - Held));
    const std::size_t Got = static_cast<std::size_t>(File.gcount()), Size = Held + Got;
    Written.Bytes += Got;
    if (Size == 0) break;
    // Up to the last line's end (all of it at the file's end, or when a line fills the piece).
    std::size_t Whole = Size;
    if (File && Size == Piece.size()) {
      const void *End = memrchr(Piece.data(), '\n', Size);
      if (End) Whole = static_cast<std::size_t>(static_cast<const char *>(End) - Piece.data()) + 1;
    }
    Look(Piece.data(), Whole);
    Before = Piece[Whole - 1];
    Held = Size - Whole;
    std::memmove(Piece.data(), Piece.data() + Whole, Held);
  }
  return Written;
}

void ExpectTheRunThePreviewSaid(const TFuzzRun &Run, const TRunResult &Result, const TInputPreview &Preview,
                                bool Written, const TWritten &Output) {
  if (Preview.Refusal) {
    if (Result.Outcome != roRefused || Result.Message != *Preview.Refusal || Written)
      Fail("the preview said the run refuses with\n" + *Preview.Refusal + "\nthe run gave\n" + Result.Message);
    return;
  }
  if (Result.Outcome == roRefused || !Written) Fail("the run refused what the preview did not:\n" + Result.Message);
  if (Output.Bytes != Preview.Summary.OutputBytes || Output.Lines != Preview.Summary.OutputLines)
    Fail("the summary counts " + std::to_string(Preview.Summary.OutputBytes) + " bytes in " +
         std::to_string(Preview.Summary.OutputLines) + " lines, the run wrote " + std::to_string(Output.Bytes) +
         " in " + std::to_string(Output.Lines));
  if (Result.CutLine != Preview.Cut.Line)
    Fail("the run's cut was\n" + Result.CutLine + "\nthe preview's\n" + Preview.Cut.Line);
  if (Run.Fields.CheckInput && FindingsText(Result.Findings) != FindingsText(Preview.Findings))
    Fail("the run found\n" + FindingsText(Result.Findings) + "the preview found\n" + FindingsText(Preview.Findings));
  if (Output.NoNumber) Fail("the output holds a number no controller reads");
}

// The preview's line, drawing and part as the page and the window make them.
void DrawThePreview(const TFuzzRun &Run, const TInputPreview &Preview) {
  const TJobSettings Settings = JobOfFields(Run.Fields).Settings;
  if (!Preview.Refusal && SummaryText(Preview.Summary).empty()) Fail("a summary without a word");
  const TPreviewShape Shape = PreviewShape(Preview.Program);
  for (const TPreviewStroke &Stroke : Shape.Strokes)
    if (!(Stroke.Begin < Stroke.End && Stroke.End <= Shape.Points.size())) Fail("a stroke outside the points");
  const TPreviewStock Stock = PreviewStock(Preview.Program, Settings.Stock);
  TPreviewBox Box = WithStock(Shape.Box, Stock);
  if (!Box.Empty && std::isfinite(Settings.ZAxisClearance)) {
    Box.MinZ = std::fmin(Box.MinZ, Settings.ZAxisClearance);
    Box.MaxZ = std::fmax(Box.MaxZ, Settings.ZAxisClearance);
  }
  const TViewMapping View = FitView(Box, Run.View.Width, Run.View.Height, Run.View.Margin);
  const int Columns = static_cast<int>(Run.View.Width);
  const std::vector<double> Radii = PartRadii(Shape, View, Columns);
  if (Radii.size() != static_cast<std::size_t>(Columns)) Fail("a radius for other columns than the view's");
  for (const double Radius : Radii)
    if (Radius < 0.0) Fail("a radius below the axis");
  (void)ScaleBarLength(View, Run.View.Width / 4.0);

  const std::optional<double> StockRadius = Stock.Radius > 0.0 ? std::optional<double>(Stock.Radius) : std::nullopt;
  const TPartMesh Mesh = PartMesh(Shape, {Settings.TotalAngle, Settings.StepAngle, StockRadius});
  if (Mesh.PassStations.size() != Mesh.Stations.size()) Fail("pass stations for other stations");
  for (const TPartFace &Face : Mesh.Faces) {
    for (const std::uint32_t Corner : Face.Corners)
      if (Corner >= Mesh.Vertices.size()) Fail("a face's corner outside the vertices");
    for (const std::int32_t Beside : {Face.BeforeFirst, Face.AfterNext})
      if (Beside >= static_cast<std::int64_t>(Mesh.Faces.size())) Fail("a face's neighbour outside the faces");
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  TFuzzRun Run;
  for (std::size_t I = 0; I < OptionBytes; ++I)
    if (Options[I]) Options[I](Run, I < Size ? Data[I] : 0);
  const std::size_t Skip = Size < OptionBytes ? Size : OptionBytes;
  const std::string Input = Folder() + "/in.nc", Output = Folder() + "/out.nc", Stl = Folder() + "/part.stl";
  {
    std::ofstream File(Input, std::ios::binary | std::ios::trunc);
    File.write(reinterpret_cast<const char *>(Data + Skip), static_cast<std::streamsize>(Size - Skip));
  }
  std::remove(Output.c_str());
  std::remove(Stl.c_str());
  Run.Fields.InputPath = Input;
  Run.Fields.OutputPath = Output;
  if (Run.WantsStl) Run.Fields.StlPath = Stl;

  TSilentWindow Window; // the run's result carries what it showed
  TRunResult Result;
  TInputPreview Preview;
  // Only "Invalid floating point operation" may stop them, a code number too large to
  // truncate, and then both alike: the run's files and memory are never at fault here.
  std::string RunError, PreviewError;
  try {
    Result = ProfileRun(Run.Fields, Window);
  } catch (const TRunError &Error) {
    RunError = Error.what();
  }
  try {
    Preview = PreviewInput(Run.Fields);
  } catch (const TRunError &Error) {
    PreviewError = Error.what();
  }
  // A run that the fields refuse reads nothing, and so meets no code number the preview may.
  const std::optional<std::string> FieldRefusal = JobOfFields(Run.Fields).Refusal;
  if (RunError.empty() && !PreviewError.empty() && FieldRefusal && Result.Outcome == roRefused &&
      Result.Message == *FieldRefusal)
    RunError = PreviewError;
  if (RunError != PreviewError) Fail("the run failed with \"" + RunError + "\", the preview with \"" + PreviewError + "\"");
  if (!RunError.empty()) {
    if (RunError != "Invalid floating point operation") Fail("the run failed: " + RunError);
    if (access(Output.c_str(), F_OK) == 0) Fail("a failed run left its output");
    return 0;
  }
  const bool Written = access(Output.c_str(), F_OK) == 0;
  const TWritten Text = Written ? ReadWritten(Output) : TWritten();
  std::remove(Output.c_str());
  // The STL comes with the output, whole: its triangle count and its size agree.
  const bool StlWritten = access(Stl.c_str(), F_OK) == 0;
  if (StlWritten != (Written && Run.WantsStl)) Fail("an STL without its output, or an output without its STL");
  if (StlWritten) {
    const std::string Part = ReadWhole(Stl);
    std::uint32_t Count = 0;
    if (Part.size() >= 84) std::memcpy(&Count, Part.data() + 80, 4);
    if (Part.size() < 84 || Part.size() != 84 + 50 * static_cast<std::size_t>(Count)) Fail("an STL not whole");
    std::remove(Stl.c_str());
  }
  ExpectTheRunThePreviewSaid(Run, Result, Preview, Written, Text);
  DrawThePreview(Run, Preview);
  return 0;
}
