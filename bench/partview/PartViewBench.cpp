// Times the part view on a fragment: the preview's reading of it (for scale), the view's build
// (the part worked out and drawn once) and redraws at 20 turns, each drawn into an image as the
// window's backing store is, by the same raster painter. See README.md beside it.
// With --as-cut, the part as cut: the program simulated with a 6 mm ball from a stock of 40 mm
// (clearance 25) by the preview's reading, the cut surface's mesh made in the build and turned.
//   QT_QPA_PLATFORM=offscreen tornaline-partview-bench FRAGMENT [WIDTH HEIGHT] [--as-cut]
#include <QApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/PartView.h"
#include "run/InputPreview.h"
#include "bench/support/BenchTiming.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point From, Clock::time_point To) {
  return std::chrono::duration<double, std::milli>(To - From).count();
}


} // namespace

int main(int argc, char **argv) {
  using namespace tornaline;
  QApplication Application(argc, argv);
  const bool AsCut = argc > 2 && std::string(argv[argc - 1]) == "--as-cut";
  if (AsCut) --argc;
  if (argc != 2 && argc != 4) {
    std::fputs("usage: tornaline-partview-bench FRAGMENT [WIDTH HEIGHT] [--as-cut]\n", stderr);
    return 2;
  }
  const int Width = argc == 4 ? std::atoi(argv[2]) : 640, Height = argc == 4 ? std::atoi(argv[3]) : 480;
  TRunFields Fields;
  Fields.InputPath = argv[1];
  Fields.ClearanceText = "100";
  if (AsCut) {
    // A job a run takes: the preview simulates no cut of a job the run would refuse.
    Fields.TotalAngleText = "360";
    Fields.StepAngleText = "5";
    Fields.Header = "F300";
    Fields.ClearanceText = "25";
    Fields.ToolShape = tsBall;
    Fields.ToolDiameterText = "6";
    Fields.StockDiameterText = "40";
  }

  // What the preview does already, whichever tab is shown.
  const auto ReadFrom = Clock::now();
  const TInputPreview Input = PreviewInput(Fields);
  const auto Shape = std::make_shared<const TPreviewShape>(PreviewShape(Input.Program));
  const double Reading = Milliseconds(ReadFrom, Clock::now());
  if (AsCut && Input.Cut.Cut.Surface.Empty()) {
    std::printf("no cut: %s\n", Input.Refusal ? Input.Refusal->c_str() : "the passes cut nothing");
    return 1;
  }

  QImage Image(Width, Height, QImage::Format_ARGB32_Premultiplied);
  std::vector<double> Builds, Meshes, Redraws, RedrawsBusy;
  std::size_t Faces = 0, Points = 0, Stations = 0;
  for (int Round = 0; Round < 5; ++Round) {
    TPartView View;
    View.resize(Width, Height);
    View.Input = [&] { return TPartInput{Shape, 360.0, 5.0, nullptr, &Input, 1, Fields}; };
    if (AsCut) View.SetLook(plCut);
    const auto From = Clock::now();
    View.Follow();
    if (AsCut) View.FollowCut();
    const auto Worked = Clock::now();
    View.render(&Image);
    Builds.push_back(Milliseconds(From, Clock::now()));
    Meshes.push_back(Milliseconds(From, Worked));
    Faces = AsCut ? View.CutShown().Faces.size() : View.Mesh().Faces.size();
    Stations = View.Mesh().Stations.size();
    Points = 0;
    for (const auto &Run : View.Mesh().Meridian) Points += Run.size();
    if (Round > 0) continue;
    for (int Turn = 0; Turn < 20; ++Turn) {
      View.SetTurn({-30.0 + 18.0 * Turn, 25.0 - 4.0 * Turn, 1.0});
      const auto Start = Clock::now();
      const double Busy = ThreadMilliseconds();
      View.render(&Image);
      RedrawsBusy.push_back(ThreadMilliseconds() - Busy);
      Redraws.push_back(Milliseconds(Start, Clock::now()));
    }
  }
  std::printf("fragment:  %s: %zu items, passes 72 (360 / 5)\n", argv[1], Input.Program.size());
  std::printf("reading:   %.1f ms (the preview's reading and its flattened profile, shared with the 2D view)\n", Reading);
  if (AsCut) std::printf("part:      as cut (6 mm ball, stock 40 mm), %zu faces, view %d x %d\n", Faces, Width, Height);
  else
    std::printf("part:      %zu meridian points, %zu stations, %zu faces, view %d x %d\n", Points, Stations, Faces,
                Width, Height);
  std::printf("build:     median %.1f ms, worst %.1f ms over %zu builds (part worked out and drawn once; target 200)\n",
              Median(Builds), *std::max_element(Builds.begin(), Builds.end()), Builds.size());
  std::printf("           of which the part worked out: median %.1f ms\n", Median(Meshes));
  std::printf("redraw:    median %.1f ms, worst %.1f ms over %zu turns (target 30)\n", Median(Redraws),
              *std::max_element(Redraws.begin(), Redraws.end()), Redraws.size());
  std::printf("           processor time of the redraws: median %.1f ms, worst %.1f ms\n", Median(RedrawsBusy),
              *std::max_element(RedrawsBusy.begin(), RedrawsBusy.end()));
  const bool Met = *std::max_element(Builds.begin(), Builds.end()) < 200.0 &&
                   *std::max_element(Redraws.begin(), Redraws.end()) < 30.0;
  if (!Met) std::puts("MISSED");
  return Met ? 0 : 3;
}
