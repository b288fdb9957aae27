#pragma once
// Picking untagged document text up into field markers and records of a data source. Made
// by class for each request (the standard pickup, kTBAutoPickupBoss), used for the ranges of
// that request and released.

#include "TBID.h"

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/RangeData.h"
#include "objectmodel/IPMUnknown.h"

class ITBProject;
class ITextModel;

class ITBAutoPickup : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBAUTOPICKUP;

    // The kinds of pickup a pattern asks for (GetPickupType).
    enum ePickupType : int32 {
        kRegular = 0,
        kRegularExpression = 1,
        kCharacterStyles = 2,
    };

    // Picks the range up. The pattern (white space stripped) chooses the kind: "REGEX..." a
    // regular-expression pickup, "USECHARSTYLES..." one by character styles, otherwise the
    // regular pickup with `pattern` as start template and `recordEnd` as end template whose
    // last literal is the record delimiter; with `addNewRecords` 1 keys the project lacks
    // become new records. 0 when done, or when nothing could be picked up; 1 when a step
    // stopped the pickup part-way (the user has been told; what was done stays).
    virtual ErrorCode Pickup(const PMString& pattern, const PMString& recordEnd, int16 addNewRecords,
                             ITBProject* project, ITextModel* story, const RangeData& range) = 0;
    // A pattern derived from text that already carries field markers: field names in
    // brackets, breaks in their caret forms, "[*]" for untagged text after a break.
    virtual ErrorCode PickupPrototype(ITextModel* story, const RangeData& range, PMString& prototype) = 0;
    // Appends the bracketed field names of a template, in order.
    virtual void GetFieldNamesFromString(const PMString& pickupTemplate, K2Vector<PMString>& names) = 0;
    // True when the template ends in literal text, which is then the record delimiter.
    virtual bool16 GetEndOfRecord(const PMString& recordEnd, PMString& delimiter) = 0;
    virtual int32 GetPickupType(const PMString& pattern) = 0;
};
