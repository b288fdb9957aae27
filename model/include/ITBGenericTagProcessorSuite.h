#pragma once
// Tag processors run over whatever is selected: page items, a text range, table cells, or
// the whole document when nothing is selected. Callers ask the host's selection utilities
// for the active selection's abstract suite; it forwards to the concrete suite of the
// selection. Actions run in one undo step each and are rolled back when they fail; a
// failing suite stops the forwarding and leaves its result as the global error code.
//
// Error codes are 0 for success and 1 for failure. The slots keep their order: the
// user-interface plug-in calls through this table.

#include "TBID.h"
#include "TBRefCountedList.h"

#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class IDFile;
class ITBRecord;
class TBTagProcessor;
struct TBReplaceFieldParams;

class ITBGenericTagProcessorSuite : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBGENERICTAGPROCESSORSUITE;

    // What DoGenericTagProcessor does to the target text before walking it.
    enum eMode : int16 {
        kWalkOnly = 0,
        kCleanUpFirst = 1,  // stray and unmatched field markers are repaired first
    };

    virtual bool16 CanRemoveFieldMarkers() const = 0;
    // False when nothing is selected (the removal would reach the whole document).
    virtual bool16 CanRemoveFieldMarkersFromDocumentSelection() const = 0;
    // Removes the field markers and frame tags of the selection (of the document when
    // nothing is selected) and, when that succeeded, tells the user how many went.
    virtual ErrorCode RemoveFieldMarkers() const = 0;
    virtual bool16 CanConvertToFieldSpecifiers() const = 0;
    virtual ErrorCode ConvertToFieldSpecifiers() const = 0;
    virtual bool16 CanAdoptSelection() const = 0;
    // Links every field of the selection to the record `key` of `dataSourceName`.
    virtual ErrorCode AdoptSelection(const PMString& dataSourceName, const PMString& key) const = 0;
    virtual bool16 CanReplaceFields() const = 0;
    virtual ErrorCode ReplaceFields(const TBReplaceFieldParams& params) const = 0;
    // Exactly one of the two is true when the selection holds a field: unlocking when it
    // holds more locked fields than unlocked ones, locking otherwise. Asking changes nothing.
    virtual bool16 CanLockFields() const = 0;
    virtual bool16 CanUnLockFields() const = 0;
    virtual ErrorCode LockUnlockFields(bool16 lock) = 0;
    // Something is selected (false for a document with nothing selected).
    virtual bool16 HasSelection() const = 0;
    // Relinks the selection's fields to `records` of `dataSourceName`, by a custom relink
    // script when `customRelink` names a readable one.
    virtual ErrorCode ReplaceLinks(const PMString& dataSourceName, TBRefCountedList<ITBRecord>& records,
                                   IDFile* customRelink) = 0;
    // Walks the selection with `processor` (the caller's); 1 when the target cannot be walked.
    virtual ErrorCode DoGenericTagProcessor(TBTagProcessor* processor, int16 mode) const = 0;
};
