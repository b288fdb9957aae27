// Story locks, the deleted-text mark of story threads and the text-editing preferences of
// workspaces: flags that callers ask, journaled and saved with their objects.

#include "text/IDeletedTextData.h"
#include "text/IStoryLockData.h"
#include "text/ITextEditPrefs.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "layout/LayoutIDs.h"
#include "session/SessionIDs.h"
#include "text/ConditionIDs.h"

namespace {

class DeletedTextData : public CPMUnknown<IDeletedTextData> {
public:
    explicit DeletedTextData(IPMUnknown* boss) : CPMUnknown<IDeletedTextData>(boss) {}

    bool16 HoldsDeletedText() const override { return fDeleted; }
    void SetHoldsDeletedText(bool16 deleted) override
    {
        deleted = deleted ? kTrue : kFalse;
        if (deleted == fDeleted) return;
        PreDirty();
        fDeleted = deleted;
    }
    void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferBool(fDeleted); }

private:
    bool16 fDeleted = kFalse;
};

class StoryLockData : public CPMUnknown<IStoryLockData> {
public:
    explicit StoryLockData(IPMUnknown* boss) : CPMUnknown<IStoryLockData>(boss) {}

    bool16 IsInsertLocked() const override { return fInsertLock; }
    bool16 IsAttributeLocked() const override { return fAttributeLock; }
    void SetInsertLock(bool16 locked) override { Set(fInsertLock, locked); }
    void SetAttributeLock(bool16 locked) override { Set(fAttributeLock, locked); }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        stream->XferBool(fInsertLock);
        stream->XferBool(fAttributeLock);
    }

private:
    void Set(bool16& flag, bool16 value)
    {
        value = value ? kTrue : kFalse;
        if (value == flag) return;
        PreDirty();
        flag = value;
    }

    bool16 fInsertLock = kFalse;
    bool16 fAttributeLock = kFalse;
};

class TextEditPrefs : public CPMUnknown<ITextEditPrefs> {
public:
    explicit TextEditPrefs(IPMUnknown* boss) : CPMUnknown<ITextEditPrefs>(boss) {}

    bool16 GetSmartQuotes() const override { return fSmartQuotes; }
    void SetSmartQuotes(bool16 on) override
    {
        on = on ? kTrue : kFalse;
        if (on == fSmartQuotes) return;
        PreDirty();
        fSmartQuotes = on;
    }
    void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferBool(fSmartQuotes); }

private:
    bool16 fSmartQuotes = kTrue;
};

const PlugInResources& StoryStateResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host text states";
        r.fAddIns = {
            {kTextStoryBoss, {{IID_ISTORYLOCKDATA, kStoryLockDataImpl}}},
            {kHiddenTextBoss, {{IID_IDELETEDTEXTDATA, kDeletedTextDataImpl}}},
            {kFootnoteBoss, {{IID_IDELETEDTEXTDATA, kDeletedTextDataImpl}}},
            {kWorkspaceBoss, {{IID_ITEXTEDITPREFS, kTextEditPrefsImpl}}},
            {kDocWorkspaceBoss, {{IID_ITEXTEDITPREFS, kTextEditPrefsImpl}}},
        };
        return r;
    }();
    return resources;
}

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(DeletedTextData, kDeletedTextDataImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(StoryLockData, kStoryLockDataImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TextEditPrefs, kTextEditPrefsImpl)

[[maybe_unused]] static const bool gStoryStateResourcesAdded = AddHostResources(&StoryStateResources);
