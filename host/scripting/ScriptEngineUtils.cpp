/*
 * Keeps script engines by name, each with its own Duktape heap, and runs script text in them.
 * CreateEngine must come first for a name; SetEngineScriptFolder then says where #include files
 * are found. A run expands the includes, evaluates the text inside a protected call and turns the
 * completion value into a ScriptData, or the thrown error into text. Since an engine keeps its
 * heap between runs, globals set by one script are there for the next.
 */
#include "scripting/IScriptEngineUtils.h"

#include "DuktapeText.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

#include <duktape.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <system_error>

namespace {

void EngineFatalHandler(void*, const char* message)
{
    std::fprintf(stderr, "Script engine: fatal error: %s\n", message ? message : "?");
    // Duktape requires that its fatal handler doesn't return, as the heap can't be used after such
    // an error.
    std::abort();
}

// Owns its heap, so copying is forbidden: two copies would destroy the same heap twice. A null
// context means that the heap could not be made.
struct NamedEngine {
    NamedEngine() : fContext(duk_create_heap(nullptr, nullptr, nullptr, nullptr, &EngineFatalHandler)) {}
    ~NamedEngine()
    {
        if (fContext) duk_destroy_heap(fContext);
    }
    NamedEngine(const NamedEngine&) = delete;
    NamedEngine& operator=(const NamedEngine&) = delete;

    duk_context* fContext;
    // While this is empty, a script with an #include line is refused.
    std::filesystem::path fFolder;
};

// A name that stays inside its folder: no separators, no "..", no quotes or controls.
bool IsPlainIncludeName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..") return false;
    // Refuses two dots anywhere, so "a..b.js" is turned down as well.
    if (name.find("..") != std::string::npos) return false;
    // The unsigned type matters: where char is signed, bytes from 0x80 up would be negative, fall
    // below 0x20 and shut out names with non-ASCII letters.
    for (const unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '"' || c == '\'') return false;
    return true;
}

// The text with each `#include "name"` line replaced by the named file of `folder`; false
// with `error` set when a name is not plain or its file cannot be read.
bool ExpandEngineIncludes(const std::string& text, const std::filesystem::path& folder, std::string& out,
                          std::string& error)
{
    size_t start = 0;
    // Equality is allowed for a text that ends in a line break: the last line is then empty and
    // the loop leaves through the break below.
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        const size_t first = line.find_first_not_of(" \t");
        // The 8 is the length of "#include". Leading blanks are allowed.
        if (first != std::string::npos && line.compare(first, 8, "#include") == 0) {
            const size_t open = line.find('"', first + 8);
            const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
            const std::string name =
                close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
            // Only blanks may stand before the opening quote, and only blanks or semicolons after
            // the closing one. In `#include "a.js";` the quotes are at 9 and 14, so the name is
            // the 4 characters from 10. `#includes "a.js"` fails, because the first non-blank
            // after the word is not the quote.
            const bool onlyBlanks = close != std::string::npos &&
                                    line.find_first_not_of(" \t;", close + 1) == std::string::npos &&
                                    line.find_first_not_of(" \t", first + 8) == open;
            if (!onlyBlanks || !IsPlainIncludeName(name) || folder.empty()) {
                error = "#include of \"" + name + "\" is not a plain file name of the script folder";
                return false;
            }
            std::ifstream in(folder / name, std::ios::binary);
            std::error_code code;
            // Opening alone isn't proof enough, since some platforms let a folder be opened as a
            // stream.
            if (!in || !std::filesystem::is_regular_file(folder / name, code)) {
                error = "#include file \"" + name + "\" not found";
                return false;
            }
            // The file's bytes go in as they are; #include lines inside it are not expanded.
            out.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else {
            out += line;
        }
        if (end == text.size()) break;
        // The line break is copied as found, so the line after an #include doesn't run into the
        // file's last line. For "\r\n" the "\n" is handled as the end of an empty line, which
        // keeps both characters.
        out += text[end];
        start = end + 1;
    }
    return true;
}

duk_ret_t RunEngineSource(duk_context* ctx, void*)
{
    // Takes the source from the top of the stack and leaves its completion value there. A script
    // error jumps out of this call, so it must run under duk_safe_call.
    duk_eval(ctx);
    return 1;
}

ScriptData EngineCompletionValue(duk_context* ctx)
{
    if (duk_is_undefined(ctx, -1) || duk_is_null(ctx, -1)) return ScriptData();
    if (duk_is_boolean(ctx, -1)) return ScriptData::Boolean(duk_get_boolean(ctx, -1) != 0);
    if (duk_is_number(ctx, -1)) {
        const double number = duk_get_number(ctx, -1);
        // Whole numbers within the int32 range become Int32, the rest Double: 3.0 gives Int32 3,
        // while 3.5 and 2147483648 stay doubles.
        const bool integral = std::isfinite(number) && std::trunc(number) == number &&
                              number >= std::numeric_limits<int32>::min() &&
                              number <= std::numeric_limits<int32>::max();
        return integral ? ScriptData::Int32(static_cast<int32>(number)) : ScriptData::Double(number);
    }
    duk_size_t length = 0;
    // Everything else becomes text, an array [1, 2] for example "1,2". The safe form turns an
    // error thrown during the conversion into text too. It replaces the value in place, so the
    // caller still has one value to pop.
    const char* bytes = duk_safe_to_lstring(ctx, -1, &length);
    return ScriptData::String(DuktapeText::FromCesu8(std::string_view(bytes, length)));
}

class ScriptEngineUtils : public CPMUnknown<IScriptEngineUtils> {
public:
    explicit ScriptEngineUtils(IPMUnknown* boss) : CPMUnknown<IScriptEngineUtils>(boss) {}

    ErrorCode CreateEngine(const PMString& name) override
    {
        std::unique_ptr<NamedEngine>& engine = fEngines[name.GetUTF8String()];
        // A second call with the same name keeps the existing engine and its globals.
        if (!engine) engine = std::make_unique<NamedEngine>();
        return engine->fContext ? kSuccess : kFailure;
    }

    ErrorCode SetEngineScriptFolder(const PMString& name, const IDFile& folder) override
    {
        const auto found = fEngines.find(name.GetUTF8String());
        if (found == fEngines.end()) return kFailure;
        found->second->fFolder = folder.GetPath();
        return kSuccess;
    }

    ErrorCode RunScriptInEngine(const PMString& name, const ScriptData& script, const ScriptListData&,
                                ScriptData& result, PMString& error, bool16, bool16, uint32, const PMString&) override
    {
        const auto found = fEngines.find(name.GetUTF8String());
        if (found == fEngines.end() || !found->second->fContext) {
            error = PMString("no script engine of that name", PMString::kDontTranslateDuringCall);
            return kFailure;
        }
        PMString text;
        if (script.GetPMString(text) != kSuccess) {
            error = PMString("the script is not text", PMString::kDontTranslateDuringCall);
            return kFailure;
        }
        std::string source;
        std::string problem;
        // The text is converted to CESU-8, the form in which Duktape holds its strings, before the
        // includes are put in.
        if (!ExpandEngineIncludes(DuktapeText::ToCesu8(text), found->second->fFolder, source, problem)) {
            error.SetUTF8String(problem);
            return kFailure;
        }
        duk_context* ctx = found->second->fContext;
        duk_push_lstring(ctx, source.data(), source.size());
        // One argument in, one result out: whether the call succeeds or fails, exactly one value
        // is left on the stack, and each path below pops it.
        if (duk_safe_call(ctx, &RunEngineSource, nullptr, 1, 1) != DUK_EXEC_SUCCESS) {
            duk_size_t length = 0;
            const char* bytes = duk_safe_to_lstring(ctx, -1, &length);
            // The text must be copied out before the pop, because the bytes belong to the value on
            // the stack.
            error = DuktapeText::FromCesu8(std::string_view(bytes, length));
            duk_pop(ctx);
            return kFailure;
        }
        result = EngineCompletionValue(ctx);
        duk_pop(ctx);
        return kSuccess;
    }

private:
    // Held by pointer, as a NamedEngine can't be copied; the heaps are destroyed along with this
    // object.
    std::map<std::string, std::unique_ptr<NamedEngine>> fEngines;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(ScriptEngineUtils, kScriptEngineUtilsImpl)
