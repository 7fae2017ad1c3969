// Each calculation command, on the operands that cost it most on each of its paths, next to GMP
// doing the same job in the same process: read both decimal texts, multiply or add, write the
// decimal text of the result.
//
// A click is measured whole: the command copies the result into the previous result, reads both
// operands, computes and writes the result, all through MemoryFormTexts. Consecutive clicks see
// two second operands whose results differ, so that every click really writes both result fields.

#include <benchmark/benchmark.h>
#include <gmp.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "allocation_count.h"
#include "commands.h"
#include "memory_form_texts.h"

namespace longcalc::bench {
namespace {

struct Case {
  const char* name;
  void (*command)(FormTexts&);
  void (*gmp_operation)(mpz_ptr, mpz_srcptr, mpz_srcptr);
  std::string first;
  std::string second;      // the second operand of every other click
  std::string second_alt;  // the second operand of the clicks between
};

// The worst cases: the longest operands each path takes, all digits 9 so that every carry is as
// large as it gets, and results beyond the 64-bit range.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // 19 characters in all: the product exceeds 2^64.
      {"Product/Direct", Multiply, mpz_mul, std::string(10, '9'), std::string(9, '9'),
       std::string(8, '9') + "8"},
      // The longest operands: the largest multiplier, half the characters, walks the rest.
      {"Product/Digit", Multiply, mpz_mul, std::string(kMaxProductChars / 2, '9'),
       std::string(kMaxProductChars - kMaxProductChars / 2, '9'),
       std::string(kMaxProductChars - kMaxProductChars / 2 - 1, '9') + "8"},
      // Both 18 characters: the largest direct sum.
      {"Sum/Direct", Add, mpz_add, std::string(18, '9'), std::string(18, '9'),
       std::string(17, '9') + "8"},
      // Both as long as an addend may be: high parts beyond 2^63 and a carry from the low parts.
      {"Sum/Split", Add, mpz_add, std::string(kMaxAddendChars, '9'),
       std::string(kMaxAddendChars, '9'), std::string(kMaxAddendChars - 1, '9') + "8"},
  };
  return cases;
}

Text ToText(const std::string& ascii) { return Text(ascii.begin(), ascii.end()); }

std::string ToAscii(TextView text) { return std::string(text.begin(), text.end()); }

std::string GmpResult(const Case& c, const std::string& second) {
  mpz_t a, b, r;
  mpz_inits(a, b, r, nullptr);
  mpz_set_str(a, c.first.c_str(), 10);
  mpz_set_str(b, second.c_str(), 10);
  c.gmp_operation(r, a, b);
  std::string text(mpz_sizeinbase(r, 10) + 2, '\0');
  mpz_get_str(text.data(), 10, r);
  text.resize(std::strlen(text.c_str()));
  mpz_clears(a, b, r, nullptr);
  return text;
}

// The form as a user sees it who types a new second operand between clicks, alternating between
// two: Edit2 reads as each in turn, without the cost of a write between clicks. Every other read
// and write goes to the MemoryFormTexts.
class AlternatingSecondOperand final : public FormTexts {
 public:
  AlternatingSecondOperand(TextView first, TextView second, TextView second_alt)
      : seconds_{second, second_alt} {
    form_.Write(Field::Edit1, first);
  }

  TextView Read(Field field) override {
    return field == Field::Edit2 ? seconds_[next_++ & 1] : form_.Read(field);
  }

  void Write(Field field, TextView text) override { form_.Write(field, text); }

 private:
  MemoryFormTexts form_;
  TextView seconds_[2];
  unsigned next_ = 0;
};

void Longcalc(benchmark::State& state, const Case& c) {
  const Text first = ToText(c.first);
  const Text second = ToText(c.second);
  const Text second_alt = ToText(c.second_alt);
  AlternatingSecondOperand texts(first, second, second_alt);
  // The benchmark is only worth its figure if the click computes the right thing, with each of
  // the two second operands; these clicks also give every field the capacity it needs.
  for (const std::string& expected : {GmpResult(c, c.second), GmpResult(c, c.second_alt)}) {
    c.command(texts);
    if (ToAscii(texts.Read(Field::Edit3)) != expected) {
      state.SkipWithError("the command's result differs from GMP's");
      return;
    }
  }
  const std::uint64_t allocations_before = Allocations();
  for (auto _ : state) {
    c.command(texts);
    benchmark::DoNotOptimize(texts.Read(Field::Edit3).data());
  }
  state.counters["allocs"] = benchmark::Counter(double(Allocations() - allocations_before),
                                                benchmark::Counter::kAvgIterations);
}

std::uint64_t gmp_allocations = 0;

void* GmpAllocate(std::size_t size) {
  ++gmp_allocations;
  return std::malloc(size);
}

void* GmpReallocate(void* p, std::size_t, std::size_t size) {
  ++gmp_allocations;
  return std::realloc(p, size);
}

void GmpFree(void* p, std::size_t) { std::free(p); }

void Gmp(benchmark::State& state, const Case& c) {
  const char* seconds[2] = {c.second.c_str(), c.second_alt.c_str()};
  mpz_t a, b, r;
  mpz_inits(a, b, r, nullptr);
  char text[64];
  std::size_t k = 0;
  const std::uint64_t allocations_before = gmp_allocations;
  for (auto _ : state) {
    mpz_set_str(a, c.first.c_str(), 10);
    mpz_set_str(b, seconds[k++ & 1], 10);
    c.gmp_operation(r, a, b);
    mpz_get_str(text, 10, r);
    benchmark::DoNotOptimize(text);
  }
  state.counters["allocs"] = benchmark::Counter(double(gmp_allocations - allocations_before),
                                                benchmark::Counter::kAvgIterations);
  mpz_clears(a, b, r, nullptr);
}

// Whether a run stopped with an error or was skipped: Google Benchmark 1.8 replaced a run's
// error_occurred with skipped.
template <typename BenchmarkRun>
bool RunFailed(const BenchmarkRun& run) {
  if constexpr (requires { run.skipped; }) {
    return static_cast<bool>(run.skipped);
  } else {
    return run.error_occurred;
  }
}

// Prints the usual table, then ours/GMP per case, from the medians when repetitions are asked for.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (RunFailed(run)) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      const std::string& name = run.run_name.function_name;
      const std::size_t slash = name.rfind('/');
      Entry& entry = times_[name.substr(0, slash)][name.substr(slash + 1)];
      if (median || !entry.from_median) {
        const auto allocs = run.counters.find("allocs");
        entry = {run.GetAdjustedCPUTime(), allocs == run.counters.end() ? 0 : allocs->second.value,
                 median};
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-16s %12s %12s %8s %16s\n", "case", "longcalc ns", "GMP ns", "ratio",
                "allocs / click");
    for (const auto& [name, sides] : times_) {
      const auto ours = sides.find("longcalc");
      const auto gmp = sides.find("gmp");
      if (ours == sides.end() || gmp == sides.end()) continue;
      std::printf("%-16s %12.1f %12.1f %8.2f %16.2f\n", name.c_str(), ours->second.ns,
                  gmp->second.ns, ours->second.ns / gmp->second.ns, ours->second.allocs);
    }
  }

 private:
  struct Entry {
    double ns = 0;
    double allocs = 0;
    bool from_median = false;
  };
  std::map<std::string, std::map<std::string, Entry>> times_;
};

}  // namespace
}  // namespace longcalc::bench

int main(int argc, char** argv) {
  using namespace longcalc::bench;
  mp_set_memory_functions(GmpAllocate, GmpReallocate, GmpFree);
  for (const Case& c : Cases()) {
    benchmark::RegisterBenchmark((std::string(c.name) + "/longcalc").c_str(), Longcalc, c)
        ->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark((std::string(c.name) + "/gmp").c_str(), Gmp, c)
        ->Unit(benchmark::kNanosecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
