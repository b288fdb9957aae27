// A data source panel's popup built as the host builds it before it shows: its dynamic
// submenus rebuilt (presets, field specifiers, images, columns, field options, the asset
// entries, the Lua items) and every item's state set, for data sources of 50 and of 500
// fields with 300 presets, a 1,000-page document in front. The baseline, in the same run,
// adds the same number of actions and menu items by a plain loop and sets as many state
// entries. Targets: within 2x of the baseline; the time per item the same (within 10%) at
// 50 and at 500 fields.

#include "PanelBenchHost.h"

#include "ITBProject.h"
#include "TBUIID.h"
#include "actions/ActionsIDs.h"
#include "actions/IActionManager.h"
#include "actions/IActionStateList.h"
#include "actions/IMenuManager.h"
#include "base/FileUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "ui/IControlView.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace PanelSubmenusBench {

constexpr int32 kSubmenusRecords = 20;
constexpr int32 kSubmenusPresets = 300;
constexpr int32 kSubmenusPages = 1000;

// What one build of the popup holds.
struct SubmenusCount {
    int64_t fItems = 0;    // every item, submenus' items included
    int64_t fActions = 0;  // the items of an action, each with its state
};

void SubmenusCountItems(const std::vector<IMenuManager::BuiltItem>& items, SubmenusCount& count)
{
    for (const IMenuManager::BuiltItem& item : items) {
        ++count.fItems;
        if (item.fAction != kInvalidActionID) ++count.fActions;
        SubmenusCountItems(item.fItems, count);
    }
}

// `fields` columns "F000"... named backwards, so that the name order is not the list order.
void SubmenusWriteData(std::ostream& out, int64_t fields)
{
    char name[16];
    for (int64_t f = 0; f < fields; ++f) {
        std::snprintf(name, sizeof name, "F%03d", static_cast<int>(fields - 1 - f));
        out << (f ? "," : "") << name;
    }
    out << "\n";
    for (int32 r = 0; r < kSubmenusRecords; ++r) {
        out << "TB-" << r;
        for (int64_t f = 1; f < fields; ++f) out << "," << r * f;
        out << "\n";
    }
}

bool SubmenusWritePresets(const UIDRef& project)
{
    InterfacePtr<ITBProject> data(project, IID_ITBPROJECT);
    if (!data) return false;
    const std::filesystem::path folder = FileUtils::PMStringToSysFile(data->GetPresetsFolderLocation()).GetPath();
    std::error_code status;
    std::filesystem::create_directories(folder, status);
    for (int32 i = 0; i < kSubmenusPresets; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p%03d", i);
        std::ofstream(folder / name) << "<?xml version=\"1.0\"?><tabrova/>";
    }
    return true;
}

PanelBenchHost* SubmenusHost(benchmark::State& state)
{
    return PanelBenchHost::For(
        "PanelSubmenusBench",
        state.range(0),
        [](int64_t fields) {
            PanelBenchSetup setup;
            setup.fSandbox = "tz-panel-submenus-bench-" + std::to_string(fields);
            setup.fLibraries = PanelBenchSetup::AllLibraries();
            setup.fFileName = "submenus.csv";
            setup.fWrite = [fields](std::ostream& out) { SubmenusWriteData(out, fields); };
            char key[16];
            std::snprintf(key, sizeof key, "F%03d", static_cast<int>(fields - 1));
            setup.fKeyFields = key;
            setup.fPrepareSaved = [](const UIDRef& project) {
                return SubmenusWritePresets(project) &&
                       DocumentBuilder().Pages(kSubmenusPages).Build().GetDataBase() != nullptr;
            };
            return setup;
        },
        state);
}

InterfacePtr<IMenuManager> SubmenusMenus()
{
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    return InterfacePtr<IMenuManager>(application, IID_IMENUMANAGER);
}

SubmenusCount SubmenusBuildOnce(IControlView* table)
{
    SubmenusCount count;
    InterfacePtr<IMenuManager> menus = SubmenusMenus();
    SubmenusCountItems(menus->BuildMenu(PMString(kTBUIPanelPopupMenuName, PMString::kDontTranslateDuringCall),
                                        PMPoint(), table),
                       count);
    return count;
}

void BM_PanelPopupWithItsSubmenus(benchmark::State& state)
{
    PanelBenchHost* host = SubmenusHost(state);
    if (!host) return;
    IControlView* table = host->GetPanel().fTable;
    InterfacePtr<IMenuManager> menus = SubmenusMenus();
    const PMString popup(kTBUIPanelPopupMenuName, PMString::kDontTranslateDuringCall);
    SubmenusCount count;
    for (auto _ : state) {
        count = SubmenusCount();
        SubmenusCountItems(menus->BuildMenu(popup, PMPoint(), table), count);
        benchmark::DoNotOptimize(count.fItems);
    }
    state.counters["items"] = static_cast<double>(count.fItems);
    state.counters["states"] = static_cast<double>(count.fActions);
    state.counters["per_item"] =
        benchmark::Counter(static_cast<double>(count.fItems), benchmark::Counter::kIsIterationInvariantRate |
                                                                   benchmark::Counter::kInvert);
}

// As many actions and items as the popup has, added to a menu of their own by a plain loop,
// and as many state entries set.
void BM_PlainLoopBaseline(benchmark::State& state)
{
    PanelBenchHost* host = SubmenusHost(state);
    if (!host) return;
    const SubmenusCount count = SubmenusBuildOnce(host->GetPanel().fTable);
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    const PMString path("BenchPlainMenu", PMString::kDontTranslateDuringCall);
    const PMString area("VADAR Other", PMString::kDontTranslateDuringCall);
    constexpr uint32 kFirst = 0xFB0000;
    std::vector<ActionID> ids;
    for (int64_t i = 0; i < count.fActions; ++i) ids.push_back(ActionID(kFirst + static_cast<uint32>(i)));
    int64_t enabled = 0;
    // The menu emptied at once and filled again; each action renamed.
    for (auto _ : state) {
        menus->RemoveMenu(path, kFalse);
        for (size_t i = 0; i < ids.size(); ++i) {
            PMString name(("item " + std::to_string(i)).c_str(), PMString::kDontTranslateDuringCall);
            name.SetTranslatable(kFalse);
            actions->AddAction(ids[i], name, kInvalidClass, area, kDefaultPlugInEnabling);
            menus->AddMenuItem(ids[i], path, PMReal(static_cast<double>(i)));
        }
        IActionStateList states(ids);
        enabled = 0;
        for (int32 n = 0; n < states.Length(); ++n) {
            states.SetNthActionState(n, kEnabledAction);
            enabled += states.GetNthActionState(n);
        }
        benchmark::DoNotOptimize(enabled);
    }
    state.counters["items"] = static_cast<double>(count.fItems);
    state.counters["states"] = static_cast<double>(count.fActions);
    state.counters["per_item"] =
        benchmark::Counter(static_cast<double>(count.fItems), benchmark::Counter::kIsIterationInvariantRate |
                                                                   benchmark::Counter::kInvert);
}

BENCHMARK(BM_PanelPopupWithItsSubmenus)->ArgName("fields")->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoopBaseline)->ArgName("fields")->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace PanelSubmenusBench
}  // namespace
