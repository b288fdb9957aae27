// Any keys and texts given to a data source's pagination options by name (the input: key, NUL,
// value, NUL, ...) set an option or are refused, never a crash. The options' script export,
// run by the host's script runner against a data source object that prints what each call
// sets, must run whole, make one call a line and nothing else, and set fresh options to what
// exports the same script again: no value can end a string or a call early. One host runs
// for the whole session.

#include "FuzzHost.h"

#include "ITBPaginationOptions.h"
#include "TBID.h"

#include "base/IDFile.h"
#include "base/WideString.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptRunner.h"
#include "scripting/IScriptUtils.h"
#include "scripting/RunScriptParams.h"
#include "scripting/ScriptOutput.h"
#include "user/HeadlessUser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::filesystem::path gFolder;

InterfacePtr<ITBPaginationOptions> NewOptions()
{
    return InterfacePtr<ITBPaginationOptions>(
        static_cast<ITBPaginationOptions*>(CreateObject(kTBPaginationOptionsBoss, IID_ITBPAGINATIONOPTIONS)));
}

size_t CountLines(const std::string& script)
{
    size_t lines = 0;
    std::stringstream in(script);
    for (std::string line; std::getline(in, line, '\r');) ++lines;
    return lines;
}

PMString Decoded(const std::string& utf8)
{
    PMString text;
    text.SetUTF8String(utf8);
    text.SetTranslatable(kFalse);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gFolder = StartFuzzHost("paginationkeys");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(data[i]);
    }
    InterfacePtr<ITBPaginationOptions> options = NewOptions();
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
        options->SetPaginationOptionUsingKey(Decoded(parts[i]), Decoded(parts[i + 1]));
    PMString script;
    options->SaveAsExtendScript(script);
    const std::string exported = script.GetUTF8String();

    // The value's code units are printed, so that line breaks in values cannot be taken for
    // the lines printed.
    const std::filesystem::path path = gFolder / "options.jsx";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << "var myDSO = { setPaginationOption: function (key, value) {\n"
           "  var codes = [];\n"
           "  for (var i = 0; i < value.length; ++i) codes.push(value.charCodeAt(i));\n"
           "  print(key + '=' + codes.join(','));\n"
           "} };\n"
        << exported;
    const IDFile file(path);
    InterfacePtr<IScriptRunner> runner(Utils<IScriptUtils>()->QueryScriptRunner(file));
    if (!runner) std::abort();
    ScriptOutput::Clear();
    RunScriptParams params;
    if (runner->RunFile(file, params) != kSuccess) __builtin_trap();
    if (ScriptOutput::GetLines().size() != CountLines(exported)) __builtin_trap();

    InterfacePtr<ITBPaginationOptions> back = NewOptions();
    for (const PMString& line : ScriptOutput::GetLines()) {
        const std::string text = line.GetUTF8String();
        const size_t equals = text.find('=');
        if (equals == std::string::npos) __builtin_trap();
        std::u16string value;
        std::stringstream codes(text.substr(equals + 1));
        for (std::string code; std::getline(codes, code, ',');)
            if (!code.empty()) value.push_back(static_cast<char16_t>(std::stoi(code)));
        if (back->SetPaginationOptionUsingKey(Decoded(text.substr(0, equals)), PMString(WideString(value))) !=
            kSuccess)
            __builtin_trap();
    }
    PMString again;
    back->SaveAsExtendScript(again);
    if (again.GetUTF8String() != exported) __builtin_trap();
    ScriptOutput::Clear();
    HeadlessUser::Get().ClearRecord();
    return 0;
}
