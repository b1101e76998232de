#include "base/OutputLines.h"

#include <algorithm>

#include "base/OutputFile.h"

namespace tornaline {

void TOutputLines::AddText(std::string_view Text) {
  if (KeepsOrigins) Origins.insert(Origins.end(), static_cast<std::size_t>(std::count(Text.begin(), Text.end(), '\n')), Origin);
  // A large block (a whole pass) goes to the file as it is, without a copy into the buffer.
  if (File && Text.size() >= FlushSize) {
    Flush();
    Written += Text.size();
    File->Write(Text);
    return;
  }
  Buffer.append(Text);
  FlushIfFull();
}

void TOutputLines::Reserve(std::size_t Bytes) { Buffer.reserve(Buffer.size() + Bytes); }

void TOutputLines::Expect(std::uint64_t Bytes) {
  if (File) File->Reserve(Size() + Bytes);
}

void TOutputLines::StreamTo(TOutputFile &Target) {
  File = &Target;
  FlushIfFull();
  // Laid out once at the size it flushes at: growing it step by step would fault in twice
  // as many pages.
  Buffer.reserve(FlushSize + (std::size_t(64) << 10));
}

void TOutputLines::FlushIfFull() {
  if (File && Buffer.size() >= FlushSize) Flush();
}

void TOutputLines::Flush() {
  if (!File) return;
  Written += Buffer.size();
  File->Write(Buffer);
  Buffer.clear();
}

bool TOutputLines::Failed() const { return File && File->Failed(); }

} // namespace tornaline
