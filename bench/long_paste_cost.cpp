// What a huge paste costs outside the window: the operand field's space stripping (with the
// nested change it causes) and each command's refusal of an over-long operand, at 10^4 to 10^7
// characters. Neither may grow faster than the text's length: the paste is fitted to a linear cost
// over the four sizes (a small RMS means the fit holds), and the paste's characters per second
// should stay level from row to row. A refusal only looks at lengths, so it costs the same at
// every size (fitted to a constant).

#include <benchmark/benchmark.h>

#include <cstddef>

#include "commands.h"
#include "memory_form_texts.h"
#include "operand_fields.h"

namespace longcalc::bench {
namespace {

// A number of `length` characters pasted with a space after every three digits.
Text GroupedDigits(std::size_t length) {
  Text text;
  text.reserve(length);
  for (std::size_t i = 0; i < length; ++i)
    text.push_back(i % 4 == 3 ? U' ' : char32_t(U'1' + i % 9));
  return text;
}

// One paste over a field holding the stripped digits: the write changes the field, the handler
// strips the spaces and writes again, and the nested handler finds none.
void PasteWithSpaces(benchmark::State& state) {
  const std::size_t length = static_cast<std::size_t>(state.range(0));
  const Text pasted = GroupedDigits(length);
  MemoryFormTexts texts;
  texts.SetChangeHandler([&texts](Field field) { OnOperandChanged(texts, field); });
  for (auto _ : state) {
    texts.Write(Field::Edit1, pasted);
    benchmark::DoNotOptimize(texts.Read(Field::Edit1).data());
  }
  if (texts.Read(Field::Edit1).size() != length - length / 4) state.SkipWithError("spaces left");
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A click refused for an over-long first operand; the result alternates so that each click
// really copies it into the previous result.
void Refusal(benchmark::State& state, void (*command)(FormTexts&)) {
  MemoryFormTexts texts;
  texts.Write(Field::Edit1, Text(static_cast<std::size_t>(state.range(0)), U'7'));
  bool odd = false;
  for (auto _ : state) {
    texts.Write(Field::Edit3, (odd = !odd) ? U"1" : U"2");
    command(texts);
  }
  if (texts.Read(Field::Label4).empty()) state.SkipWithError("not refused");
  state.SetComplexityN(state.range(0));
}

void MultiplyRefusal(benchmark::State& state) { Refusal(state, Multiply); }
void AddRefusal(benchmark::State& state) { Refusal(state, Add); }

constexpr int kShortest = 10'000;
constexpr int kLongest = 10'000'000;

BENCHMARK(PasteWithSpaces)
    ->RangeMultiplier(10)
    ->Range(kShortest, kLongest)
    ->Complexity(benchmark::oN);
BENCHMARK(MultiplyRefusal)
    ->RangeMultiplier(10)
    ->Range(kShortest, kLongest)
    ->Complexity(benchmark::o1);
BENCHMARK(AddRefusal)->RangeMultiplier(10)->Range(kShortest, kLongest)->Complexity(benchmark::o1);

}  // namespace
}  // namespace longcalc::bench

BENCHMARK_MAIN();
