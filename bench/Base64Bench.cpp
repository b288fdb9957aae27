// Base64 encoding and decoding of 10 MB through the utility boss's service.

#include "ITBBase64Utils.h"
#include "TBID.h"
#include "TBResources.h"

#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Utils.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace Base64Bench {

constexpr size_t kSize = 10 * 1024 * 1024;

std::string RandomBytes(size_t size)
{
    std::mt19937 random(10);
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    return bytes;
}

// The object model with the model plug-in registered, for the length of one benchmark.
class RegisteredPlugIn {
public:
    RegisteredPlugIn()
    {
        StartObjectModel();
        ObjectModel::Get().RegisterFactories(kTBPluginID, PlugInFactoryList());
        RegisterPlugInResources(TBResources());
    }
    ~RegisteredPlugIn() { StopObjectModel(); }
};

void BM_Base64Encode10MB(benchmark::State& state)
{
    RegisteredPlugIn plugIn;
    Utils<ITBBase64Utils> base64;
    const std::string bytes = RandomBytes(kSize);
    for (auto _ : state) {
        char* text = nullptr;
        benchmark::DoNotOptimize(base64->Encode(bytes.data(), bytes.size(), &text));
        std::free(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kSize));
}
BENCHMARK(BM_Base64Encode10MB)->Unit(benchmark::kMillisecond);

void BM_Base64Decode10MB(benchmark::State& state)
{
    RegisteredPlugIn plugIn;
    Utils<ITBBase64Utils> base64;
    const std::string bytes = RandomBytes(kSize);
    char* encoded = nullptr;
    const int64 length = base64->Encode(bytes.data(), bytes.size(), &encoded);
    const std::string text(encoded, static_cast<size_t>(length));
    std::free(encoded);
    for (auto _ : state) {
        char* data = nullptr;
        benchmark::DoNotOptimize(base64->Decode(text.data(), text.size(), &data));
        std::free(data);
    }
    // Measured in decoded bytes, so both directions compare.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kSize));
}
BENCHMARK(BM_Base64Decode10MB)->Unit(benchmark::kMillisecond);

}  // namespace Base64Bench
}  // namespace
