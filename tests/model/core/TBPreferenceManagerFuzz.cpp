// Any bytes as the preferences file either load or are refused, never a crash. What loads
// is exported with every entry and loaded again: the same entries must come back, so that
// no key or value changes by being saved. One host runs for the whole session; its store
// is emptied before every input.

#include "FuzzHost.h"

#include "TBPreferenceManager.h"

#include "base/IDFile.h"
#include "base/PMString.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::filesystem::path gFolder;

TBPreferenceManager& Store()
{
    static InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    auto* manager = dynamic_cast<TBPreferenceManager*>(store.get());
    if (!manager) std::abort();
    return *manager;
}

// Every entry as scope, key and value, in store order. Read without the getters, which
// would load the session's own preferences file when it changed.
std::vector<std::u16string> Entries(TBPreferenceManager& store)
{
    std::vector<PMString> scopes;
    store.GetListOfScopes(scopes);
    std::vector<std::u16string> entries;
    for (const PMString& scope : scopes) {
        for (int32 i = 0; const TBPreferenceEntry* entry = store.GetByIndex(i, scope); ++i)
            entries.push_back(scope.Units() + u'\0' + entry->fKey.Units() + u'\0' + entry->fValue.Units());
    }
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gFolder = StartFuzzHost("preferences");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const IDFile stored(gFolder / "stored.xml");
    const IDFile exported(gFolder / "exported.xml");
    {
        std::ofstream out(stored.GetPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    TBPreferenceManager& store = Store();
    store.Clear();
    PMString error;
    if (!store.Load(stored, &error)) return 0;
    const std::vector<std::u16string> read = Entries(store);

    if (!store.Export(exported, &error, kTrue)) __builtin_trap();
    store.Clear();
    if (!store.Load(exported, &error)) __builtin_trap();
    if (Entries(store) != read) __builtin_trap();
    return 0;
}
