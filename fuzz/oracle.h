#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gmp_oracle.h"

namespace longcalc::fuzz {

using namespace longcalc::test_support;

// Reports a broken invariant and aborts, which libFuzzer records as a crash with its input.
[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
  std::abort();
}

}  // namespace longcalc::fuzz

// Checks an invariant; `what` (a std::string expression) is only built when it is broken.
#define FUZZ_CHECK(holds, what)                 \
  do {                                          \
    if (!(holds)) ::longcalc::fuzz::Fail(what); \
  } while (false)
