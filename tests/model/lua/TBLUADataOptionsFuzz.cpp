// Any bytes as a Lua data provider's Options.xml either read as a list of options or are
// refused with the list left as it was, never a crash. A list that was read is handed to a
// script as its options table, saved as a script's change saves it, and read back by a
// fresh reader: every name must give the kind and value it gave before, so that a script
// setting one option keeps the others as the file had them. One host runs for the whole
// session.

#include "FuzzHost.h"
#include "TBLUADataOptions.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"

#include <lua.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::filesystem::path gFolder;
lua_State* gLua = nullptr;

PMString Folder()
{
    return FileUtils::SysFileToPMString(IDFile(gFolder));
}

// What a lookup of the option's name gives: the kind and value of the first option of it.
std::string Seen(TBLUADataOptions& options, const WideString& name)
{
    for (const ITBDataProvider::Option& option : options.GetOptions()) {
        if (option.fName != name) continue;
        PMString value;
        if (option.fType == ITBDataProvider::Option::kReal && std::isnan(ToDouble(option.fRealValue)))
            return "real:nan";
        options.GetOption(PMString(name), value);
        return std::to_string(option.fType) + ":" + value.GetUTF8String();
    }
    return "none";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gFolder = StartFuzzHost("luaoptions") / "Data";
    std::filesystem::create_directories(gFolder);
    gLua = luaL_newstate();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream out(gFolder / "Options.xml", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Cached, as a script's data source keeps them, so that the lookups below read the list
    // that was saved and not the file again.
    TBLUADataOptions kept(kTrue);
    kept.Init(Folder());
    if (!kept.Load()) {
        if (!kept.GetOptions().empty()) __builtin_trap();
        return 0;
    }
    lua_settop(gLua, 0);
    if (!TBLUADataOptions::PushOptions(gLua, kept.GetOptions())) __builtin_trap();
    lua_settop(gLua, 0);

    if (!kept.Save()) __builtin_trap();
    TBLUADataOptions back(kTrue);
    back.Init(Folder());
    if (!back.Load()) __builtin_trap();
    for (const ITBDataProvider::Option& option : kept.GetOptions())
        if (Seen(back, option.fName) != Seen(kept, option.fName)) __builtin_trap();
    return 0;
}
