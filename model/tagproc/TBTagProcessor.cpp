#include "TBTagProcessor.h"

namespace {

// Replaces the first "~n" of `text` with `value`, inserted as it is.
void ReplaceParameter(PMString& text, const char* placeholder, const PMString& value)
{
    const int32 at = text.IndexOfString(placeholder);
    if (at < 0) return;
    text.Remove(at, 2);
    text.Insert(value, at);
}

}  // namespace

bool16 TBTagProcessor::ProcessFormattingRule(const UIDRef&)
{
    return kFalse;
}

int32 TBTagProcessor::ProcessRuleBox(const UIDRef&, ITBRulePersistData*)
{
    return 0;
}

bool16 TBTagProcessor::ProcessFormField(const UIDRef&, IFormField*)
{
    return kFalse;
}

bool16 TBTagProcessor::ProcessTable(ITableModel*)
{
    return kTrue;
}

bool16 TBTagProcessor::ProcessUnadornedFrame(const UIDRef&)
{
    return kTrue;
}

bool16 TBTagProcessor::ProcessScriptLabelFrame(const UIDRef&, const PMString&)
{
    return kFalse;
}

bool16 TBTagProcessor::ProcessAllFrame(const UIDRef&)
{
    return kFalse;
}

void TBTagProcessor::PreProcessStory(const UIDRef&) {}

void TBTagProcessor::PostProcessStory(const UIDRef&) {}

void TBTagProcessor::PreProcessStoryRange(const UIDRef&, int32, int32) {}

void TBTagProcessor::PostProcessStoryRange(const UIDRef&, int32, int32) {}

void TBTagProcessor::ProgressCallback(int32, int32) {}

bool16 TBTagProcessor::RequiresRuleSetProcessing()
{
    return kFalse;
}

bool16 TBTagProcessor::ProcessRuleSetStory(ITextModel*, RangeData*)
{
    return kFalse;
}

bool16 TBTagProcessor::ShouldProcessIndividualTags(ITextModel*)
{
    return kTrue;
}

// The written record of a run goes to the runner's log document; until the reports
// subsystem gives that document its entries, there is nothing to write to.
void TBTagProcessor::LogMessage(const PMString&) {}

void TBTagProcessor::LogMessage(int32 line)
{
    if (!fLogFile) return;
    PMString message("Line ");
    message.AppendNumber(line);
    LogMessage(message);
}

void TBTagProcessor::SetLogFile(ITBLogFile* logFile)
{
    fLogFile = logFile;
}

void TBTagProcessor::LogMessage(const char* message)
{
    LogMessage(PMString(message));
}

void TBTagProcessor::LogError(const PMString& fieldName, const PMString& message)
{
    if (fHasError) return;
    PMString text("0x53500kTBErrorPopulatingFieldKey");
    text.Translate();
    ReplaceParameter(text, "~1", fieldName);
    ReplaceParameter(text, "~2", message);
    text.SetTranslatable(kFalse);
    fErrorMessage = text;
    fHasError = kTrue;
}
