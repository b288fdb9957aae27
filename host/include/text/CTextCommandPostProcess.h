#pragma once
// Base of text command post-processes: each hook does what the host does by default
// (nothing), so that a plug-in overrides only the hooks it needs and calls the base for
// the default.

#include "objectmodel/CPMUnknown.h"
#include "text/ITextCommandPostProcess.h"

class CTextCommandPostProcess : public CPMUnknown<ITextCommandPostProcess> {
public:
    explicit CTextCommandPostProcess(IPMUnknown* boss) : CPMUnknown<ITextCommandPostProcess>(boss) {}

    void InsertPostProcess(ITextModel*, int32, int32) override {}
    void DeletePostProcess(ITextModel*, int32, int32) override {}
    void ReplacePostProcess(ITextModel*, int32, int32, const WideString*, const ILanguage*) override {}
    void ReplacePostProcess(ITextModel*, const ReplacementList&) override {}
    void PastePostProcess(ITextModel*, int32, const PasteData*, int32) override {}
    void ClearOverridesPostProcess(ITextModel*, int32, int32) override {}
};
