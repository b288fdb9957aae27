// Related selection: every frame that shows the same catalogue item in any version. Frames
// are related through their slot tags under frame-based versioning, through the common fields
// of the records their field markers show under field-based versioning.

#include "TBVersionData.h"

#include "ITBField.h"
#include "ITBLayoutUtils.h"
#include "ITBTextUtils.h"
#include "TBProjectRecordHelper.h"

#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "selection/ISelectionManager.h"
#include "selection/ISelectionUtils.h"

namespace {

constexpr const char* kRelatedSlotTagKey = "TBVersionSlotTag";

// The item's slot tag, empty when it has none.
PMString RelatedSlotTagOf(const UIDRef& item)
{
    // An item without a script label interface gives an empty string, the same answer as an item
    // whose label holds no tag, so SelectRelated needs only one test for both.
    InterfacePtr<IScriptLabel> label(item, IID_ISCRIPTLABEL);
    return label ? label->GetTag(PMString(kRelatedSlotTagKey, PMString::kDontTranslateDuringCall)) : PMString();
}

}  // namespace

// Adds the links to what the caller's list already holds and never clears it. When the text
// utilities are missing or GetFields2 fails, the list stays as it was, which callers see as a
// frame without links. The pages and bounds are filled only because the call asks for them.
void TBVersionData::GetTBLinks(const UIDRef& item, K2Vector<TBLink>& links)
{
    K2Vector<PMString> names;
    K2Vector<int32> pages;
    K2Vector<PMRect> bounds;
    Utils<ITBTextUtils> text;
    if (!text || text->GetFields2(UIDList(item), names, pages, bounds) != kSuccess) return;
    // Three names in a row make one link: data source, record key and the third member of TBLink.
    // The i + 2 test drops an incomplete triple at the end: with 7 names the loop takes 0 to 2 and
    // 3 to 5, then stops because 8 is not below 7.
    for (size_t i = 0; i + 2 < names.size(); i += 3) links.push_back(TBLink{names[i], names[i + 1], names[i + 2]});
}

// One agreeing pair of records is enough. A pair agrees when each common field exists in both
// records with equal content, so a field missing on either side counts as a difference. Links
// whose record can't be loaded are passed over.
bool16 TBVersionData::SomeLinksMatch(const K2Vector<TBLink>& links1, const K2Vector<TBLink>& links2)
{
    // With no common fields the inner loop would never clear agree, and the first two records that
    // load would count as related.
    if (fCommonFieldNames.empty()) return kFalse;
    for (const TBLink& a : links1) {
        TBProjectRecordHelper first;
        if (!first.Initialise(a.fDataSourceName, a.fRecordKey, kFalse) || !first.GetRecord()) continue;
        for (const TBLink& b : links2) {
            TBProjectRecordHelper second;
            if (!second.Initialise(b.fDataSourceName, b.fRecordKey, kFalse) || !second.GetRecord()) continue;
            bool agree = true;
            for (const PMString& name : fCommonFieldNames) {
                ITBField* ofA = first.GetRecord()->GetFieldByName(name);
                ITBField* ofB = second.GetRecord()->GetFieldByName(name);
                if (!ofA || !ofB || ofA->GetContent() != ofB->GetContent()) {
                    agree = false;
                    break;
                }
            }
            if (agree) return kTrue;
        }
    }
    return kFalse;
}

void TBVersionData::SelectRelated(const UIDRef& frame)
{
    Utils<ISelectionUtils> selections;
    InterfacePtr<ISelectionManager> active(selections ? selections->QueryActiveSelection() : nullptr);
    IDataBase* db = frame.GetDataBase();
    if (!active || !db) return;
    UIDList related(db);
    UIDList candidates(db);
    GetUserSelectableItems(UIDRef(db, db->GetRootUID()), candidates);
    // UIDList takes duplicates, and two tagged candidates in one slot each bring all of that
    // slot's frames, so a UID is appended only when it isn't there yet.
    const auto add = [&related](UID uid) {
        if (related.Location(uid) < 0) related.Append(uid);
    };
    if (IsFrameBased()) {
        Utils<ITBLayoutUtils> layout;
        for (int32 i = 0; i < candidates.Length(); ++i) {
            const UIDRef candidate = candidates.GetRef(i);
            const PMString tag = RelatedSlotTagOf(candidate);
            if (tag.IsEmpty() || !layout) continue;
            UIDList frames(db);
            GetFramesOccupyingSlot(VersionSlot(layout->GetLayerName(candidate), tag), frames, kTrue);
            for (int32 j = 0; j < frames.Length(); ++j) add(frames[j]);
        }
    } else {
        K2Vector<TBLink> links;
        // Read once, before the loop, because the frame's links are the same for each candidate.
        // If the frame has none, SomeLinksMatch finds no pair and nothing is selected.
        GetTBLinks(frame, links);
        for (int32 i = 0; i < candidates.Length(); ++i) {
            K2Vector<TBLink> theirs;
            GetTBLinks(candidates.GetRef(i), theirs);
            if (SomeLinksMatch(links, theirs)) add(candidates[i]);
        }
    }
    // This must stay ahead of Deselect: when nothing is found the user keeps the present
    // selection.
    if (related.Length() == 0) return;
    active->Deselect();
    active->SelectItems(related);
}
