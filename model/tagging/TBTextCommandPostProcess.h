#pragma once
// The field markers' hook after text commands: replacement and pasted text that holds whole
// placed fields raises their placed counts; a paste that lands inside another field loses
// its markers and becomes that field's content. Counting is suspended while its counter is
// above 0 (see TBTextCommandPreProcess). Whatever the counter says, new text never keeps a
// marker attribute it took from the character beside it.

#include "base/BaseTypes.h"
#include "text/CTextCommandPostProcess.h"

class TBTextCommandPostProcess : public CTextCommandPostProcess {
public:
    explicit TBTextCommandPostProcess(IPMUnknown* boss) : CTextCommandPostProcess(boss) {}

    static int16 Suspend() { return ++fSuspend; }
    static int16 Resume() { return --fSuspend; }
    static bool16 IsSuspended() { return fSuspend > 0 ? kTrue : kFalse; }

    void InsertPostProcess(ITextModel* model, int32 position, int32 length) override;
    void ReplacePostProcess(ITextModel* model, int32 start, int32 length, const WideString* text,
                            const ILanguage* language) override;
    void ReplacePostProcess(ITextModel* model, const ReplacementList& replacements) override;
    void PastePostProcess(ITextModel* model, int32 position, const PasteData* data, int32 index) override;

private:
    // Raises the counts of the placed fields wholly inside [start, start + length).
    static void Placed(ITextModel* model, int32 start, int32 length);

    inline static int16 fSuspend = 0;
};
