/*
 * Moves snippet bytes into and out of a rule. SetRuleSnippet writes them to a temporary file and
 * lets the rule import it; RuleSnippet asks the rule for its snippet stream and StreamBytes drains
 * that into a string.
 */
#pragma once
// A rule's snippet bytes for tests: set through a file as a user's import would, and read
// back through the rule's snippet stream.

#include "ITBRuleData.h"

#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "objectmodel/InterfacePtr.h"

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

inline bool SetRuleSnippet(ITBRuleData* rule, const std::string& bytes)
{
    static std::atomic<int> counter{0};
    // Process id and counter together keep parallel test processes and repeated calls from sharing
    // a file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("tz-rule-snippet-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".idms");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the import opens it.
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const bool done = rule->ImportFromFile(IDFile(file)) == kSuccess;
    std::filesystem::remove(file);
    return done;
}

inline std::string StreamBytes(IPMStream* stream)
{
    std::string bytes;
    // A missing stream and an empty one both give an empty string.
    if (!stream) return bytes;
    char buffer[4096];
    // Reads until a transfer gives 0 or less; 5000 bytes read in full buffers arrive as 4096, then
    // 904.
    for (int32 got; (got = stream->XferBytes(buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<size_t>(got));
    return bytes;
}

inline std::string RuleSnippet(const ITBRuleData* rule)
{
    // The pointer takes over the reference from the query and releases it on return.
    InterfacePtr<IPMStream> stream(rule->QuerySnippetStream());
    return StreamBytes(stream.get());
}

inline std::string RuleSnippet(const InterfacePtr<ITBRuleData>& rule)
{
    return RuleSnippet(rule.get());
}
