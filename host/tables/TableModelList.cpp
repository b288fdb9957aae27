// A story's tables, found where they stand: the table frames its owned-item strand holds.

#include "tables/ITableModelList.h"

#include "tables/ITableFrame.h"
#include "tables/ITableModel.h"

#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <vector>

namespace {

// Answers how many tables a story has and which is the nth, by reading the story's owned-item
// strand at each question. Both public methods go through Tables, which follows each table frame
// in the strand to the table it names. Nothing is cached, so an index holds only until the text or
// its anchors change.
class TableModelList : public CPMUnknown<ITableModelList> {
public:
    explicit TableModelList(IPMUnknown* boss) : CPMUnknown<ITableModelList>(boss) {}

    int32 GetModelCount() const override { return static_cast<int32>(Tables().size()); }

    ITableModel* QueryNthModel(int32 index) const override
    {
        // One list serves both the range check and the lookup, so the two cannot disagree.
        const std::vector<UID> tables = Tables();
        if (index < 0 || index >= static_cast<int32>(tables.size())) return nullptr;
        InterfacePtr<ITableModel> table(::GetDataBase(this), tables[static_cast<size_t>(index)], IID_ITABLEMODEL);
        // The caller receives the reference and must release it.
        return table.forget();
    }

private:
    // Read afresh each time: the strand moves the frames as the text changes.
    std::vector<UID> Tables() const
    {
        std::vector<UID> tables;
        InterfacePtr<ITextModel> story(this, IID_ITEXTMODEL);
        InterfacePtr<IItemStrand> items(story ? static_cast<IItemStrand*>(
                                                    story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND))
                                              : nullptr);
        // A story without the strand counts as having no tables.
        if (!items) return tables;
        OwnedItemDataList owned;
        items->CollectOwnedItems(0, story->TotalLength(), &owned);
        IDataBase* db = ::GetDataBase(this);
        for (const OwnedItemData& item : owned) {
            // Other kinds of owned items are passed over, so they do not take up an index.
            if (item.fClassID != kTableFrameBoss) continue;
            InterfacePtr<ITableFrame> frame(db, item.fUID, IID_ITABLEFRAME);
            // A frame that names no table yet is left out of the count too.
            if (frame && frame->GetTableUID().IsValid()) tables.push_back(frame->GetTableUID());
        }
        return tables;
    }
};

const PlugInResources& TableModelListResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host tables of stories";
        // Added to the story's boss, which is why Tables can ask `this` for the text model.
        r.fAddIns = {{kTextStoryBoss, {{IID_ITABLEMODELLIST, kTableModelListImpl}}}};
        return r;
    }();
    return resources;
}

}  // namespace

REGISTER_HOST_IMPLEMENTATION(TableModelList, kTableModelListImpl)

[[maybe_unused]] static const bool gTableModelListResourcesAdded = AddHostResources(&TableModelListResources);
