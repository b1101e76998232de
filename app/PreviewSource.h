#pragma once
// What the preview shows for the fields as they stand. The input is read again only when its
// path, its modification time or the reading chosen changes; the angle fields, the header, the
// footer and the controller change the summary alone, worked out again on the program already read.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "shape/PreviewGeometry.h"
#include "shape/SpiralPath.h"
#include "run/ConversionRun.h"
#include "run/InputPreview.h"

namespace tornaline {

enum TPreviewStatus : std::uint8_t {
  psNoInput,    // the input field is empty
  psMissing,    // no file by that name (or a folder)
  psUnreadable, // the file is there but cannot be read; Message says why
  psRead,       // Input and Shape hold the reading
};

struct TPreviewSource {
  // Reads the input the way a run would; the tests count the reads through it.
  std::function<TInputPreview(const TRunFields &Fields)> ReadInput = PreviewInput;

  TPreviewStatus Status = psNoInput;
  std::string Message;
  TInputPreview Input; // the last reading; Refusal, Summary and the job's findings follow the fields
  // Counts the readings and the summaries worked out again (each with its simulated cut): a view
  // that keeps what it made of them knows by it when they changed.
  std::uint64_t Summaries = 0;
  TFindings LineFindings; // the reading's findings about lines of the file
  std::shared_ptr<const TPreviewShape> Shape = std::make_shared<const TPreviewShape>();
  std::shared_ptr<const TPreviewShape> OutlineShape; // read as the part's outline: the fragment itself
  // With spiral finishing, its helix over what was read (at most MostPreviewSpiralMoves moves),
  // for the pitch and the stock radius it was worked out for; none otherwise.
  std::shared_ptr<const TSpiralPath> Spiral;
  double SpiralPitch = 0.0, SpiralRadius = 0.0;

  // What the last reading came from.
  std::string ReadPath;
  std::filesystem::file_time_type ReadTime{};
  TReading ReadAs = rdExact;
  // The tool it was read for: the tip path over an outline is part of what was read.
  TTool ReadTool = {};
  bool ReadOutline = false;
};

// Brings Source up to date with Fields; true when the file was read again.
bool FollowFields(TPreviewSource &Source, const TRunFields &Fields);

} // namespace tornaline
