/*
 * Holds the width, delete and alignment options of a table column and moves them between callers,
 * XML attributes and a binary stream. The Set and Get overloads are picked by value type and then
 * by class ID. ReadWriteXML and ReadWrite each serve reading and writing with one sequence of
 * calls, the direction being that of the mapper or stream. In XML the enumerated options appear as
 * words, in the stream as int32 numbers.
 */
#include "TBTableColumnOptions.h"

#include "ITBXMLClassMapper.h"
#include "TBID.h"
#include "base/IPMStream.h"

// These words are the XML vocabulary of the options. Changing one means that XML holding the old
// word no longer matches the name table in ReadWriteXML.
const PMString TBTableColumnOptions::kColumnWidth_eFixed("fixed");
const PMString TBTableColumnOptions::kColumnWidth_eVariable("variable");
const PMString TBTableColumnOptions::kColumnWidth_eFitToText("fittotext");
const PMString TBTableColumnOptions::kColumnWidth_eFieldSpecified("fieldspecified");
const PMString TBTableColumnOptions::kColumnDelete_eFixed("fixed");
const PMString TBTableColumnOptions::kColumnDelete_eDeleteIfFieldsEmpty("whenfieldsareempty");
const PMString TBTableColumnOptions::kColumnDelete_eDeleteIfCellsEmpty("whencellsareempty");
const PMString TBTableColumnOptions::kColumnAlign_eBlockAlign("blockalign");
const PMString TBTableColumnOptions::kColumnAlign_eNoAlign("noalign");
const PMString TBTableColumnOptions::kColumnWidth_AttributeName("width");
const PMString TBTableColumnOptions::kColumnDelete_AttributeName("delete");
const PMString TBTableColumnOptions::kColumnAlign_AttributeName("align");
const PMString TBTableColumnOptions::kColumnWidth_FieldSpecifiedFieldNameAttr("fieldname");
const PMString TBTableColumnOptions::kColumnWidth_MinimumWidthMinWidthAttr("minwidth");
const PMString TBTableColumnOptions::kColumnWidth_MinimumWidthMaxWidthAttr("maxwidth");

namespace {

// An enumerated option through the mapper's name table; a name outside the table leaves it.
template <class Enum>
void XferColumnEnumAttribute(ITBXMLClassMapper* mapper, const PMString& name, Enum& option)
{
    // The mapper works on an int32, so the option goes through a copy. The copy starts with the
    // current value, which is what remains if the mapper leaves it alone.
    int32 value = option;
    mapper->ReadWriteAttribute(name, value, kFalse);
    option = static_cast<Enum>(value);
}

// Used for the width, delete and align enumerations alike. The number itself is stored, so
// renumbering an enumerator changes the meaning of existing streams.
template <class Enum>
void XferColumnEnum(IPMStream* stream, Enum& option)
{
    int32 value = option;
    stream->XferInt32(value);
    option = static_cast<Enum>(value);
}

void XferColumnReal(IPMStream* stream, PMReal& value)
{
    // The stream transfers a double, so the PMReal is converted before the call and assigned back
    // after it. On writing, the assignment back only returns the number that was sent.
    double number = ToDouble(value);
    stream->XferReal(number);
    value = number;
}

}  // namespace

// As in the other Set overloads, an ID that does not belong to this value type is ignored without
// any sign to the caller.
void TBTableColumnOptions::Set(const ClassID& option, const TBTableColumnWidthAttr& value)
{
    if (option == kTBColumnWidthAttrBoss) fWidthOption = value;
}

void TBTableColumnOptions::Set(const ClassID& option, const PMString& value)
{
    if (option == kTBColumnWidthFieldNameAttrBoss) fWidthFieldName = value;
}

void TBTableColumnOptions::Set(const ClassID& option, const TBTableColumnDeleteAttr& value)
{
    if (option == kTBColumnDeleteAttrBoss) fDeleteOption = value;
}

void TBTableColumnOptions::Set(const ClassID& option, const TBTableColumnAlignAttr& value)
{
    if (option == kTBColumnAlignAttrBoss) fAlignOption = value;
}

// Two fields share the PMReal type, so here the ID really chooses: the minimum or the maximum
// width. No check is made that the minimum stays below the maximum.
void TBTableColumnOptions::Set(const ClassID& option, const PMReal& value)
{
    if (option == kTBColumnMinWidthAttrBoss) fMinimumWidth = value;
    if (option == kTBColumnMaxWidthAttrBoss) fMaximumWidth = value;
}

// The Get overloads mirror Set. With an ID that does not match, the caller's variable keeps what
// it held before.
void TBTableColumnOptions::Get(const ClassID& option, TBTableColumnWidthAttr& value) const
{
    if (option == kTBColumnWidthAttrBoss) value = fWidthOption;
}

void TBTableColumnOptions::Get(const ClassID& option, PMString& value) const
{
    if (option == kTBColumnWidthFieldNameAttrBoss) value = fWidthFieldName;
}

void TBTableColumnOptions::Get(const ClassID& option, TBTableColumnDeleteAttr& value) const
{
    if (option == kTBColumnDeleteAttrBoss) value = fDeleteOption;
}

void TBTableColumnOptions::Get(const ClassID& option, TBTableColumnAlignAttr& value) const
{
    if (option == kTBColumnAlignAttrBoss) value = fAlignOption;
}

// One call yields one width; a caller that needs both asks twice, once with each ID.
void TBTableColumnOptions::Get(const ClassID& option, PMReal& value) const
{
    if (option == kTBColumnMinWidthAttrBoss) value = fMinimumWidth;
    if (option == kTBColumnMaxWidthAttrBoss) value = fMaximumWidth;
}

void TBTableColumnOptions::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    // The table is emptied before each enumeration: "fixed" names 1 for both the width and
    // the delete option, and one option must never pick up another's names.
    mapper->ClearEnumerations();
    mapper->AddEnumeration(eColumnWidthFixed, kColumnWidth_eFixed);
    mapper->AddEnumeration(eColumnWidthVariable, kColumnWidth_eVariable);
    mapper->AddEnumeration(eColumnWidthFitToText, kColumnWidth_eFitToText);
    mapper->AddEnumeration(eColumnWidthFieldSpecified, kColumnWidth_eFieldSpecified);
    // The transfer must come while the width names are in the table; the clearing that follows
    // takes them out again.
    XferColumnEnumAttribute(mapper, kColumnWidth_AttributeName, fWidthOption);

    mapper->ClearEnumerations();
    mapper->AddEnumeration(eColumnDeleteFixed, kColumnDelete_eFixed);
    mapper->AddEnumeration(eColumnDeleteIfFieldsEmpty, kColumnDelete_eDeleteIfFieldsEmpty);
    mapper->AddEnumeration(eColumnDeleteIfCellsEmpty, kColumnDelete_eDeleteIfCellsEmpty);
    XferColumnEnumAttribute(mapper, kColumnDelete_AttributeName, fDeleteOption);

    mapper->ClearEnumerations();
    mapper->AddEnumeration(eColumnBlockAlign, kColumnAlign_eBlockAlign);
    mapper->AddEnumeration(eColumnNoAlign, kColumnAlign_eNoAlign);
    XferColumnEnumAttribute(mapper, kColumnAlign_AttributeName, fAlignOption);
    // The last names go too, so the mapper is handed on with an empty table.
    mapper->ClearEnumerations();

    mapper->ReadWriteAttribute(kColumnWidth_FieldSpecifiedFieldNameAttr, fWidthFieldName, kFalse);
    // A missing real would read as 0 through the mapper; the field keeps its value instead.
    if (!mapper->IsReading() || mapper->DoesAttributeExist(kColumnWidth_MinimumWidthMinWidthAttr))
        mapper->ReadWriteAttribute(kColumnWidth_MinimumWidthMinWidthAttr, fMinimumWidth, kFalse);
    // The limits are tested separately. Reading an element with minwidth 20 and no maxwidth sets
    // fMinimumWidth to 20 and leaves fMaximumWidth alone. On writing, both are put out.
    if (!mapper->IsReading() || mapper->DoesAttributeExist(kColumnWidth_MinimumWidthMaxWidthAttr))
        mapper->ReadWriteAttribute(kColumnWidth_MinimumWidthMaxWidthAttr, fMaximumWidth, kFalse);
}

void TBTableColumnOptions::ReadWrite(IPMStream* stream)
{
    // The order is the stream format, with the maximum width before the minimum. Reading follows
    // the same lines, so a field moved or inserted here shifts everything after it in existing
    // data.
    XferColumnEnum(stream, fWidthOption);
    fWidthFieldName.ReadWrite(stream);
    XferColumnEnum(stream, fDeleteOption);
    XferColumnEnum(stream, fAlignOption);
    XferColumnReal(stream, fMaximumWidth);
    XferColumnReal(stream, fMinimumWidth);
}

// Equal means that all six fields agree, including the field name and widths that the chosen width
// option may not use. A new field has to join this comparison, or options differing only in it
// count as equal.
bool TBTableColumnOptions::operator==(const TBTableColumnOptions& other) const
{
    return fWidthOption == other.fWidthOption && fDeleteOption == other.fDeleteOption &&
           fAlignOption == other.fAlignOption && fMaximumWidth == other.fMaximumWidth &&
           fMinimumWidth == other.fMinimumWidth && fWidthFieldName == other.fWidthFieldName;
}
