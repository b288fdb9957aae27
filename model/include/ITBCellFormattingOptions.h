#pragma once
// The formatting of one table cell: its cell style, size, fill and colour, the
// regular-expression replacement pairs applied to its content, its script label and the
// record field its content came from.
//
// Only what the subsystems built so far call is declared; the table building subsystem
// gives it the rest of its operations.

#include "ITBRefCountedObject.h"
#include "base/PMReal.h"
#include "base/PMString.h"

class IPMStream;
class TBProjectProductFieldString;

class ITBCellFormattingOptions : public ITBRefCountedObject {
public:
    virtual void SetCellStyleName(const PMString& name) = 0;
    virtual const PMString& GetCellStyleName() const = 0;
    // Width and height in points; 0 means not set.
    virtual void SetCellWidth(const PMReal& width) = 0;
    virtual PMReal GetCellWidth() const = 0;
    virtual void SetCellHeight(const PMReal& height) = 0;
    virtual PMReal GetCellHeight() const = 0;
    // A swatch name or a colour value.
    virtual void SetFill(const PMString& fill) = 0;
    virtual const PMString& GetFill() const = 0;
    virtual void SetCellColor(const PMString& color) = 0;
    virtual const PMString& GetCellColor() const = 0;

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

    // The options as the formatted content file keeps them. The linked field travels
    // inside the script label's text, after its first "§".
    virtual void ReadWrite_ToFormattedContentFile(IPMStream* stream) = 0;
};
