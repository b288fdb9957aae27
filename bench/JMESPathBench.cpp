// JMESPath over a 10,000-person array: the search alone with a compiled expression, and
// the whole text-to-text evaluation that the field preprocessor runs.

#include "TBJSONEvaluation.h"
#include "jmespath/JMESPath.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace JMESPathBench {

constexpr int kPeople = 10000;
constexpr const char* kExpression = "people[?age > `30`].name";

JMESPathValue MakePeople()
{
    JMESPathValue people = JMESPathValue::array();
    for (int i = 0; i < kPeople; ++i) {
        people.push_back(
            {{"name", "person " + std::to_string(i)}, {"age", i % 60}, {"city", "city " + std::to_string(i % 97)}});
    }
    return {{"people", std::move(people)}};
}

void BM_JMESPathSearchCompiled(benchmark::State& state)
{
    const JMESPathValue document = MakePeople();
    const JMESPathExpression expression(kExpression);
    for (auto _ : state) {
        JMESPathResult result = expression.Search(document);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * kPeople);
}
BENCHMARK(BM_JMESPathSearchCompiled)->Unit(benchmark::kMicrosecond);

void BM_EvaluateJMESPathText(benchmark::State& state)
{
    const std::string json = MakePeople().dump();
    std::string result;
    for (auto _ : state) {
        benchmark::DoNotOptimize(evaluate_jmespath(json, kExpression, result));
    }
    state.SetItemsProcessed(state.iterations() * kPeople);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(json.size()));
}
BENCHMARK(BM_EvaluateJMESPathText)->Unit(benchmark::kMicrosecond);

}  // namespace JMESPathBench
}  // namespace
