#pragma once
// Runs the registered text command hooks for the story commands: every pre-process, in
// registration order, before a command changes text; every post-process after it. Each
// pre-process sees the range as the ones before it left it.

#include "text/ITextCommandPostProcess.h"
#include "text/ITextCommandPreProcess.h"

#include <memory>

class PasteData;

namespace TextCommandHooks {

ErrorCode PreInsert(ITextModel* model, int32& position, const WideString& text);
ErrorCode PreDelete(ITextModel* model, int32& start, int32& length);
ErrorCode PreReplace(ITextModel* model, int32& start, int32& length, const WideString& text);
ErrorCode PrePaste(ITextModel* model, int32& position, const TextScrap* scrap);
// Answers the list the command is to use instead of `overrides` (each hook sees the one
// the hooks before it answered), or null when no hook replaced it.
std::unique_ptr<AttributeBossList> PreClearOverrides(ITextModel* model, int32& start, int32& length,
                                                     const AttributeBossList* overrides, ClassID& strand);
ErrorCode PreSubRange(ITextModel* model, int32& start, int32& length);

void PostInsert(ITextModel* model, int32 position, int32 length);
void PostDelete(ITextModel* model, int32 position, int32 length);
void PostReplace(ITextModel* model, int32 start, int32 length, const WideString& text);
void PostReplace(ITextModel* model, const ITextCommandPostProcess::ReplacementList& replacements);
void PostPaste(ITextModel* model, int32 position, const PasteData& data);
void PostClearOverrides(ITextModel* model, int32 start, int32 length);

}  // namespace TextCommandHooks
