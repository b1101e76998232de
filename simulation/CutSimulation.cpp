#include "simulation/CutSimulation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <numbers>
#include <unordered_map>

#include "generator/RotaryAxis.h"
#include "generator/ToolTravel.h"
#include "simulation/SweptRows.h"
#include <memory>

namespace tornaline {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double Degree = std::numbers::pi / 180.0;
// Arcs are cut as chords that stray no further than this inside them.
constexpr double ArcSagitta = 0.0005;
// A pass angle that lies this close to a row is on it (written angles carry four decimals).
constexpr double OnRow = 1e-4;
// The most rows a grid may hold. A build may set fewer, as the fuzzers do: the rows are then
// further apart, cut the same way.
#ifndef TORNALINE_MOST_ROWS
#define TORNALINE_MOST_ROWS 14400
#endif
constexpr std::size_t MostRows = TORNALINE_MOST_ROWS;
// The most chords an arc is cut as; a build may set fewer, as the fuzzers do (the chords then
// stray further inside a large arc).
#ifndef TORNALINE_MOST_ARC_CHORDS
#define TORNALINE_MOST_ARC_CHORDS 1000000
#endif
constexpr double MostArcChords = TORNALINE_MOST_ARC_CHORDS;
// The most pieces of a helix gathered before they are cut.
constexpr std::size_t MostHelixPieces = std::size_t{1} << 20;
// The most of a helix's pieces kept after they are cut (32 bytes each).
constexpr std::size_t MostKeptHelixPieces = std::size_t{1} << 22;

// ---- Reading the program --------------------------------------------------------------

// One run of feed moves with no rapid and no turn of the rotary axis between them.
struct TPath {
  std::vector<TPathPiece> Pieces;
};

enum TEventKind : std::uint8_t { ekCut, ekRapid };

// What a stretch of lines does at the angle it is laid at. Line counts from the stretch's
// first line, 0 for it.
struct TEvent {
  TEventKind Kind = ekCut;
  std::size_t Line = 0;
  std::uint32_t Path = 0; // ekCut
  TPathPiece Rapid;       // ekRapid: from (X0, Z0) to (X1, Z1)
};

// The lines between two turns of the rotary axis, read once for every text and starting state
// (every pass of one direction and layer reads the same).
struct TChunk {
  std::string_view Body;
  TToolState Before, After; // the rotary axis's position left out: these lines never move it
  std::vector<TEvent> Events;
  std::size_t Lines = 0;
  TUnfollowed Unfollowed = ufNone;
  std::size_t UnfollowedLine = 0;
};

enum TStepKind : std::uint8_t {
  skChunk,  // a chunk's events
  skCut,    // a path (a feed move written with the rotary word)
  skRapid,  // a rapid written with the rotary word that does not turn it
  skTurn,   // a rapid that turns the rotary axis
  skSpiral, // a feed move or arc that turns it
};

struct TStep {
  TStepKind Kind = skChunk;
  std::uint32_t Index = 0; // the chunk or the path
  std::size_t Line = 0;    // the first line, from 1
  double Angle = 0.0;      // the rotary axis's, degrees
  TToolMove Move;          // skRapid, skTurn, skSpiral
};

bool Quiet(const TLineWords &Words) {
  return Words.Motion < 0 && Words.Setting < 0 && !Words.MachineCoords && !Words.Plane && !Words.Distance &&
         !Words.Centres && !Words.Units && !Words.ScalingOff && !Words.HasX && !Words.HasY && !Words.HasZ &&
         !Words.HasA && !Words.HasB;
}

bool HasRotaryWord(const TLineWords &Words, char Letter) {
  return Letter == 'A' ? Words.HasA : Letter == 'B' ? Words.HasB : Words.HasY;
}

std::string_view LineAt(std::string_view Text, std::size_t Start, std::size_t End) {
  std::string_view Line = Text.substr(Start, End - Start);
  if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
  return Line;
}

// Hashes that find a chunk or a path met before; equality is always checked in full.
std::uint64_t Mix(std::uint64_t Hash, std::uint64_t Value) {
  Hash ^= Value + 0x9e3779b97f4a7c15ULL + (Hash << 6) + (Hash >> 2);
  return Hash;
}

std::uint64_t DoubleBits(double Value) {
  std::uint64_t Bits = 0;
  std::memcpy(&Bits, &Value, sizeof Bits);
  return Bits;
}

std::uint64_t StateHash(const TToolState &Tool) {
  std::uint64_t Hash = 0;
  for (const double Value : {Tool.X, Tool.Z, Tool.OffsetX, Tool.OffsetZ, Tool.Y, Tool.OffsetY})
    Hash = Mix(Hash, DoubleBits(Value));
  return Mix(Hash, static_cast<std::uint64_t>(Tool.Motion + 8 * Tool.Plane) ^ (Tool.Incremental ? 1u << 12 : 0u) ^
                       (Tool.IncrementalCentres ? 1u << 13 : 0u) ^ (Tool.KnownX ? 1u << 14 : 0u) ^
                       (Tool.KnownZ ? 1u << 15 : 0u) ^ (Tool.Inch ? 1u << 16 : 0u) ^ (Tool.Scaled ? 1u << 17 : 0u));
}

// A chunk's text is compared whole; its length and its ends are enough to find it.
std::uint64_t TextHash(std::string_view Text) {
  const std::size_t Edge = std::min<std::size_t>(Text.size(), 96);
  std::uint64_t Hash = std::hash<std::string_view>{}(Text.substr(0, Edge));
  Hash = Mix(Hash, std::hash<std::string_view>{}(Text.substr(Text.size() - Edge)));
  return Mix(Hash, Text.size());
}

// The chords of an arc (or of the spiral of unequal radii a controller turns) from the
// move's start to its end. They are worked out from the arc's lower end in X (then Z) both
// ways along it, so that a pass and the pass back along the same arc cut the same chords.
void ArcChords(const TToolMove &Move, std::vector<TPathPiece> &Pieces) {
  const bool Back = Move.FromX > Move.X || (Move.FromX == Move.X && Move.FromZ > Move.Z);
  TToolMove Arc = Move;
  if (Back) {
    std::swap(Arc.FromX, Arc.X);
    std::swap(Arc.FromZ, Arc.Z);
    Arc.Clockwise = !Arc.Clockwise;
  }
  const TArcSweep Sweep = ArcSweep(Arc.Clockwise, Arc.FromX, Arc.FromZ, Arc.X, Arc.Z, Arc.CX, Arc.CZ);
  const double Radius = std::max(Sweep.StartRadius, Sweep.EndRadius);
  const double Chord = Radius > ArcSagitta ? 2.0 * std::acos(1.0 - ArcSagitta / Radius) : 2.0 * std::numbers::pi;
  // A radius so large that no chord angle is left (1 - sagitta / radius rounds to 1), over an
  // arc of no sweep (its ends on one ray from the centre), asks for 0 / 0 chords: one, the
  // straight way the arc goes.
  const double Chords = std::ceil(Sweep.Sweep / Chord);
  const std::size_t Count = Chords > 1.0 ? static_cast<std::size_t>(std::fmin(Chords, MostArcChords)) : 1;
  const std::size_t From = Pieces.size();
  double X = Arc.FromX, Z = Arc.FromZ;
  for (std::size_t Index = 1; Index <= Count; ++Index) {
    double NextX = Arc.X, NextZ = Arc.Z;
    if (Index < Count) {
      const double Along = static_cast<double>(Index) / static_cast<double>(Count);
      const double Angle = Sweep.StartAngle + (Arc.Clockwise ? -1.0 : 1.0) * Sweep.Sweep * Along;
      const double R = Sweep.StartRadius + (Sweep.EndRadius - Sweep.StartRadius) * Along;
      NextX = Arc.CX + R * std::cos(Angle);
      NextZ = Arc.CZ + R * std::sin(Angle);
    }
    Pieces.push_back({X, Z, NextX, NextZ});
    X = NextX;
    Z = NextZ;
  }
  if (!Back) return;
  std::reverse(Pieces.begin() + static_cast<std::ptrdiff_t>(From), Pieces.end());
  for (std::size_t Index = From; Index < Pieces.size(); ++Index) {
    TPathPiece &Piece = Pieces[Index];
    Piece = {Piece.X1, Piece.Z1, Piece.X0, Piece.Z0};
  }
}

// A piece the same whichever way the tool runs along it: from its lower end in X (then Z).
TPathPiece Ordered(const TPathPiece &Piece) {
  if (Piece.X0 < Piece.X1 || (Piece.X0 == Piece.X1 && Piece.Z0 <= Piece.Z1)) return Piece;
  return {Piece.X1, Piece.Z1, Piece.X0, Piece.Z0};
}

// Decimal fractions repeat in a double's low bits: every bit of the words is stirred into
// every bit of the hash (the finaliser of splitmix64).
std::uint64_t Stirred(std::uint64_t Value) {
  Value = (Value ^ (Value >> 30)) * 0xbf58476d1ce4e5b9ULL;
  Value = (Value ^ (Value >> 27)) * 0x94d049bb133111ebULL;
  return Value ^ (Value >> 31);
}

struct TPieceHash {
  std::size_t operator()(const TPathPiece &Piece) const {
    std::uint64_t Hash = 0;
    for (const double Value : {Piece.X0, Piece.Z0, Piece.X1, Piece.Z1}) Hash = Stirred(Hash ^ DoubleBits(Value));
    return static_cast<std::size_t>(Hash);
  }
};

} // namespace

// The program's lines into steps as they are written: each stretch between turns of the
// rotary axis read once (the passes repeat them) and each path kept once. A pass block given
// again (the same text, from the same tool state) is known by where its text lies, unread.
class TCutReader {
public:
  explicit TCutReader(char Letter) : Letter(Letter) {
    Tool.Plane = 17; // a controller's own start: the program sets G18
    Tool.KnownX = Tool.KnownZ = false;
  }

  // One line, without its line end.
  void Line(std::string_view Line) {
    const TLineWords Words = ReadLineWords(Line);
    if (HasRotaryWord(Words, Letter)) {
      Turn(Words);
      return;
    }
    std::string Text(Line);
    Text += "\r\n";
    if (Quiet(Words)) AddTail(Text, 1);
    else AddBody(Text, false);
  }

  // Lines that end in LF (the last may have none); the text stays alive until the reading ends.
  void Text(std::string_view Text) {
    if (Text.empty() || KnownBlock(Text)) return;
    const bool Fresh = !HasBody() && TailLines == 0;
    std::size_t Pos = 0;
    bool Turned = false;
    NextUpper = NextLower = std::string_view::npos;
    while (Pos < Text.size()) {
      std::size_t Start = Text.size(), End = Text.size();
      TLineWords Words;
      const bool Turns = NextTurnLine(Text, Pos, Start, End, Words);
      Segment(Text.substr(Pos, Start - Pos));
      if (!Turns) break;
      Turned = true;
      Turn(Words);
      Pos = End;
    }
    // A block with no turn in it, read from a fresh stretch: known by its place next time.
    if (Fresh && !Turned && HasBody() && !OwnedBody && View.data() == Text.data()) {
      TBlock &Block = Blocks[NextBlock];
      NextBlock = (NextBlock + 1) % std::size(Blocks);
      Block = {Text.data(), Text.size(), View.size(), TailText, TailLines, NoChunk};
      PendingBlock = &Block;
    }
  }

  // The end of the program.
  void Finish() { Lines = Flush() - 1; }

  char Letter;
  TToolState Tool;
  std::vector<TChunk> Chunks;
  std::vector<TPath> Paths;
  std::vector<TStep> Steps;
  TUnfollowed Unfollowed = ufNone;
  std::size_t UnfollowedLine = 0;
  std::size_t Lines = 0; // once finished

private:
  static constexpr std::uint32_t NoChunk = 0xffffffffu;

  // A block of text met before, where it lies: its body (up to its trailing quiet lines),
  // those lines, and the chunk it was read into.
  struct TBlock {
    const char *Data = nullptr;
    std::size_t Size = 0, BodySize = 0;
    std::string Tail;
    std::size_t TailLines = 0;
    std::uint32_t Chunk = NoChunk;
  };

  bool HasBody() const { return OwnedBody ? !Owned.empty() : !View.empty(); }
  std::string_view Body() const { return OwnedBody ? std::string_view(Owned) : View; }

  // The block given again at the start of a stretch, from the state it was read from.
  bool KnownBlock(std::string_view Text) {
    if (HasBody() || TailLines > 0) return false;
    TToolState Key = Tool;
    Key.Angle = Key.OffsetAngle = 0.0;
    for (const TBlock &Block : Blocks) {
      if (Block.Data != Text.data() || Block.Size != Text.size() || Block.Chunk == NoChunk) continue;
      if (!(Chunks[Block.Chunk].Before == Key)) continue;
      View = Text.substr(0, Block.BodySize);
      TailText = Block.Tail;
      TailLines = Block.TailLines;
      PendingChunk = Block.Chunk;
      return true;
    }
    return false;
  }

  // Lines with no turn among them: the quiet lines at their end (comments that name the next
  // pass) are kept apart, out of the chunk, unless more of the stretch follows them.
  void Segment(std::string_view Lines) {
    std::size_t BodyEnd = Lines.size(), Tail = 0;
    while (BodyEnd > 0) {
      std::size_t LineEnd = BodyEnd;
      if (Lines[LineEnd - 1] == '\n') --LineEnd;
      std::size_t Start = LineEnd;
      while (Start > 0 && Lines[Start - 1] != '\n') --Start;
      if (!Quiet(ReadLineWords(LineAt(Lines, Start, LineEnd)))) break;
      BodyEnd = Start;
      ++Tail;
    }
    AddBody(Lines.substr(0, BodyEnd), true);
    AddTail(Lines.substr(BodyEnd), Tail);
  }

  // Lines that end in a motion or a setting. Kept: where they lie, when they start the stretch.
  void AddBody(std::string_view Lines, bool Kept) {
    if (Lines.empty()) return;
    PendingChunk = NoChunk;
    PendingBlock = nullptr;
    if (!HasBody() && TailLines == 0 && Kept) {
      View = Lines;
      OwnedBody = false;
      return;
    }
    if (!OwnedBody) {
      Owned.assign(View);
      OwnedBody = true;
    }
    Owned += TailText;
    Owned += Lines;
    TailText.clear();
    TailLines = 0;
  }

  void AddTail(std::string_view Lines, std::size_t Count) {
    if (Count == 0) return;
    TailText += Lines;
    TailLines += Count;
  }

  // The stretch read: its chunk a step; the next line's number.
  std::size_t Flush() {
    std::size_t Next = StretchLine;
    if (HasBody()) {
      std::uint32_t Chunk = PendingChunk;
      if (Chunk != NoChunk) {
        const double Angle = Tool.Angle, OffsetAngle = Tool.OffsetAngle;
        Tool = Chunks[Chunk].After;
        Tool.Angle = Angle;
        Tool.OffsetAngle = OffsetAngle;
      } else {
        Chunk = ChunkOf();
      }
      if (PendingBlock) PendingBlock->Chunk = Chunk;
      Steps.push_back({skChunk, Chunk, StretchLine, Tool.Angle, {}});
      Next += Chunks[Chunk].Lines;
    }
    Next += TailLines;
    View = {};
    Owned.clear();
    OwnedBody = false;
    TailText.clear();
    TailLines = 0;
    PendingChunk = NoChunk;
    PendingBlock = nullptr;
    return Next;
  }

  void Turn(const TLineWords &Words) {
    const std::size_t Line = Flush();
    TurnLine(Words, Line);
    StretchLine = Line + 1;
  }

  // The next line of Text at or after Pos that holds the rotary axis's word: [Start, End), End
  // past its line break. The letter is looked for first, then its line read.
  bool NextTurnLine(std::string_view Text, std::size_t Pos, std::size_t &Start, std::size_t &End, TLineWords &Words) {
    const char Upper = Letter, Lower = static_cast<char>(Letter - 'A' + 'a');
    while (Pos < Text.size()) {
      const std::size_t Found =
          std::min(FindFrom(Text, Upper, Pos, NextUpper), FindFrom(Text, Lower, Pos, NextLower));
      if (Found >= Text.size()) return false;
      std::size_t LineStart = Found;
      while (LineStart > Pos && Text[LineStart - 1] != '\n') --LineStart;
      const std::size_t Break = Text.find('\n', Found);
      const std::size_t LineEnd = Break == std::string_view::npos ? Text.size() : Break;
      const std::size_t Next = Break == std::string_view::npos ? Text.size() : Break + 1;
      Words = ReadLineWords(LineAt(Text, LineStart, LineEnd));
      if (HasRotaryWord(Words, Letter)) {
        Start = LineStart;
        End = Next;
        return true;
      }
      Pos = Next;
    }
    return false;
  }

  static std::size_t FindFrom(std::string_view Text, char Wanted, std::size_t Pos, std::size_t &Next) {
    if (Next != std::string_view::npos && Next >= Pos) return Next;
    const void *Hit = std::memchr(Text.data() + Pos, Wanted, Text.size() - Pos);
    Next = Hit ? static_cast<std::size_t>(static_cast<const char *>(Hit) - Text.data()) : Text.size();
    return Next;
  }

  void Note(TUnfollowed Kind, std::size_t Line) {
    if (Unfollowed != ufNone) return;
    Unfollowed = Kind;
    UnfollowedLine = Line;
  }

  // Why a move cannot be followed, or ufNone.
  static TUnfollowed Fault(const TToolMove &Move, const TToolState &After) {
    for (const double Value : {Move.X, Move.Z, Move.Y, Move.Rotary, Move.CX, Move.CZ})
      if (!std::isfinite(Value)) return ufNoNumber;
    if (After.Inch) return ufInch;
    if (After.Scaled) return ufScaled;
    if (Move.Kind == mkArc && After.Plane != 18) return ufPlane;
    if (Move.Kind != mkRapid && (Move.Y != 0.0 || Move.FromY != 0.0)) return ufOffAxis;
    return ufNone;
  }

  // The stretch's chunk: one met before (the same text from the same state), or read now, its
  // text kept when it was gathered here rather than lying in the program's own blocks.
  std::uint32_t ChunkOf() {
    const std::string_view Text = Body();
    TToolState Key = Tool;
    const double Angle = Tool.Angle, OffsetAngle = Tool.OffsetAngle;
    Key.Angle = Key.OffsetAngle = 0.0;
    const std::uint64_t Hash = Mix(TextHash(Text), StateHash(Key));
    const auto [First, Last] = Known.equal_range(Hash);
    for (auto Entry = First; Entry != Last; ++Entry) {
      const TChunk &Chunk = Chunks[Entry->second];
      if (Chunk.Body == Text && Chunk.Before == Key) {
        Tool = Chunk.After;
        Tool.Angle = Angle;
        Tool.OffsetAngle = OffsetAngle;
        return Entry->second;
      }
    }
    std::string_view Kept = Text;
    if (OwnedBody) {
      Texts.push_back(std::move(Owned));
      Owned = std::string();
      Kept = Texts.back();
    }
    TChunk Chunk{Kept, Key, Key, {}, 0, ufNone, 0};
    ReadChunk(Chunk);
    Tool = Chunk.After;
    Tool.Angle = Angle;
    Tool.OffsetAngle = OffsetAngle;
    Chunks.push_back(std::move(Chunk));
    const std::uint32_t Index = static_cast<std::uint32_t>(Chunks.size() - 1);
    Known.emplace(Hash, Index);
    return Index;
  }

  // Every line of a chunk stepped as the controller steps it.
  void ReadChunk(TChunk &Chunk) {
    TToolState &State = Chunk.After;
    std::vector<TPathPiece> Pieces;
    std::size_t PathLine = 0;
    std::size_t Pos = 0, Line = 0;
    const auto Close = [&] {
      if (Pieces.empty()) return;
      Chunk.Events.push_back({ekCut, PathLine, PathOf(Pieces), {}});
      Pieces.clear();
    };
    while (Pos < Chunk.Body.size()) {
      const std::size_t Break = Chunk.Body.find('\n', Pos);
      const std::size_t End = Break == std::string_view::npos ? Chunk.Body.size() : Break;
      const TToolMove Move = StepTool(ReadLineWords(LineAt(Chunk.Body, Pos, End)), State, Letter);
      Pos = Break == std::string_view::npos ? Chunk.Body.size() : Break + 1;
      const std::size_t ThisLine = Line++;
      if (Move.Kind == mkNone) continue;
      if (const TUnfollowed Kind = Fault(Move, State); Kind != ufNone) {
        if (Chunk.Unfollowed == ufNone) {
          Chunk.Unfollowed = Kind;
          Chunk.UnfollowedLine = ThisLine;
        }
        Close();
        continue;
      }
      if (!Move.Placed) continue;
      if (Move.Kind == mkRapid) {
        Close();
        Chunk.Events.push_back({ekRapid, ThisLine, 0, {Move.FromX, Move.FromZ, Move.X, Move.Z}});
        continue;
      }
      if (Pieces.empty()) PathLine = ThisLine;
      if (Move.Kind == mkFeed) Pieces.push_back({Move.FromX, Move.FromZ, Move.X, Move.Z});
      else ArcChords(Move, Pieces);
    }
    Close();
    Chunk.Lines = Line;
  }

  std::uint32_t PathOf(std::vector<TPathPiece> Pieces) {
    for (TPathPiece &Piece : Pieces) Piece = Ordered(Piece);
    const std::string_view Bytes(reinterpret_cast<const char *>(Pieces.data()), Pieces.size() * sizeof(TPathPiece));
    const std::uint64_t Hash = std::hash<std::string_view>{}(Bytes);
    const auto [First, Last] = KnownPaths.equal_range(Hash);
    for (auto Entry = First; Entry != Last; ++Entry)
      if (Paths[Entry->second].Pieces == Pieces) return Entry->second;
    Paths.push_back({std::move(Pieces)});
    const std::uint32_t Index = static_cast<std::uint32_t>(Paths.size() - 1);
    KnownPaths.emplace(Hash, Index);
    return Index;
  }

  // A line with the rotary word: a turn, a turn while cutting, or a move at the angle it keeps.
  void TurnLine(const TLineWords &Words, std::size_t Line) {
    const TToolMove Move = StepTool(Words, Tool, Letter);
    if (Move.Kind == mkNone) return;
    if (const TUnfollowed Kind = Fault(Move, Tool); Kind != ufNone) {
      Note(Kind, Line);
      return;
    }
    if (!Move.Placed) return;
    const bool Turning = Move.Rotary != Move.FromRotary;
    if (Move.Kind == mkRapid) {
      Steps.push_back({Turning ? skTurn : skRapid, 0, Line, Move.Rotary, Move});
      return;
    }
    if (Turning) {
      Steps.push_back({skSpiral, 0, Line, Move.Rotary, Move});
      return;
    }
    std::vector<TPathPiece> Pieces;
    if (Move.Kind == mkFeed) Pieces.push_back({Move.FromX, Move.FromZ, Move.X, Move.Z});
    else ArcChords(Move, Pieces);
    Steps.push_back({skCut, PathOf(Pieces), Line, Move.Rotary, Move});
  }

  // The stretch being gathered: its body where it lies (View) or gathered here (Owned), the
  // quiet lines after it, the chunk it is known to be, the block it comes from.
  std::string_view View;
  std::string Owned;
  bool OwnedBody = false;
  std::string TailText;
  std::size_t TailLines = 0;
  std::uint32_t PendingChunk = NoChunk;
  TBlock *PendingBlock = nullptr;
  std::size_t StretchLine = 1;
  TBlock Blocks[4];
  std::size_t NextBlock = 0;
  std::deque<std::string> Texts; // the chunks' texts gathered here
  std::unordered_multimap<std::uint64_t, std::uint32_t> Known, KnownPaths;
  std::size_t NextUpper = std::string_view::npos, NextLower = std::string_view::npos;
};

namespace {

// ---- The grid and the cut -------------------------------------------------------------

// A path's cut at the rows from its own angle out to the tool's reach: worked out once, laid
// at every angle the path is cut at. A pass and the pass back share most of their pieces: the
// shape of what they share is worked out once, as the start of both.
struct TShape {
  bool Ready = false;
  TSweptPath Swept;         // the path's pieces (its own, apart from the shared, with a base)
  std::size_t First = 0, Last = 0;
  bool Reaches = false;
  double ReachDegrees = 0.0;
  std::size_t Rows = 0;
  int Base = -1;            // the shared pieces' shape
  TSweptShape Cut;
};

struct TBase {
  std::vector<std::uint32_t> Members;
  TSweptPath Swept;
  bool Ready = false;
  TSweptShape Cut;
};

class TCutter {
public:
  TCutter(const TCutSettings &Settings, TCutReader &Program)
      : Settings(Settings), Program(Program), Tool(ToolBodyOf(Settings.Tool)) {}

  TCutResult Run() {
    TCutResult Result;
    Shapes.resize(Program.Paths.size());
    MakeGrid(Result.Surface);
    if (Result.Surface.Empty()) return Finish(Result);
    Surface = &Result.Surface;
    Part = PartRadii(Settings.Part, Surface->Columns);
    HighestMaterial = Surface->OuterRadius;
    for (const double Radius : Part) HighestMaterial = std::fmax(HighestMaterial, Radius);
    PlanShapes();
    for (const TStep &Step : Program.Steps) Replay(Step);
    LayHelix();
    KeepExact(Result);
    return Finish(Result);
  }

private:
  TCutResult &Finish(TCutResult &Result) {
    Result.RapidCut = FirstRapidCut;
    Result.RapidCuts = RapidCuts;
    Result.Passes = Laid;
    Result.Shapes = Worked;
    Result.Lines = Program.Lines;
    Result.Unfollowed = Program.Unfollowed;
    Result.UnfollowedLine = Program.UnfollowedLine;
    for (const TStep &Step : Program.Steps) {
      if (Step.Kind != skChunk) continue;
      const TChunk &Chunk = Program.Chunks[Step.Index];
      if (Chunk.Unfollowed == ufNone) continue;
      if (Result.Unfollowed == ufNone || Step.Line + Chunk.UnfollowedLine < Result.UnfollowedLine) {
        Result.Unfollowed = Chunk.Unfollowed;
        Result.UnfollowedLine = Step.Line + Chunk.UnfollowedLine;
      }
      break;
    }
    return Result;
  }

  // The paths as laid, for the cut on rays between the grid's points: the program's paths at
  // the angles their passes stand at, the helix's pieces at the rows they were laid at.
  void KeepExact(TCutResult &Result) {
    if (KeptHelixPieces > MostKeptHelixPieces) return;
    std::vector<TLaidPath> Laid(Program.Paths.size());
    const auto At = [&](std::uint32_t Path, double Angle) { Laid[Path].Angles.push_back(Angle); };
    for (const TStep &Step : Program.Steps) {
      if (Step.Kind == skCut) At(Step.Index, Step.Angle);
      if (Step.Kind != skChunk) continue;
      for (const TEvent &Event : Program.Chunks[Step.Index].Events)
        if (Event.Kind == ekCut) At(Event.Path, Step.Angle);
    }
    for (std::size_t Index = 0; Index < Laid.size(); ++Index)
      if (!Laid[Index].Angles.empty()) Laid[Index].Pieces = Program.Paths[Index].Pieces;
    for (std::size_t Row = 0; Row < KeptHelix.size(); ++Row)
      if (!KeptHelix[Row].empty()) Laid.push_back({std::move(KeptHelix[Row]), {Surface->RowDegrees(Row)}});
    KeptHelix.clear();
    Result.Exact = std::make_shared<const TRayCut>(Tool, Surface->OuterRadius, std::move(Laid));
  }

  // The grid: columns over the X the tool reaches; rows on every pass angle, and as many
  // between as keep the surface within GridTolerance of the cut between them.
  void MakeGrid(TCutSurface &Grid) {
    double FirstX = Infinity, LastX = -Infinity, HighestZ = 0.0;
    bool NegativeAngle = false, AngleSeen = false;
    const auto Extend = [&](const TPathPiece &Piece) {
      FirstX = std::fmin(FirstX, std::fmin(Piece.X0, Piece.X1));
      LastX = std::fmax(LastX, std::fmax(Piece.X0, Piece.X1));
      HighestZ = std::fmax(HighestZ, std::fmax(Piece.Z0, Piece.Z1));
    };
    std::vector<bool> Used(Program.Paths.size(), false);
    for (const TStep &Step : Program.Steps) {
      if (!AngleSeen && Step.Angle != 0.0) {
        AngleSeen = true;
        NegativeAngle = Step.Angle < 0.0;
      }
      if (Step.Kind == skChunk) {
        for (const TEvent &Event : Program.Chunks[Step.Index].Events)
          if (Event.Kind == ekCut) Used[Event.Path] = true;
      } else if (Step.Kind == skCut) {
        Used[Step.Index] = true;
      } else if (Step.Kind == skSpiral) {
        std::vector<TPathPiece> Pieces;
        SpiralPieces(Step.Move, Pieces);
        for (const TPathPiece &Piece : Pieces) Extend(Piece);
      }
    }
    for (std::size_t Index = 0; Index < Used.size(); ++Index)
      if (Used[Index])
        for (const TPathPiece &Piece : Program.Paths[Index].Pieces) Extend(Piece);
    Grid.NegativeAngles = NegativeAngle;
    double Outer = Settings.StockRadius;
    if (!(Outer > 0.0))
      for (const TPartRadius &Point : Settings.Part) Outer = std::fmax(Outer, Point.Radius);
    if (!(Outer > 0.0)) Outer = HighestZ;
    Grid.OuterRadius = Outer;
    if (!(FirstX <= LastX) || !(Outer > 0.0)) return;

    // Rows: the stock's own roundness at its outer radius, and the tool's edge between passes
    // there (a ball's arc; a flat's or a V-bit's edge, straight across a straight path, bends
    // along a sloping one: as much as a ball's). A V-bit's cut across the angle bends much
    // more where its tip follows an arc steeper than its edge: rows three times closer.
    double RowLimit = 2.0 * std::acos(1.0 - std::fmin(GridTolerance / Outer, 1.0)) / Degree;
    if (Tool.Shape != tsNone) RowLimit = std::fmin(RowLimit, std::sqrt(8.0 * GridTolerance * Tool.Radius) / Outer / Degree);
    if (Tool.Shape == tsVee) RowLimit /= 3.0;
    double RowAngle = 360.0 / std::ceil(360.0 / RowLimit);
    const double Step = Settings.StepAngle;
    if (Step > 0.0 && std::isfinite(Step)) {
      // Even: a row halfway between two passes, where their scallop peaks.
      const double Parts = 2.0 * std::ceil(std::fmax(Step / RowLimit, 1.0) / 2.0 - 1e-9);
      RowAngle = std::fmin(Step, 360.0) / Parts;
    }
    if (360.0 / RowAngle > static_cast<double>(MostRows)) {
      RowAngle = 360.0 / static_cast<double>(MostRows);
      CappedRows = true;
    }
    Grid.RowAngle = RowAngle;
    Grid.Rows = static_cast<std::size_t>(std::ceil(360.0 / RowAngle - 1e-9));

    // Columns on whole multiples of the spacing from X 0: the corners of a path drawn on round
    // numbers (and a flat end mill's edges beside them) fall on columns, where the surface's
    // creases stand.
    const double Reach = Tool.Radius;
    const double From = FirstX - Reach, To = LastX + Reach;
    // Three columns at least, whatever the rows leave of the cells: with two, the spacing below
    // would divide by nothing and the columns stand nowhere.
    const double MostColumns = std::fmax(3.0, std::floor(static_cast<double>(Settings.MostCells) / Grid.Rows));
    const double Fine = Settings.ColumnStep > 0.0 ? Settings.ColumnStep : 0.05;
    const double Spacing = Fine * std::fmax(1.0, std::ceil((To - From) / (MostColumns - 2.0) / Fine));
    const double Start = std::floor(From / Spacing) * Spacing;
    const std::size_t Count = static_cast<std::size_t>(std::fmax(std::ceil((To - Start) / Spacing - 1e-9), 1.0)) + 1;
    Grid.Columns = {Start, Spacing, Count};
    Grid.Radii.assign(Grid.Rows * Count, static_cast<float>(Outer));
  }

  void Replay(const TStep &Step) {
    // A helix is cut whole before what follows it: a rapid after it meets what it left.
    if (Step.Kind != skSpiral) LayHelix();
    switch (Step.Kind) {
    case skChunk:
      for (const TEvent &Event : Program.Chunks[Step.Index].Events) {
        if (Event.Kind == ekCut) Lay(Event.Path, Step.Angle);
        else CheckRapid(Event.Rapid, Step.Angle, Step.Angle, Step.Line + Event.Line);
      }
      return;
    case skCut:
      Lay(Step.Index, Step.Angle);
      return;
    case skRapid:
    case skTurn:
      CheckRapid({Step.Move.FromX, Step.Move.FromZ, Step.Move.X, Step.Move.Z}, Step.Move.FromRotary,
                 Step.Move.Rotary, Step.Line);
      return;
    case skSpiral:
      Spiral(Step.Move);
      return;
    }
  }

  // Where each path is cut, how far it reaches, and which pairs of paths share most of
  // their pieces (a pass and the pass after it, back along the same path).
  void PlanShapes() {
    std::vector<std::uint32_t> Order;
    std::vector<bool> Seen(Program.Paths.size(), false);
    const auto Use = [&](std::uint32_t Path) {
      if (!Seen[Path]) Order.push_back(Path);
      Seen[Path] = true;
    };
    for (const TStep &Step : Program.Steps) {
      if (Step.Kind == skCut) Use(Step.Index);
      if (Step.Kind != skChunk) continue;
      for (const TEvent &Event : Program.Chunks[Step.Index].Events)
        if (Event.Kind == ekCut) Use(Event.Path);
    }
    for (const std::uint32_t Path : Order) {
      TShape &Shape = Shapes[Path];
      TSweptPath Span; // the path's extent alone
      for (const TPathPiece &Piece : Program.Paths[Path].Pieces) {
        const double Low = std::max(std::min(Piece.Z0, Piece.Z1), 0.0);
        if (Span.Pieces.empty()) {
          Span.Pieces.push_back(Piece);
          Span.FirstX = Piece.X0;
          Span.LastX = Piece.X1;
          Span.LowestZ = Low;
        }
        Span.FirstX = std::min(Span.FirstX, Piece.X0);
        Span.LastX = std::max(Span.LastX, Piece.X1);
        Span.LowestZ = std::min(Span.LowestZ, Low);
      }
      Shape.Reaches = PathColumns(Tool, Span, Surface->Columns, Shape.First, Shape.Last);
      // Beyond the angle at which the stock's outer radius lies a tool's radius beside its
      // axis, a pass cuts under material only (the walls of its groove stand above): what it
      // cuts there shows only where a pass nearer that angle has cut down to it, and that pass
      // cuts it itself.
      const double Open = std::min(PathReachSine(Tool, Span), Tool.Radius / Surface->OuterRadius);
      Shape.ReachDegrees = std::asin(std::min(Open, 1.0)) / Degree;
      Shape.Rows = static_cast<std::size_t>(std::floor(Shape.ReachDegrees / Surface->RowAngle + 1e-9)) + 1;
    }
    for (std::size_t Index = 1; Index < Order.size(); ++Index) {
      const std::uint32_t A = Order[Index - 1], B = Order[Index];
      if (Shapes[A].Base >= 0 || !Shapes[A].Reaches || !Shapes[B].Reaches) continue;
      Share(A, B);
    }
  }

  void Share(std::uint32_t A, std::uint32_t B) {
    const std::vector<TPathPiece> &PiecesA = Program.Paths[A].Pieces, &PiecesB = Program.Paths[B].Pieces;
    // A's pieces counted in a table of open addresses (the pieces are many, the table is used once).
    std::size_t Size = 1;
    while (Size < 2 * PiecesA.size()) Size *= 2;
    std::vector<std::uint32_t> Slots(Size, 0xffffffffu), Counts(PiecesA.size(), 0);
    const TPieceHash Hash;
    const auto Slot = [&](const TPathPiece &Piece) {
      std::size_t At = Hash(Piece) & (Size - 1);
      while (Slots[At] != 0xffffffffu && !(PiecesA[Slots[At]] == Piece)) At = (At + 1) & (Size - 1);
      return At;
    };
    for (std::uint32_t Index = 0; Index < PiecesA.size(); ++Index) {
      const std::size_t At = Slot(PiecesA[Index]);
      if (Slots[At] == 0xffffffffu) Slots[At] = Index;
      ++Counts[Slots[At]];
    }
    std::vector<TPathPiece> Shared, OwnA, OwnB;
    for (const TPathPiece &Piece : PiecesB) {
      const std::size_t At = Slot(Piece);
      if (Slots[At] != 0xffffffffu && Counts[Slots[At]] > 0) {
        --Counts[Slots[At]];
        Shared.push_back(Piece);
      } else {
        OwnB.push_back(Piece);
      }
    }
    if (2 * Shared.size() < std::max(PiecesA.size(), PiecesB.size())) return;
    for (std::uint32_t Index = 0; Index < PiecesA.size(); ++Index) {
      std::uint32_t &Left = Counts[Slots[Slot(PiecesA[Index])]];
      if (Left == 0) continue;
      --Left;
      OwnA.push_back(PiecesA[Index]);
    }
    Bases.push_back({{A, B}, SweptPathOf(Tool, Surface->Columns, Shared), false, {}});
    Shapes[A].Base = Shapes[B].Base = static_cast<int>(Bases.size() - 1);
    Shapes[A].Swept = SweptPathOf(Tool, Surface->Columns, OwnA);
    Shapes[B].Swept = SweptPathOf(Tool, Surface->Columns, OwnB);
  }

  TShape &ShapeOf(std::uint32_t PathIndex) {
    TShape &Shape = Shapes[PathIndex];
    if (Shape.Ready || !Shape.Reaches) return Shape;
    Shape.Ready = true;
    ++Worked;
    const double RowAngle = Surface->RowAngle * Degree;
    const double Top = Surface->OuterRadius;
    const std::size_t Width = Shape.Last - Shape.First + 1;
    if (Shape.Base < 0) {
      Shape.Swept = SweptPathOf(Tool, Surface->Columns, Program.Paths[PathIndex].Pieces);
      Shape.Cut = SweptShapeOf(Tool, Shape.Swept, Surface->Columns, Shape.First, Width, Shape.Rows, RowAngle, Top,
                               nullptr, false);
      return Shape;
    }
    TBase &Base = Bases[static_cast<std::size_t>(Shape.Base)];
    if (!Base.Ready) {
      Base.Ready = true;
      std::size_t First = Shape.First, Last = Shape.Last, Rows = Shape.Rows;
      for (const std::uint32_t Member : Base.Members) {
        First = std::min(First, Shapes[Member].First);
        Last = std::max(Last, Shapes[Member].Last);
        Rows = std::max(Rows, Shapes[Member].Rows);
      }
      Base.Cut = SweptShapeOf(Tool, Base.Swept, Surface->Columns, First, Last - First + 1, Rows, RowAngle, Top,
                              nullptr, true);
    }
    Shape.Cut = SweptShapeOf(Tool, Shape.Swept, Surface->Columns, Shape.First, Width, Shape.Rows, RowAngle, Top,
                             &Base.Cut, false);
    return Shape;
  }

  // Calls Visit(Row, Psi) for every row within Reach degrees of the arc of angles from
  // Angle0 to Angle1, Psi its distance in degrees from the nearest of them (0 within).
  template <class TVisit> void RowsNear(double Angle0, double Angle1, double Reach, TVisit &&Visit) const {
    const double RowAngle = Surface->RowAngle;
    const std::size_t Rows = Surface->Rows;
    const double Low = std::fmin(Angle0, Angle1), Sweep = std::fabs(Angle1 - Angle0);
    const double Start = Low - std::floor(Low / 360.0) * 360.0; // in [0, 360)
    const auto Distance = [&](double RowDegrees) {
      double Along = RowDegrees - Start;
      Along -= std::floor(Along / 360.0) * 360.0; // from the arc's start, in [0, 360)
      if (Along <= Sweep) return 0.0;
      return std::fmin(Along - Sweep, 360.0 - Along);
    };
    if (Sweep + 2.0 * Reach >= 360.0 - RowAngle) {
      for (std::size_t Row = 0; Row < Rows; ++Row) {
        const double Psi = Distance(Surface->RowDegrees(Row));
        if (Psi <= Reach + OnRow) Visit(Row, Psi);
      }
      return;
    }
    const auto Range = [&](double From, double To) {
      const double R0 = std::fmax(std::ceil((From - OnRow) / RowAngle), 0.0);
      const double R1 = std::fmin(std::floor((To + OnRow) / RowAngle), static_cast<double>(Rows - 1));
      for (double R = R0; R <= R1; ++R) {
        const std::size_t Row = static_cast<std::size_t>(R);
        const double Psi = Distance(Surface->RowDegrees(Row));
        if (Psi <= Reach + OnRow) Visit(Row, Psi);
      }
    };
    const double From = Start - Reach, To = Start + Sweep + Reach;
    Range(std::fmax(From, 0.0), std::fmin(To, 360.0));
    if (From < 0.0) Range(From + 360.0, 360.0);
    if (To > 360.0) Range(0.0, To - 360.0);
  }

  // The path's cut laid at Angle: each row from its shape when the row lies a whole number of
  // row angles from Angle, else worked out at its own angle.
  void Lay(std::uint32_t PathIndex, double Angle) {
    TShape &Shape = ShapeOf(PathIndex);
    ++Laid;
    if (!Shape.Reaches) return;
    std::vector<double> Row;
    RowsNear(Angle, Angle, Shape.ReachDegrees, [&](std::size_t RowIndex, double Psi) {
      float *Ring = Surface->Radii.data() + RowIndex * Surface->Columns.Count + Shape.First;
      const double Steps = Psi / Surface->RowAngle;
      const double Whole = std::round(Steps);
      // On a grid of fewer rows than the passes ask for (a step finer than its rows), a pass is
      // laid at the rows nearest it, within half a row: worked out at each row's own angle,
      // thousands of passes would take minutes.
      if ((CappedRows || std::fabs(Steps - Whole) * Surface->RowAngle <= OnRow) && Whole < static_cast<double>(Shape.Rows)) {
        LowerRow(Ring, Shape.Cut.Low.data() + static_cast<std::size_t>(Whole) * Shape.Cut.Width, Shape.Cut.Width);
        return;
      }
      Row.resize(Shape.Cut.Width);
      SweepRow(Tool, WholePath(PathIndex), Surface->Columns, Shape.First, std::sin(Psi * Degree), std::cos(Psi * Degree),
               Surface->OuterRadius, rkCut, Row);
      for (std::size_t Column = 0; Column < Shape.Cut.Width; ++Column)
        Ring[Column] = std::fmin(Ring[Column], static_cast<float>(Row[Column]));
    });
  }

  // All of a path's pieces, for a row at an angle of its own.
  const TSweptPath &WholePath(std::uint32_t PathIndex) {
    if (Shapes[PathIndex].Base < 0) return Shapes[PathIndex].Swept;
    if (WholeIndex != PathIndex) {
      WholeCache = SweptPathOf(Tool, Surface->Columns, Program.Paths[PathIndex].Pieces);
      WholeIndex = PathIndex;
    }
    return WholeCache;
  }

  // The ring's row lowered to a shape's row: the loop the whole cut mostly runs, written in
  // blocks of eight the compiler turns into vector instructions.
  static void LowerRow(float *Ring, const float *Low, std::size_t Width) {
    std::size_t Column = 0;
    for (; Column + 8 <= Width; Column += 8) {
      float Block[8];
      for (int Lane = 0; Lane < 8; ++Lane) Block[Lane] = Low[Column + Lane] < Ring[Column + Lane] ? Low[Column + Lane] : Ring[Column + Lane];
      for (int Lane = 0; Lane < 8; ++Lane) Ring[Column + Lane] = Block[Lane];
    }
    for (; Column < Width; ++Column) Ring[Column] = Low[Column] < Ring[Column] ? Low[Column] : Ring[Column];
  }

  // A rapid from Piece's start to its end while the rotary axis turns from Angle0 to Angle1:
  // where the tool would meet material (or the part), the depth is noted.
  void CheckRapid(const TPathPiece &Piece, double Angle0, double Angle1, std::size_t Line) {
    const bool Turns = Angle0 != Angle1;
    // Straight up the tool's own axis, it moves only through where it stands.
    if (!Turns && Piece.X0 == Piece.X1 && Piece.Z1 >= Piece.Z0) return;
    if (std::fmin(Piece.Z0, Piece.Z1) >= HighestMaterial) return;
    const bool Moves = Piece.X0 != Piece.X1 || Piece.Z0 != Piece.Z1;
    TRapidCut Deepest;
    if (Turns && Moves) {
      // Turning and moving at once: in steps, each a straight move at one angle.
      const double Steps = std::ceil(std::fabs(Angle1 - Angle0) / (Surface->RowAngle / 4.0)) + 1.0;
      const std::size_t Count = static_cast<std::size_t>(std::fmin(Steps, 1e5));
      for (std::size_t Index = 0; Index < Count; ++Index) {
        const double T0 = static_cast<double>(Index) / Count, T1 = static_cast<double>(Index + 1) / Count;
        const TPathPiece Part{Piece.X0 + (Piece.X1 - Piece.X0) * T0, Piece.Z0 + (Piece.Z1 - Piece.Z0) * T0,
                              Piece.X0 + (Piece.X1 - Piece.X0) * T1, Piece.Z0 + (Piece.Z1 - Piece.Z0) * T1};
        const double Angle = Angle0 + (Angle1 - Angle0) * (T0 + T1) / 2.0;
        MeasureRapid(Part, Angle, Angle, Line, Deepest);
      }
    } else {
      MeasureRapid(Piece, Angle0, Angle1, Line, Deepest);
    }
    if (!(Deepest.Depth > RapidGraze)) return;
    // A rapid at one angle is named by the angle the rotary axis stands at, wherever beside it
    // the tool meets the material deepest.
    if (!Turns) Deepest.Angle = Angle0;
    ++RapidCuts;
    if (!FirstRapidCut) FirstRapidCut = Deepest;
  }

  // The deepest the tool moving along Piece reaches into the material, into Deepest.
  void MeasureRapid(const TPathPiece &Piece, double Angle0, double Angle1, std::size_t Line, TRapidCut &Deepest) {
    const TSweptPath Swept = SweptPathOf(Tool, Surface->Columns, {Piece});
    std::size_t First = 0, Last = 0;
    if (!PathColumns(Tool, Swept, Surface->Columns, First, Last)) return;
    const double Reach = std::asin(std::fmin(PathReachSine(Tool, Swept), 1.0)) / Degree;
    std::vector<double> Row(Last - First + 1);
    RowsNear(Angle0, Angle1, Reach, [&](std::size_t RowIndex, double Psi) {
      SweepRow(Tool, Swept, Surface->Columns, First, std::sin(Psi * Degree), std::cos(Psi * Degree),
               Surface->OuterRadius, rkTouch, Row);
      const float *Ring = Surface->Radii.data() + RowIndex * Surface->Columns.Count;
      const double Sin = std::sin(Psi * Degree), Cos = std::cos(Psi * Degree);
      for (std::size_t Index = 0; Index < Row.size(); ++Index) {
        const std::size_t Column = First + Index;
        const double Outer = Ring[Column], Entry = Row[Index];
        // The grid knows the material's outer surface only: the tool enters it where it
        // crosses that surface. (A tool all under it stands in a pocket a pass cut beneath its
        // groove's walls: were it in material, the ray along its own axis would cross.) The
        // part is solid, whatever was cut of it.
        double Depth = Part[Column] - Entry;
        if (Entry < Outer && Outer - Entry > Depth &&
            SweptHolds(Tool, Piece, Surface->Columns.X(Column), Outer * Sin, Outer * Cos, 1e-6))
          Depth = Outer - Entry;
        if (!(Depth > Deepest.Depth)) continue;
        Deepest = {Line, Surface->ProgramAngle(RowIndex), Surface->Columns.X(Column), Depth};
      }
    });
  }

  // A feed move or an arc while the rotary axis turns: the tool's path is no longer the same
  // at every angle. It is cut in straight pieces from one crossing of a halfway angle between
  // two rows to the next, each laid at the angle of the row it crosses, as an indexed pass is:
  // the pieces of the whole helix that cross one row make one path at that row's angle.
  //
  // Within a piece the tool turns no more than half a row from the row it is laid at. On a
  // helix (X advancing a pitch P a turn) a turn by d of the tool is, for the cut it leaves, a
  // shift along X by P d / 360 (the helix's surface repeats under that screw motion), so the
  // surface stands at most P RowAngle / 720 mm along X from the helix's own: its slope times
  // that in depth (2 mm a turn at a row of 0.6 degrees: 1.7 micrometres on a wall at 45 degrees).
  static void SpiralPieces(const TToolMove &Move, std::vector<TPathPiece> &Pieces) {
    if (Move.Kind == mkArc) ArcChords(Move, Pieces);
    else Pieces.push_back({Move.FromX, Move.FromZ, Move.X, Move.Z});
  }

  // The nearest row to the angle Rows row angles from 0 (any number of turns away).
  std::size_t NearestRow(double Rows) const {
    double Degrees = std::round(Rows) * Surface->RowAngle;
    Degrees -= std::floor(Degrees / 360.0) * 360.0;
    const double Row = std::round(Degrees / Surface->RowAngle);
    return Row >= static_cast<double>(Surface->Rows) || Row < 0.0 ? 0 : static_cast<std::size_t>(Row);
  }

  void Spiral(const TToolMove &Move) {
    ++Laid;
    std::vector<TPathPiece> Pieces;
    SpiralPieces(Move, Pieces);
    if (HelixRows.empty()) HelixRows.resize(Surface->Rows);
    double Length = 0.0;
    for (const TPathPiece &Piece : Pieces) Length += std::hypot(Piece.X1 - Piece.X0, Piece.Z1 - Piece.Z0);
    const double Turn = Move.Rotary - Move.FromRotary;
    double Along = 0.0;
    std::vector<double> Breaks;
    for (const TPathPiece &Piece : Pieces) {
      // The piece's angles in rows: U0 at its start, U1 at its end.
      const double U0 = (Move.FromRotary + Turn * (Length > 0.0 ? Along / Length : 0.0)) / Surface->RowAngle;
      Along += std::hypot(Piece.X1 - Piece.X0, Piece.Z1 - Piece.Z0);
      const double U1 = (Move.FromRotary + Turn * (Length > 0.0 ? Along / Length : 1.0)) / Surface->RowAngle;
      Breaks.assign(1, 0.0);
      const double Low = std::fmin(U0, U1), High = std::fmax(U0, U1);
      const double Crossings = std::fmin(std::floor(High - 0.5) - std::ceil(Low - 0.5) + 1.0, 1e6);
      for (double Index = 0.0; Index < Crossings; ++Index) {
        const double Half = std::ceil(Low - 0.5) + 0.5 + Index;
        const double T = (Half - U0) / (U1 - U0);
        if (T > 0.0 && T < 1.0) Breaks.push_back(T);
      }
      Breaks.push_back(1.0);
      if (U1 < U0) std::sort(Breaks.begin(), Breaks.end());
      for (std::size_t Index = 1; Index < Breaks.size(); ++Index) {
        const double T0 = Breaks[Index - 1], T1 = Breaks[Index];
        if (!(T1 > T0) && Breaks.size() > 2) continue;
        const std::size_t Row = NearestRow(U0 + (U1 - U0) * (T0 + T1) / 2.0);
        HelixRows[Row].push_back({Piece.X0 + (Piece.X1 - Piece.X0) * T0, Piece.Z0 + (Piece.Z1 - Piece.Z0) * T0,
                                  Piece.X0 + (Piece.X1 - Piece.X0) * T1, Piece.Z0 + (Piece.Z1 - Piece.Z0) * T1});
        HelixPending = true;
        ++HelixPieces;
      }
    }
    // A helix of very many turns is cut in parts, its pieces kept within bounds.
    if (HelixPieces >= MostHelixPieces) LayHelix();
  }

  // The helix's pieces gathered so far, each row's laid as a path at that row's angle: every
  // path on its own row first, then on the rows one row angle away, and so on out to the
  // tool's reach. Each row is cut down from where it stands, so a path seen from beside,
  // shallower than the one laid on the row itself, is mostly passed over at once.
  void LayHelix() {
    if (!HelixPending) return;
    HelixPending = false;
    HelixPieces = 0;
    struct TRowPath {
      std::size_t Row = 0, First = 0, Width = 0;
      double Reach = 0.0; // degrees
      TSweptPath Swept;
    };
    std::vector<TRowPath> Paths;
    std::size_t Farthest = 0;
    for (std::size_t Index = 0; Index < HelixRows.size(); ++Index) {
      std::vector<TPathPiece> &Pieces = HelixRows[Index];
      if (Pieces.empty()) continue;
      TRowPath Path;
      Path.Row = Index;
      Path.Swept = SweptPathOf(Tool, Surface->Columns, Pieces);
      KeptHelixPieces += Pieces.size();
      if (KeptHelixPieces <= MostKeptHelixPieces) {
        if (KeptHelix.empty()) KeptHelix.resize(Surface->Rows);
        KeptHelix[Index].insert(KeptHelix[Index].end(), Pieces.begin(), Pieces.end());
      } else {
        KeptHelix.clear();
      }
      Pieces.clear();
      std::size_t Last = 0;
      if (!PathColumns(Tool, Path.Swept, Surface->Columns, Path.First, Last)) continue;
      Path.Width = Last - Path.First + 1;
      const double Open = std::fmin(PathReachSine(Tool, Path.Swept), Tool.Radius / Surface->OuterRadius);
      Path.Reach = std::asin(std::fmin(Open, 1.0)) / Degree;
      Farthest = std::max(Farthest, static_cast<std::size_t>(std::floor(Path.Reach / Surface->RowAngle + 1e-9)) + 1);
      Paths.push_back(std::move(Path));
    }
    const std::size_t Rows = Surface->Rows;
    Farthest = std::min(Farthest, Rows / 2);
    for (std::size_t Away = 0; Away <= Farthest; ++Away) {
      for (const TRowPath &Path : Paths) {
        for (const std::size_t Row : {(Path.Row + Away) % Rows, (Path.Row + Rows - Away % Rows) % Rows}) {
          double Psi = std::fabs(Surface->RowDegrees(Row) - Surface->RowDegrees(Path.Row));
          Psi = std::fmin(Psi, 360.0 - Psi);
          if (Psi <= Path.Reach + OnRow)
            CutRowDown(Tool, Path.Swept, Surface->Columns, Path.First, std::sin(Psi * Degree), std::cos(Psi * Degree),
                       Surface->Radii.data() + Row * Surface->Columns.Count + Path.First, Path.Width);
          if (Away == 0 || 2 * Away == Rows) break;
        }
      }
    }
  }

  const TCutSettings &Settings;
  TCutReader &Program;
  TToolBody Tool;
  TCutSurface *Surface = nullptr;
  std::vector<TShape> Shapes;
  std::vector<TBase> Bases;
  TSweptPath WholeCache;
  std::vector<std::vector<TPathPiece>> HelixRows; // the helix's pieces laid at each row, not yet cut
  std::vector<std::vector<TPathPiece>> KeptHelix; // and those cut, for the cut on rays between rows
  std::size_t KeptHelixPieces = 0;
  bool CappedRows = false; // the rows are fewer than the step asks for
  bool HelixPending = false;
  std::size_t HelixPieces = 0;
  std::uint32_t WholeIndex = 0xffffffffu;
  std::vector<double> Part;
  double HighestMaterial = 0.0;
  std::optional<TRapidCut> FirstRapidCut;
  std::size_t RapidCuts = 0, Laid = 0, Worked = 0;
};

} // namespace

TCutFeed::TCutFeed(const TCutSettings &Settings)
    : Settings(Settings), Reader(std::make_unique<TCutReader>(RotaryLetter(Settings.Dialect, Settings.Rotary))) {}

TCutFeed::~TCutFeed() = default;

void TCutFeed::Add(std::string_view Line) { Reader->Line(Line); }

void TCutFeed::AddText(std::string_view Text) { Reader->Text(Text); }

TCutResult TCutFeed::Finish() {
  Reader->Finish();
  TCutter Cutter(Settings, *Reader);
  return Cutter.Run();
}

TCutResult SimulateCut(std::string_view Lines, const TCutSettings &Settings) {
  TCutFeed Feed(Settings);
  Feed.AddText(Lines);
  return Feed.Finish();
}

} // namespace tornaline
