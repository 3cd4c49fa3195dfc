// Copying a layer of shared symbols must cost reference-count updates only: the
// copy is a list of new references, never a deep copy of the symbols.
#include <benchmark/benchmark.h>

#include <vector>

#include "document/sharedlist.h"
#include "foundation/sharedobject.h"

namespace {

int g_clones = 0;

// Stands in for a symbol: a few hundred bytes of data that a deep copy would copy.
struct FakeSymbol : foundation::CSharedObject {
  std::vector<int32_t> points = std::vector<int32_t>(64, 7);
  foundation::CSharedObject* Clone() const override {
    ++g_clones;
    return new FakeSymbol(*this);
  }
};

void BM_CopyLayerOfSharedSymbols(benchmark::State& state) {
  document::SharedList<FakeSymbol> layer;
  for (int i = 0; i < state.range(0); ++i) layer.InsertSharedInList(nullptr, new FakeSymbol);
  g_clones = 0;
  for (auto _ : state) {
    document::SharedList<FakeSymbol> copy(layer);
    benchmark::DoNotOptimize(copy.GetCount());
  }
  state.counters["clones"] = g_clones;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CopyLayerOfSharedSymbols)->Arg(100000);

void BM_DeepCopyLayerForComparison(benchmark::State& state) {
  std::vector<FakeSymbol> layer(size_t(state.range(0)));
  for (auto _ : state) {
    std::vector<FakeSymbol> copy(layer);
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DeepCopyLayerForComparison)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
