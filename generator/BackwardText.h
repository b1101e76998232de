#pragma once
// A text built from its end towards its start: every piece goes in front of what is there.
// The reverse pass is the items' lines from the last item to the first, while the items come
// first to last; put in front item by item, they stand in pass order as they are formatted,
// with no second copy to turn them round.
#include <cstddef>
#include <cstring>
#include <string_view>

#include "run/LargeMemory.h"

namespace tornaline {

class TBackwardText {
public:
  // Room for Bytes of text in all without moving it; pages never written to cost nothing.
  void Reserve(std::size_t Bytes) {
    if (Bytes > Room.Size()) MoveTo(Bytes);
  }

  void AddInFront(std::string_view Piece) {
    if (Piece.size() > Front) MoveTo(Room.Size() + (Room.Size() > Piece.size() ? Room.Size() : Piece.size()));
    Front -= Piece.size();
    if (!Piece.empty()) std::memcpy(Room.Data() + Front, Piece.data(), Piece.size());
  }

  std::string_view Text() const {
    return Room.Data() ? std::string_view(Room.Data() + Front, Room.Size() - Front) : std::string_view();
  }

private:
  // A larger room, the text at its end. The room fills its last page: the text grows down
  // from there, so a page is only begun when the one above it is full.
  void MoveTo(std::size_t Bytes) {
    const std::string_view Held = Text();
    Bytes = LargeMemoryRoom(Bytes);
    TLargeBytes Larger(Bytes);
    const std::size_t NewFront = Bytes - Held.size();
    if (!Held.empty()) std::memcpy(Larger.Data() + NewFront, Held.data(), Held.size());
    Room = std::move(Larger);
    Front = NewFront;
  }

  TLargeBytes Room;
  std::size_t Front = 0; // where the text starts in Room; it ends at Room's end
};

} // namespace tornaline
