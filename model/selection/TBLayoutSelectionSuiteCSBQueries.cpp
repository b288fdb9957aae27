// What a layout selection tells about the fields its frames show, a picture frame's rule
// field data, placed formatting rules and the selected frames; one cell of tabular data,
// snippet export and the related page items.

#include "TBLayoutSelectionSuiteCSB.h"

#include "ITBPageItemData.h"
#include "ITBRuleFacade.h"
#include "ITBRuleSetFacade.h"
#include "ITBTabularData.h"
#include "ITBTagUtils.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBProjectProductField.h"
#include "TBProjectProductFieldString.h"
#include "TBRuleFieldData.h"
#include "TBSelectedFieldsTagProcessor.h"
#include "TBSelectedFieldsTagProcessor2.h"
#include "TBSelectionSuiteFailure.h"
#include "TBTextUtils.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "scripting/IScriptLabel.h"
#include "selection/ILayoutTarget.h"
#include "snippets/INXOptions.h"

namespace {

const char* const kRuleFieldDataKey = "TBRuleFieldDataKey";
constexpr int32 kIDMSExportOptions = 50;

}  // namespace

bool16 TBLayoutSelectionSuiteCSB::CanGetSelectedFields() const
{
    return InterfacePtr<ILayoutTarget>(QueryLayoutTarget()) ? kTrue : kFalse;
}

ErrorCode TBLayoutSelectionSuiteCSB::GetSelectedFields(const PMString& projectName,
                                                      K2Vector<TBProjectProductField>& fields) const
{
    if (!InterfacePtr<ILayoutTarget>(QueryLayoutTarget())) return kFailure;
    fields.clear();
    UIDList targets;
    if (!GetTargetUIDList(targets)) return kFailure;
    TBSelectedFieldsTagProcessor collector(fields);
    // A text frame whose story cannot be reached ends it; what was found stays, unsorted.
    if (TBTextUtils::ProcessItemsAndTheirText(targets, &collector) != kSuccess) return kFailure;
    KeepEachFieldOnce(fields, projectName);
    return kSuccess;
}

ErrorCode TBLayoutSelectionSuiteCSB::GetSelectedFields(K2Vector<TBProjectProductFieldString>& fields) const
{
    if (!InterfacePtr<ILayoutTarget>(QueryLayoutTarget())) return kFailure;
    fields.clear();
    UIDList targets;
    if (!GetTargetUIDList(targets)) return kFailure;
    TBSelectedFieldsTagProcessor2 collector;
    const ErrorCode walked = TBTextUtils::ProcessItemsAndTheirText(targets, &collector);
    for (size_t i = 0; i < collector.GetFieldNames().size(); ++i)
        fields.push_back(TBProjectProductFieldString(collector.GetProjectNames()[i], collector.GetRecordKeys()[i],
                                                     collector.GetFieldNames()[i]));
    return walked;
}

ErrorCode TBLayoutSelectionSuiteCSB::ExportToIDMS(int16 groupsToFolder) const
{
    InterfacePtr<ILayoutTarget> target(QueryLayoutTarget());
    Utils<ITBUtils> utils;
    if (!target || !utils) return kFailure;
    const UIDList items = target->GetItemList();
    // What the export did, a cancelled dialog included, is the export's to tell.
    if (groupsToFolder)
        utils->ExportGroups(items);
    else
        utils->ExportPageItemsToFile(items, INXOptions(kIDMSExportOptions));
    return kSuccess;
}

bool16 TBLayoutSelectionSuiteCSB::HasRuleOrRuleSetBoxes() const
{
    InterfacePtr<ILayoutTarget> target(QueryLayoutTarget());
    if (!target) return kFalse;
    const UIDList items = target->GetItemList();
    for (int32 i = 0; i < items.Length(); ++i) {
        InterfacePtr<ITBRuleSetFacade> ruleSet(items.GetRef(i), IID_ITBRULESETFACADE);
        if (ruleSet && !ruleSet->GetAppliedRuleSet().empty()) continue;
        InterfacePtr<ITBRuleFacade> rule(items.GetRef(i), IID_ITBRULEFACADE);
        if (rule && !rule->GetAppliedRule().empty()) return kTrue;
    }
    return kFalse;
}

UIDRef TBLayoutSelectionSuiteCSB::GetSingleSelectedPictureBoxUIDRef() const
{
    UIDList targets;
    if (!GetTargetUIDList(targets) || targets.Length() != 1 || IsTextBox(targets.GetRef(0))) return UIDRef::gNull;
    return targets.GetRef(0);
}

bool16 TBLayoutSelectionSuiteCSB::CanGetFieldData() const
{
    return GetSingleSelectedPictureBoxUIDRef() != UIDRef::gNull ? kTrue : kFalse;
}

ErrorCode TBLayoutSelectionSuiteCSB::GetFieldData(TBRuleFieldData& data, PMString& projectName, PMString& key,
                                                 PMString& fieldName, InDesign::TextRange&) const
{
    const UIDRef frame = GetSingleSelectedPictureBoxUIDRef();
    if (InterfacePtr<IScriptLabel> label(frame, IID_ISCRIPTLABEL); label && InterfacePtr<IScript>(frame, IID_ISCRIPT)) {
        try {
            data.SetFromString(label->GetTag(PMString(kRuleFieldDataKey, PMString::kDontTranslateDuringCall)));
        } catch (const TBError&) {
            // A label someone else wrote there holds no rule field data: `data` stays.
        }
    }
    projectName.clear();
    key.clear();
    fieldName.clear();
    if (InterfacePtr<ITBPageItemData> tag(frame, IID_ITBPAGEITEMDATA); tag) {
        projectName = tag->GetProjectName();
        key = tag->GetUniqueIdentifier();
        fieldName = tag->GetFieldName();
    }
    return kSuccess;
}

ErrorCode TBLayoutSelectionSuiteCSB::SetFieldData(const TBRuleFieldData& data) const
{
    const UIDRef frame = GetSingleSelectedPictureBoxUIDRef();
    InterfacePtr<IScript> script(frame, IID_ISCRIPT);
    Utils<ITBUtils> utils;
    if (!script || !utils) return kSuccess;
    // A label the host refused is reported, not taken for stored.
    return utils->SetScriptLabel(script, PMString(kRuleFieldDataKey, PMString::kDontTranslateDuringCall),
                                 data.GetAsString()) == kSuccess
               ? kSuccess
               : kFailure;
}

ErrorCode TBLayoutSelectionSuiteCSB::InsertTabularData(ITBTabularData* tabularData) const
{
    if (!tabularData || tabularData->ColCount() != 1 || tabularData->RowCount() != 1) return kFailure;
    ITBTabularData::ICell* cell = tabularData->GetCell(0, 0);
    if (!cell) return kFailure;
    PMString errorText;
    return InsertProduct(tabularData->GetProject(), tabularData->GetRecord(), tabularData->GetField(),
                         cell->GetContent(), errorText);
}

ErrorCode TBLayoutSelectionSuiteCSB::SelectRelated() const
{
    InterfacePtr<ILayoutTarget> target(QueryLayoutTarget());
    Utils<ITBTagUtils> tags;
    if (!target || !tags) return kSuccess;
    try {
        tags->SelectRelated(target->GetItemList());
    } catch (const TBError& error) {
        return TBSelectionSuiteFailure::Report(error);
    }
    return kSuccess;
}

ErrorCode TBLayoutSelectionSuiteCSB::GetSelectedFrames(UIDList& frames) const
{
    if (InterfacePtr<ILayoutTarget> target(QueryLayoutTarget()); target) frames = target->GetItemList();
    return kSuccess;
}
