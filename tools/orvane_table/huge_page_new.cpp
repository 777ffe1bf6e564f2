// orvane-table's operator new: large blocks come straight from the system and
// ask for transparent huge pages. A freshly touched 4 kB page costs about as
// much as the arithmetic of a few hundred points, and a large run touches
// tens of thousands of them; a 2 MB page is made ready at a fraction of that
// cost per byte. Small blocks stay with malloc.
//
// Every block carries a 16-byte header that says how it was obtained, so that
// operator delete needs no size. Linux only; elsewhere the standard operator
// new is used.

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kHeader = 16;                  // keeps the usual 16-byte alignment
constexpr std::size_t kLarge = std::size_t{4} << 20;  // from here on: mapped, huge pages
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::uint64_t kMapped = 0x4f52564d41505044;  // any value malloc's blocks never get

struct Header {
  std::uint64_t kind;    // kMapped, or 0 for malloc
  std::uint64_t length;  // of the mapping
};

void* Allocate(std::size_t size) {
  if (size > SIZE_MAX - kHugePage) return nullptr;
  if (size + kHeader < kLarge) {
    void* block = std::malloc(size + kHeader);
    if (block == nullptr) return nullptr;
    *static_cast<Header*>(block) = {0, 0};
    return static_cast<char*>(block) + kHeader;
  }
  const std::size_t length = (size + kHeader + kHugePage - 1) / kHugePage * kHugePage;
  void* block = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return nullptr;
  madvise(block, length, MADV_HUGEPAGE);  // a hint: without it the pages are small
  *static_cast<Header*>(block) = {kMapped, length};
  return static_cast<char*>(block) + kHeader;
}

void Release(void* p) noexcept {
  if (p == nullptr) return;
  auto* block = static_cast<char*>(p) - kHeader;
  const Header header = *reinterpret_cast<Header*>(block);
  if (header.kind == kMapped) {
    munmap(block, header.length);
  } else {
    std::free(block);
  }
}

}  // namespace

void* operator new(std::size_t size) {
  for (;;) {
    if (void* p = Allocate(size)) return p;
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
