// Downloading 2,000 images of 20 KB from a server on 127.0.0.1 through the parallel
// downloader, with 8 connections and with one; and the image cache's pass over 2,000
// images that are cached already. Runs in a headless host with a workspace of its own.

#include "BenchHost.h"
#include "ITBImageURLCaching.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBURLAccess.h"
#include "LocalHTTPServer.h"
#include "../tests/model/project/TBTestProjects.h"
#include "TBURLRequest.h"

#include "base/FileUtils.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace ImageDownloadBench {

// Each benchmark builds its own ImageServer, which starts the host, points the project home into
// the sandbox and serves one generated body per image path. Download times only the parallel
// fetch, with the emptying of the target folder and the building of the requests kept off the
// clock. The cache benchmark first fills the cache in an untimed session, then times repeated
// sessions and compares the server's request count to show that they fetched nothing. The
// connection count is stored as a preference before any image is requested.
constexpr int kImages = 2000;
constexpr size_t kImageSize = 20 * 1024;

struct ImageServer {
    // If the host did not start, this returns early and leaves fServer null, so callers must check
    // fStarted before they use the server.
    ImageServer()
    {
        fStarted = fHost.Started();
        if (!fStarted) return;
        std::filesystem::create_directories(fHost.Sandbox() / "Workspace");
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fHost.Sandbox() / "Workspace")));
        std::map<std::string, std::string> bodies;
        // Each body is one letter repeated 20,480 times, not real JPEG data: image 27 gets 27 % 26
        // = 1, so it is all 'b'.
        for (int i = 0; i < kImages; ++i) bodies[Path(i)] = std::string(kImageSize, static_cast<char>('a' + i % 26));
        fServer = std::make_unique<LocalHTTPServer>(bodies, std::map<std::string, std::string>{},
                                                    std::set<std::string>{}, 16);
    }
    // Puts 100 images in a folder, so 1234 becomes "/images/12/1234.jpg". The bodies' keys and the
    // requested URLs both come from here and so cannot drift apart.
    static std::string Path(int i) { return "/images/" + std::to_string(i / 100) + "/" + std::to_string(i) + ".jpg"; }

    void SetConnections(int count)
    {
        InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
        store->SetKeyValue(PMString("Maximum Number of Connections"), PMString(std::to_string(count)),
                           PMString("Tabrova"), kFalse);
    }

    // Declared before fServer, so it is destroyed after it: the server goes first, while the host
    // is still there.
    BenchHost fHost{"tz-bench-images"};
    std::unique_ptr<LocalHTTPServer> fServer;
    bool fStarted = false;
};

void Download(benchmark::State& state, int connections)
{
    ImageServer bench;
    if (!bench.fStarted) {
        state.SkipWithError("the host did not start");
        return;
    }
    bench.SetConnections(connections);
    Utils<ITBURLAccess> access;
    const std::filesystem::path folder = bench.fHost.Sandbox() / "downloads";
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied before each round, so that every round creates 2,000 new files and none finds
        // those of the round before.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        K2Vector<TBURLRequest> requests;
        for (int i = 0; i < kImages; ++i) {
            TBURLRequest request(TBURLRequest::kDownload);
            request.fURL = PMString(bench.fServer->URL(ImageServer::Path(i)), PMString::kDontTranslateDuringCall);
            request.fLocalFile = IDFile(folder / (std::to_string(i) + ".jpg"));
            requests.push_back(request);
        }
        state.ResumeTiming();
        // Zero is the only result taken as success.
        if (access->HTTPGetToFileMulti(requests) != 0) state.SkipWithError("a download failed");
    }
    state.SetItemsProcessed(state.iterations() * kImages);
    state.counters["images/s"] = benchmark::Counter(static_cast<double>(state.iterations() * kImages),
                                                    benchmark::Counter::kIsRate);
}

void BM_ParallelDownload(benchmark::State& state) { Download(state, 8); }
void BM_SequentialDownload(benchmark::State& state) { Download(state, 1); }

// The pass of a session over images that are all cached: URLs to requests, then the
// check of each cache file; nothing is fetched.
void BM_CacheCheckOfCachedImages(benchmark::State& state)
{
    ImageServer bench;
    if (!bench.fStarted) {
        state.SkipWithError("the host did not start");
        return;
    }
    bench.SetConnections(8);
    InterfacePtr<ITBProject> project(OpenTestProject(PMString("Bench")), IID_ITBPROJECT);
    Utils<ITBImageURLCaching> cache;
    // One whole session: all URLs are added first, then handled by a single DownloadImages call.
    const auto session = [&] {
        cache->BeginSession();
        for (int i = 0; i < kImages; ++i)
            cache->AddURL(project.get(), PMString(bench.fServer->URL(ImageServer::Path(i))), nullptr, nullptr);
        cache->DownloadImages(kFalse);
        cache->EndSession(kFalse, kFalse);
    };
    // Untimed: this session does the real downloads, so the timed ones find every image cached.
    session();
    // Taken after the filling session, so any growth by the end comes from the timed sessions.
    const size_t asked = bench.fServer->Requests().size();
    for (auto _ : state) session();
    if (bench.fServer->Requests().size() != asked) state.SkipWithError("cached images were fetched again");
    state.SetItemsProcessed(state.iterations() * kImages);
}

// Wall-clock time, because time spent waiting for the server would not show as CPU time. Three
// rounds make 6,000 images.
BENCHMARK(BM_ParallelDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SequentialDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CacheCheckOfCachedImages)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace ImageDownloadBench
}  // namespace
