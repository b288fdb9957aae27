#pragma once
// All options of one row of a table built from records: the group it repeats for, its kind,
// what populates it, when it is removed after population and whether a group of one record
// keeps it. A value kept on the host table one option at a time, each addressed by its table
// attribute's class ID.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IDs.h"

class ITBXMLClassMapper;

class TBTableRowOptions {
public:
    enum eRowType : int32 { kRowTypeHeader = 1, kRowTypeFooter = 2, kRowTypeBody = 3 };
    enum ePopulateWith : int32 { kPopulateWithRecord = 1, kPopulateWithGroup = 2, kPopulateWithRelationalRecord = 3 };
    enum eDeleteRowOption : int32 { kDeleteRowNever = 1, kDeleteRowIfFieldsEmpty = 2, kDeleteRowIfCellsEmpty = 3 };

    const PMString& GetGroupName() const { return fGroupName; }
    void SetGroupName(const PMString& name) { fGroupName = name; }
    eRowType GetRowType() const { return fRowType; }
    void SetRowType(eRowType type) { fRowType = type; }
    ePopulateWith GetPopulateWith() const { return fPopulateWith; }
    void SetPopulateWith(ePopulateWith with) { fPopulateWith = with; }
    bool16 GetAllowSingleInstances() const { return fAllowSingleInstances; }
    void SetAllowSingleInstances(bool16 allow) { fAllowSingleInstances = allow; }
    eDeleteRowOption GetDeleteOption() const { return fDeleteOption; }
    void SetDeleteOption(eDeleteRowOption option) { fDeleteOption = option; }

    // One option by its table attribute's class ID; another ID changes nothing, and Get then
    // leaves the caller's value as it was.
    void Set(const ClassID& option, const PMString& value);
    void Set(const ClassID& option, eRowType value);
    void Set(const ClassID& option, ePopulateWith value);
    void Set(const ClassID& option, bool16 value);
    void Set(const ClassID& option, eDeleteRowOption value);
    void Get(const ClassID& option, PMString& value) const;
    void Get(const ClassID& option, eRowType& value) const;
    void Get(const ClassID& option, ePopulateWith& value) const;
    void Get(const ClassID& option, bool16& value) const;
    void Get(const ClassID& option, eDeleteRowOption& value) const;

    // The options as attributes of the mapper's current element, enumerations by name; none
    // is mandatory and a missing or unknown one keeps the field's value.
    void ReadWriteXML(ITBXMLClassMapper* mapper);

    bool operator==(const TBTableRowOptions& other) const;
    bool operator!=(const TBTableRowOptions& other) const { return !(*this == other); }

private:
    PMString fGroupName;
    eRowType fRowType = kRowTypeBody;
    ePopulateWith fPopulateWith = kPopulateWithRecord;
    eDeleteRowOption fDeleteOption = kDeleteRowNever;
    bool16 fAllowSingleInstances = kTrue;
};
