/*
 * Collects script output lines in one process-wide list and passes each on to a sink, if one is
 * set.
 */
#include "scripting/ScriptOutput.h"

#include <utility>

namespace {

struct OutputStore {
    std::vector<PMString> fLines;
    std::function<void(const PMString&)> fSink;
};

OutputStore& Output()
{
    static OutputStore store;
    return store;
}

}  // namespace

namespace ScriptOutput {

void WriteLine(const PMString& line)
{
    PMString kept(line);
    kept.SetTranslatable(kFalse);
    Output().fLines.push_back(kept);
    // The line is stored before the sink runs, so a sink that reads GetLines finds it there.
    if (Output().fSink) Output().fSink(kept);
}

const std::vector<PMString>& GetLines()
{
    return Output().fLines;
}

void Clear()
{
    // Only the lines go; the sink stays set.
    Output().fLines.clear();
}

void SetSink(std::function<void(const PMString&)> sink)
{
    Output().fSink = std::move(sink);
}

}  // namespace ScriptOutput
