#include "TBProductStyle.h"

#include "ITBUtils.h"
#include "TBActivityScope.h"
#include "TBError.h"
#include "TBID.h"
#include "TBTemplateStyles.h"
#include "TBXMLClassMapper.h"

#include "ITBField.h"
#include "ITBProductGroupWrapper.h"
#include "ITBTableUtils.h"
#include "ITBTabularData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBTableUtils.h"
#include "TBTagProcessor.h"

#include "ITBPaginationPageItemAttributes.h"
#include "ITBPaginationUtils.h"
#include "ITBPreferenceManager.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IHierarchy.h"
#include "layout/IPageItemTypeUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableModel.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <boost/make_shared.hpp>

#include <algorithm>


REGISTER_IMPLEMENTATION(TBProductStyle, kTBProductStyleImpl)

void TBProductStyle::NotYet(const char* operation)
{
    PMString text("TBProductStyle::", PMString::kDontTranslateDuringCall);
    text.Append(operation);
    text.Append(" is not available yet.");
    throw TBError(1, text, kTrue);
}

TBProductStyle::TBProductStyle(IPMUnknown* boss) : CPMUnknown<ITBProductStyle>(boss) {}

TBProductStyle::~TBProductStyle()
{
    CleanUp();
}

void TBProductStyle::CleanUp()
{
    if (fProduct) fProduct->Release();
    fProduct = nullptr;
}

void TBProductStyle::Initialise(const UIDList& items, ITBProductGroupWrapper* product, eUsageContext context,
                                eProcessFlags flags, bool16 growAndFlow, eMergeType mergeType)
{
    if (!product) throw TBError(__FILE__, __LINE__);
    // Taken before the old one goes: the same product may be handed in again.
    product->AddRef();
    CleanUp();
    fItems = items;
    fProduct = product;
    fGrowAndFlow = growAndFlow;
    fUsageContext = context;
    fMergeType = mergeType;
    fProcessFlags = flags;
    fKeepWithNextOverride = kFalse;
    fDataBase = items.GetDataBase();
    Utils<ITBUtils> utils;
    if (utils) utils->UpdateContentCreationCustomFields(product);
    product->Log();
}

void TBProductStyle::Initialise(const UIDList& items, eUsageContext context)
{
    CleanUp();
    fItems = items;
    fUsageContext = context;
    fDataBase = items.GetDataBase();
}

namespace {

// What a template operation the pagination module calls raised, as its answer.
template <class Operation>
ErrorCode ProductStyleAnswer(PMString* error, Operation&& operation)
{
    try {
        operation();
        return kSuccess;
    } catch (const TBError& failure) {
        if (error) *error = failure.GetErrorText();
        return failure.GetErrorCode() != kSuccess ? failure.GetErrorCode() : kFailure;
    } catch (const TBXMLClassMapper::RuleViolationException& violation) {
        if (error) *error = violation.GetMessage();
        return kFailure;
    }
}

}  // namespace

ErrorCode TBProductStyle::ApplyTarnolyPaginationRules(const UIDRef& item, ITBProject* project, ITBRecord* record,
                                                      PMString* error)
{
    return ProductStyleAnswer(error, [&] {
        TBTemplateStyles(fDataBase ? fDataBase : item.GetDataBase())
            .ApplyPaginationRules(item, project, record, GetFrameFitting());
    });
}

ErrorCode TBProductStyle::ProcessHierarchy_ApplyRuleSet(IHierarchy* frame, ITBProductGroupWrapper* product,
                                                        PMString* error)
{
    return ProductStyleAnswer(error, [&] { TBTemplateStyles::ProcessHierarchy_ApplyRuleSet(frame, product); });
}

bool16 TBProductStyle::ApplyPostPaginationRules(IHierarchy*, ITBProductGroupWrapper*, PMString*)
{
    return kTrue;
}

namespace {

// The items of `items`, last first, that still exist.
std::vector<UIDRef> ExistingLastFirst(const UIDList& items)
{
    std::vector<UIDRef> out;
    IDataBase* db = items.GetDataBase();
    for (int32 i = items.Length(); i-- > 0;)
        if (db && db->IsValidUID(items[i])) out.emplace_back(db, items[i]);
    return out;
}

}  // namespace

ErrorCode TBProductStyle::PopulateAndApplyPaginationRules(PMString* error)
{
    const TBActivityScope activity(6);
    // Every cell and field of the run asks for the same settings: the file is looked at once.
    const ITBPreferenceManager::ReadRun settingsRead;
    fPopulatedStories.clear();
    // Context 0 is the run's own step: a failure takes back everything the run did.
    IAbortableCmdSeq* sequence = fUsageContext == 0 ? CmdUtils::BeginAbortableCmdSeq() : nullptr;
    PMString message;
    ErrorCode result = kSuccess;
    try {
        if (!fProduct) throw TBError(__FILE__, __LINE__);
        const UIDList items(fItems);
        for (int32 i = 0; i < items.Length(); ++i)
            ProcessHierarchy(UIDRef(items.GetDataBase(), items[i]), fProduct, fUsageContext != 5);
        PostProcessScriptLabels();
        PostProcessScriptLabels();
        PostProcessLUAScriptLabels();
        if (fProcessFlags & (0x2 | 0x10)) {
            PMString text;
            if (!fRuleHandler.Process(text)) throw TBError(1, text, kTrue);
        }
        // The pagination module's rules for the filled items, when it is installed.
        if (Utils<ITBPaginationUtils> pagination; pagination) {
            PMString text;
            const ErrorCode applied = pagination->ApplyTemplatePaginationRules(this, UIDList(fItems), fProduct, text);
            if (applied != kSuccess) throw TBError(applied, text, kTrue);
        }
        if (fUsageContext != 2) {
            for (const UIDRef& item : ExistingLastFirst(fItems)) {
                InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
                if (hierarchy && AsksForRelease(hierarchy)) ReleaseAnchorsWalkHierarchy(hierarchy);
            }
        }
        DeleteReleasingFrames();
        for (const UIDRef& item : ExistingLastFirst(fItems)) {
            InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
            if (hierarchy) UngroupWalkHierarchy(hierarchy);
        }
    } catch (const TBError& failure) {
        result = failure.GetErrorCode() != kSuccess ? failure.GetErrorCode() : 1;
        message = failure.GetErrorText();
    } catch (const TBXMLClassMapper::RuleViolationException& violation) {
        result = 1;
        message = violation.GetMessage();
    } catch (const TBProductStyleCancelledException&) {
        result = 2;
    } catch (...) {
        result = 1;
    }
    if (result == kSuccess) {
        if (sequence) CmdUtils::EndCommandSequence(sequence);
        return kSuccess;
    }
    if (sequence) CmdUtils::AbortCommandSequence(sequence);
    if (error && !message.IsEmpty()) *error = message;
    return result;
}

ErrorCode TBProductStyle::ReleaseAnchoredObjects(PMString* error)
{
    try {
        for (const UIDRef& item : ExistingLastFirst(fItems)) {
            InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
            if (!hierarchy) continue;
            if (AsksForRelease(hierarchy)) ReleaseAnchorsWalkHierarchy(hierarchy);
            DeleteReleasingFrame(hierarchy);
        }
    } catch (const TBError& failure) {
        if (error) *error = failure.GetErrorText();
        return failure.GetErrorCode() != kSuccess ? failure.GetErrorCode() : 1;
    }
    return kSuccess;
}

bool16 TBProductStyle::AsksForRelease(IHierarchy* item)
{
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(item, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    if (ITBPaginationPageItemAttributes::HasKeyedValue(attributes,
                                                       ITBPaginationPageItemAttributes::kReleaseAnchoredObjectsKey,
                                                       ITBPaginationPageItemAttributes::kReleaseAnchoredObjectsYes))
        return kTrue;
    for (int32 i = 0; i < item->GetChildCount(); ++i) {
        InterfacePtr<IHierarchy> child(item->QueryChild(i));
        if (child && AsksForRelease(child)) return kTrue;
    }
    return kFalse;
}

bool16 TBProductStyle::DeleteReleasingFrames()
{
    for (const UIDRef& item : ExistingLastFirst(fItems)) {
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        if (hierarchy) DeleteReleasingFrame(hierarchy);
    }
    return kTrue;
}

bool16 TBProductStyle::DeleteReleasingFrame(IHierarchy* item)
{
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(item, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    if (ITBPaginationPageItemAttributes::HasKeyedValue(attributes,
                                                       ITBPaginationPageItemAttributes::kReleaseAnchoredObjectsKey,
                                                       ITBPaginationPageItemAttributes::kReleaseAnchoredObjectsYes) &&
        attributes->GetIndexedAttribute(ITBPaginationPageItemAttributes::kEmptyFrameAction) ==
            PMString(ITBPaginationPageItemAttributes::kWhenBoxIsEmptyDelete, PMString::kDontTranslateDuringCall) &&
        IsSplineEmpty(item) && ActionDelete(item))
        return kTrue;
    // The children as they are now: a deleted child leaves the list.
    std::vector<UID> children;
    for (int32 i = 0; i < item->GetChildCount(); ++i) children.push_back(item->GetChildUID(i));
    IDataBase* db = ::GetDataBase(item);
    for (const UID child : children) {
        InterfacePtr<IHierarchy> hierarchy(db, child, IID_IHIERARCHY);
        if (hierarchy) DeleteReleasingFrame(hierarchy);
    }
    return kTrue;
}

bool16 TBProductStyle::UngroupWalkHierarchy(IHierarchy* item)
{
    std::vector<UID> children;
    for (int32 i = item->GetChildCount(); i-- > 0;) children.push_back(item->GetChildUID(i));
    IDataBase* db = ::GetDataBase(item);
    for (const UID child : children) {
        InterfacePtr<IHierarchy> hierarchy(db, child, IID_IHIERARCHY);
        if (hierarchy) UngroupWalkHierarchy(hierarchy);
    }
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(item, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    if (ITBPaginationPageItemAttributes::HasKeyedValue(attributes, "0x92100kUngroupObjectsStringKey",
                                                       "0x92100kUngroupObjectsYesStringKey") &&
        Utils<IPageItemTypeUtils>()->IsGroup(::GetUIDRef(item)))
        DoUngroup(::GetUIDRef(item));
    return kTrue;
}
