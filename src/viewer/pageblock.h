#pragma once
#include <QString>

#include <memory>

// One block of page storage for the whole process, written once from a background thread so
// that the first page opened does not pay for fresh memory: on some machines the first store
// into each fresh page of memory costs more than decoding into it. The block holds a page and
// its halved copies; it is sized for the largest page opened with this program folder
// (remembered in a small file there) and kept until the process ends. One page at a time holds
// it; a page that does not fit, or comes while another holds it, gets storage of its own.
namespace PageBlock {

// Before any page is remembered: an A1 drawing in grey (or an A3 sheet in colour) at 300 dpi.
qsizetype defaultBytes();
// What the program folder remembers, or defaultBytes() when nothing readable is there.
qsizetype rememberedBytes(const QString& appDir);
// Remembers a page of this many bytes when it is larger than what is remembered.
void remember(const QString& appDir, qsizetype bytes);

// Maps the block and writes it, a slice at a time, on a thread of the lowest priority; the
// first call of the process only (later calls do nothing). Returns at once.
void prepare(const QString& appDir);
// Bytes of the block (0 until it is mapped) and how many of them are written.
qsizetype size();
qsizetype readyBytes();
// Holds the writing at the next slice, or lets it go on (for tests and benchmarks).
void pauseWriting(bool paused);

// The block for a page needing this many bytes, or null when there is none, it is too small or
// another page holds it; the page holds it as long as any copy of the pointer lives. Never waits:
// the writing stops where it stands and the page takes the rest as fresh memory. A need larger
// than what is remembered is remembered.
std::shared_ptr<unsigned char> take(qsizetype bytes);
// Whether the address lies inside the block.
bool holds(const void* address);

} // namespace PageBlock
