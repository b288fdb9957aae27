/*
 * Fills the widgets of a condition editor from one shared condition node and writes the user's
 * choices back into that node. Setting up reads the join's member list, builds the field lists
 * from it and lets the left field's type decide which operators are offered. Update then keeps
 * dependent widgets in step: a new left field rebuilds the operator list, a new operator enables
 * or disables the right side, and a new right kind swaps the field list and the value box.
 * Validation answers kInvalidWidgetID to accept and a widget's ID to refuse; the node is changed
 * only when the choices are applied.
 */
#include "TBUIExternalDataLinkEditDialog.h"

#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBUIUtils.h"
#include "ITBUtils.h"
#include "TBUIExternalDataDialogData.h"
#include "TBUIExternalDataLinksPanelTableRow.h"
#include "TBUIID.h"
#include "TBUIRelationshipCondition.h"
#include "TBUIUntranslated.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"
#include "ui/IControlView.h"
#include "ui/UIIDs.h"
#include "user/CAlert.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

REGISTER_IMPLEMENTATION(TBUIExternalDataLinkEditDialog, kTBUIExternalDataLinkEditDialogImpl)

namespace {

using LinkEditSources = TBUIExternalDataDialogData::ExternalDataSourceList;
using LinkEditRow = TBUIExternalDataLinksPanelTableRow;

// These two keys serve both as the entries of the right-kind list and as the texts its selection
// is compared with later, so filling, validating and applying must all use the same constants.
constexpr const char* kLinkEditFieldKey = "0x53500kTBFieldTextKey";
constexpr const char* kLinkEditValueKey = "0x53500kTBValueTextKey";

// Walks from the session to the workspace to the project manager; a missing step, or an empty
// name, ends in an empty pointer. Callers query the field definition list from the result and test
// only that, so a member without a configuration needs no check of its own.
InterfacePtr<ITBProject> LinkEditConfiguration(const PMString& name)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBProjectManager> projects(workspace, IID_ITBPROJECTMANAGER);
    if (!projects || name.IsEmpty()) return InterfacePtr<ITBProject>();
    return InterfacePtr<ITBProject>(projects->QueryProjectConfigurationByName(name));
}

// The whole text is one number.
bool LinkEditIsNumber(const PMString& text)
{
    const std::string utf8 = text.GetUTF8String();
    if (utf8.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old error would make a good
    // number fail the test below.
    errno = 0;
    const double number = std::strtod(utf8.c_str(), &end);
    // Each test refuses something the others let through: 1e999 overflows and sets errno, 12a
    // stops before the end of the text, and inf or nan parse to the end but are not finite.
    return errno == 0 && end == utf8.c_str() + utf8.size() && std::isfinite(number);
}

}  // namespace

// The order matters beyond display: FillList falls back to the first entry, so an operator the new
// field type lacks turns into 6 for a text field and 0 for another. Codes 9 and 10 stand in both
// lists and survive a change of type. ValidateDialogFields relies on the text list holding no code
// below 6.
K2Vector<int32> TBUIExternalDataLinkEditDialog::OperatorCodes(int32 fieldType)
{
    if (LinkEditRow::IsTextFieldType(fieldType)) return {6, 7, 133, 132, 8, 9, 10};
    return {0, 1, 2, 3, 5, 4, 9, 10};
}

// Appends to the list without clearing it. A name already there is neither added again nor counted
// for its member, so the answer depends on what the caller left in the list as well as on the
// members.
int32 TBUIExternalDataLinkEditDialog::CollectFields(K2Vector<PMString>& list, bool firstOnly) const
{
    const auto members = GetSharedValue<LinkEditSources>("hierarchy");
    if (!members) return 0;
    int32 supplying = 0;
    for (const auto& member : *members) {
        InterfacePtr<ITBProject> project = LinkEditConfiguration(member.fName);
        InterfacePtr<ITBFieldDefinitionList> fields(project, IID_ITBFIELDDEFINITIONLIST);
        if (!fields) continue;
        std::vector<PMString> names;
        for (int32 i = 0; i < fields->Length(); ++i)
            if (const ITBFieldDefinition* definition = fields->GetByIndex(i)) names.push_back(definition->GetName());
        // Only the names of one member are sorted at a time, so the members keep their own order
        // in the finished list.
        std::stable_sort(names.begin(), names.end(),
                         [](const PMString& a, const PMString& b) { return a.Compare(false, b) < 0; });
        bool gave = false;
        for (const PMString& name : names) {
            PMString qualified(member.fFieldPrefix);
            qualified.Append(name);
            qualified = TBUIUntranslated(qualified);
            if (std::find(list.begin(), list.end(), qualified) != list.end()) continue;
            list.push_back(qualified);
            gave = true;
        }
        if (gave) ++supplying;
        // Reached only once a member's field list was found; members without one are passed over
        // by the continue above. A member whose list is empty still ends the search.
        if (firstOnly) break;
    }
    return supplying;
}

// Both results are emptied first, so a name that no prefix fits leaves them empty instead of
// holding what the caller passed in.
void TBUIExternalDataLinkEditDialog::SplitFieldName(const PMString& name, PMString& dataSource, PMString& field) const
{
    dataSource = PMString();
    field = PMString();
    const auto members = GetSharedValue<LinkEditSources>("hierarchy");
    if (!members) return;
    for (const auto& member : *members) {
        const auto& prefix = member.fFieldPrefix.Units();
        // An empty prefix would fit every name, so such a member is skipped. The first fit wins:
        // with the prefixes a. and a.b. in that order, a.b.c gives the first member and the field
        // b.c.
        if (prefix.empty() || name.Units().compare(0, prefix.size(), prefix) != 0) continue;
        dataSource = member.fName;
        field = name.Substring(static_cast<int32>(prefix.size()));
        return;
    }
}

// Answers whether the wanted entry was in the list, not whether something got selected. When it is
// missing, the first entry is selected instead, and a caller that goes on working with the wanted
// text has to read the selection back. An empty list gets no selection.
bool TBUIExternalDataLinkEditDialog::FillList(ITBUIUtils* utils, const WidgetID& widget,
                                              const K2Vector<PMString>& list, const PMString& wanted)
{
    utils->ClearList(widget);
    utils->AddStrings(widget, list, kTrue);
    int32 found = -1;
    for (int32 i = 0; i < static_cast<int32>(list.size()) && found < 0; ++i)
        if (list[i] == wanted) found = i;
    if (!list.empty()) utils->SelectIndex(widget, found < 0 ? 0 : found, kTrue, kFalse);
    return found >= 0;
}

// Takes the wanted key by value because it is rewritten up to twice: first into its counterpart
// for the field type, then into the exact spelling of the list, which FillList's exact comparison
// needs.
void TBUIExternalDataLinkEditDialog::BuildOperatorList(ITBUIUtils* utils, int32 fieldType, PMString wanted)
{
    const bool text = LinkEditRow::IsTextFieldType(fieldType) != kFalse;
    // The list lacks the other kind's equality tests: their counterparts stand in.
    const int32 code = LinkEditRow::GetOperatorCode(wanted);
    // Turning the code back into its key shows whether the text really named that operator.
    // Without this check, a text that is no operator key could be swapped for one merely because
    // of the code it was given.
    const bool isKnown = LinkEditRow::GetOperatorKey(code).IsEqual(wanted, false);
    // For example, code 5 on a field that is now text becomes 133 and is found at index 2 of the
    // text list. In the other direction 132 becomes 4, at index 5.
    if (isKnown && text && (code == 5 || code == 4)) wanted = LinkEditRow::GetOperatorKey(code == 5 ? 133 : 132);
    if (isKnown && !text && (code == 133 || code == 132)) wanted = LinkEditRow::GetOperatorKey(code == 133 ? 5 : 4);
    K2Vector<PMString> keys;
    for (const int32 each : OperatorCodes(fieldType)) keys.push_back(LinkEditRow::GetOperatorKey(each));
    // The list holds keys; the one wanted may be spelt in another case.
    for (const PMString& key : keys)
        if (key.IsEqual(wanted, false)) wanted = key;
    FillList(utils, kTBUIConditionOperatorWidgetID, keys, wanted);
}

void TBUIExternalDataLinkEditDialog::Relayout()
{
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    if (view) view->Invalidate();
}

// Changes visibility only, so the hidden widget keeps its content and the user can switch back
// without losing it. Whether the visible one can be used is decided by OperatorChanged.
void TBUIExternalDataLinkEditDialog::UpdateRightSide(ITBUIUtils* utils)
{
    // Index 0 is the field entry because InitializeDialogFields puts that key first; reordering
    // that list would swap the two sides here.
    const bool field = utils->GetSelectedIndex(kTBUIConditionRightKindWidgetID) == 0;
    utils->ShowWidget(kTBUIConditionRightFieldWidgetID, field ? kTrue : kFalse);
    utils->ShowWidget(kTBUIConditionValueWidgetID, field ? kFalse : kTrue);
    Relayout();
}

// Codes 9 and 10 disable the whole right side. For the other codes the kind and field lists are
// enabled only if there are fields to choose from, so this has to run after the right field list
// has been filled.
void TBUIExternalDataLinkEditDialog::OperatorChanged(ITBUIUtils* utils)
{
    const int32 code = LinkEditRow::GetOperatorCode(utils->GetSelectedString(kTBUIConditionOperatorWidgetID));
    if (code == 9 || code == 10) {
        utils->EnableWidget(kTBUIConditionValueWidgetID, kFalse);
        utils->EnableWidget(kTBUIConditionRightKindWidgetID, kFalse);
        utils->EnableWidget(kTBUIConditionRightFieldWidgetID, kFalse);
        return;
    }
    const bool16 fields = utils->GetListLength(kTBUIConditionRightFieldWidgetID) > 0 ? kTrue : kFalse;
    utils->EnableWidget(kTBUIConditionValueWidgetID, kTrue);
    utils->EnableWidget(kTBUIConditionRightKindWidgetID, fields);
    utils->EnableWidget(kTBUIConditionRightFieldWidgetID, fields);
}

// A type outside both tests hides both groups. ValidateDialogFields looks at the visibility set
// here to decide whether there is a comparison to check.
void TBUIExternalDataLinkEditDialog::ShowGroups(ITBUIUtils* utils, int32 type)
{
    utils->ShowWidget(kTBUIConditionLogicGroupWidgetID, type == 2 || type == 3 ? kTrue : kFalse);
    utils->ShowWidget(kTBUIConditionComparisonGroupWidgetID, type == 6 ? kTrue : kFalse);
    if (type == 6) UpdateRightSide(utils);
    Relayout();
}

void TBUIExternalDataLinkEditDialog::LeftFieldChanged(ITBUIUtils* utils)
{
    PMString dataSource;
    PMString field;
    SplitFieldName(utils->GetSelectedString(kTBUIConditionLeftFieldWidgetID), dataSource, field);
    // The current operator is read before BuildOperatorList clears the list, which is how the
    // choice is carried over to the operators of the new field type.
    BuildOperatorList(utils, GetFieldType(dataSource, field), utils->GetSelectedString(kTBUIConditionOperatorWidgetID));
}

// The comparison widgets are filled in order of dependence: the left field gives the type, the
// type gives the operators, and the operator together with the filled right field list decides
// what is enabled. ShowGroups comes last and reveals the group that fits the node.
void TBUIExternalDataLinkEditDialog::InitializeDialogFields(IActiveContext*)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    const auto node = GetSharedValue<TBUIRelationshipCondition>("condition");
    if (!utils || !node) return;
    const int32 type = node->GetNodeType();
    if (type == TBUIRelationshipCondition::kComparison) {
        PMString left = node->GetLeftField();
        const PMString right = node->GetRightSide();
        K2Vector<PMString> fields;
        CollectFields(fields, true);
        // If the stored field no longer exists, FillList has selected the first one. The type must
        // then come from that field, or the operators offered would not match what the dialog
        // shows.
        if (!FillList(utils, kTBUIConditionLeftFieldWidgetID, fields, left))
            left = utils->GetSelectedString(kTBUIConditionLeftFieldWidgetID);
        PMString dataSource;
        PMString field;
        SplitFieldName(left, dataSource, field);
        BuildOperatorList(utils, GetFieldType(dataSource, field), LinkEditRow::GetOperatorKey(node->GetOperator()));
        FillList(utils, kTBUIConditionRightKindWidgetID, {PMString(kLinkEditFieldKey), PMString(kLinkEditValueKey)},
                 PMString(node->GetRightKind() == 1 ? kLinkEditFieldKey : kLinkEditValueKey));
        // The list still holds the first member's names. Left in place, they would be skipped as
        // duplicates and that member not counted: with two members supplying fields the answer
        // would be 1, and the right side would be forced to a value.
        fields.clear();
        const int32 supplying = CollectFields(fields, false);
        FillList(utils, kTBUIConditionRightFieldWidgetID, fields, right);
        // The stored right side goes into both the field list and the value box, since its kind
        // may be changed. For a value, the field list normally finds no match and shows its first
        // entry.
        utils->SetText(kTBUIConditionValueWidgetID, TBUIUntranslated(right), kTrue);
        UpdateRightSide(utils);
        // Fields of one source only: comparing them with each other is no join.
        if (supplying == 1) {
            utils->SelectIndex(kTBUIConditionRightKindWidgetID, 1, kTrue, kFalse);
            UpdateRightSide(utils);
        }
        OperatorChanged(utils);
    } else {
        // A node of neither group type leaves both boxes unchecked.
        utils->SetChecked(kTBUIConditionAndWidgetID, type == TBUIRelationshipCondition::kAndGroup, kTrue);
        utils->SetChecked(kTBUIConditionOrWidgetID, type == TBUIRelationshipCondition::kOrGroup, kTrue);
    }
    ShowGroups(utils, type);
}

void TBUIExternalDataLinkEditDialog::AutoAttach()
{
    for (const WidgetID& id : {kTBUIConditionLeftFieldWidgetID, kTBUIConditionOperatorWidgetID,
                               kTBUIConditionRightKindWidgetID, kTBUIConditionRightFieldWidgetID})
        AttachToWidget(id, IID_ISTRINGLISTCONTROLDATA);
    AttachToWidget(kTBUIConditionAndWidgetID, IID_ITRISTATECONTROLDATA);
    AttachToWidget(kTBUIConditionOrWidgetID, IID_ITRISTATECONTROLDATA);
}

// Has to mirror AutoAttach widget by widget and interface by interface, so an entry added to one
// belongs in the other too.
void TBUIExternalDataLinkEditDialog::AutoDetach()
{
    for (const WidgetID& id : {kTBUIConditionLeftFieldWidgetID, kTBUIConditionOperatorWidgetID,
                               kTBUIConditionRightKindWidgetID, kTBUIConditionRightFieldWidgetID})
        DetachFromWidget(id, IID_ISTRINGLISTCONTROLDATA);
    DetachFromWidget(kTBUIConditionAndWidgetID, IID_ITRISTATECONTROLDATA);
    DetachFromWidget(kTBUIConditionOrWidgetID, IID_ITRISTATECONTROLDATA);
}

// Dispatches by widget ID. The value box is not among the attached widgets: its text is read only
// when the dialog is validated or applied.
void TBUIExternalDataLinkEditDialog::Update(MessageID, ISubject* subject, PMIID, void*)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IControlView> widget(subject, IID_ICONTROLVIEW);
    if (!utils || !widget) return;
    const WidgetID id = widget->GetWidgetID();
    if (id == kTBUIConditionLeftFieldWidgetID)
        LeftFieldChanged(utils);
    else if (id == kTBUIConditionOperatorWidgetID)
        OperatorChanged(utils);
    else if (id == kTBUIConditionRightKindWidgetID)
        UpdateRightSide(utils);
}

bool TBUIExternalDataLinkEditDialog::IsDateOfLeftField(ITBUIUtils* widgets, const PMString& value) const
{
    PMString dataSource;
    PMString fieldName;
    SplitFieldName(widgets->GetSelectedString(kTBUIConditionLeftFieldWidgetID), dataSource, fieldName);
    InterfacePtr<ITBProject> project = LinkEditConfiguration(dataSource);
    InterfacePtr<ITBFieldDefinitionList> fields(project, IID_ITBFIELDDEFINITIONLIST);
    ITBFieldDefinition* definition = fields ? fields->GetByName(fieldName) : nullptr;
    // An unknown field ends here too: SplitFieldName then gives an empty data source, for which
    // LinkEditConfiguration answers an empty pointer, so there is no definition to ask.
    if (!definition || definition->GetType() != ITBFieldDefinition::kDateTime) return false;
    // As the model reads a date-time field's text: by the field's input format. Without one
    // it reads only numbers, which the caller has tried already.
    const PMString& format = definition->GetDateTimeInputFormat();
    Utils<ITBUtils> utils;
    if (format.IsEmpty() || !utils) return false;
    tm time{};
    const std::string text = value.GetUTF8String();
    const std::string input = format.GetUTF8String();
    return utils->strptime(text.c_str(), input.c_str(), &time) != nullptr;
}

// Works by exclusion: each early return names a case that needs no check, and what remains is a
// visible comparison with a typed value and an operator code below 6. There the value must be a
// number or a date of the left field; empty text is refused.
WidgetID TBUIExternalDataLinkEditDialog::ValidateDialogFields(IActiveContext*)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils || !utils->IsWidgetVisible(kTBUIConditionComparisonGroupWidgetID)) return kInvalidWidgetID;
    if (!utils->GetSelectedString(kTBUIConditionRightKindWidgetID).IsEqual(PMString(kLinkEditValueKey), false))
        return kInvalidWidgetID;
    // Codes 0 to 5 go on to the check; 6 to 10, 132 and 133 accept any text. Since the text list
    // starts at 6, a text field never has its value checked here.
    if (LinkEditRow::GetOperatorCode(utils->GetSelectedString(kTBUIConditionOperatorWidgetID)) >= 6)
        return kInvalidWidgetID;
    // LinkEditIsNumber wants the number to reach the end of the text, so a typed 12 with a space
    // after it would fail if the end were not trimmed.
    const PMString value = utils->GetTrimmedText(kTBUIConditionValueWidgetID, PMString::kTrailingWhiteSpace);
    if (!value.IsEmpty() && (LinkEditIsNumber(value) || IsDateOfLeftField(utils, value))) return kInvalidWidgetID;
    PMString text("0x53500kTBCombinedDataSourceInvalidNumericValueInOperandStringKey");
    text.Translate();
    CAlert::ErrorAlert(text);
    return kTBUIConditionValueWidgetID;
}

void TBUIExternalDataLinkEditDialog::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    const auto node = GetSharedValue<TBUIRelationshipCondition>("condition");
    if (!utils || !node) return;
    const PMString left = utils->GetSelectedString(kTBUIConditionLeftFieldWidgetID);
    const int32 op = LinkEditRow::GetOperatorCode(utils->GetSelectedString(kTBUIConditionOperatorWidgetID));
    // Anything but the value key counts as kind 1, a field. InitializeDialogFields reads it the
    // same way round: 1 selects the field entry, other kinds the value entry.
    const int32 kind =
        utils->GetSelectedString(kTBUIConditionRightKindWidgetID).IsEqual(PMString(kLinkEditValueKey), false) ? 2 : 1;
    const PMString right = kind == 2 ? utils->GetText(kTBUIConditionValueWidgetID)
                                     : utils->GetSelectedString(kTBUIConditionRightFieldWidgetID);
    const int32 type = node->GetNodeType();
    // The branch follows the type the node had on opening, as the widgets did. A group has no
    // operands, so the comparison's parts are reset rather than filled from widgets that were not
    // set up for it.
    if (type == TBUIRelationshipCondition::kAndGroup || type == TBUIRelationshipCondition::kOrGroup) {
        node->SetLeftField(PMString());
        node->SetRightSide(PMString());
        node->SetRightKind(0);
        node->SetOperator(0);
        // The and box is asked first and wins if both are checked; with neither checked the node
        // becomes kNotSet.
        node->SetNodeType(utils->IsChecked(kTBUIConditionAndWidgetID)  ? TBUIRelationshipCondition::kAndGroup
                          : utils->IsChecked(kTBUIConditionOrWidgetID) ? TBUIRelationshipCondition::kOrGroup
                                                                        : TBUIRelationshipCondition::kNotSet);
        return;
    }
    // The node type is left alone: this dialog turns one kind of group into another but never a
    // comparison into a group.
    node->SetLeftField(left);
    node->SetRightSide(right);
    node->SetOperator(op);
    node->SetRightKind(kind);
}
