#pragma once
// One cell of an HTML table (ITBHTMLTable), held by value in its row: content, the flags
// the markup or the source gave it, spans, and the objects it shares with a tabular
// cell (formatting options, the tabular cell it was made from), one reference each.

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/PMString.h"

class ITBCellFormattingOptions;
class ITBRefCountedObject;

class TBHTMLTableCell {
public:
    TBHTMLTableCell() = default;
    TBHTMLTableCell(const TBHTMLTableCell& other);
    TBHTMLTableCell& operator=(const TBHTMLTableCell& other);
    ~TBHTMLTableCell();

    // Created through the class factory on first use; nil only when there is no factory.
    ITBCellFormattingOptions* GetFormattingOptions();
    // Nil until created or set.
    ITBCellFormattingOptions* PeekFormattingOptions() const { return fFormattingOptions; }
    // Shares `options` (one more reference); nil lets the old ones go.
    void SetFormattingOptions(ITBCellFormattingOptions* options);
    // The tabular cell this cell was made from (an ITBTabularData::ICell), or nil.
    ITBRefCountedObject* GetTabularCell() const { return fTabularCell; }
    void SetTabularCell(ITBRefCountedObject* cell);

    // The parsed HTML of the cell (a TBHTMLTextFragment), or nil; one reference held.
    ITBRefCountedObject* GetContentFragment() const { return fContentFragment; }
    void SetContentFragment(ITBRefCountedObject* fragment);
    // The XML node the cell was read from by a script, or nil; one reference held.
    ITBRefCountedObject* GetXMLNode() const { return fXMLNode; }
    void SetXMLNode(ITBRefCountedObject* node);

    // A column span reads as its number. How many columns a row takes depends on its last
    // cell's span, so a write that changes one is told to every table (TBHTMLTableShape).
    class Span {
    public:
        Span(int32 span = 1) : fSpan(span) {}
        Span(const Span& other) = default;
        Span& operator=(const Span& other) { return *this = other.fSpan; }
        Span& operator=(int32 span);
        operator int32() const { return fSpan; }

    private:
        int32 fSpan;
    };

    enum eWidthMode : int32 { kWidthFixed = 1, kWidthVariable = 2, kWidthFitToText = 3 };
    enum eDeleteMode : int32 { kDeleteNever = 1, kDeleteIfEmpty = 3 };
    enum eVerticalAlignment : int32 { kAlignNone = 0, kAlignTop = 1, kAlignMiddle = 2, kAlignBottom = 3 };

    PMString fText;
    // A second text, emptied by the parser for every cell it takes.
    PMString fSecondaryText;
    // True until a parsed cell or a span takes the cell.
    bool16 fFree = kTrue;
    Span fColSpan = 1;
    int32 fRowSpan = 1;
    bool16 fHeader = kFalse;
    bool16 fFooter = kFalse;
    bool16 fImage = kFalse;
    bool16 fHidden = kFalse;
    PMString fCommand;
    // What HTML markup says of the cell beyond its content.
    PMString fStyleName;
    int32 fIndex = -1;
    // The cell's number during a numeric sort.
    double fSortValue = 0;
    int32 fHorizontalMerge = 0;
    int32 fVerticalMerge = 0;
    int32 fWidthMode = kWidthFixed;
    int32 fDeleteMode = kDeleteNever;
    int32 fVerticalAlignment = kAlignNone;
    PMReal fRotation;
    // The cell text's width as last measured in a host table; a copy starts at 0.
    PMReal fMeasuredWidth;
    PMString fWidthText;
    PMString fHeightText;

private:
    ITBCellFormattingOptions* fFormattingOptions = nullptr;
    ITBRefCountedObject* fTabularCell = nullptr;
    ITBRefCountedObject* fContentFragment = nullptr;
    ITBRefCountedObject* fXMLNode = nullptr;
};
