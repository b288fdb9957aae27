/*
 * Holds the merge and cell style options of a table cell and moves them between callers, XML
 * attributes and a binary stream. Callers reach a field through a class ID, or a merge option
 * through its XML names in SetByName. ReadWriteXML and ReadWrite serve both directions: the mapper
 * or the stream decides whether a field is filled or put out.
 */
#include "TBTableCellOptions.h"

#include "ITBXMLClassMapper.h"
#include "TBID.h"
#include "base/IPMStream.h"

// SetByName and ReadWriteXML share these words, so changing one changes both what is accepted by
// name and what is read from and written to XML.
const PMString TBTableCellOptions::kMerge_eDontMerge("none");
const PMString TBTableCellOptions::kMerge_eIfContentMatches("ifcontentmatches");
const PMString TBTableCellOptions::kMerge_eMergeIfPopulatedContentMatches("ifpopulatedcontentmatches");
const PMString TBTableCellOptions::kHorizontalMergeOption_AttributeName("horizontalmerge");
const PMString TBTableCellOptions::kVerticalMergeOption_AttributeName("verticalmerge");
const PMString TBTableCellOptions::kCellStyleFieldName_AttributeName("cellstylefield");

namespace {

// The enumeration travels as an int32 copy. On writing, the assignment back changes nothing; on
// reading, it is what stores the result.
void XferCellMergeOption(IPMStream* stream, TBTableCellOptions::eMergeOption& option)
{
    int32 value = option;
    stream->XferInt32(value);
    option = static_cast<TBTableCellOptions::eMergeOption>(value);
}

void XferCellMergeAttribute(ITBXMLClassMapper* mapper, const PMString& name, TBTableCellOptions::eMergeOption& option)
{
    int32 value = option;
    mapper->ReadWriteAttribute(name, value, kFalse);
    option = static_cast<TBTableCellOptions::eMergeOption>(value);
}

}  // namespace

// The type of the value picks the overload and the class ID picks the field. An ID that the
// overload does not know changes nothing.
void TBTableCellOptions::Set(const ClassID& option, eMergeOption value)
{
    if (option == kTBCellHorizMergeAttrBoss) fHorizontal = value;
    if (option == kTBCellVertMergeAttrBoss) fVertical = value;
}

void TBTableCellOptions::Set(const ClassID& option, const PMString& value)
{
    if (option == kTBCellStyleFieldNameAttrBoss) fCellStyleField = value;
}

// For an unknown ID the caller's value stays as it was, so it should be initialised before the
// call.
void TBTableCellOptions::Get(const ClassID& option, eMergeOption& value) const
{
    if (option == kTBCellHorizMergeAttrBoss) value = fHorizontal;
    if (option == kTBCellVertMergeAttrBoss) value = fVertical;
}

void TBTableCellOptions::Get(const ClassID& option, PMString& value) const
{
    if (option == kTBCellStyleFieldNameAttrBoss) value = fCellStyleField;
}

void TBTableCellOptions::Copy(const TBTableCellOptions& other)
{
    fCellStyleField = other.fCellStyleField;
    fVertical = other.fVertical;
    fHorizontal = other.fHorizontal;
}

// Handles the two merge options only; "cellstylefield" returns kFalse. "horizontalmerge" with
// "ifcontentmatches" sets fHorizontal to eIfContentMatches and returns kTrue. An unknown option or
// value name returns kFalse with both fields unchanged.
bool16 TBTableCellOptions::SetByName(const PMString& optionName, const PMString& valueName)
{
    eMergeOption* option = nullptr;
    if (optionName == kVerticalMergeOption_AttributeName) option = &fVertical;
    if (optionName == kHorizontalMergeOption_AttributeName) option = &fHorizontal;
    if (!option) return kFalse;
    if (valueName == kMerge_eDontMerge) {
        *option = eDontMerge;
    } else if (valueName == kMerge_eIfContentMatches) {
        *option = eIfContentMatches;
    } else if (valueName == kMerge_eMergeIfPopulatedContentMatches) {
        *option = eMergeIfPopulatedContentMatches;
    } else {
        return kFalse;
    }
    return kTrue;
}

void TBTableCellOptions::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    // Both merge attributes use the same three names, so one filling of the table serves them
    // both.
    mapper->ClearEnumerations();
    mapper->AddEnumeration(eDontMerge, kMerge_eDontMerge);
    mapper->AddEnumeration(eIfContentMatches, kMerge_eIfContentMatches);
    mapper->AddEnumeration(eMergeIfPopulatedContentMatches, kMerge_eMergeIfPopulatedContentMatches);
    XferCellMergeAttribute(mapper, kHorizontalMergeOption_AttributeName, fHorizontal);
    XferCellMergeAttribute(mapper, kVerticalMergeOption_AttributeName, fVertical);
    mapper->ClearEnumerations();
    mapper->ReadWriteAttribute(kCellStyleFieldName_AttributeName, fCellStyleField, kFalse);
}

void TBTableCellOptions::ReadWrite(IPMStream* stream)
{
    // The order is the stream format: vertical, horizontal, style field. It differs from the XML
    // order above, and swapping the two merge values would exchange them in data already written.
    XferCellMergeOption(stream, fVertical);
    XferCellMergeOption(stream, fHorizontal);
    fCellStyleField.ReadWrite(stream);
}
