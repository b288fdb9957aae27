#pragma once
// The document report's tag processor. Only the frame lookup other subsystems share is here
// so far.

#include "base/BaseTypes.h"

class IMultiColumnTextFrame;
class ITextModel;

class TBDocumentReportTagProcessor {
public:
    // The text frame showing the text index (one reference for the caller); nil when no
    // frame shows it (overset text, or an index of another thread).
    static IMultiColumnTextFrame* QueryTextFrameContaining(ITextModel* story, int32 index);
};
