/*
 * Ties an item anchored in text to its story: it stores the story's UID alone and asks the story's
 * item strand for the index on each call, so a moved anchor needs no update here.
 */
#include "text/IOwnedItem.h"

#include "text/IItemStrand.h"
#include "text/ITextModel.h"

#include "base/IPMStream.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

// Keeps only its story: the story's strand keeps the index.
class OwnedItem : public CPMUnknown<IOwnedItem> {
public:
    explicit OwnedItem(IPMUnknown* boss) : CPMUnknown<IOwnedItem>(boss) {}

    UID GetTextModelUID() const override { return fStory; }
    ITextModel* QueryTextModel() const override
    {
        IDataBase* db = ::GetDataBase(this);
        // The stored UID may name a story that is gone, so it is checked with the database before
        // use.
        if (!db || !fStory.IsValid() || !db->IsValidUID(fStory)) return nullptr;
        return static_cast<ITextModel*>(db->Instantiate(fStory, IID_ITEXTMODEL));
    }
    int32 GetTextIndex() const override
    {
        InterfacePtr<ITextModel> story(QueryTextModel());
        InterfacePtr<IItemStrand> strand(story, IID_IITEMSTRAND);
        return strand ? strand->GetTextIndex(::GetUID(this)) : -1;
    }
    int32 GetSpan() const override { return 1; }

    void SetTextModelUID(UID story) override
    {
        // Setting the same story again does not mark the item changed.
        if (story == fStory) return;
        PreDirty();
        fStory = story;
    }

    void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferReference(fStory); }

private:
    UID fStory;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(OwnedItem, kOwnedItemImpl)
