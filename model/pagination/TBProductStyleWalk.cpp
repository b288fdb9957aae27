// The walk of a product template: which product each item is populated with, which items go,
// and the population of the items that stay.

#include "TBProductStyle.h"

#include "ITBCommands.h"
#include "ITBPageItemData.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperUtils.h"
#include "ITBPreferenceManager.h"
#include "ITBProject.h"
#include "TBError.h"
#include "TBGetFieldNameListTagProcessor.h"
#include "TBLogicParser.h"
#include "TBPositionCodes.h"
#include "TBReleaseAnchoredBoxes.h"
#include "TBTextUtils.h"
#include "TBXMLClassMapper.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IAppearanceList.h"
#include "layout/IFormField.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageItemTypeUtils.h"
#include "layout/ITextOnPathData.h"
#include "layout/MultiStateIDs.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <vector>

namespace {

// Off unless the user's settings say otherwise.
bool ReleasesRepeatedAnchoredFrames()
{
    // A missing preference object, a lookup that reports failure and a stored false all come out
    // as false.
    InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
    bool16 release = kFalse;
    return settings &&
           settings->GetKeyValueAsBool(PMString("ReleaseRepeatedAnchoredFrames", PMString::kDontTranslateDuringCall),
                                       release, PMString("Tabrova", PMString::kDontTranslateDuringCall)) &&
           release;
}

// A null product counts as kind 0 and does not qualify. Kind 3 does, although it is also the kind
// IsAbsent checks for missing fields.
bool IsGroupKind(const ITBProductGroupWrapper* product)
{
    const int32 kind = product ? product->GetType() : 0;
    return kind == 1 || kind == 2 || kind == 3;
}

// A relational record without fields stands for no product.
bool IsAbsent(const ITBProductGroupWrapper* product)
{
    return !product || (product->GetType() == 3 && product->GetNumberOfFields() == 0);
}

// The text of a text frame: its multi-column frame and story, or nil for other frames.
ITextModel* QueryStoryOfFrame(IHierarchy* item, UIDRef* textItem = nullptr)
{
    // The story comes back with a reference the caller must release, so callers put it straight
    // into an InterfacePtr. textItem is written only once the multi-column frame has been found.
    InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
    if (!frame || !frame->GetTextContentUID().IsValid()) return nullptr;
    InterfacePtr<IMultiColumnTextFrame> text(::GetDataBase(item), frame->GetTextContentUID(),
                                             IID_IMULTICOLUMNTEXTFRAME);
    if (!text) return nullptr;
    if (textItem) *textItem = ::GetUIDRef(text.get());
    return static_cast<ITextModel*>(
        InstantiateInterface(text->GetTextModelRef().GetDataBase(), text->GetTextModelRef().GetUID(), IID_ITEXTMODEL));
}

// The extent of the text thread that holds `at`.
int32 ThreadSpan(ITextModel* model, int32 at)
{
    return model->GetStoryThreadSpan(at);
}

}  // namespace

// Taking a UID instead of a pointer lets the walk skip an item that was deleted while a sibling
// was being processed.
void TBProductStyle::ProcessHierarchy(const UIDRef& item, ITBProductGroupWrapper* product, bool16 apply)
{
    if (!item.GetDataBase() || !item.GetDataBase()->IsValidUID(item.GetUID())) return;
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    if (hierarchy) ProcessHierarchy(hierarchy, product, apply);
}

// Handles one item in a fixed order: choose its product, walk its children, then fill the item
// itself. It can end early with the item emptied, deleted or repeated. The apply argument concerns
// only this item's position code; children are always walked with kTrue.
void TBProductStyle::ProcessHierarchy(IHierarchy* item, ITBProductGroupWrapper* product, bool16 apply)
{
    IDataBase* db = ::GetDataBase(item);
    const UID self = ::GetUID(item);

    if (fGrowAndFlow && IsGrowAndFlow(item)) {
        InterfacePtr<ITextModel> story(QueryStoryOfFrame(item));
        if (story) {
            // The final paragraph mark has to stay in the story: of 10 characters, 9 are deleted.
            if (story->TotalLength() > 1) TBTextUtils::DeleteText(story, 0, story->TotalLength() - 1);
            return;
        }
    }

    // Kept from before the label and position code narrow the product, because
    // PopulateFrameContent stores a rule box's record set from it.
    ITBProductGroupWrapper* givenProduct = product;
    product = ApplyGroupLabel(item, product);

    const PMString code = TBPositionCodes::GetPositionCodeAsString(item);
    if (!code.IsEmpty() && !TBPositionCodes::IsAllPositionIndex(code)) {
        ITBProductGroupWrapper* implied = product;
        ITBProject* root = product ? product->GetRootProject() : nullptr;
        // In a combined project, positions are counted within the group implied by the fields the
        // frame uses. If none is found, the current product serves.
        if (root && root->IsCombined()) {
            ITBProductGroupWrapper* found = FindImpliedGroup(product, item);
            if (found) implied = found;
        }
        // With no group to count in, or one of kind 0, a plain position then leaves the product as
        // it is instead of looking it up.
        if (apply) apply = implied && implied->GetType() != 0;
        product = ChooseByPositionCode(code, implied, product, apply);
        // A code that leads to no product removes the whole item before its children are walked.
        // The item must not be used after this.
        if (IsAbsent(product)) {
            ActionDelete(item);
            return;
        }
    }

    // The repetition takes over completely: this call neither walks the children nor fills the
    // item afterwards.
    if (TBPositionCodes::IsAllPositionIndex(code)) {
        RepeatForEachRecord_SCRIPTLABEL(item, product, TBPositionCodes::GetGroupNameFromAllPositionIndexString(code),
                                        TBPositionCodes::GetFieldNameFromPositionIndexString(code));
        return;
    }

    InterfacePtr<IAppearanceList> states(item, IID_IAPPEARANCELIST);
    // Inactive states come first, each made active while its children are read and filled. The
    // original state is put back after each one, and also on an exception, and its own children
    // are left to the ordinary walk below.
    if (states && states->GetStateCount() > 1) {
        const UID active = states->GetActiveStateUID();
        for (int32 s = 0; s < states->GetStateCount(); ++s) {
            const UID state = states->GetNthStateUID(s);
            if (state == active) continue;
            states->SetActiveState(state, kTrue);
            try {
                std::vector<UID> children;
                for (int32 i = 0; i < item->GetChildCount(); ++i) children.push_back(item->GetChildUID(i));
                for (const UID child : children) ProcessHierarchy(UIDRef(db, child), product, kTrue);
            } catch (...) {
                states->SetActiveState(active, kTrue);
                throw;
            }
            states->SetActiveState(active, kTrue);
        }
    }

    // The UIDs are copied first because processing a child can change the child list. The order is
    // back to front: children 0, 1, 2 are handled as 2, 1, 0.
    std::vector<UID> children;
    for (int32 i = item->GetChildCount(); i-- > 0;) children.push_back(item->GetChildUID(i));
    for (const UID child : children) ProcessHierarchy(UIDRef(db, child), product, kTrue);

    // Walking the children can remove this item too, such as a group that ActionDelete has reduced
    // to one member. The item pointer must not be used before this test.
    if (!db->IsValidUID(self)) return;

    // A repeating frame is filled by ProcessRepeatForFrame alone; the script label and the
    // ordinary filling below are not run on it.
    if (IsRepeatForFrame(item)) {
        ProcessRepeatForFrame(item, product);
        if (ReleasesRepeatedAnchoredFrames() && db->IsValidUID(self)) {
            // The copies' anchored frames become page items; a release that fails has taken
            // its own steps back, and the frames stay anchored as the template has them.
            TBReleaseAnchoredBoxes release;
            release.ReleaseAnchoredBoxes(UIDRef(db, self));
        }
        return;
    }
    bool16 handled = kFalse;
    ProcessTBScript_SCRIPTLABEL(item, product, handled);
    if (!db->IsValidUID(self)) return;
    // Copies made for each record are populated already: filling the frame again would give
    // every copy the first record's values.
    if (fScriptLabels.HasRepeated(self)) return;
    PopulateFrameContent(item, product, givenProduct);
}

// Picks the product a position code stands for. A code that reads as a single number is looked up
// within the group, or keeps the product when codes are not applied; other codes go to the path
// parser. ProcessHierarchy deletes the item if the result is null.
ITBProductGroupWrapper* TBProductStyle::ChooseByPositionCode(PMString code, ITBProductGroupWrapper* within,
                                                             ITBProductGroupWrapper* product, bool16 apply) const
{
    apply = apply && fApplyPositionCodes;
    const int32 n = TBPositionCodes::GetPositionCode(code);
    if (n != -1) return apply ? TBPositionCodes::GetProductByPositionIndex(within, n) : product;
    if (!apply) {
        // Not applied, a path still chooses by what follows its first step.
        const int32 colon = code.IndexOfWChar(':');
        // For a:b the colon is at 1, so two characters go and b is left to parse. With no colon,
        // or one at the very start, the product is kept.
        if (colon <= 0) return product;
        code.Remove(0, colon + 1);
    }
    return TBPositionCodes::ParsePositionCodeString(code, within ? within : fProduct);
}

// Narrows the product to the group named on the item. An item with another populate setting or an
// empty name keeps its product, but a name that cannot be found throws, so the item is not filled
// from the wrong group.
ITBProductGroupWrapper* TBProductStyle::ApplyGroupLabel(IHierarchy* item, ITBProductGroupWrapper* product)
{
    if (!IsGroupKind(product)) return product;
    const PMString populateWith = TBPositionCodes::GetPopulateWith(item);
    if (populateWith != PMString(ITBPaginationPageItemAttributes::kTypeValueItem, PMString::kDontTranslateDuringCall) &&
        populateWith != PMString(ITBPaginationPageItemAttributes::kTypeValueGroup, PMString::kDontTranslateDuringCall))
        return product;
    const PMString name = TBPositionCodes::GetGroupNameAsString(item);
    if (name.IsEmpty()) return product;
    ITBProductGroupWrapper* group = TBPositionCodes::FindKeyInProductGroupWrapperHierarchy(product, name);
    if (!group) throw TBError(kTBNoSuchProductGroupErr, name);
    return group;
}

bool16 TBProductStyle::IsGrowAndFlow(IHierarchy* item) const
{
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(item, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    if (!attributes) return kFalse;
    return ITBPaginationPageItemAttributes::HasKeyedValue(attributes, ITBPaginationPageItemAttributes::kFittingKey,
                                                          ITBPaginationPageItemAttributes::kFittingPageFlow);
}

// Works out a group from the field names the frame mentions. An item that is no graphic frame
// gives the product itself; null means no group was found, and the caller then keeps its own
// product.
ITBProductGroupWrapper* TBProductStyle::FindImpliedGroup(ITBProductGroupWrapper* product, IHierarchy* item) const
{
    InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
    if (!frame) return product;
    Utils<ITBProductGroupWrapperUtils> utils;
    if (!utils) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ITextModel> story(QueryStoryOfFrame(item));
    if (story) {
        TBGetFieldNameListTagProcessor names;
        TBTextUtils::ProcessTextModel(story, &names, 31);
        ITBProductGroupWrapper* best = nullptr;
        // Starts at the largest int32 so that the first group found becomes the best. After that a
        // lower level wins: 3 followed by 1 ends with the second group.
        int32 bestLevel = 2147483647;
        for (const PMString& name : names.GetFieldNameList()) {
            ITBProductGroupWrapper* holder = utils->FindWrapperContaintingRealField(product, name);
            if (!holder) continue;
            ITBProductGroupWrapper* group = holder->GetParent();
            const int32 level = utils->GetLevel(group);
            if (level < bestLevel) {
                best = group;
                bestLevel = level;
            } else if (level == bestLevel && level > 0) {
                best = group->GetParent();
                bestLevel = level - 1;
            }
        }
        return best;
    }
    // A frame without a story can name just one field, in its page item data, and the group is the
    // parent of the wrapper holding that field.
    InterfacePtr<ITBPageItemData> data(item, IID_ITBPAGEITEMDATA);
    if (!data || data->GetFieldName().IsEmpty()) return nullptr;
    ITBProductGroupWrapper* holder = utils->FindWrapperContaintingRealField(product, data->GetFieldName());
    return holder ? holder->GetParent() : nullptr;
}

// Deletes the item inside an abortable sequence, then brings fItems into line. A refused delete
// gives kFalse with the list unchanged; any exception aborts the sequence and is passed on.
bool16 TBProductStyle::ActionDelete(IHierarchy* item)
{
    IDataBase* db = ::GetDataBase(item);
    const UID self = ::GetUID(item);
    InterfacePtr<IHierarchy> parent(item->QueryParent());
    UID group = kInvalidUID, survivor = kInvalidUID;
    // The rule goes to the survivor in the delete's own step: a refused delete takes it back.
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    try {
        // Deleting from a group of two leaves one member, and from a group of one none, so the
        // group is expected to go as well. Larger groups stay as they are.
        if (parent && parent->GetChildCount() <= 2 && Utils<IPageItemTypeUtils>()->IsGroup(::GetUIDRef(parent.get()))) {
            group = ::GetUID(parent.get());
            if (parent->GetChildCount() == 2) {
                survivor = parent->GetChildUID(parent->GetChildUID(0) == self ? 1 : 0);
                InterfacePtr<IHierarchy> other(db, survivor, IID_IHIERARCHY);
                if (other) TransferFormattingRule(parent, other);
            }
        }
        InterfacePtr<ICommand> remove(Utils<ITBCommands>()->QueryDeleteCmd(UIDList(UIDRef(db, self))));
        if (!remove) throw TBError(__FILE__, __LINE__);
        if (Utils<ITBCommands>()->ProcessCommand(remove) != kSuccess) {
            // A refused delete is an ordinary result here. An error code left set would make later
            // commands fail.
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            CmdUtils::AbortCommandSequence(sequence);
            return kFalse;
        }
    } catch (...) {
        CmdUtils::AbortCommandSequence(sequence);
        throw;
    }
    CmdUtils::EndCommandSequence(sequence);
    // The list follows the document only once the host has deleted the item: a refused
    // delete leaves the item, and its group, where they were.
    if (group.IsValid()) {
        const int32 at = fItems.Location(group);
        // The survivor takes over only if its group was listed, and it goes to the end of the
        // list, not to the group's old place.
        if (at >= 0) {
            fItems.Remove(at);
            if (survivor.IsValid()) fItems.Append(survivor);
        }
    }
    const int32 at = fItems.Location(self);
    if (at >= 0) fItems.Remove(at);
    return kTrue;
}

// Fills the frame by the first kind of content that applies: text on a path, text in the frame, a
// graphic, then a form field. Each branch returns, so the order of the tests decides.
void TBProductStyle::PopulateFrameContent(IHierarchy* item, ITBProductGroupWrapper* product,
                                          ITBProductGroupWrapper* givenProduct)
{
    IDataBase* db = ::GetDataBase(item);
    InterfacePtr<ITextOnPathData> onPath(item, IID_ITEXTONPATHDATA);
    if (onPath && onPath->GetTOPFrameUID().IsValid()) {
        InterfacePtr<IHierarchy> path(db, onPath->GetTOPFrameUID(), IID_IHIERARCHY);
        if (path && path->GetChildCount() > 0) {
            // A rule box stores the product as it was handed to the item, and does so before the
            // text is filled.
            if ((fProcessFlags & 0x2) && IsRuleBox(item)) StoreRecordSetData(item, givenProduct);
            ProcessMultiColItemBoss(UIDRef(db, path->GetChildUID(0)), product);
            return;
        }
    }
    if ((fProcessFlags & 0x2) && IsRuleBox(item)) StoreRecordSetData(item, givenProduct);
    InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
    if (!frame) return;
    if (frame->GetTextContentUID().IsValid()) {
        ProcessMultiColItemBoss(UIDRef(db, frame->GetTextContentUID()), product);
        return;
    }
    InterfacePtr<ITBPageItemData> data(item, IID_ITBPAGEITEMDATA);
    if (!data) return;
    // Only data of type 0 goes on to the form field test.
    if (data->GetType() != 0) {
        ProcessGraphicFrame(item, data, product);
        return;
    }
    InterfacePtr<IFormField> field(item, IID_IFORMFIELD);
    if (field) ProcessFormField(item, field, product);
}

// Runs conditional logic, then the fields, then LUA, then the optional clean-up. Each pass can
// change the text's length, so length is brought up to date before the next one uses it. Without a
// record or flag 0x1, both logic passes are skipped.
void TBProductStyle::ProcessTextRange(ITextModel* model, int32 start, int32 length, ITBProductGroupWrapper* product,
                                      ITBPaginationPageItemAttributes* attributes, bool16 applyAttributes)
{
    ITBProductGroupWrapper* record = product ? product->GetFirstRecordWrapper() : nullptr;
    int32 extent = ThreadSpan(model, start);
    // Takes the change in the thread's span as the change in the range, which holds while a pass
    // edits only inside the range. With a thread of 100 and a range of 20, a pass that cuts 5
    // characters leaves 95 and 15.
    const auto corrected = [&] {
        const int32 now = ThreadSpan(model, start);
        length += now - extent;
        extent = now;
    };
    if (record && (fProcessFlags & 0x1)) {
        TBLogicParser parser(record, model, start, length, product);
        if (parser.Parse() != 0) throw TBError(kTBConditionalTextErr, parser.GetUserError(), kTrue);
        corrected();
    }
    ProcessTextModelRange(product, model, start, length);
    corrected();
    // This pass comes after the fields are filled, so it works on their values. It needs a new
    // parser because length may have changed since the first.
    if (record && (fProcessFlags & 0x1)) {
        TBLogicParser parser(record, model, start, length, product);
        int16 processed = 0;
        if (parser.ParseLUA(processed) != 0) throw TBError(kTBConditionalTextErr, parser.GetUserError(), kTrue);
        // This parser reports the final length itself; the span is read again only as the base for
        // the next correction.
        length = parser.GetLength();
        extent = ThreadSpan(model, start);
    }
    if (!applyAttributes) return;
    InterfacePtr<ITBPaginationPageItemAttributes> found;
    // Without attributes from the caller, those of the frame showing the start of the range are
    // used. The found pointer holds the reference until the function ends.
    if (!attributes) {
        found = InterfacePtr<ITBPaginationPageItemAttributes>(QueryShowingFrameAttributes(model, start));
        attributes = found.get();
    }
    if (!attributes) return;
    if (ShouldRemoveEmptyFields(attributes)) {
        RemoveEmptyFieldParas(model, start, length, 1);
        corrected();
    }
    if (ShouldStripWhiteSpace(attributes)) StripWhiteSpace(model, start, length);
}

// Fills a range from the style's own product as one sequence. A failure while filling aborts the
// sequence and comes back as kFalse, not as an exception. Error text is given for a TBError or a
// rule violation, if the caller passed a string for it.
bool16 TBProductStyle::PopulateTextRange(ITextModel* model, int32 start, int32 length, PMString* error)
{
    fPopulatedStories.clear();
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    try {
        // Thrown inside the try so that a null model also closes the sequence.
        if (!model) throw TBError(__FILE__, __LINE__);
        ProcessTextRange(model, start, length, fProduct, nullptr, kTrue);
    } catch (const TBError& failure) {
        CmdUtils::AbortCommandSequence(sequence);
        if (error) *error = failure.GetErrorText();
        return kFalse;
    } catch (const TBXMLClassMapper::RuleViolationException& violation) {
        CmdUtils::AbortCommandSequence(sequence);
        if (error) *error = violation.GetMessage();
        return kFalse;
    } catch (...) {
        CmdUtils::AbortCommandSequence(sequence);
        return kFalse;
    }
    CmdUtils::EndCommandSequence(sequence);
    return kTrue;
}
