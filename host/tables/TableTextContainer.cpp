/*
 * Ties a table to the story holding its text by storing the story's UID. The UID is resolved in
 * the database of this object on each query, so a table and its story have to share one database.
 */
#include "tables/ITableTextContainer.h"

#include "base/IPMStream.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

namespace {

class TableTextContainer : public CPMUnknown<ITableTextContainer> {
public:
    explicit TableTextContainer(IPMUnknown* boss) : CPMUnknown<ITableTextContainer>(boss) {}

    UID GetTextModelUID() const override { return fStory; }

    ITextModel* QueryTextModel() const override
    {
        IDataBase* db = ::GetDataBase(this);
        // An object outside a database or one with no story set yields null, which callers must
        // expect.
        if (!db || !fStory.IsValid()) return nullptr;
        InterfacePtr<ITextModel> story(db, fStory, IID_ITEXTMODEL);
        return story.forget();
    }

    void SetTextModelUID(UID story) override
    {
        PreDirty();
        // Follows PreDirty, so the old UID is still in place when the change is announced.
        fStory = story;
    }

    void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferReference(fStory); }

private:
    UID fStory;
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TableTextContainer, kTableTextContainerImpl)
