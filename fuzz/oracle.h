#pragma once

#include <gmp.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "gmp_oracle.h"

namespace longcalc::fuzz {

using namespace longcalc::test_support;

// Reports a broken invariant and aborts, which libFuzzer records as a crash with its input.
[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
  std::abort();
}

// GMP's blocks, for numbers of a few limbs, come from free lists by power-of-two size and are
// never given back. Through the address sanitizer's allocator each block would record its call
// stack, and since GMP keeps no frame pointers every such stack is a new one: most of a run went
// there, and the stack store grew without end. A fuzz target runs on one thread.
class GmpBlocks {
 public:
  static void* Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c == kClasses) return std::malloc(size);
    if (Block* block = free_[c]) {
      free_[c] = block->next;
      return block;
    }
    return std::malloc(kSmallest << c);
  }

  static void* Reallocate(void* block, std::size_t old_size, std::size_t size) {
    if (ClassOf(old_size) == kClasses && ClassOf(size) == kClasses) {
      return std::realloc(block, size);
    }
    if (ClassOf(old_size) == ClassOf(size)) return block;
    void* moved = Allocate(size);
    std::memcpy(moved, block, old_size < size ? old_size : size);
    Free(block, old_size);
    return moved;
  }

  static void Free(void* block, std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c == kClasses) return std::free(block);
    free_[c] = new (block) Block{free_[c]};
  }

 private:
  struct Block {
    Block* next;
  };
  static constexpr std::size_t kSmallest = 16;
  static constexpr std::size_t kClasses = 8;  // up to 2 KiB; larger blocks go to malloc

  static std::size_t ClassOf(std::size_t size) {
    std::size_t c = 0;
    while (c < kClasses && (kSmallest << c) < size) ++c;
    return c;
  }

  static inline std::array<Block*, kClasses> free_{};
};

inline const bool kGmpBlocksInstalled = [] {
  mp_set_memory_functions(GmpBlocks::Allocate, GmpBlocks::Reallocate, GmpBlocks::Free);
  return true;
}();

}  // namespace longcalc::fuzz

// Checks an invariant; `what` (a std::string expression) is only built when it is broken.
#define FUZZ_CHECK(holds, what)                 \
  do {                                          \
    if (!(holds)) ::longcalc::fuzz::Fail(what); \
  } while (false)
