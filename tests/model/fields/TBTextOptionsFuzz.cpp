// Any cleansing setting, plain pairs and regular-expression pairs of both generations,
// applies to any text and is undone again without crashing or running away. The input's
// first line is the setting, the rest the text. Regular expressions reach their engines
// through the utility boss, so a host runs for the whole session.

#include "FuzzHost.h"

#include "TBTextOptions.h"

#include "base/PMString.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzHost("textoptions");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    const std::string setting = input.substr(0, newline);
    const std::string text = newline == std::string::npos ? std::string() : input.substr(newline + 1);

    TBTextOptions options;
    options.SetCleansingOptions(PMString(setting.c_str()));
    PMString cleansed;
    if (!options.ApplyCleansing(PMString("Field"), nullptr, PMString(text.c_str()), cleansed)) cleansed = text.c_str();
    PMString restored;
    (void)options.UnApplyCleansing(cleansed, restored);
    return 0;
}
