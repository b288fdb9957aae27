#pragma once
// The project operations that menus, commands and scripts call as one step: synchronise
// and report, purge the deleted records, write the records back to the data source, save,
// follow a changed field definition, download all images, and questions about field names
// and field groups. On the project boss; it keeps no state of its own.

#include "ITBProject.h"
#include "TBID.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBFieldDefinition;

class ITBProjectHighLevel : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPROJECTHIGHLEVEL;

    // Where a project's records come from when it loads.
    enum eCacheType : int32 {
        eCacheOn = 0,        // the snapshot and the formatted content cache
        eCacheOff = 1,       // always the data source
        eCacheDisabled = 2,  // no records
    };

    // The project this one belongs to (one reference), or nil.
    virtual ITBProject* QueryParentProject() = 0;
    virtual eCacheType GetCacheType() = 0;
    // After a field definition changed (nil: all of them, as after loading a definitions
    // file): content is rebuilt, the project saved, observers told and panels redrawn.
    virtual void PostUpdateFieldDefinition(ITBFieldDefinition* definition, bool16 afterLoad) = 0;
    // The same for several changed definitions at once: their content rebuilt, then one save,
    // one notice and one redraw.
    virtual void PostUpdateFieldDefinitions(const K2Vector<ITBFieldDefinition*>& definitions, bool16 afterLoad) = 0;
    // Always true: the project reads and writes its own field definitions.
    virtual bool16 HasOwnFieldDefinitions() = 0;
    // Synchronises; with `showReport`, shows what changed. 0, or the failure's code with its
    // message in `error`. Never throws.
    virtual ErrorCode DoCommandSynchronizeWithDataSource(PMString& error, ITBProject::eSynchronizeType type,
                                                         bool16 showReport) = 0;
    // Purges the records marked deleted; `purged` tells whether it was done.
    virtual ErrorCode DoCommandPurgeDeleted(PMString& error, bool16& purged) = 0;
    // Writes the records back through the provider (or, with Shift and Option held, as a
    // file data source), then saves the snapshot.
    virtual ErrorCode DoCommandUpdateDataSource(bool16 allowProviderInterface, PMString& error) = 0;
    virtual ErrorCode DoSave(int32 flags, PMString& error) = 0;
    virtual void GetProjectNameList(K2Vector<PMString>& names) = 0;
    // 0 done, 1 failed.
    virtual int32 GetDistinctFieldNameList(K2Vector<PMString>& names, bool16 sort, PMString& error) const = 0;
    virtual void GetFieldGroupNameList(K2Vector<PMString>& names, K2Vector<PMString>& matches, bool16 sort) = 0;
    // Pairs the fields of two groups by what is left of their names once the group's
    // match is cut out; 0 paired, 1 refused (equal names, or one is no group).
    virtual int32 GetFieldGroupPairs(const PMString& first, const PMString& second, K2Vector<PMString>& firstNames,
                                     K2Vector<PMString>& secondNames) = 0;
    virtual int32 CountSubProjects() const = 0;
    virtual ITBProject* QuerySubProjectByIndex(int32 index) const = 0;
    virtual void DownloadAllImages(bool16 option) const = 0;
    virtual bool16 HasURLBasedImageContent() const = 0;
    // Borrowed; nil when there is none.
    virtual ITBFieldDefinition* FindFirstFieldWithName(const PMString& name) const = 0;
    virtual uint32 GetMaximumTimeStamp() const = 0;
};
