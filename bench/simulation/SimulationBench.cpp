// Times the cut simulation of a fragment's program: the program written by the generator
// into memory as a run writes it, then simulated over and over (one thread, the process's
// own processor time). See run.sh beside it.
//   tornaline-simulation-bench FRAGMENT [--tool flat|ball|v] [--diameter D] [--stock-radius R]
//                              [--clearance Z] [--step DEG] [--roughing DEPTH] [--pitch P] [--runs N]
// With --pitch, the finishing is a spiral of P mm a turn (its helix's moves turn the rotary axis).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "base/InputLines.h"
#include "base/OutputLines.h"
#include "base/ProblemReport.h"
#include "generator/GenerateProfile.h"
#include "reader/LineScanner.h"
#include "reader/ReaderState.h"
#include "simulation/CutSimulation.h"
#include "simulation/PartStl.h"
#include "bench/support/BenchTiming.h"

namespace {


} // namespace

int main(int argc, char **argv) {
  using namespace tornaline;
  if (argc < 2) {
    std::fputs("usage: tornaline-simulation-bench FRAGMENT [--tool flat|ball|v] [--diameter D] [--stock-radius R]"
               " [--clearance Z] [--step DEG] [--roughing DEPTH] [--pitch P] [--runs N]\n",
               stderr);
    return 2;
  }
  TTool Tool{tsBall, 6.0, 90.0};
  double StockRadius = 20.0, Clearance = 25.0, Step = 5.0, Roughing = 0.0, Pitch = 0.0;
  int Runs = 11;
  for (int Index = 2; Index + 1 < argc; Index += 2) {
    const std::string Name = argv[Index];
    const char *Value = argv[Index + 1];
    if (Name == "--tool") Tool.Shape = !std::strcmp(Value, "flat") ? tsFlat : !std::strcmp(Value, "v") ? tsVee : tsBall;
    else if (Name == "--diameter") Tool.Diameter = std::atof(Value);
    else if (Name == "--stock-radius") StockRadius = std::atof(Value);
    else if (Name == "--clearance") Clearance = std::atof(Value);
    else if (Name == "--step") Step = std::atof(Value);
    else if (Name == "--roughing") Roughing = std::atof(Value);
    else if (Name == "--pitch") Pitch = std::atof(Value);
    else if (Name == "--runs") Runs = std::atoi(Value);
  }

  TInputLines Lines;
  LoadLines(argv[1], Lines);
  TParsedProgram Program;
  TProblemList Problems;
  TReaderState State;
  TSilentWindow Window;
  ReadProgram(Lines, Program, Problems, State, Window);
  TOutputLines Output;
  const TStock Stock{Roughing > 0.0 || Pitch > 0.0 ? 2.0 * StockRadius : 0.0, Roughing};
  TJobSettings Job;
  Job.StepAngle = Step;
  Job.ZAxisClearance = Clearance;
  Job.Header = "F300";
  Job.Stock = Stock;
  Job.Tool = Tool;
  if (Pitch > 0.0) {
    Job.Finish = fnSpiral;
    Job.Pitch = Pitch;
    TProblemList Unused;
    WriteProgram(Program, FormatPasses(Program, Job), Job, Unused, Output);
  } else {
    GenerateProfile(Program, Problems, Output, 360.0, Step, Clearance, "F300", "M2", dlLinuxCnc, {}, Stock);
  }
  const std::string_view Text = Output.Text();

  TCutSettings Settings;
  Settings.Tool = Tool;
  Settings.StockRadius = StockRadius;
  Settings.StepAngle = Step;
  std::vector<double> Times;
  TCutResult Result;
  for (int Run = 0; Run < Runs; ++Run) {
    Result = {}; // the last run's grid handed back before the clock starts
    const double Start = ThreadMilliseconds();
    Result = SimulateCut(Text, Settings);
    Times.push_back(ThreadMilliseconds() - Start);
  }
  const TCutSurface &Surface = Result.Surface;
  float Lowest = Surface.Radii.empty() ? 0.0f : *std::min_element(Surface.Radii.begin(), Surface.Radii.end());
  std::printf("program:    %zu bytes, %zu lines\n", Text.size(),
              static_cast<std::size_t>(std::count(Text.begin(), Text.end(), '\n')));
  std::printf("grid:       %zu columns (%.4f mm) x %zu rows (%.4f deg)\n", Surface.Columns.Count,
              Surface.Columns.StepX, Surface.Rows, Surface.RowAngle);
  std::printf("cuts:       %zu runs of feed moves laid, %zu worked out; lowest radius %.4f\n", Result.Passes,
              Result.Shapes, Lowest);
  std::printf("simulation: median %.1f ms over %d runs (min %.1f)\n", Median(Times), Runs,
              *std::min_element(Times.begin(), Times.end()));

  // As a run simulates: the writer's lines fed to the simulation as they are written, the
  // pass blocks known by where they lie, no text of the program kept.
  const TProfilePasses Passes =
      Pitch > 0.0 ? FormatPasses(Program, Job) : FormatPasses(Program, 360.0, Step, Clearance, dlLinuxCnc, Stock);
  std::vector<double> FedTimes;
  TCutResult Fed;
  for (int Run = 0; Run < Runs; ++Run) {
    Fed = {};
    const double Start = ThreadMilliseconds();
    TCutFeed Feed(Settings);
    TProblemList Unused;
    WriteProgram(Program, Passes, Job, Unused, Feed);
    Fed = Feed.Finish();
    FedTimes.push_back(ThreadMilliseconds() - Start);
  }
  std::printf("as written: median %.1f ms over %d runs (min %.1f), the same grid: %s\n", Median(FedTimes), Runs,
              *std::min_element(FedTimes.begin(), FedTimes.end()),
              Fed.Surface.Radii == Surface.Radii ? "yes" : "NO");

  // The part as STL, its creased cells filled in from the rays (what --stl writes).
  std::vector<double> StlTimes;
  std::size_t Bytes = 0;
  for (int Run = 0; Run < std::min(Runs, 5); ++Run) {
    const double Start = ThreadMilliseconds();
    Bytes = PartStl(Fed.Surface, Fed.Exact.get()).size();
    StlTimes.push_back(ThreadMilliseconds() - Start);
  }
  std::printf("stl:        median %.1f ms over %d runs, %zu triangles\n", Median(StlTimes),
              static_cast<int>(StlTimes.size()), (Bytes - 84) / 50);
  return 0;
}
