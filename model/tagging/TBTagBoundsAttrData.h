#pragma once
// The field-marker attribute's data. Persistent: documents keep it with the story's
// attribute runs in the stream form below, which every reader of documents relies on.
//
// Stream form (always written as version 3): int16 version, int16 type, then the record
// key (types 2, 3, 6, 7), the field name (types 2-7) and the project name (types 2, 3,
// 6, 7). Versions 1 and 2 put the three strings first and the type last. The error
// value lives in memory only.

#include "ITBTagBoundsAttrData.h"
#include "objectmodel/CPMUnknown.h"

class IPMStream;

class TBTagBoundsAttrData : public CPMUnknown<ITBTagBoundsAttrData> {
public:
    explicit TBTagBoundsAttrData(IPMUnknown* boss);

    void SetType(int16 type) override;
    int16 GetType() const override { return fType; }
    bool16 IsFieldMarker() const override;
    bool16 IsFieldSpecifier() const override;
    bool16 IsMarkerTypeSpecified() const override;
    bool16 IsFieldOrLockedFieldMarker() const override;
    bool16 IsUpdatableStartMarker() const override;
    bool16 IsStartMarker() const override;
    bool16 IsEndMarker() const override;
    void SetUniqueIdentifier(const PMString& key) override;
    const PMString& GetUniqueIdentifier() const override { return fUniqueIdentifier; }
    void SetFieldName(const PMString& name) override;
    const PMString& GetFieldName() const override { return fFieldName; }
    void SetProjectName(const PMString& name) override;
    const PMString& GetProjectName() const override { return fProjectName; }
    void SetError(int16 error) override;
    int16 GetError() const override { return fError; }
    bool16 IsOppositeEndMarker(const ITBTagBoundsAttrData* other) const override;
    void Trace(int32) const override {}
    void ReadWriteTagValue(IPMStream* stream, EncodingType encoding, IDataBase* db) override;
    bool16 Compare(const ITBTagBoundsAttrData* other) const override;
    bool16 CompareIngnoreError(const ITBTagBoundsAttrData* other) const override;
    void Clone(const ITBTagBoundsAttrData* other) override;

    void ReadWrite(IPMStream* stream, ImplementationID impl);

    // The tagged-text value: "FieldStart-project-field-key", "SpecifierEnd-field" and so on,
    // each component's "-" doubled so that the separators stay unambiguous. Empty for
    // unspecified and locked markers, which have no tagged-text form.
    void GetTagValue(PMString& out) const;
    static PMString TreatStringForCombine(const PMString& component);

private:
    // Writes `text` with every special code unit after a backslash; the bytes written, -1
    // on a reading stream.
    static int32 XferEncodedTextForTags(IPMStream* stream, const PMString& text, EncodingType encoding);
    static bool IsTaggedTextSpecialCharForTags(textchar unit);
    static int32 XferEncodedByte(IPMStream* stream, const textchar* units, int32 count, EncodingType encoding);

    PMString fUniqueIdentifier;
    PMString fFieldName;
    PMString fProjectName;
    int16 fType = eUnspecified;
    int16 fError = 0;
};
