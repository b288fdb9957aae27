#pragma once
// A copy of formatted story text: what ITextModel::CopyRange takes and the paste command
// of ITextModelCmds puts into a story. Its attribute lists are copies of their own, so a
// later edit of the source story cannot reach them; nobody changes a scrap once made. The
// page items and tables anchored in the text are named, not copied: each paste copies them
// as they are then, and fails once one of them is gone.

#include "base/BaseTypes.h"
#include "base/UID.h"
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
    // The anchored and inline page items of the text: the anchor's offset in the text and
    // the anchor (its inline object, which holds the item) in the source story's database.
    struct AnchoredItem {
        int32 fOffset = 0;
        UIDRef fAnchor;
    };
    std::vector<AnchoredItem> fAnchoredItems;
    // The tables anchored in the text: the anchor character's offset in the text and the
    // table (kTableModelBoss) in the source story's database.
    struct Table {
        int32 fOffset = 0;
        UIDRef fTable;
    };
    std::vector<Table> fTables;
};
