#pragma once
// Template frames, on the utility boss: a text frame filled with the snippets that a field's
// template XML names, one entry of the frame's labels per imported record, and refreshed
// from the current data later. Each call is one undo step; a call that fails leaves the
// frame as it was.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class ITBProductGroupWrapper;

class ITBTemplateImport : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBTEMPLATEIMPORT;

    // Empties the text frame and fills it from `fieldSpec` (a field name, or "ALL[name]" for
    // every record below a group wrapper) of the wrapper's records. 0 on success; otherwise
    // the error code, `error` (when given) the message, and the frame untouched.
    virtual ErrorCode FillFrame(const UIDRef& frame, ITBProductGroupWrapper* wrapper, const PMString& fieldSpec,
                                bool16 insertReturn, PMString* error = nullptr) = 0;
    // Brings the frame's snippets and entries in step with the data. Entries that cannot be
    // refreshed are reported in an alert and kept. Non-zero, with `error`, when the frame is
    // no template frame or its data source is not open.
    virtual ErrorCode RefreshFrame(const UIDRef& frame, PMString* error = nullptr) = 0;
    // Whether the frame's first entry is set.
    virtual bool16 IsTemplateFrame(const UIDRef& frame) = 0;
    // Whether the frame asks for a return after each snippet it is filled with (its pagination
    // attributes' anchored orientation is vertical), as a refresh does it.
    virtual bool16 WantsReturnAfterEachSnippet(const UIDRef& frame) = 0;
    // The stored entries from the first up to the first empty one.
    virtual int32 GetEntries(const UIDRef& frame, K2Vector<PMString>& entries) = 0;
};
