#pragma once
// A copy of formatted story text: what ITextModel::CopyRange takes and the paste command
// of ITextModelCmds puts into a story. Its attribute lists are copies of their own, so a
// later edit of the source story cannot reach them; nobody changes a scrap once made.

#include "base/BaseTypes.h"
#include "base/WideString.h"
#include "text/AttributeBossList.h"

#include <vector>

struct TextScrap {
    struct Run {
        int32 fLength = 0;
        AttributeBossList fOverrides;
    };
    WideString fText;
    // The character overrides of the text, run by run, covering it exactly.
    std::vector<Run> fCharacterRuns;
    // The paragraph overrides of each paragraph the copied text ends, one run per
    // paragraph mark of the text (its length reaches back to the previous mark).
    std::vector<Run> fParagraphRuns;
};
