#include "run/OutputLines.h"

#include "run/LargeMemory.h"
#include "run/OutputFile.h"

namespace tornaline {

namespace {
constexpr std::size_t FlushSize = 1 << 20;
}

void TOutputLines::Add(std::string_view Line) {
  Buffer.append(Line);
  Buffer.append("\r\n", 2);
  FlushIfFull();
}

void TOutputLines::AddText(std::string_view Text) {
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

void TOutputLines::Reserve(std::size_t Bytes) {
  Buffer.reserve(Buffer.size() + Bytes);
  // A pass block is written once and sent many times: fewer, larger page faults while it is.
  PreferHugePages(Buffer.data() + Buffer.size(), Buffer.capacity() - Buffer.size());
}

void TOutputLines::StreamTo(TOutputFile &Target) {
  File = &Target;
  FlushIfFull();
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
