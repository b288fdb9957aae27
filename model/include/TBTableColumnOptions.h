#pragma once
// All options of one column of a table built from records: how its width is found, when it is
// removed after population, whether block alignment treats it and its width bounds. A value
// copied with the table it belongs to (tabular data, HTML tables), streamed with it and kept
// on the host table one option at a time, each addressed by its table attribute's class ID.

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "objectmodel/IDs.h"

class IPMStream;
class ITBXMLClassMapper;

class TBTableColumnOptions {
public:
    enum TBTableColumnWidthAttr : int32 {
        eColumnWidthFixed = 1,
        eColumnWidthVariable = 2,
        eColumnWidthFitToText = 3,
        eColumnWidthFieldSpecified = 4
    };
    enum TBTableColumnDeleteAttr : int32 {
        eColumnDeleteFixed = 1,
        eColumnDeleteIfFieldsEmpty = 2,
        eColumnDeleteIfCellsEmpty = 3
    };
    enum TBTableColumnAlignAttr : int32 { eColumnBlockAlign = 1, eColumnNoAlign = 2 };

    // The names the options' XML gives each value and each attribute.
    static const PMString kColumnWidth_eFixed;
    static const PMString kColumnWidth_eVariable;
    static const PMString kColumnWidth_eFitToText;
    static const PMString kColumnWidth_eFieldSpecified;
    static const PMString kColumnDelete_eFixed;
    static const PMString kColumnDelete_eDeleteIfFieldsEmpty;
    static const PMString kColumnDelete_eDeleteIfCellsEmpty;
    static const PMString kColumnAlign_eBlockAlign;
    static const PMString kColumnAlign_eNoAlign;
    static const PMString kColumnWidth_AttributeName;
    static const PMString kColumnDelete_AttributeName;
    static const PMString kColumnAlign_AttributeName;
    static const PMString kColumnWidth_FieldSpecifiedFieldNameAttr;
    static const PMString kColumnWidth_MinimumWidthMinWidthAttr;
    static const PMString kColumnWidth_MinimumWidthMaxWidthAttr;

    // Setters store any 32-bit value unchecked: a stored document may hold values a newer
    // version wrote, and they must survive a round trip.
    void SetWidthOption(TBTableColumnWidthAttr option) { fWidthOption = option; }
    TBTableColumnWidthAttr GetWidthOption() const { return fWidthOption; }
    void SetFieldSpecifiedWidthFieldName(const PMString& name) { fWidthFieldName = name; }
    PMString GetFieldSpecifiedWidthFieldName() const { return fWidthFieldName; }
    void SetDeleteOption(TBTableColumnDeleteAttr option) { fDeleteOption = option; }
    TBTableColumnDeleteAttr GetDeleteOption() const { return fDeleteOption; }
    void SetAlignOption(TBTableColumnAlignAttr option) { fAlignOption = option; }
    TBTableColumnAlignAttr GetAlignOption() const { return fAlignOption; }
    void SetMaximumWidth(const PMReal& width) { fMaximumWidth = width; }
    const PMReal& GetMaximumWidth() const { return fMaximumWidth; }
    void SetMinimumWidth(const PMReal& width) { fMinimumWidth = width; }
    const PMReal& GetMinimumWidth() const { return fMinimumWidth; }

    // One option by its table attribute's class ID; an ID of another option (or of another
    // value type) changes nothing, and Get then leaves the caller's value as it was.
    void Set(const ClassID& option, const TBTableColumnWidthAttr& value);
    void Set(const ClassID& option, const PMString& value);
    void Set(const ClassID& option, const TBTableColumnDeleteAttr& value);
    void Set(const ClassID& option, const TBTableColumnAlignAttr& value);
    void Set(const ClassID& option, const PMReal& value);
    void Get(const ClassID& option, TBTableColumnWidthAttr& value) const;
    void Get(const ClassID& option, PMString& value) const;
    void Get(const ClassID& option, TBTableColumnDeleteAttr& value) const;
    void Get(const ClassID& option, TBTableColumnAlignAttr& value) const;
    void Get(const ClassID& option, PMReal& value) const;

    // The options as attributes of the mapper's current element, enumerations by name; none
    // is mandatory and a missing or unknown one keeps the field's value.
    void ReadWriteXML(ITBXMLClassMapper* mapper);
    // Six fields in declaration order, without a version word.
    void ReadWrite(IPMStream* stream);

    bool operator==(const TBTableColumnOptions& other) const;
    bool operator!=(const TBTableColumnOptions& other) const { return !(*this == other); }

private:
    TBTableColumnWidthAttr fWidthOption = eColumnWidthFixed;
    PMString fWidthFieldName;
    TBTableColumnDeleteAttr fDeleteOption = eColumnDeleteFixed;
    TBTableColumnAlignAttr fAlignOption = eColumnNoAlign;
    PMReal fMaximumWidth = 0.0;
    PMReal fMinimumWidth = 0.0;
};
