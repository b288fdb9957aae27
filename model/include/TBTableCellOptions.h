#pragma once
// How one cell of a table built from records merges with its neighbours, and the field whose
// content styles it: a value copied with the cell's formatting, streamed with it and kept on
// the host table one option at a time, each addressed by its table attribute's class ID.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IDs.h"

class IPMStream;
class ITBXMLClassMapper;

class TBTableCellOptions {
public:
    // With the cell beside (horizontal) or below (vertical): never, when the texts match, or
    // when the texts match and are not white space only.
    enum eMergeOption : int32 { eDontMerge = 0, eIfContentMatches = 1, eMergeIfPopulatedContentMatches = 2 };

    static const PMString kMerge_eDontMerge;
    static const PMString kMerge_eIfContentMatches;
    static const PMString kMerge_eMergeIfPopulatedContentMatches;
    static const PMString kHorizontalMergeOption_AttributeName;
    static const PMString kVerticalMergeOption_AttributeName;
    static const PMString kCellStyleFieldName_AttributeName;

    eMergeOption GetVerticalMergeOption() const { return fVertical; }
    void SetVerticalMergeOption(eMergeOption option) { fVertical = option; }
    eMergeOption GetHorizontalMergeOption() const { return fHorizontal; }
    void SetHorizontalMergeOption(eMergeOption option) { fHorizontal = option; }
    const PMString& GetCellStyleFieldName() const { return fCellStyleField; }
    void SetCellStyleFieldName(const PMString& name) { fCellStyleField = name; }

    // One option by its table attribute's class ID; another ID changes nothing, and Get then
    // leaves the caller's value as it was.
    void Set(const ClassID& option, eMergeOption value);
    void Set(const ClassID& option, const PMString& value);
    void Get(const ClassID& option, eMergeOption& value) const;
    void Get(const ClassID& option, PMString& value) const;

    void Copy(const TBTableCellOptions& other);
    // A merge option by the names scripts use ("verticalmerge" or "horizontalmerge", and
    // "none", "ifcontentmatches" or "ifpopulatedcontentmatches"); false and nothing changed
    // for any other name.
    bool16 SetByName(const PMString& optionName, const PMString& valueName);

    void ReadWriteXML(ITBXMLClassMapper* mapper);
    // Vertical, horizontal, field name; any stored value is kept.
    void ReadWrite(IPMStream* stream);

    friend bool operator==(const TBTableCellOptions&, const TBTableCellOptions&) = default;

private:
    eMergeOption fVertical = eDontMerge;
    eMergeOption fHorizontal = eDontMerge;
    PMString fCellStyleField;
};
