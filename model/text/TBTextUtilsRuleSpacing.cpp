// The customer's rule spacing between anchored frames stacked in a story.

#include "TBTextUtils.h"

#include "ITBCommands.h"

#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/GeometryTypes.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/TransformTypes.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "tables/ITableFrame.h"
#include "text/AttributeBossList.h"
#include "text/IItemStrand.h"
#include "text/ITextAttrRealNumber.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kLargestHalfGap = 30.0;
constexpr double kAddedSpacing = 0.75;
constexpr double kTolerance = 1e-8;

struct Entry {
    PMRect fBounds;
    UID fStory;  // of the frame's text; kInvalidUID for a frame without text
};

void ApplyRuleSpacing(ITextModel* story, double value)
{
    InterfacePtr<ITextAttrRealNumber> attribute(
        static_cast<ITextAttrRealNumber*>(::CreateObject(kTextAttrRuleSpacingBoss, IID_ITEXTATTRREALNUMBER)));
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    Utils<ITBCommands> processor;
    if (!attribute || !commands || !processor) return;
    attribute->Set(value);
    auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    list->ApplyAttribute(attribute);
    InterfacePtr<ICommand> apply(commands->ApplyCmd(0, std::max(story->GetPrimaryStoryThreadSpan() - 1, 1), list,
                                                    kParaAttrStrandBoss));
    if (apply && processor->ProcessCommand(apply) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

}  // namespace

bool16 TBTextUtils::ProcessPelmontRuleSpacing(ITextModel* story)
{
    InterfacePtr<IItemStrand> items(
        story ? static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)) : nullptr);
    Utils<IGeometryFacade> geometry;
    if (!items || !geometry) return kTrue;
    IDataBase* db = story->GetUIDRef().GetDataBase();
    OwnedItemDataList owned;
    items->CollectOwnedItems(0, story->TotalLength() - 1, &owned);

    std::vector<Entry> entries;
    for (const OwnedItemData& item : owned) {
        if (!db->IsValidUID(item.fUID)) continue;
        if (InterfacePtr<ITableFrame> table(db, item.fUID, IID_ITABLEFRAME); table) continue;
        InterfacePtr<IHierarchy> anchor(db, item.fUID, IID_IHIERARCHY);
        const UID child = anchor ? anchor->GetChildUID(0) : kInvalidUID;
        InterfacePtr<IGraphicFrameData> frame(db, child, IID_IGRAPHICFRAMEDATA);
        if (!frame) continue;
        InterfacePtr<IMultiColumnTextFrame> columns(db, frame->GetTextContentUID(), IID_IMULTICOLUMNTEXTFRAME);
        entries.push_back(Entry{geometry->GetItemBounds(UIDRef(db, child), Transform::PasteboardCoordinates(),
                                                        Geometry::kPathBounds),
                                columns ? columns->GetTextModelUID() : kInvalidUID});
    }

    for (size_t i = 0; i + 1 < entries.size(); ++i) {
        const PMRect& upper = entries[i].fBounds;
        const PMRect& lower = entries[i + 1].fBounds;
        if (std::abs(ToDouble(upper.Left()) - ToDouble(lower.Left())) >= kTolerance) continue;
        double value = std::abs(ToDouble(lower.Top()) - ToDouble(upper.Bottom())) / 2.0;
        InterfacePtr<ITextModel> text(db, entries[i].fStory, IID_ITEXTMODEL);
        if (!text || value > kLargestHalfGap + kTolerance) continue;
        value += kAddedSpacing;
        ApplyRuleSpacing(text, value);
    }
    return kTrue;
}
