/*
 * Tracks the running script files as a stack, counts the open runs that may not use files, and
 * resolves paths against the folder of the innermost script. Scope objects change both, so nested
 * scopes must end in reverse order.
 */
#include "scripting/ScriptRunContext.h"

#include "base/FileUtils.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace ScriptRunContext {
namespace {

std::vector<IDFile>& Running()
{
    static std::vector<IDFile> running;
    return running;
}

int& FilelessRuns()
{
    static int runs = 0;
    return runs;
}

// A host path names its volume before the first colon; text without one is relative.
bool IsHostPath(const std::string& path)
{
    const size_t colon = path.find(':');
    // "Disk:a/b" is a host path; "a/b:c" and ":x" are not. Without a slash, find gives npos, which
    // is greater than any colon position, so "Disk:a" passes too.
    return colon != std::string::npos && colon > 0 && path.find('/') > colon;
}

}  // namespace

Scope::Scope(const IDFile& script)
{
    Running().push_back(script);
}

Scope::~Scope()
{
    Running().pop_back();
}

WithoutFiles::WithoutFiles()
{
    // A count and not a flag, so that the end of an inner scope does not allow files again while
    // an outer one is open.
    ++FilelessRuns();
}

WithoutFiles::~WithoutFiles()
{
    --FilelessRuns();
}

bool MayUseFiles()
{
    return FilelessRuns() == 0;
}

IDFile GetRunningScript()
{
    return Running().empty() ? IDFile() : Running().back();
}

IDFile ResolvePath(const PMString& path)
{
    const std::string text = path.GetUTF8String();
    if (text.empty()) return IDFile();
    if (text.front() == '/' || IsHostPath(text)) {
        IDFile file;
        FileUtils::PMStringToIDFile(path, file);
        return file;
    }
    // With /a/scripts/run.jsx running, "../data/x.txt" becomes /a/data/x.txt. Without a running
    // script the folder is empty and the current directory takes its place.
    std::filesystem::path folder = GetRunningScript().GetPath().parent_path();
    if (folder.empty()) {
        std::error_code ignored;
        folder = std::filesystem::current_path(ignored);
    }
    return IDFile((folder / std::filesystem::u8path(text)).lexically_normal());
}

}  // namespace ScriptRunContext
