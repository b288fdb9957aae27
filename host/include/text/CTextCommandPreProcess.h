#pragma once
// Base of text command pre-processes: each hook answers what the host does by default
// (nothing changed, kSuccess), so that a plug-in overrides only the hooks it needs and
// calls the base for the default.

#include "objectmodel/CPMUnknown.h"
#include "text/ITextCommandPreProcess.h"

class CTextCommandPreProcess : public CPMUnknown<ITextCommandPreProcess> {
public:
    explicit CTextCommandPreProcess(IPMUnknown* boss) : CPMUnknown<ITextCommandPreProcess>(boss) {}

    ErrorCode InsertPreProcess(ITextModel*, int32&, const WideString*) override { return kSuccess; }
    ErrorCode DeletePreProcess(ITextModel*, int32&, int32&) override { return kSuccess; }
    ErrorCode ReplacePreProcess(ITextModel*, int32&, int32&, const WideString*, const ILanguage*) override
    {
        return kSuccess;
    }
    ErrorCode PastePreProcess(ITextModel*, int32&, const TextScrap*) override { return kSuccess; }
    AttributeBossList* ClearOverridesPreProcess(ITextModel*, int32&, int32&, const AttributeBossList*,
                                                ClassID&) override
    {
        return nullptr;
    }
    ErrorCode GetSubRangePreProcess(ITextModel*, int32&, int32&, const K2Vector<Text::StoryRange>&, int32) override
    {
        return kSuccess;
    }
};
