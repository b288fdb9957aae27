#pragma once
// Draws a row of the factory dialog's relink table: the link as it is on the left, on the
// right the link the factory made of it or the factory's error. Each visible part of a
// link is a chip: a mark coloured by whether that part resolves, then the part's text.
// The legend below the table draws its chips the same way.

#include "ITBUITableRenderer.h"
#include "objectmodel/CPMUnknown.h"

class IGraphicsContext;
class IGraphicsPort;
class PMString;
class TBCustomRelinkTagData;

class TBUICustomRelinkRowRender : public CPMUnknown<ITBUITableRenderer> {
public:
    explicit TBUICustomRelinkRowRender(IPMUnknown* boss) : CPMUnknown<ITBUITableRenderer>(boss) {}

    void AttachController(ITBUITableController*) override {}
    void EndDraw() override {}
    void DrawRow(TBTableRow* row, ITBTableController* model, int32 firstColumn, int32 columnOffset, int32 rowIndex,
                 PMRect* rowRect, IGraphicsPort* port, IGraphicsContext* context,
                 const RectRegion* updateRegion) override;

    // One link (the current parts, or with `newLink` the factory's) in the cell at (x, y).
    static void DrawLinkCell(IGraphicsPort* port, IGraphicsContext* context, const TBCustomRelinkTagData& link,
                             bool newLink, int32 x, int32 y, int32 width);
    static void DrawErrorCell(IGraphicsPort* port, IGraphicsContext* context, const TBCustomRelinkTagData& link,
                              int32 x, int32 y, int32 width);
    // A chip of `part` (a visible-mask bit) at chipStart and y, its mark in palette colour 6
    // when `resolved` else 7; the mark only while more than 16 points of `remaining` are
    // left. Moves chipStart on and shrinks remaining by what it used.
    static void DrawChip(IGraphicsPort* port, IGraphicsContext* context, const PMString& text, int32 part,
                         bool resolved, int32& chipStart, int32& remaining, int32 y);
};
