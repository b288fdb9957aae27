#pragma once
// One record of a data source: its fields in field-definition order, a text key that names it
// within its project, its place in the project's load order, a time stamp, how the last
// synchronisation left it and a few product state flags. Records are reference-counted objects
// shared by lists, commands, views and references.
//
// Query... answers an object with one reference for the caller; Get... lends it. Field indices
// are int16 and compared as unsigned numbers, so a negative index never matches. Name lookups
// ignore case unless the operation says CaseSensitive.

#include "ITBRefCountedObject.h"
#include "TBRefCountedList.h"
#include "base/PMString.h"

#include <string>
#include <utility>
#include <vector>

class IPMStream;
class ITBExternalDataManager;
class ITBField;
class ITBRecordList;
class ITBXMLNode;

class ITBRecord : public ITBRefCountedObject {
public:
    // How the last synchronisation with the data source left the record. While a
    // synchronisation runs, the records it has not reached yet carry the status they had
    // before it (4-7), so that one that is not delivered again can tell what it was.
    enum eSynchroniseStatus : int32 {
        kUnchanged = 0,
        kUpdated = 1,
        kInserted = 2,
        kDeleted = 3,
        eSyncWasUnchanged = 4,
        eSyncWasUpdated = 5,
        eSyncWasNew = 6,
        eSyncWasDeleted = 7,
    };

    // Bit of the product state flags that marks a record with geometry.
    static constexpr int16 kHasGeometryFlag = 0x0001;

    using FieldIterator = ITBField* const*;
    // (record position, field position) of every data field a version-3 writer met.
    using DataFieldPositions = std::vector<std::pair<int32, int32>>;

    // Keys.
    // Rebuilds the key from the raw contents of the key fields, joined by "||".
    virtual void BuildUniqueIdentifier() = 0;
    // The key of a record of a combined project: the prefix and key fields of the source that
    // the "datasource" field names.
    virtual void BuildUniqueIdentifier_MultipleSources(ITBExternalDataManager* manager) = 0;
    virtual void ReserveFields(int32 count) = 0;
    virtual const PMString& GetUniqueIdentifier() const = 0;
    virtual void SetUniqueIdentifier(const PMString& key) = 0;

    // Fields by position.
    virtual ITBField* QueryFieldByIndex(int16 index) const = 0;
    virtual ITBField* GetFieldByIndex(int16 index) const = 0;
    // No range check: for loops that already know the index is valid.
    virtual ITBField* GetFieldAt(int16 index) const = 0;

    // Fields by name; the first match in field order.
    virtual ITBField* QueryFieldByName(const PMString& name) const = 0;
    virtual ITBField* GetFieldByName(const PMString& name) const = 0;
    virtual ITBField* GetFieldByNameCaseSensitive(const PMString& name) const = 0;
    // Leading and trailing white space of both names is left out of the comparison.
    virtual ITBField* GetFieldByNameIgnoringWhiteSpace(const PMString& name) const = 0;
    // The name as UTF-8 bytes: an exact byte match first, else as GetFieldByNameIgnoringWhiteSpace.
    virtual ITBField* GetFieldBySTDNameIgnoringWhiteSpace(std::string name) const = 0;
    virtual int32 GetFieldIndexByNameIgnoringWhiteSpace(const PMString& name) const = 0;
    virtual int32 GetFieldIndexBySTDNameIgnoringWhiteSpace(std::string name) const = 0;
    virtual int32 GetFieldIndexByName(const PMString& name) const = 0;

    // Changing the fields. The record holds one reference on each of its fields.
    virtual void Replace(ITBField* oldField, ITBField* newField) = 0;
    virtual FieldIterator begin() const = 0;
    virtual FieldIterator end() const = 0;
    virtual void AddField(ITBField* field) = 0;
    // Appends a new empty field and lends it.
    virtual ITBField* AddNewField() = 0;
    virtual int32 GetNumberOfFields() const = 0;

    // Placed and updated state of the fields.
    virtual void ResetAllFieldsPlacedStatus() = 0;
    virtual void ResetAllFieldsUpdatedStatus() = 0;
    virtual void ResetAllFieldsContentDiffersStatus() = 0;
    virtual bool16 AnyFieldsPlaced() const = 0;
    virtual bool16 AnyFieldsPlacedMultiple() const = 0;
    // Both answers in one pass over every field.
    virtual void AnyFieldsXXX(int16& anyPlaced, int16& anyContentDiffers) const = 0;
    // Builds the formatted content of every field that uses no custom-field functions.
    virtual void CreateRegularFieldsFormattedContent() = 0;
    virtual bool16 AnyFieldsContentDiffers() const = 0;
    virtual bool16 AnyFieldsUpdatedByUser() const = 0;
    virtual bool16 AnyFieldsUpdatedBySync() const = 0;

    // Position in the project's record order; -1 until the loader sets it.
    virtual void SetIndex(int32 index) = 0;
    virtual int32 GetIndex() const = 0;

    // Stream forms.
    virtual void ReadWrite(IPMStream* stream) = 0;
    virtual void Write_V10(IPMStream* stream) = 0;
    virtual void Write_V5(IPMStream* stream) = 0;
    virtual void Write_V3(IPMStream* stream, int32 recordPosition, DataFieldPositions& dataFields) = 0;
    virtual void Read_V3(IPMStream* stream) = 0;
    virtual void Read_V5(IPMStream* stream) = 0;

    virtual void SetSynchroniseStatus(eSynchroniseStatus status) = 0;
    virtual eSynchroniseStatus GetSynchroniseStatus() const = 0;
    virtual void SetProductStateFlags(int16 flags) = 0;
    virtual int16 GetProductStateFlags() const = 0;
    virtual bool16 HasGeometry() const = 0;
    // 1 sets the geometry bit; any other value clears it.
    virtual void SetHasGeometry(int16 hasGeometry) = 0;

    virtual bool16 AllFieldsContainWhitespace() const = 0;
    virtual bool16 FieldContainsOnlyWhitespace(int16 index) const = 0;
    // Same field count, and every field's raw content equals the other's field of that name.
    virtual bool16 DoesContentMatch(ITBRecord* other) const = 0;
    virtual void RemoveFieldByIndex(int16 index) = 0;
    virtual ITBField* QueryFieldByNameIgnoringWhiteSpace(const PMString& name) const = 0;
    virtual bool16 HasTabularFields() const = 0;

    // Seconds since 1 January 1970; 0 when never stamped.
    virtual void SetTimeStampAsNow() = 0;
    virtual void SetTimeStamp(uint32 stamp) = 0;
    virtual uint32 GetTimeStamp() const = 0;

    // A "record" element under `parent`, one child element per field that is not custom.
    virtual void WriteToXML(ITBXMLNode* parent) const = 0;
    // The same content as tagged text appended to `text`.
    virtual void WriteToXML(PMString& text) const = 0;

    // A plain record with the same key and duplicates of the fields; no reference is added.
    virtual ITBRecord* Clone() const = 0;
    virtual bool16 IsProxy() const = 0;
    // The record that owns the field of that name. A plain record answers itself; a proxy
    // answers the backing record of a borrowed field, itself for its own fields and nil when
    // no field has the name.
    virtual ITBRecord* Resolve(const PMString& fieldName) = 0;
    virtual TBRefCountedList<ITBField>& GetFieldList() = 0;

    // Proxy records only (a plain record ignores them and answers nil or false); ask IsProxy
    // first.
    // Appends `field`; `backing` is the record that owns it, nil for the proxy's own fields.
    virtual void AddProxyField(ITBRecord* backing, ITBField* field) = 0;
    virtual ITBRecord* GetRecordForFieldByName(const PMString& fieldName) = 0;
    // `backingStore` is the list of backing records stored in the same snapshot; a borrowed
    // field names its record by position there.
    virtual void Write(IPMStream* stream, ITBRecordList* backingStore) = 0;
    virtual void Read(IPMStream* stream, ITBRecordList* backingStore) = 0;
    virtual ITBRecord* GetBackingRecord(int32 fieldIndex) const = 0;
    virtual void ReplaceProxyField(ITBField* oldField, ITBField* newField, ITBRecord* backing) = 0;
    virtual bool16 UsesBackingRecord(ITBRecord* record) const = 0;
};
