// The page's way into the engine: the run and the preview read of the command line and the
// window, with a window of its own that keeps what a run shows for the page to display.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <fstream>
#include <iterator>
#include <new>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "shape/PartMesh.h"
#include "shape/PreviewGeometry.h"
#include "shape/SpiralPath.h"
#include "base/Findings.h"
#include "base/ReadingWarnings.h"
#include "base/RunError.h"
#include "base/WindowOperations.h"
#include "generator/JobSummary.h"
#include "generator/PassCheck.h"
#include "generator/PreviewStock.h"
#include "simulation/CutMesh.h"
#include "simulation/PartStl.h"
#include "run/ConversionRun.h"
#include "run/CutRun.h"
#include "run/InputPreview.h"
#include "run/JobFields.h"

namespace tornaline {

namespace {

using emscripten::val;

// The fields the page hands over, by the key the page and its stored settings know them by.
// A new text field of TRunFields takes one line here and one in fields.js.
struct TTextField {
  const char *Key;
  std::string TRunFields::*Member;
};
const TTextField TextFields[] = {
    {"input", &TRunFields::InputPath},
    {"output", &TRunFields::OutputPath},
    {"totalAngle", &TRunFields::TotalAngleText},
    {"stepAngle", &TRunFields::StepAngleText},
    {"clearance", &TRunFields::ClearanceText},
    {"header", &TRunFields::Header},
    {"footer", &TRunFields::Footer},
    {"stockDiameter", &TRunFields::StockDiameterText},
    {"roughingDepth", &TRunFields::RoughingDepthText},
    {"stepover", &TRunFields::StepoverText},
    {"toolDiameter", &TRunFields::ToolDiameterText},
    {"toolAngle", &TRunFields::ToolAngleText},
    {"scallop", &TRunFields::ScallopText},
    {"pitch", &TRunFields::PitchText},
};

// The choices, by the words of the command line's options.
struct TChoiceField {
  const char *Key;
  void (*Set)(TRunFields &Fields, const std::string &Word);
};
const TChoiceField ChoiceFields[] = {
    {"reading", [](TRunFields &Fields, const std::string &Word) { Fields.Reading = Word == "cam" ? rdCam : rdExact; }},
    {"dialect",
     [](TRunFields &Fields, const std::string &Word) {
       Fields.Dialect = Word == "grbl" ? dlGrbl : Word == "grbl-y" ? dlGrblY : dlLinuxCnc;
     }},
    {"rotaryAxis", [](TRunFields &Fields, const std::string &Word) { Fields.Rotary.Letter = Word == "B" ? rlB : rlA; }},
    {"reverseRotary", [](TRunFields &Fields, const std::string &Word) { Fields.Rotary.Reversed = Word == "yes"; }},
    {"unwind", [](TRunFields &Fields, const std::string &Word) { Fields.Rotary.Unwind = Word == "yes"; }},
    {"tool",
     [](TRunFields &Fields, const std::string &Word) {
       Fields.ToolShape = Word == "flat" ? tsFlat : Word == "ball" ? tsBall : Word == "v" ? tsVee : tsNone;
     }},
    {"outline", [](TRunFields &Fields, const std::string &Word) { Fields.Outline = Word == "yes"; }},
    {"finish", [](TRunFields &Fields, const std::string &Word) { Fields.Finish = Word == "spiral" ? fnSpiral : fnIndexed; }},
};

TRunFields FieldsOf(const val &Given) {
  TRunFields Fields;
  Fields.ReversedChoice = "tick Reversed"; // the page's check box, as the window's
  Fields.OutlineChoice = "tick \"The fragment draws the part's outline\"";
  Fields.ReadingChoice = {"", "tick \"Read as CAM output\"", "untick \"Read as CAM output\""};
  for (const TTextField &Field : TextFields)
    if (Given.hasOwnProperty(Field.Key)) Fields.*Field.Member = Given[Field.Key].as<std::string>();
  for (const TChoiceField &Field : ChoiceFields)
    if (Given.hasOwnProperty(Field.Key)) Field.Set(Fields, Given[Field.Key].as<std::string>());
  return Fields;
}

// The preview's reading of the fields last given, kept while the fields and the fragment's bytes
// stay the same: the drawing, the part and its cut of one edit read and simulate the job once.
// (A reading that fails is not kept: its error comes again.)
unsigned PreviewReadings = 0; // how often the fields were read and simulated, for the page's tests
const TInputPreview &PreviewOf(const val &Given, const TRunFields &Fields) {
  static std::string Key;
  static std::optional<TInputPreview> Kept;
  std::string Now = val::global("JSON").call<std::string>("stringify", Given);
  Now += '\0';
  {
    std::ifstream File(Fields.InputPath, std::ios::binary);
    Now.append(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
  }
  if (!Kept || Now != Key) {
    Kept.reset();
    Key.clear();
    ++PreviewReadings;
    Kept = PreviewInput(Fields);
    Key = std::move(Now);
  }
  return *Kept;
}

// What a run shows, kept in order for the page: status texts, message boxes, the problem report.
class TPageWindow : public TWindowOperations {
public:
  void ShowMessageBox(const std::string &Text, const std::string &Caption) override {
    val Box = val::object();
    Box.set("text", Text);
    Box.set("caption", Caption);
    Messages.call<void>("push", Box);
  }
  void SetStatus(const std::string &Text) override { Statuses.call<void>("push", Text); }
  void RefreshWindow() override {}
  void RefreshStatus() override {}
  void SetInputsEnabled(bool) override {} // the page is still while the run goes on
  void ShowProblemReport(const std::string &Text, const std::string &Details) override {
    Report = Text;
    ReportDetails = Details;
  }

  val Statuses = val::array();
  val Messages = val::array();
  std::string Report;
  std::string ReportDetails;
};

const char *OutcomeWord(TRunOutcome Outcome) {
  switch (Outcome) {
  case roRefused: return "refused";
  case roFinished: return "finished";
  case roFinishedWithProblems: return "problems";
  }
  return "failed";
}

// Runs one conversion of the files in the page's file system: the outcome, the status texts in
// order, the message boxes, the problem report with the findings behind it, and the error text
// of a run that failed (as the window's standard error report shows it).
val Convert(val Given) {
  const TRunFields Fields = FieldsOf(Given);
  TPageWindow Window;
  val Result = val::object();
  try {
    const TRunResult Run = ProfileRun(Fields, Window);
    Result.set("outcome", OutcomeWord(Run.Outcome));
    Result.set("message", Run.Message);
  } catch (const std::exception &Error) {
    Result.set("outcome", "failed");
    Result.set("error", StandardErrorText(Error.what()));
  }
  Result.set("statuses", Window.Statuses);
  Result.set("messages", Window.Messages);
  Result.set("report", Window.Report);
  Result.set("details", Window.ReportDetails);
  return Result;
}

val Numbers(const std::vector<double> &Values) {
  val Array = val::global("Float64Array").new_(Values.size());
  Array.call<void>("set", val(emscripten::typed_memory_view(Values.size(), Values.data())));
  return Array;
}

// The refusal's first paragraph on one line: nothing is aborted here, the run would refuse.
std::string RefusalLine(const std::string &Refusal) {
  std::string Line = Refusal.substr(0, Refusal.find("\n\n"));
  for (char &C : Line)
    if (C == '\n') C = ' ';
  return Line;
}

// Reads the input as the window's preview does: the line under the drawing (the summary, or
// what a run would refuse), the findings and the banner's offer of the CAM reading, and the
// profile fitted into a Width by Height canvas with Margin pixels clear: its strokes in canvas
// pixels, the start, the turned part's radii, the clearance plane and the stock.
val Preview(val Given, double Width, double Height, double Margin) {
  const TRunFields Fields = FieldsOf(Given);
  val Result = val::object();
  const TInputPreview *Read = nullptr;
  try {
    Read = &PreviewOf(Given, Fields);
  } catch (const std::exception &Error) {
    Result.set("line", std::string(Error.what()));
    return Result;
  }
  const TInputPreview &Input = *Read;
  // The step a scallop height gives comes first, as the command line's --check says it.
  Result.set("line", Input.Refusal       ? RefusalLine(*Input.Refusal)
                     : Input.ScallopNote ? *Input.ScallopNote + "\n" + PreviewSummaryText(Input)
                                         : PreviewSummaryText(Input));
  Result.set("findingsTally", FindingsTally(Input.Findings));
  Result.set("findingsText", FindingsText(Input.Findings));
  Result.set("findingsCount", static_cast<double>(Input.Findings.size()));
  Result.set("camHint", CamReadingSentence(Input.Findings, Fields.Reading));

  // The fit takes in the stock's outline and the clearance plane, as the window's does.
  const TJobSettings Settings = JobOfFields(Fields).Settings;
  const TPreviewShape Shape = PreviewShape(Input.Program);
  const TPreviewStock Stock = PreviewStock(Input.Program, Settings.Stock);
  TPreviewBox Box = WithStock(Shape.Box, Stock);
  const double ClearanceZ = Settings.ZAxisClearance;
  const bool Clearance = !Shape.Points.empty() && std::isfinite(ClearanceZ);
  if (!Box.Empty && Clearance) {
    Box.MinZ = std::min(Box.MinZ, ClearanceZ);
    Box.MaxZ = std::max(Box.MaxZ, ClearanceZ);
  }
  const TViewMapping View = FitView(Box, Width, Height, Margin);
  std::vector<double> Points;
  Points.reserve(2 * Shape.Points.size());
  for (const TPreviewPoint &Point : Shape.Points) {
    Points.push_back(ScreenX(View, Point.X));
    Points.push_back(ScreenY(View, Point.Z));
  }
  val Strokes = val::array();
  for (const TPreviewStroke &Stroke : Shape.Strokes) {
    val Each = val::object();
    Each.set("begin", static_cast<double>(Stroke.Begin));
    Each.set("end", static_cast<double>(Stroke.End));
    Each.set("rapid", Stroke.Kind == skRapid);
    Strokes.call<void>("push", Each);
  }
  Result.set("points", Numbers(Points));
  Result.set("strokes", Strokes);
  Result.set("axisY", ScreenY(View, 0.0));
  Result.set("scale", View.Scale);
  if (Shape.HasStart) {
    val Start = val::object();
    Start.set("x", ScreenX(View, Shape.Start.X));
    Start.set("y", ScreenY(View, Shape.Start.Z));
    Start.set("wayX", Shape.Heading.X);
    Start.set("wayY", -Shape.Heading.Z);
    Result.set("start", Start);
  }
  // The part's outline in canvas pixels: NaN where no stroke crosses a column.
  const std::vector<double> Radii = PartRadii(Shape, View, static_cast<int>(Width));
  std::vector<double> Tops(Radii.size()), Bottoms(Radii.size());
  for (std::size_t Column = 0; Column < Radii.size(); ++Column) {
    Tops[Column] = std::isnan(Radii[Column]) ? Radii[Column] : ScreenY(View, Radii[Column]);
    Bottoms[Column] = std::isnan(Radii[Column]) ? Radii[Column] : ScreenY(View, -Radii[Column]);
  }
  Result.set("partTops", Numbers(Tops));
  Result.set("partBottoms", Numbers(Bottoms));
  // A drawing without a profile to cut has no size to tell.
  Result.set("scaleBar", Shape.HasStart ? ScaleBarLength(View, Width / 4.0) : 0.0);
  // The plane the tool rises to between passes; reached, a run would refuse.
  if (Clearance) {
    const TPassCheck &Check = Input.Summary.Check;
    val Plane = val::object();
    Plane.set("y", ScreenY(View, ClearanceZ));
    Plane.set("reached", Check.Passes && !Check.ClearsProfile);
    Result.set("clearance", Plane);
  }
  // The helix of spiral finishing seen from the side, in canvas pixels, as the window draws it.
  if (Settings.Finish == fnSpiral && Settings.Pitch > 0.0 && Settings.Stock.Given() && Shape.HasStart) {
    const TPreviewShape Spiral =
        SpiralPreviewShape(Input.Program, Settings.Pitch, Shape.Start.X, Settings.Stock.Radius());
    std::vector<double> Wave;
    Wave.reserve(2 * Spiral.Points.size());
    for (const TPreviewPoint &Point : Spiral.Points) {
      Wave.push_back(ScreenX(View, Point.X));
      Wave.push_back(ScreenY(View, Point.Z));
    }
    if (!Wave.empty()) Result.set("spiral", Numbers(Wave));
  }
  // The stock's outline and its roughing layers, across the profile, in canvas pixels.
  if (Stock.Radius > 0.0) {
    val Lines = val::object();
    Lines.set("left", ScreenX(View, Shape.Box.MinX));
    Lines.set("right", ScreenX(View, Shape.Box.MaxX));
    Lines.set("radius", ScreenY(View, Stock.Radius));
    std::vector<double> Levels;
    for (const double Level : Stock.Levels) Levels.push_back(ScreenY(View, Level));
    Lines.set("levels", Numbers(Levels));
    Result.set("stock", Lines);
  }
  return Result;
}

// A typed array of the page's own (Kind: "Float32Array", "Int32Array"...) holding Values.
template <typename T> val TypedArray(const char *Kind, const std::vector<T> &Values) {
  val Array = val::global(Kind).new_(Values.size());
  Array.call<void>("set", val(emscripten::typed_memory_view(Values.size(), Values.data())));
  return Array;
}

const char *MissingWord(TPartMissing Missing) {
  switch (Missing) {
  case pmNone: return "";
  case pmNoCut: return "noCut";
  case pmNoPass: return "noPass";
  case pmTooManyPasses: return "tooManyPasses";
  case pmNothingLeft: return "nothingLeft";
  }
  return "noCut";
}

// The part the passes turn, as the window's Part tab draws it: the mesh of the fields' angles
// and stock in model millimetres, in plain arrays: three coordinates a vertex; four corners,
// a normal, a kind (0 surface, 1 end, 2 stock) and four pass-line numbers (first, next, the
// face before the first, after the next; -1 none) a face. "missing" names why there is no part.
val PartMeshOf(val Given) {
  const TRunFields Fields = FieldsOf(Given);
  val Result = val::object();
  TPartMesh Mesh;
  try {
    const TInputPreview &Input = PreviewOf(Given, Fields);
    const TJobSettings Settings = JobOfFields(Fields).Settings;
    const TPreviewShape Shape = PreviewShape(Input.Program);
    Result.set("hasProfile", !Shape.Points.empty());
    Mesh = PartMesh(Shape, {Settings.TotalAngle, Settings.StepAngle,
                            Settings.Stock.Given() ? std::optional<double>(Settings.Stock.Radius()) : std::nullopt});
    // The helix of spiral finishing on the part, in model millimetres: where a pass at the
    // rotary's angle would cut.
    if (Settings.Finish == fnSpiral && Settings.Pitch > 0.0 && Settings.Stock.Given() && Shape.HasStart) {
      const TSpiralPath Spiral = SpiralPath(Input.Program, Settings.Pitch, Shape.Start.X, Settings.Stock.Radius(),
                                            HUGE_VAL, MostPreviewSpiralMoves);
      std::vector<float> Points;
      Points.reserve(3 * Spiral.Points.size());
      for (const TSpiralPoint &Point : Spiral.Points) {
        const double Angle = Point.Degrees * std::numbers::pi / 180.0;
        Points.insert(Points.end(), {float(Point.X), float(Point.Z * std::sin(Angle)), float(Point.Z * std::cos(Angle))});
      }
      if (!Points.empty()) {
        Result.set("spiral", TypedArray("Float32Array", Points));
        Result.set("spiralTurns", Spiral.Turns);
      }
    }
  } catch (const std::exception &) {
    Result.set("hasProfile", false); // the profile line says why

  }
  Result.set("missing", std::string(MissingWord(Mesh.Missing)));
  Result.set("passes", static_cast<double>(Mesh.Passes));
  Result.set("passesPerLine", static_cast<double>(Mesh.PassesPerLine));
  Result.set("lines", static_cast<double>(Mesh.Lines));
  Result.set("span", Mesh.Span);
  Result.set("closed", Mesh.Closed);
  Result.set("minX", Mesh.MinX);
  Result.set("maxX", Mesh.MaxX);
  Result.set("maxR", Mesh.MaxR);
  std::vector<float> Vertices;
  Vertices.reserve(3 * Mesh.Vertices.size());
  for (const TPartVertex &V : Mesh.Vertices) Vertices.insert(Vertices.end(), {float(V.X), float(V.Y), float(V.Z)});
  std::vector<std::uint32_t> Corners;
  std::vector<float> Normals;
  std::vector<std::uint8_t> Kinds;
  std::vector<std::int32_t> Lines;
  Corners.reserve(4 * Mesh.Faces.size());
  Normals.reserve(3 * Mesh.Faces.size());
  Kinds.reserve(Mesh.Faces.size());
  Lines.reserve(4 * Mesh.Faces.size());
  for (const TPartFace &Face : Mesh.Faces) {
    Corners.insert(Corners.end(), Face.Corners.begin(), Face.Corners.end());
    Normals.insert(Normals.end(), {float(Face.Normal.X), float(Face.Normal.Y), float(Face.Normal.Z)});
    Kinds.push_back(static_cast<std::uint8_t>(Face.Kind));
    Lines.insert(Lines.end(), {Face.FirstLine, Face.NextLine, Face.BeforeFirst, Face.AfterNext});
  }
  Result.set("vertices", TypedArray("Float32Array", Vertices));
  Result.set("corners", TypedArray("Uint32Array", Corners));
  Result.set("normals", TypedArray("Float32Array", Normals));
  Result.set("kinds", TypedArray("Uint8Array", Kinds));
  Result.set("lineNumbers", TypedArray("Int32Array", Lines));
  if (Mesh.HasStart) {
    val Start = val::object();
    Start.set("x", Mesh.Start.X);
    Start.set("y", Mesh.Start.Y);
    Start.set("z", Mesh.Start.Z);
    Start.set("wayX", Mesh.Heading.X);
    Start.set("wayZ", Mesh.Heading.Z);
    Result.set("start", Start);
  }
  return Result;
}

// The cut of the job the fields give, as the preview simulated it, and the step of its passes;
// none when nothing is read, without a tool, or when the run would refuse the job (Why says so).
struct TPageCut {
  const TJobCut *Cut = nullptr; // the kept preview's
  double StepAngle = 0.0;
  bool HasProfile = false;
  std::string Why; // "noTool", "refused", "noCut"
};

TPageCut PageCutOf(const val &Given) {
  const TRunFields Fields = FieldsOf(Given);
  TPageCut Page;
  try {
    const TInputPreview &Input = PreviewOf(Given, Fields);
    Page.HasProfile = !PreviewShape(Input.Program).Points.empty();
    const TJobSettings Settings = PreviewJob(Fields, Input).Settings;
    Page.StepAngle = Settings.StepAngle;
    if (Settings.Tool.Shape == tsNone) Page.Why = "noTool";
    else if (Input.Refusal) Page.Why = "refused";
    else if (Input.Cut.Cut.Surface.Empty()) Page.Why = "noCut";
    else Page.Cut = &Input.Cut;
  } catch (const std::exception &) {
    Page.Why = "noCut"; // the profile line says why
  }
  return Page;
}

// The part as the simulated passes leave it, for the Part tab's "As cut": the window's mesh of
// the cut surface in the arrays of partMesh (kind 0 the surface, 1 a flat end; no pass lines),
// with each face's colour level ("levels", CutNoPart where no part lies under it), the colour
// of each level from -CutLevels to CutLevels and of no part after them ("levelColours", three
// bytes each), the ramps' full scales in mm (and whether there is nothing on either) and the
// `cut:` line. "missing" says why there is
// none: "noTool", "refused" (the summary line gives the refusal), "noCut".
val CutMeshOf(val Given) {
  const TRunFields Fields = FieldsOf(Given);
  val Result = val::object();
  const TPageCut Page = PageCutOf(Given);
  const TJobCut *Cut = Page.Cut;
  const TCutMesh Mesh = Cut ? CutMesh(Cut->Cut.Surface, Cut->Part, Page.StepAngle, Cut->Span) : TCutMesh();
  Result.set("hasProfile", Page.HasProfile);
  Result.set("missing", Mesh.Empty() ? (Page.Why.empty() ? std::string("noCut") : Page.Why) : std::string());
  Result.set("closed", true);
  Result.set("span", 360.0);
  Result.set("passes", 0.0);
  Result.set("lines", 0.0);
  Result.set("passesPerLine", 1.0);
  Result.set("minX", Mesh.MinX);
  Result.set("maxX", Mesh.MaxX);
  Result.set("maxR", Mesh.MaxR);
  Result.set("leftScale", Mesh.LeftScale);
  Result.set("cutScale", Mesh.CutScale);
  Result.set("nothingLeft", Mesh.Measures.MostLeft < CutNothing);
  Result.set("nothingCut", Mesh.Measures.DeepestCut < CutNothing);
  Result.set("line", Cut ? Cut->Line : std::string());
  std::vector<float> Vertices;
  Vertices.reserve(3 * Mesh.Vertices.size());
  for (const auto &V : Mesh.Vertices) Vertices.insert(Vertices.end(), V.begin(), V.end());
  std::vector<std::uint32_t> Corners;
  std::vector<float> Normals;
  std::vector<std::uint8_t> Kinds;
  std::vector<std::int8_t> Levels;
  Corners.reserve(4 * Mesh.Faces.size());
  Normals.reserve(3 * Mesh.Faces.size());
  for (const TCutFace &Face : Mesh.Faces) {
    Corners.insert(Corners.end(), Face.Corners.begin(), Face.Corners.end());
    Normals.insert(Normals.end(), Face.Normal.begin(), Face.Normal.end());
    Kinds.push_back(static_cast<std::uint8_t>(Face.Kind));
    Levels.push_back(FaceLevel(Mesh, Face));
  }
  const std::vector<std::int32_t> Lines(4 * Mesh.Faces.size(), -1);
  std::vector<std::uint8_t> Colours;
  for (int Level = -CutLevels; Level <= CutLevels + 1; ++Level) {
    const auto Colour = CutLevelColour(Level > CutLevels ? CutNoPart : Level);
    Colours.insert(Colours.end(), Colour.begin(), Colour.end());
  }
  Result.set("vertices", TypedArray("Float32Array", Vertices));
  Result.set("corners", TypedArray("Uint32Array", Corners));
  Result.set("normals", TypedArray("Float32Array", Normals));
  Result.set("kinds", TypedArray("Uint8Array", Kinds));
  Result.set("lineNumbers", TypedArray("Int32Array", Lines));
  Result.set("levels", TypedArray("Int8Array", Levels));
  Result.set("levelColours", TypedArray("Uint8Array", Colours));
  Result.set("cutLevels", CutLevels);
  Result.set("noPart", static_cast<int>(CutNoPart));
  return Result;
}

// The part as the simulated passes leave it as binary STL, the bytes --stl writes ("bytes"), or
// "missing" as cutMesh says it, or "tooLarge" when the file would not fit in the page's memory.
val CutStlOf(val Given) {
  val Result = val::object();
  const TPageCut Page = PageCutOf(Given);
  if (!Page.Cut) {
    Result.set("missing", Page.Why.empty() ? std::string("noCut") : Page.Why);
    Result.set("hasProfile", Page.HasProfile);
    return Result;
  }
  try {
    const std::string Bytes = PartStl(Page.Cut->Cut.Surface, Page.Cut->Cut.Exact.get());
    val Array = val::global("Uint8Array").new_(Bytes.size());
    Array.call<void>("set", val(emscripten::typed_memory_view(Bytes.size(), reinterpret_cast<const std::uint8_t *>(Bytes.data()))));
    Result.set("bytes", Array);
  } catch (const std::bad_alloc &) {
    Result.set("tooLarge", true); // a long wavy part: millions of triangles
  }
  return Result;
}

std::string DefaultOutputNameOf(std::string InputPath) { return DefaultOutputName(InputPath); }

} // namespace

EMSCRIPTEN_BINDINGS(tornaline) {
  emscripten::function("convert", &Convert);
  emscripten::function("preview", &Preview);
  emscripten::function("defaultOutputName", &DefaultOutputNameOf);
  emscripten::function("partMesh", &PartMeshOf);
  emscripten::function("cutMesh", &CutMeshOf);
  emscripten::function("cutStl", &CutStlOf);
  emscripten::function("previewReadings", +[] { return PreviewReadings; });
}

} // namespace tornaline
