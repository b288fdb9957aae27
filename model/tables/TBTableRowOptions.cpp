/*
 * Keeps the options of a table row, hands them out or takes them in one at a time by attribute
 * class, and carries them to and from XML. The type of the value picks the overload of Set or Get,
 * and the class ID must then match the one attribute that overload serves. ReadWriteXML uses the
 * same calls for both directions, the enumerated options going through a table of names.
 */
#include "TBTableRowOptions.h"

#include "ITBXMLClassMapper.h"
#include "TBID.h"

#include <initializer_list>
#include <utility>

namespace {

// Passes the option through an int32 that the mapper may change; if the mapper leaves it alone,
// the option keeps its value.
template <class Enum>
void XferRowEnumAttribute(ITBXMLClassMapper* mapper, const char* name,
                          std::initializer_list<std::pair<int32, const char*>> names, Enum& option)
{
    // Names left from another attribute would clash, since different options may share numbers.
    mapper->ClearEnumerations();
    for (const auto& [value, text] : names) mapper->AddEnumeration(value, PMString(text));
    int32 value = option;
    mapper->ReadWriteAttribute(PMString(name), value, kFalse);
    option = static_cast<Enum>(value);
    // The plain attributes that follow, such as allowsingle, must not meet these names.
    mapper->ClearEnumerations();
}

}  // namespace

// A class ID that does not match is ignored without a sign to the caller.
void TBTableRowOptions::Set(const ClassID& option, const PMString& value)
{
    if (option == kTBRowGroupNameAttrBoss) fGroupName = value;
}

void TBTableRowOptions::Set(const ClassID& option, eRowType value)
{
    if (option == kTBRowTypeAttrBoss) fRowType = value;
}

void TBTableRowOptions::Set(const ClassID& option, ePopulateWith value)
{
    if (option == kTBRowPopulateWithAttrBoss) fPopulateWith = value;
}

void TBTableRowOptions::Set(const ClassID& option, bool16 value)
{
    if (option == kTBRowAllowSingleInstanceAttrBoss) fAllowSingleInstances = value;
}

void TBTableRowOptions::Set(const ClassID& option, eDeleteRowOption value)
{
    if (option == kTBRowDeleteAttrBoss) fDeleteOption = value;
}

// On a class ID that does not match, the caller's value stays untouched, so it should be
// initialised beforehand.
void TBTableRowOptions::Get(const ClassID& option, PMString& value) const
{
    if (option == kTBRowGroupNameAttrBoss) value = fGroupName;
}

void TBTableRowOptions::Get(const ClassID& option, eRowType& value) const
{
    if (option == kTBRowTypeAttrBoss) value = fRowType;
}

void TBTableRowOptions::Get(const ClassID& option, ePopulateWith& value) const
{
    if (option == kTBRowPopulateWithAttrBoss) value = fPopulateWith;
}

void TBTableRowOptions::Get(const ClassID& option, bool16& value) const
{
    if (option == kTBRowAllowSingleInstanceAttrBoss) value = fAllowSingleInstances;
}

void TBTableRowOptions::Get(const ClassID& option, eDeleteRowOption& value) const
{
    if (option == kTBRowDeleteAttrBoss) value = fDeleteOption;
}

void TBTableRowOptions::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    mapper->ReadWriteAttribute(PMString("groupname"), fGroupName, kFalse);
    XferRowEnumAttribute(mapper, "rowtype",
                         {{kRowTypeHeader, "header"}, {kRowTypeFooter, "footer"}, {kRowTypeBody, "body"}}, fRowType);
    XferRowEnumAttribute(mapper, "populatewith",
                         {{kPopulateWithRecord, "record"},
                          {kPopulateWithGroup, "group"},
                          {kPopulateWithRelationalRecord, "relationalrecord"}},
                         fPopulateWith);
    XferRowEnumAttribute(
        mapper, "delete",
        {{kDeleteRowNever, "never"}, {kDeleteRowIfFieldsEmpty, "emptyfields"}, {kDeleteRowIfCellsEmpty, "emptycells"}},
        fDeleteOption);
    mapper->ReadWriteAttribute(PMString("allowsingle"), fAllowSingleInstances, kFalse);
}

bool TBTableRowOptions::operator==(const TBTableRowOptions& other) const
{
    return fRowType == other.fRowType && fPopulateWith == other.fPopulateWith &&
           fAllowSingleInstances == other.fAllowSingleInstances && fDeleteOption == other.fDeleteOption &&
           fGroupName == other.fGroupName;
}
