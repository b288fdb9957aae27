#pragma once
// The system's fields for another maker's plug-in running in the same host: the field names of
// a data source, placing a field into text, the fields placed in a piece of text, the field tag
// of a frame, a record key. Nothing of the system calls it. The order of the operations is
// part of the contract with that caller. Results are error codes: 0 success, 1 a general
// failure, and the codes below; codes of the services called pass through unchanged.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/UID.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextRange.h"

class ITextModel;

// On the utility boss (numbers of our choosing for the interface).
constexpr PMIID IID_ITBTHIRDPARTYUTILS{0x191997};
constexpr ImplementationID kTBThirdPartyUtilsImpl{0x53597};

// The data source named cannot be found (GetKey).
constexpr ErrorCode kTBThirdPartyBadProjectErr = 0x53503;
// InsertField: the data source, the record, the field (or its definition) cannot be found.
constexpr ErrorCode kTBThirdPartyNoProjectErr = 0x53588;
constexpr ErrorCode kTBThirdPartyNoRecordErr = 0x53589;
constexpr ErrorCode kTBThirdPartyNoFieldErr = 0x5358a;

class ITBThirdPartyUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBTHIRDPARTYUTILS;

    // One field of one record; an empty key names a field specifier.
    struct FieldInstance {
        FieldInstance() = default;
        FieldInstance(const WideString& dataSource, const WideString& fieldName, const WideString& key)
            : fDataSource(dataSource), fFieldName(fieldName), fKey(key)
        {
        }
        WideString fDataSource;
        WideString fFieldName;
        WideString fKey;
    };

    // The data source's distinct field names, unsorted (`names` emptied first).
    virtual ErrorCode GetFieldNames(const WideString& dataSource, K2Vector<WideString>& names) const = 0;
    // Places the field at `position`: a field specifier for an empty key, the record's field
    // otherwise, checked before anything is inserted.
    virtual ErrorCode InsertField(ITextModel* story, int32 position, const FieldInstance& field) const = 0;
    // The fields met in [start, start + length), in the order met (`fields` emptied first).
    virtual ErrorCode GetFields(ITextModel* story, int32 start, int32 length,
                                K2Vector<FieldInstance>& fields) const = 0;
    virtual ErrorCode GetFrameData(const UIDRef& frame, FieldInstance& field) const = 0;
    // Three empty strings untag the frame; a field name alone makes it a field specifier
    // frame; a data source tags it and brings its content up to date.
    virtual ErrorCode SetFrameData(const UIDRef& frame, const FieldInstance& field) const = 0;
    // The key of the data source's first record.
    virtual ErrorCode GetKey(const WideString& dataSource, WideString& key) const = 0;
    // As GetFields, without the texts of anchored text frames, each field's range in the story
    // appended to `ranges` (not emptied first).
    virtual ErrorCode GetFieldsAndPositions(ITextModel* story, int32 start, int32 length,
                                            K2Vector<FieldInstance>& fields,
                                            K2Vector<InDesign::TextRange>& ranges) const = 0;
};
