// 1,000 GETs of 4 KB bodies from a server on 127.0.0.1: by a Lua script through HTTP.get, and
// from C++ through the HTTP client the script's function calls. The two differ by what the
// script's side costs: the state, the call and the body handed to Lua.

#include "BenchHost.h"
#include "ITBURLAccess.h"
#include "LocalHTTPServer.h"
#include "TBLUACommandProcessor.h"

#include "objectmodel/Utils.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace LuaHTTPBench {

constexpr int kRequests = 1000;
constexpr size_t kBodySize = 4 * 1024;

struct BodyServer {
    BodyServer()
        : fServer(std::map<std::string, std::string>{{"/body", std::string(kBodySize, 'x')}},
                  std::map<std::string, std::string>{}, std::set<std::string>{}, 4)
    {
    }
    BenchHost& fHost = ProgramHost("tz-bench-luahttp");
    LocalHTTPServer fServer;
};

BodyServer& Server()
{
    static BodyServer server;
    return server;
}

void BM_LuaHTTPGet(benchmark::State& state)
{
    BodyServer& server = Server();
    if (!server.fHost.Started()) {
        state.SkipWithError("the host did not start");
        return;
    }
    PMString script;
    script.SetUTF8String("local total = 0 for i = 1, " + std::to_string(kRequests) + " do local s, b = HTTP.get('" +
                         server.fServer.URL("/body") + "') if s ~= 200 then error(b) end total = total + #b end " +
                         "return total");
    const std::string expected = std::to_string(kRequests * kBodySize);
    for (auto _ : state) {
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        K2Vector<TBLUACommandProcessor::Variable> variables;
        PMString result;
        if (!processor.RunCommand(script, variables, &result) || result.GetUTF8String() != expected)
            state.SkipWithError(("the script failed: " + result.GetUTF8String()).c_str());
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
}

void BM_HTTPGetToMemory(benchmark::State& state)
{
    BodyServer& server = Server();
    if (!server.fHost.Started()) {
        state.SkipWithError("the host did not start");
        return;
    }
    Utils<ITBURLAccess> access;
    const std::string url = server.fServer.URL("/body");
    const K2Vector<PMString> headers;
    for (auto _ : state) {
        size_t total = 0;
        for (int i = 0; i < kRequests; ++i) {
            char* data = nullptr;
            int32 length = 0;
            PMString error;
            const int32 result = access->HTTPGetToMemory(url, &headers, &data, &length, &error, nullptr, nullptr);
            if (result != 0 || access->GetLastHTTPErrorCode() != 200) state.SkipWithError("a transfer failed");
            total += static_cast<size_t>(length);
            std::free(data);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
}

BENCHMARK(BM_LuaHTTPGet)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_HTTPGetToMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace LuaHTTPBench
}  // namespace
