#include "TBTagProcessor.h"

#include <iterator>

namespace {

// Characters that typesetting leaves in text and that a field ignoring white-space changes
// passes over besides its own list: zero width space (a discretionary break), the anchored
// object, the page-number character and a private-use character of the host's.
const textchar kIgnorableInvisibles[] = {0x200B, 0xFFFC, 0xE02C, 0x0018};

// The marker character never counts as a difference: it carries markers, not text.
constexpr textchar kMarkerCharacter = 0xFEFF;

// Replaces the first "~n" of `text` with `value`, inserted as it is.
void ReplaceParameter(PMString& text, const char* placeholder, const PMString& value)
{
    const int32 at = text.IndexOfString(placeholder);
    if (at < 0) return;
    text.Remove(at, 2);
    text.Insert(value, at);
}

}  // namespace

PMString TBTagProcessor::WithoutCharacters(const PMString& text, const PMString& characters)
{
    PMString out(text);
    for (int32 i = out.CharCount() - 1; i >= 0; --i) {
        if (characters.IndexOfWChar(out.Units()[static_cast<size_t>(i)]) >= 0) out.Remove(i);
    }
    return out;
}

bool16 TBTagProcessor::ContentMatches(const PMString& placed, const PMString& formatted,
                                      bool16 ignoreWhiteSpaceChanges, const PMString& ignoredCharacters)
{
    if (placed == formatted) return kTrue;
    PMString ignored;
    ignored.SetXString(&kMarkerCharacter, 1);
    if (ignoreWhiteSpaceChanges) {
        ignored.Append(ignoredCharacters);
        PMString invisibles;
        invisibles.SetXString(kIgnorableInvisibles, static_cast<int32>(std::size(kIgnorableInvisibles)));
        ignored.Append(invisibles);
    }
    return WithoutCharacters(placed, ignored) == WithoutCharacters(formatted, ignored) ? kTrue : kFalse;
}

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
