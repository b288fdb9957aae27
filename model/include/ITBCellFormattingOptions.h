#pragma once
// The formatting of one table cell: its cell style, size, fill and colour, strokes per edge,
// the justification of its text, its row's minimum height and keep-with-next, its merge
// options, the regular-expression replacement pairs applied to its content, its script label
// and the record field its content came from.

#include "ITBRefCountedObject.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "TBTableCellOptions.h"

class IPMStream;
class TBProjectProductFieldString;

class ITBCellFormattingOptions : public ITBRefCountedObject {
public:
    virtual void SetCellStyleName(const PMString& name) = 0;
    virtual const PMString& GetCellStyleName() const = 0;
    // Width and height in points; -1 (or 0) means not set.
    virtual void SetCellWidth(const PMReal& width) = 0;
    virtual PMReal GetCellWidth() const = 0;
    virtual void SetCellHeight(const PMReal& height) = 0;
    virtual PMReal GetCellHeight() const = 0;
    // A swatch name or a colour value.
    virtual void SetFill(const PMString& fill) = 0;
    virtual const PMString& GetFill() const = 0;
    virtual void SetCellColor(const PMString& color) = 0;
    virtual const PMString& GetCellColor() const = 0;

    // Keyed lists by edge: 0 left, 1 right, 2 top, 3 bottom, 4 all. Setting a key again
    // replaces its value; entries keep the order their keys were first set in. The weight
    // list's keys 5 to 7 hold the panels' display colour and are not applied to tables.
    enum eEdgeKey : int32 { kLeftEdge = 0, kRightEdge = 1, kTopEdge = 2, kBottomEdge = 3, kAllEdges = 4 };
    virtual void SetStrokeWeight(int32 key, const PMReal& weight) = 0;
    virtual int32 GetStrokeWeightCount() const = 0;
    // False when `index` is out of range.
    virtual bool16 GetStrokeWeight(int32 index, int32& key, PMReal& weight) const = 0;
    virtual void SetStrokeSwatch(int32 key, const PMString& swatch) = 0;
    virtual int32 GetStrokeSwatchCount() const = 0;
    virtual bool16 GetStrokeSwatch(int32 index, int32& key, PMString& swatch) const = 0;
    virtual void SetStrokeTint(int32 key, const PMReal& tint) = 0;
    virtual int32 GetStrokeTintCount() const = 0;
    virtual bool16 GetStrokeTint(int32 index, int32& key, PMReal& tint) const = 0;

    // The row's minimum height in points; -1 means not set (0 is a minimum).
    virtual void SetMinimumHeight(const PMReal& height) = 0;
    virtual PMReal GetMinimumHeight() const = 0;
    // Flags: kKeepWithNextRow keeps the cell's row with the next one.
    enum { kKeepWithNextRow = 4 };
    virtual void SetRowFlags(int32 flags) = 0;
    virtual int32 GetRowFlags() const = 0;
    // An ITableCellAttributes::eVerticalJustification, and the alignment of the cell's paragraphs; -1 when unset.
    virtual void SetVerticalJustification(int32 justification) = 0;
    virtual int32 GetVerticalJustification() const = 0;
    virtual void SetParagraphAlignment(int32 alignment) = 0;
    virtual int32 GetParagraphAlignment() const = 0;
    // The merge options, changeable in place.
    virtual TBTableCellOptions& GetCellOptions() = 0;
    virtual const TBTableCellOptions& GetCellOptions() const = 0;

    // Replacement pairs in the order added; a pattern already present is not added again.
    virtual bool16 AddRegExReplacement(const PMString& pattern, const PMString& replacement) = 0;
    virtual int32 GetRegExReplacementCount() const = 0;
    // False when `index` is out of range.
    virtual bool16 GetRegExReplacement(int32 index, PMString& pattern, PMString& replacement) const = 0;
    virtual void ClearRegExReplacements() = 0;

    virtual void SetScriptLabel(const PMString& label) = 0;
    virtual const PMString& GetScriptLabel() const = 0;
    // The field the cell's content came from; empty names when never set.
    virtual void SetLinkedField(const TBProjectProductFieldString& field) = 0;
    virtual const TBProjectProductFieldString& GetLinkedField() const = 0;
    // The same, never nil.
    virtual const TBProjectProductFieldString* GetLinkedFieldReference() const = 0;

    // Takes every option of `other` but its linked field: widths and heights, the keyed lists
    // (whole), the cell style, the replacement pairs, colours, justifications, the cell kind,
    // the cell options, the fill, the script label and the flags.
    virtual void Copy(const ITBCellFormattingOptions* other) = 0;
    // The colour the panels show the cell in (display only), as fractions from 0 to 1 under
    // the keys 5, 6 and 7 of the stroke weight list, which consumers applying strokes pass
    // over. False as soon as one of the three is missing.
    virtual void SetUIRGBValues(const PMReal& red, const PMReal& green, const PMReal& blue) = 0;
    virtual bool16 GetUIRGBValues(PMReal& red, PMReal& green, PMReal& blue) const = 0;
    // The kind of a report cell (1 header, 2 out-of-date entry, 3 placed entry, 6 group
    // heading); not applied to documents and not streamed.
    virtual void SetCellKind(int32 kind) = 0;
    virtual int32 GetCellKind() const = 0;
    // How a spreadsheet shows the cell (1 header, 2 out of date, 3 placed, 6 group heading;
    // 0 none): set by the tabular reports, read only by the spreadsheet writer; not stored.
    virtual void SetStyleCode(int32 code) = 0;
    virtual int32 GetStyleCode() const = 0;
    // "horizontalmerge" or "verticalmerge" by "none", "ifcontentmatches" or
    // "ifpopulatedcontentmatches"; false, changing nothing, for any other name.
    virtual bool16 SetMergeOptionByName(const PMString& name, const PMString& value) = 0;

    // The options as the formatted content file keeps them. The linked field travels
    // inside the script label's text, after its first "§".
    virtual void ReadWrite_ToFormattedContentFile(IPMStream* stream) = 0;
};
