#pragma once
// A document's version data: which data source the document's versions are built from and
// which of its fields names the version. A document whose data names both is a versioned
// document: it runs that data source's script events before it is saved or closed, and
// refreshes its internal data when the data source changes.

#include "TBID.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

#include "base/K2Vector.h"
#include "base/UID.h"

class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;
class UIDList;

class ITBVersionData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBVERSIONDATA;

    // The settings; each setter marks the data changed only when the value differs.
    virtual const PMString& GetDataSourceName() const = 0;
    virtual void SetDataSourceName(const PMString& name) = 0;
    virtual const PMString& GetVersionFieldName() const = 0;
    virtual void SetVersionFieldName(const PMString& name) = 0;

    // Both the data source name and the version field name are set.
    virtual bool16 IsVersionedDocument() const = 0;
    // The open data source the data names, or nil (borrowed: the workspace keeps it open).
    virtual ITBProject* GetLinkedDataSource() const = 0;

    // Run the data source's script event "PreSaveVersionedDocument" or
    // "PreCloseVersionedDocument" with the document, when the data source is open:
    // 0 when the event was run, 2 when a step before it failed.
    virtual ErrorCode HandleSaveDocumentEvent() = 0;
    virtual ErrorCode HandleCloseDocumentEvent() = 0;

    // Rebuilds what the data keeps in memory from the data source, and tells the document's
    // observers (kTBVersionDataRefreshedMessage on this interface's protocol). No undo step.
    virtual void Process_RefreshInternalData() = 0;
    // How often the internal data was rebuilt since the document was opened.
    virtual int32 GetRefreshCount() const = 0;
    // Populates items dropped from an object library into a versioned document with the
    // wrapper's products. Not in this build: raises TBError "not available yet".
    virtual ErrorCode HandleLibraryDrag(const UIDList& items, ITBProductGroupWrapper* wrapper) = 0;

    // The versions each frame belongs to, and which versions are hidden; kept with the
    // document (saved, undone with the step that changed them). Changes inside commands.
    // `names` receives the frame's versions; true when the frame has version information
    // (it was added to a version, even if it has left them all since).
    virtual bool16 GetVersions(const UIDRef& frame, K2Vector<PMString>& names) const = 0;
    // `add` 1 puts the frame into the version, 0 takes it out of it.
    virtual void AddRemoveVersion(const UIDRef& frame, const PMString& name, int16 add) = 0;
    // The frame leaves every version and has no version information any more.
    virtual void ClearVersions(const UIDRef& frame) = 0;
    // Whether any of the versions is shown; a version nobody hid is shown.
    virtual bool16 AnyVisible(const K2Vector<PMString>& names) const = 0;
    virtual void SetVersionVisible(const PMString& name, bool16 visible) = 0;
    // Versions the frame the way the version settings judge best: non-zero when refused,
    // with `errorText` set. Not in this build: raises TBError "not available yet".
    virtual ErrorCode AutoPerformBestAction(const UIDRef& frame, PMString& errorText, int16 single) = 0;
    // Selects the frames related to the frame by version. Not in this build: raises TBError
    // "not available yet".
    virtual void SelectRelated(const UIDRef& frame) = 0;

    // Whether the versions model may stand in for a panel selection: it is ready, and it
    // has content. Neither is in this build: both answer false ("not ready").
    virtual bool16 IsReady() const = 0;
    virtual bool16 HasContent() const = 0;
    // A new wrapper of the versions' current content for the project, or nil. Not in this
    // build: raises TBError "not available yet".
    virtual ITBProductGroupWrapper* QueryWrapper(UIDRef& project) = 0;

    // The key of the member of (key, field)'s versioned family that belongs to `version`:
    // true with `key` replaced, else false and `key` as it was. A document without versions
    // has no families (false); versioned families are not in this build (TBError "not
    // available yet").
    virtual bool16 GetRelink(const PMString& version, const PMString& project, PMString& key,
                             const PMString& field) = 0;
    // The key of the record of `record`'s family at the same member position in `version`,
    // into `key`; always false. Without versions nothing is written; versioned documents are
    // not in this build (TBError "not available yet").
    virtual bool16 _GetKeyForVersionOfRecord(ITBProject* project, ITBRecord* record, const PMString& version,
                                             PMString& key) = 0;
};
