#pragma once
// Draws a row of the text tags dialog's list: a square, green when the tag's style sheet is
// in the active workspace and red when not, the tag's name and a line on what it does.

#include "ITBUITableRenderer.h"
#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"

class ITBTextTag;

class TBUITextTagRowRenderer : public CPMUnknown<ITBUITableRenderer> {
public:
    explicit TBUITextTagRowRenderer(IPMUnknown* boss) : CPMUnknown<ITBUITableRenderer>(boss) {}

    void AttachController(ITBUITableController*) override {}
    void EndDraw() override {}
    void DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset, int32 rowIndex,
                 PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                 const RectRegion* updateRegion) override;

    // The information line of `tag`: its action, what it affects and its style sheet.
    static PMString InformationLine(const ITBTextTag* tag);
};
