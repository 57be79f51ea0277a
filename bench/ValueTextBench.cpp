// Lengths as text and back: 1,000,000 lengths formatted as feet and inches
// with sixteenths and as metres, and the texts parsed back through the
// dimension lexer, against snprintf and strtod of the same numbers.
#include "bench/BenchRatio.h"
#include "foundation/strings/PascalStrings.h"
#include "foundation/values/LengthFormatter.h"
#include "tools/creation/TypedValueLexers.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kCount = 1000000;

std::vector<double> Lengths() {
  std::vector<double> v(kCount);
  for (int i = 0; i < kCount; ++i) v[size_t(i)] = 0.37 + i * 3.3;  // up to 3.3 km
  return v;
}

TUnitsRecord Units(bool feetAndInches) {
  TUnitsRecord u;
  u.lengthFactor = feetAndInches ? 1 : 25.4;
  SetUnitsText(u.lengthMark, sizeof u.lengthMark, feetAndInches ? "\"" : "mm");
  SetUnitsText(u.footMark, sizeof u.footMark, "'");
  u.displayKind = feetAndInches ? kDisplayFeetAndInches : 6;
  u.flags = feetAndInches ? kUnitsFractional : kUnitsMetric;
  u.decimalPrecision = 0;
  u.fractionExponent = 4;
  return u;
}

std::vector<std::string> Formatted(bool feetAndInches) {
  const TUnitsRecord units = Units(feetAndInches);
  TLengthFormatOptions o;
  o.kind = feetAndInches ? kLengthValue : kLengthInMetres;
  std::vector<std::string> texts;
  for (double mm : Lengths()) {
    TLengthTexts out;
    TLengthFormatter::Format(mm, &units, o, &out);
    texts.push_back(out.text + out.superscript);
  }
  return texts;
}

void Format(benchmark::State& state, bool feetAndInches) {
  const std::vector<double> lengths = Lengths();
  const TUnitsRecord units = Units(feetAndInches);
  TLengthFormatOptions o;
  o.kind = feetAndInches ? kLengthValue : kLengthInMetres;
  for (auto _ : state) {
    for (double mm : lengths) {
      TLengthTexts out;
      TLengthFormatter::Format(mm, &units, o, &out);
      benchmark::DoNotOptimize(out.text.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_FormatFeetAndInches(benchmark::State& state) { Format(state, true); }
void BM_FormatMetres(benchmark::State& state) { Format(state, false); }

void BM_Snprintf(benchmark::State& state) {
  const std::vector<double> lengths = Lengths();
  char buffer[64];
  for (auto _ : state) {
    for (double mm : lengths) {
      std::snprintf(buffer, sizeof buffer, "%.3f", mm / 1000);
      benchmark::DoNotOptimize(buffer);
    }
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void Parse(benchmark::State& state, bool feetAndInches) {
  const TUnitsRecord units = Units(feetAndInches);
  std::vector<std::vector<unsigned char>> texts;
  for (const std::string& t : Formatted(feetAndInches)) {
    std::vector<unsigned char> p(256);
    CStringToStr255(t.c_str(), p.data(), 256);
    texts.push_back(std::move(p));
  }
  for (auto _ : state) {
    for (const auto& t : texts) {
      TDimensionLexer lexer(&units, t.data());
      TLexerExpression expression(&lexer);
      benchmark::DoNotOptimize(expression.Evaluate());
    }
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_ParseFeetAndInches(benchmark::State& state) { Parse(state, true); }
void BM_ParseMetres(benchmark::State& state) { Parse(state, false); }

void BM_Strtod(benchmark::State& state) {
  std::vector<std::string> texts;
  char buffer[64];
  for (double mm : Lengths()) {
    std::snprintf(buffer, sizeof buffer, "%.3f", mm / 1000);
    texts.emplace_back(buffer);
  }
  for (auto _ : state) {
    for (const std::string& t : texts) benchmark::DoNotOptimize(std::strtod(t.c_str(), nullptr));
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(BM_FormatFeetAndInches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatMetres)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Snprintf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseFeetAndInches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseMetres)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Strtod)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv,
                       {{"BM_FormatFeetAndInches", "BM_Snprintf"},
                        {"BM_FormatMetres", "BM_Snprintf"},
                        {"BM_ParseFeetAndInches", "BM_Strtod"},
                        {"BM_ParseMetres", "BM_Strtod"}});
}
