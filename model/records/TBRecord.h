#pragma once
// The ordinary record: its fields belong to it, one reference held on each.

#include "ITBField.h"
#include "ITBRecord.h"
#include "TBRefCountedList.h"
#include "TTBRefCountedObject.h"
#include "base/K2Vector.h"

class ITBFieldDefinition;

class TBRecord : public TTBRefCountedObject<ITBRecord> {
public:
    // Version written by ReadWrite.
    static constexpr int16 fDataVersNo = 2;

    TBRecord() = default;
    explicit TBRecord(const PMString& key) : fUniqueIdentifier(key) {}
    ~TBRecord() override = default;

    void BuildUniqueIdentifier() override;
    void BuildUniqueIdentifier_MultipleSources(ITBExternalDataManager* manager) override;
    void ReserveFields(int32 count) override;
    const PMString& GetUniqueIdentifier() const override { return fUniqueIdentifier; }
    void SetUniqueIdentifier(const PMString& key) override { fUniqueIdentifier = key; }

    ITBField* QueryFieldByIndex(int16 index) const override;
    ITBField* GetFieldByIndex(int16 index) const override;
    ITBField* GetFieldAt(int16 index) const override;

    ITBField* QueryFieldByName(const PMString& name) const override;
    ITBField* GetFieldByName(const PMString& name) const override;
    ITBField* GetFieldByNameCaseSensitive(const PMString& name) const override;
    ITBField* GetFieldByNameIgnoringWhiteSpace(const PMString& name) const override;
    ITBField* GetFieldBySTDNameIgnoringWhiteSpace(std::string name) const override;
    int32 GetFieldIndexByNameIgnoringWhiteSpace(const PMString& name) const override;
    int32 GetFieldIndexBySTDNameIgnoringWhiteSpace(std::string name) const override;
    int32 GetFieldIndexByName(const PMString& name) const override;

    void Replace(ITBField* oldField, ITBField* newField) override;
    FieldIterator begin() const override { return fFields.begin(); }
    FieldIterator end() const override { return fFields.end(); }
    void AddField(ITBField* field) override;
    ITBField* AddNewField() override;
    int32 GetNumberOfFields() const override { return fFields.Length(); }

    void ResetAllFieldsPlacedStatus() override;
    void ResetAllFieldsUpdatedStatus() override;
    void ResetAllFieldsContentDiffersStatus() override;
    bool16 AnyFieldsPlaced() const override;
    bool16 AnyFieldsPlacedMultiple() const override;
    void AnyFieldsXXX(int16& anyPlaced, int16& anyContentDiffers) const override;
    void CreateRegularFieldsFormattedContent() override;
    bool16 AnyFieldsContentDiffers() const override;
    bool16 AnyFieldsUpdatedByUser() const override;
    bool16 AnyFieldsUpdatedBySync() const override;

    void SetIndex(int32 index) override { fIndex = index; }
    int32 GetIndex() const override { return fIndex; }

    void ReadWrite(IPMStream* stream) override;
    void Write_V10(IPMStream* stream) override;
    void Write_V5(IPMStream* stream) override;
    void Write_V3(IPMStream* stream, int32 recordPosition, DataFieldPositions& dataFields) override;
    void Read_V3(IPMStream* stream) override;
    void Read_V5(IPMStream* stream) override;

    void SetSynchroniseStatus(eSynchroniseStatus status) override { fSynchroniseStatus = status; }
    eSynchroniseStatus GetSynchroniseStatus() const override { return fSynchroniseStatus; }
    void SetProductStateFlags(int16 flags) override { fProductStateFlags = flags; }
    int16 GetProductStateFlags() const override { return fProductStateFlags; }
    bool16 HasGeometry() const override { return (fProductStateFlags & kHasGeometryFlag) ? kTrue : kFalse; }
    void SetHasGeometry(int16 hasGeometry) override;

    bool16 AllFieldsContainWhitespace() const override;
    bool16 FieldContainsOnlyWhitespace(int16 index) const override;
    bool16 DoesContentMatch(ITBRecord* other) const override;
    void RemoveFieldByIndex(int16 index) override;
    ITBField* QueryFieldByNameIgnoringWhiteSpace(const PMString& name) const override;
    bool16 HasTabularFields() const override;

    void SetTimeStampAsNow() override;
    void SetTimeStamp(uint32 stamp) override { fTimeStamp = stamp; }
    uint32 GetTimeStamp() const override { return fTimeStamp; }

    void WriteToXML(ITBXMLNode* parent) const override;
    void WriteToXML(PMString& text) const override;

    ITBRecord* Clone() const override;
    bool16 IsProxy() const override { return kFalse; }
    ITBRecord* Resolve(const PMString&) override { return this; }
    TBRefCountedList<ITBField>& GetFieldList() override { return fFields; }

    // A plain record has no backing records.
    void AddProxyField(ITBRecord*, ITBField*) override {}
    ITBRecord* GetRecordForFieldByName(const PMString&) override { return nullptr; }
    void Write(IPMStream*, ITBRecordList*) override {}
    void Read(IPMStream*, ITBRecordList*) override {}
    ITBRecord* GetBackingRecord(int32) const override { return nullptr; }
    void ReplaceProxyField(ITBField*, ITBField*, ITBRecord*) override {}
    bool16 UsesBackingRecord(ITBRecord*) const override { return kFalse; }

    // The version-10 form (backing records of a combined project).
    void Read_V10(IPMStream* stream);
    // The version-3 form keeping the formatted-valid and real-valid bits as stored.
    void Read_V3X(IPMStream* stream);

    // Field i takes definitions[i]. Both throw TBError kTBUnexpectedErr, changing nothing, when
    // the vector does not hold exactly one definition per field.
    void AssociateDefinitionsandResetFormattedContent(K2Vector<ITBFieldDefinition*>& definitions);
    // Also rebuilds the key from the new definitions' key flags; `invalidate` not 0 clears the
    // formatted-valid and real-valid bits.
    void AssociateDefinitionsandResetFormattedContentAndBuildKey(K2Vector<ITBFieldDefinition*>& definitions,
                                                                 int16 invalidate);
    void ResetAllFieldsPlacedAndContentDiffersStatus() { ResetAllFieldsPlacedStatus(); }

    // The data-field form that follows the entry of a field with the data-field bit. A field
    // that carries the bit without being a TBDataField (read back by Read_V3, or cloned from
    // one) has no tabular data: it gets an empty form, so that the entries after it still read.
    static void WriteDataFieldForm(IPMStream* stream, ITBField* field);

protected:
    // Reads the synchronise status, flags, time stamp and index that the version-3, version-10
    // and proxy forms begin with; writes them.
    void ReadHeader(IPMStream* stream);
    void WriteHeader(IPMStream* stream);
    // A stored field count, bounded by what the rest of the stream can hold: one entry takes
    // at least `minimumEntryBytes`. A count that cannot fit marks the stream bad and answers 0.
    static int32 ReadFieldCount(IPMStream* stream, int32 minimumEntryBytes);
    // The flag bytes, document state and raw content shared by the field entries; `keepValidBits`
    // keeps bits 0 and 1 of the stored flag byte.
    static void ReadFieldEntry(IPMStream* stream, ITBField* field, bool16 keepValidBits);
    static void WriteFieldEntry(IPMStream* stream, const ITBField* field);

    TBRefCountedList<ITBField> fFields;

private:
    void ReadFieldsPlain(IPMStream* stream, bool16 keepValidBits);
    void CheckDefinitionCount(const K2Vector<ITBFieldDefinition*>& definitions) const;

    uint32 fTimeStamp = 0;
    eSynchroniseStatus fSynchroniseStatus = kUnchanged;
    int16 fProductStateFlags = 0;
    PMString fUniqueIdentifier;
    int32 fIndex = -1;
};
