#include "run/OutputLines.h"

#include "run/OutputFile.h"

#include <cstdint>
#include <sys/mman.h>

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
  // A large text is backed by huge pages where the system offers them: one fault per 2 MB
  // instead of one per 4 KB, which on some virtual machines is most of the cost of a run.
  constexpr std::uintptr_t HugePage = std::uintptr_t(1) << 21;
  const auto Begin = (reinterpret_cast<std::uintptr_t>(Buffer.data() + Buffer.size()) + HugePage - 1) & ~(HugePage - 1);
  const auto End = reinterpret_cast<std::uintptr_t>(Buffer.data() + Buffer.capacity()) & ~(HugePage - 1);
  if (End > Begin) ::madvise(reinterpret_cast<void *>(Begin), End - Begin, MADV_HUGEPAGE);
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
