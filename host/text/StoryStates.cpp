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

// An interface of flags, each changed only when it changes, journaled before.
template <class I>
class FlagsData : public CPMUnknown<I> {
public:
    explicit FlagsData(IPMUnknown* boss) : CPMUnknown<I>(boss) {}

protected:
    // The setters of the classes below go through here; their ReadWrite does not, and transfers
    // straight into the fields without journaling.
    void SetFlag(bool16& flag, bool16 value)
    {
        // Any nonzero value becomes kTrue before the comparison, so setting 5 on a flag that
        // already holds kTrue counts as no change.
        value = value ? kTrue : kFalse;
        if (value == flag) return;
        // This has to run while the flag still holds its old value; after the assignment there
        // would be only the new value left to record.
        this->PreDirty();
        flag = value;
    }
};

// One implementation serves both hidden text and footnotes, as the add-ins below show; each object
// has its own mark and starts without it.
class DeletedTextData : public FlagsData<IDeletedTextData> {
public:
    using FlagsData::FlagsData;

    bool16 HoldsDeletedText() const override { return fDeleted; }
    void SetHoldsDeletedText(bool16 deleted) override { SetFlag(fDeleted, deleted); }
    void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferBool(fDeleted); }

private:
    bool16 fDeleted = kFalse;
};

// The two locks are independent: setting one leaves the other as it was. Nothing here refuses an
// edit, so code that changes a story has to ask first.
class StoryLockData : public FlagsData<IStoryLockData> {
public:
    using FlagsData::FlagsData;

    bool16 IsInsertLocked() const override { return fInsertLock; }
    bool16 IsAttributeLocked() const override { return fAttributeLock; }
    void SetInsertLock(bool16 locked) override { SetFlag(fInsertLock, locked); }
    void SetAttributeLock(bool16 locked) override { SetFlag(fAttributeLock, locked); }
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        // The flags are stored without names, so their order is the format: swapping these lines
        // would read a saved insert lock as an attribute lock.
        stream->XferBool(fInsertLock);
        stream->XferBool(fAttributeLock);
    }

private:
    bool16 fInsertLock = kFalse;
    bool16 fAttributeLock = kFalse;
};

class TextEditPrefs : public FlagsData<ITextEditPrefs> {
public:
    using FlagsData::FlagsData;

    bool16 GetSmartQuotes() const override { return fSmartQuotes; }
    void SetSmartQuotes(bool16 on) override { SetFlag(fSmartQuotes, on); }
    void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferBool(fSmartQuotes); }

private:
    // Starts on, unlike the flags above, so a workspace where it was never set reports smart
    // quotes.
    bool16 fSmartQuotes = kTrue;
};

const PlugInResources& StoryStateResources()
{
    // Built on the first call and kept from then on, so the reference returned stays valid.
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
