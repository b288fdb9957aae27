#pragma once
// The data of the field-marker text attribute: what kind of marker a marker character is
// and which record field the marked text is linked to.

#include "TBID.h"
#include "base/EncodingType.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class IDataBase;
class IPMStream;

class ITBTagBoundsAttrData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBTAGBOUNDSATTRDATA;

    enum eBoundsType : int16 {
        eUnspecified = 1,
        eFieldStart = 2,
        eFieldEnd = 3,
        eSpecifierStart = 4,
        eSpecifierEnd = 5,
        eLockedFieldStart = 6,
        eLockedFieldEnd = 7,
    };

    virtual void SetType(int16 type) = 0;
    virtual int16 GetType() const = 0;
    virtual bool16 IsFieldMarker() const = 0;
    virtual bool16 IsFieldSpecifier() const = 0;
    virtual bool16 IsMarkerTypeSpecified() const = 0;
    virtual bool16 IsFieldOrLockedFieldMarker() const = 0;
    virtual bool16 IsUpdatableStartMarker() const = 0;
    virtual bool16 IsStartMarker() const = 0;
    virtual bool16 IsEndMarker() const = 0;
    virtual void SetUniqueIdentifier(const PMString& key) = 0;
    virtual const PMString& GetUniqueIdentifier() const = 0;
    virtual void SetFieldName(const PMString& name) = 0;
    virtual const PMString& GetFieldName() const = 0;
    virtual void SetProjectName(const PMString& name) = 0;
    virtual const PMString& GetProjectName() const = 0;
    virtual void SetError(int16 error) = 0;
    virtual int16 GetError() const = 0;
    virtual bool16 IsOppositeEndMarker(const ITBTagBoundsAttrData* other) const = 0;
    virtual void Trace(int32 depth) const = 0;
    // Tagged-text export: writes the marker's tag value, escaped, in `encoding` when the
    // stream is writing; import does not restore the attribute, so a reading stream is left alone.
    virtual void ReadWriteTagValue(IPMStream* stream, EncodingType encoding, IDataBase* db) = 0;
    virtual bool16 Compare(const ITBTagBoundsAttrData* other) const = 0;
    virtual bool16 CompareIngnoreError(const ITBTagBoundsAttrData* other) const = 0;
    virtual void Clone(const ITBTagBoundsAttrData* other) = 0;
};
