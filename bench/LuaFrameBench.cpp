// N frames moved by (5, 5) points and resized to 20 x 20 points: (a) by one Lua script through
// FRAME:moverel and FRAME:resize, (b) by the same transforms through the host's facades from
// C++. N is 1,000 and 10,000: the time per frame should stay flat and (a) within twice (b).

#include "TBLUACommandProcessor.h"

#include "BenchHost.h"

#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/FrameUtils.h"
#include "layout/IGeometryFacade.h"
#include "layout/IPageList.h"
#include "layout/ITransformFacade.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <memory>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace LuaFrameBench {

// Times the same move and resize of many frames twice, once driven by a Lua script and once by
// direct facade calls. Both benchmarks share one lazily started host, and each builds a fresh
// document of frames before its timed part and closes it afterwards with the clock paused. Because
// the two routes get identical frames and apply the same two transforms in the same order, the
// difference in time is the cost of going through Lua.
class Host : public BenchHost {
public:
    Host() : BenchHost("tz-bench-luaframes") {}
};

std::unique_ptr<Host>& HostSlot()
{
    static std::unique_ptr<Host> host;
    return host;
}

Host& TheHost()
{
    // The host is built on first use, so a run that selects neither benchmark here never creates
    // it. The end hook is set in the same step and empties the slot, which destroys the host at
    // that point instead of leaving it to static destruction.
    if (!HostSlot()) {
        HostSlot() = std::make_unique<Host>();
        KeptHostEnd() = [] { HostSlot().reset(); };
    }
    return *HostSlot();
}

struct Frames {
    UIDRef fDocument;
    std::vector<UIDRef> fFrames;
};

Frames NewFrames(int count)
{
    Frames made;
    made.fDocument = DocumentBuilder().Build();
    InterfacePtr<IPageList> pages(made.fDocument, IID_IPAGELIST);
    // The frames need a parent to be created in, and the parent of the first page serves as that
    // layer.
    const UIDRef layer =
        PageItemUtils::GetPageItemParent(UIDRef(made.fDocument.GetDataBase(), pages->GetNthPageUID(0)));
    for (int i = 0; i < count; ++i) {
        // Integer remainder and division place 50 frames per row at a 12 point pitch, leaving 2
        // points between the 10 point squares. Frame 73 is in column 23 of row 1, so left is 276
        // and top is 12.
        const PMReal left = (i % 50) * 12;
        const PMReal top = (i / 50) * 12;
        made.fFrames.push_back(FrameUtils::CreateSpline(layer, PMRect(left, top, left + 10, top + 10)));
    }
    return made;
}

void BM_LuaMovesAndResizesFrames(benchmark::State& state)
{
    if (!TheHost().Started()) return state.SkipWithError("the host did not start");
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Frames frames = NewFrames(count);
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        lua_State* lua = processor.New_lua_State(kFalse);
        lua_createtable(lua, count, 0);
        for (int i = 0; i < count; ++i) {
            TBLUACommandProcessor::l_FRAME_constructor(lua, frames.fFrames[static_cast<size_t>(i)]);
            // Storing pops the frame the constructor pushed, leaving the table on top for the next
            // turn. Keys start at 1 because ipairs does.
            lua_rawseti(lua, -2, i + 1);
        }
        lua_setglobal(lua, "frames");
        state.ResumeTiming();
        // Compiling the chunk falls inside the timed part, but happens once however many frames
        // there are.
        if (luaL_dostring(lua, "for _, f in ipairs(frames) do f:moverel(5, 5) f:resize(20, 20) end") != LUA_OK)
            state.SkipWithError(lua_tostring(lua, -1));
        state.PauseTiming();
        TBLUACommandProcessor::luaClose(lua);
        DocumentManager::Get().CloseDocument(frames.fDocument);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_LuaMovesAndResizesFrames)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HostMovesAndResizesFrames(benchmark::State& state)
{
    if (!TheHost().Started()) return state.SkipWithError("the host did not start");
    const int count = static_cast<int>(state.range(0));
    Utils<ITransformFacade> transform;
    Utils<IGeometryFacade> geometry;
    for (auto _ : state) {
        state.PauseTiming();
        Frames frames = NewFrames(count);
        state.ResumeTiming();
        for (const UIDRef& frame : frames.fFrames) {
            // Each frame gets its own list and its own calls, mirroring the script's per-frame
            // calls; one list of all frames would measure batching instead.
            transform->TransformItems(UIDList(frame), Transform::PasteboardCoordinates(), Transform::TransformOrigin(),
                                      Transform::TransformValue::TranslateBy(5, 5));
            geometry->ResizeItems(UIDList(frame), Transform::PasteboardCoordinates(), Geometry::kOuterStrokeBounds,
                                  Transform::TransformOrigin(), Geometry::ResizeValue::To(20, 20));
        }
        state.PauseTiming();
        DocumentManager::Get().CloseDocument(frames.fDocument);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_HostMovesAndResizesFrames)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace LuaFrameBench
}  // namespace
