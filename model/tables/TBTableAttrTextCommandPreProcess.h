#pragma once
// The table attributes' hook before text commands: a part taken out of a story (a copy, an
// export) ends just before the first attribute character in it, so that a cell's options
// never travel with copied text. A range that is a whole cell's story thread goes as it is.
// While the counter is above 0 the hook leaves every range alone: the table attribute
// utilities raise it around their own edits of attribute characters (the Suspend scope).

#include "base/BaseTypes.h"
#include "text/CTextCommandPreProcess.h"

class TBTableAttrTextCommandPreProcess : public CTextCommandPreProcess {
public:
    explicit TBTableAttrTextCommandPreProcess(IPMUnknown* boss) : CTextCommandPreProcess(boss) {}

    inline static int16 fSuspend = 0;

    class Suspend {
    public:
        Suspend() { ++fSuspend; }
        ~Suspend() { --fSuspend; }
        Suspend(const Suspend&) = delete;
        Suspend& operator=(const Suspend&) = delete;
    };

    ErrorCode GetSubRangePreProcess(ITextModel* model, int32& start, int32& length,
                                    const K2Vector<Text::StoryRange>& ranges, int32 flags) override;
};
