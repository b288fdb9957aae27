/*
 * Does the work behind the versions set-up dialog: fills the widgets from the front document's
 * versions data, reads them back, keeps their enabled and visible state in step, edits the groups
 * table, and exports and imports the whole. The functions find the dialog's interfaces anew on
 * each call, so the widgets, the table rows and the dialog's custom script string are the working
 * state. Storing in the document is left to the dialog controller, which uses ReadWidgets,
 * WriteScratch and CollectVersionGroups. BuildExportLists and ApplyImportLists share one fixed
 * order of settings and must change together.
 */
#include "TBUIVersionsDialogSettings.h"

#include "FlattenDataString.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBFileUtils.h"
#include "ITBTableController.h"
#include "ITBUIDialogs.h"
#include "ITBUITableController.h"
#include "ITBUIUtils.h"
#include "ITBVersionData.h"
#include "TBRefCountedList.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "TBUIVersionGroupRow.h"
#include "TBUIVersionsPanelObserver.h"
#include "base/IDFile.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "ui/IControlView.h"
#include "ui/ICounterControlData.h"
#include "user/CAlert.h"
#include "user/SDKFileOpenChooser.h"
#include "user/SDKFileSaveChooser.h"
#include "user/SDKFolderChooser.h"

#include <algorithm>

namespace {

using Settings = TBUIVersionsDialogSettings;

// One more than the last position ApplyImportLists handles, 16; BuildExportLists writes exactly
// this many entries.
constexpr int32 kSetUpSettingsCount = 17;
constexpr const char* kSetUpUnspecifiedKey = "0x53500kTBUnspecifiedTextKey";

// Marks the text as not translatable, so that plain data is not looked up as a string key.
PMString SetUpText(const char* text)
{
    PMString plain(text, PMString::kDontTranslateDuringCall);
    plain.SetTranslatable(kFalse);
    return plain;
}

PMString SetUpTranslated(const char* key)
{
    PMString text(key);
    text.Translate();
    return text;
}

PMString SetUpNumber(int32 n)
{
    PMString text = SetUpText("");
    text.AppendNumber(n);
    return text;
}

PMString SetUpFlag(bool16 on)
{
    return SetUpText(on ? "true" : "false");
}

// stoi takes a leading number and throws on a text without one or out of range: "2" and "2x" give
// 2, "x" and an empty text give 0.
int32 SetUpReadNumber(const PMString& text)
{
    try {
        return std::stoi(text.GetUTF8String());
    } catch (...) {
        return 0;
    }
}

// The entry of a list with the unspecified entry first: empty for that entry.
PMString SetUpOptionalField(ITBUIUtils* utils, const WidgetID& list)
{
    // Index 0 is the unspecified entry SetUpFillList puts first; its translated label must not be
    // stored as if it were a field name.
    return utils->GetSelectedIndex(list) == 0 ? SetUpText("") : TBUIUntranslated(utils->GetSelectedString(list));
}

// Refills a list and selects the stored name. When that name is empty or not found, index 0 is
// selected instead: the unspecified entry in a list that has one, the first field name in the
// others.
void SetUpFillList(ITBUIUtils* utils, const WidgetID& list, const K2Vector<PMString>& names, bool unspecified,
                   const PMString& selected)
{
    utils->ClearList(list);
    if (unspecified) {
        utils->AddString(list, SetUpTranslated(kSetUpUnspecifiedKey), kTrue, kTrue);
        utils->AddSeparator(list);
    }
    for (const PMString& name : names) utils->AddString(list, name, kTrue, kTrue);
    if (unspecified && selected.IsEmpty()) {
        utils->SelectIndex(list, 0, kTrue, kTrue);
        return;
    }
    if (selected.IsEmpty() || utils->SelectString(list, selected, kTrue, kTrue) < 0)
        utils->SelectIndex(list, 0, kTrue, kTrue);
}

InterfacePtr<ITBUIUtils> SetUpUtils(IPMUnknown* dialog)
{
    return InterfacePtr<ITBUIUtils>(dialog, IID_ITBUIUTILS);
}

// Gives an empty file when the file utilities are missing; Export and Import then leave the
// chooser's start folder unset.
IDFile SetUpProposedFile()
{
    Utils<ITBFileUtils> files;
    if (!files) return IDFile();
    PMString path = files->GetUserDocumentsFolder();
    files->BuildPath(SetUpText("Tabrova Versions Preferences"), path, kTrue);
    return IDFile(path.GetUTF8String());
}

}  // namespace

// The list index is compared with the method value itself, so the entries of the method list must
// stand in the order of those values. The choice between the twin field and frame widgets rests on
// this test.
bool Settings::IsFieldBased(ITBUIUtils* utils)
{
    return utils->GetSelectedIndex(kMethodList) == ITBVersionData::kFieldBased;
}

// Cuts at each comma and trims nothing. "a,,b" gives "a", an empty part and "b"; "a," gives just
// "a", because an empty last part is dropped, and for the same reason an empty text gives no
// parts.
K2Vector<PMString> Settings::SplitAtCommas(const PMString& text)
{
    K2Vector<PMString> parts;
    const std::string all = text.GetUTF8String();
    size_t start = 0;
    // The bound includes the size: after a closing comma start equals it, and substr is still
    // allowed there and gives the empty last part.
    while (start <= all.size()) {
        const size_t comma = all.find(',', start);
        const std::string part = all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (comma == std::string::npos) {
            if (!part.empty()) parts.push_back(SetUpText(part.c_str()));
            break;
        }
        parts.push_back(SetUpText(part.c_str()));
        start = comma + 1;
    }
    return parts;
}

// SplitAtCommas gives the same names back as long as none holds a comma and the last is not empty.
PMString Settings::JoinWithCommas(const K2Vector<PMString>& names)
{
    PMString joined = SetUpText("");
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) joined.Append(SetUpText(","));
        joined.Append(names[i]);
    }
    return joined;
}

// Carries the widget values into a versions data object. The custom script and the groups are not
// in Widgets, so the caller has to handle them itself.
void Settings::WriteScratch(ITBVersionData* scratch, const Widgets& w)
{
    scratch->SetVersionField(w.fVersionField);
    scratch->SetCommonFieldNames(w.fCommonFields);
    scratch->SetCommonLayerName(w.fCommonLayer);
    scratch->SetIgnoredVersions(w.fIgnored);
    scratch->SetVersioningMethod(w.fMethod);
    scratch->SetMorphOption(w.fMorph);
    scratch->SetCommonLayerEnabled(w.fEnableCommonLayer);
    scratch->SetPageField(w.fPageField);
    scratch->SetPositionField(w.fPositionField);
    scratch->SetMasterField(w.fMasterField);
    scratch->SetAssetField(w.fAssetField);
    scratch->SetAssetPath(w.fAssetPath);
    scratch->SetPaginate(w.fPaginate);
    scratch->SetEnablePosition(w.fEnablePosition);
    scratch->SetPositionX(w.fPositionX);
    scratch->SetPositionY(w.fPositionY);
}

// The version field, the common layer and the ignored versions exist twice, once for each method.
// Only the set of the selected method is read, so what was left in the other one has no effect.
Settings::Widgets Settings::ReadWidgets(ITBUIUtils* utils)
{
    Widgets w;
    const bool field = IsFieldBased(utils);
    w.fMethod = utils->GetSelectedIndex(kMethodList);
    w.fVersionField = TBUIUntranslated(utils->GetSelectedString(field ? kFieldVersionField : kFrameVersionField));
    w.fCommonFields = SplitAtCommas(utils->GetText(kCommonFields));
    w.fCommonLayer = TBUIUntranslated(utils->GetText(field ? kFieldCommonLayer : kFrameCommonLayer));
    w.fIgnored = SplitAtCommas(utils->GetText(field ? kFieldIgnored : kFrameIgnored));
    w.fMorph = utils->GetSelectedIndex(kMorphList);
    w.fEnableCommonLayer = utils->IsChecked(kEnableCommonLayer);
    w.fPageField = TBUIUntranslated(utils->GetSelectedString(kPageField));
    w.fPositionField = TBUIUntranslated(utils->GetSelectedString(kPositionField));
    w.fMasterField = SetUpOptionalField(utils, kMasterField);
    w.fAssetField = SetUpOptionalField(utils, kAssetField);
    w.fAssetPath = TBUIUntranslated(utils->GetText(kAssetFolder));
    // Entry 0 of the list means paginate; Load selects 0 or 1 by the same rule.
    w.fPaginate = utils->GetSelectedIndex(kPaginateList) == 0 ? kTrue : kFalse;
    w.fEnablePosition = utils->IsChecked(kEnablePosition);
    w.fPositionX = TBUIUntranslated(utils->GetSelectedString(kPositionX));
    w.fPositionY = TBUIUntranslated(utils->GetSelectedString(kPositionY));
    return w;
}

// Leaves the layout to the end: UpdateMethodLayout reads the method list, so it must follow the
// selection of the stored method. Without versions data for the front document, or without a field
// definition list, the widgets stay as they are.
void Settings::Load(IPMUnknown* dialog)
{
    InterfacePtr<ITBVersionData> versions(TBUIVersionsPanelObserver::QueryFrontVersionData());
    InterfacePtr<ITBUIUtils> utils(SetUpUtils(dialog));
    if (!versions || !utils) return;
    InterfacePtr<ITBFieldDefinitionList> definitions(versions->GetDataSourceProject(), IID_ITBFIELDDEFINITIONLIST);
    if (!definitions) return;
    const PMString& versionField = versions->GetVersionField();
    K2Vector<PMString> names;
    bool matched = false;
    for (int32 i = 0; i < definitions->Length(); ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(i);
        if (!definition) break;
        names.push_back(TBUIUntranslated(definition->GetName()));
        matched = matched || definition->GetName().Compare(kFalse, versionField) == 0;
    }
    // A stored version field the project does not define still gets an entry. Without it
    // SetUpFillList would fall back to index 0, and OK would then store another field.
    if (!matched && !versionField.IsEmpty()) names.push_back(TBUIUntranslated(versionField));
    std::sort(names.begin(), names.end(), [](const PMString& a, const PMString& b) { return a < b; });

    // Both twins get the stored value, here and for the texts below, so a change of method shows
    // the same settings until the user edits one side.
    SetUpFillList(utils, kFieldVersionField, names, false, versionField);
    SetUpFillList(utils, kFrameVersionField, names, false, versionField);
    SetUpFillList(utils, kPageField, names, false, versions->GetPageField());
    SetUpFillList(utils, kMasterField, names, true, versions->GetMasterField());
    SetUpFillList(utils, kPositionField, names, false, versions->GetPositionField());
    SetUpFillList(utils, kAssetField, names, true, versions->GetAssetField());
    utils->SetChecked(kEnablePosition, versions->GetEnablePosition(), kTrue);
    SetUpFillList(utils, kPositionX, names, false, versions->GetPositionX());
    SetUpFillList(utils, kPositionY, names, false, versions->GetPositionY());
    utils->SetUntranslatedText(kAssetFolder, versions->GetAssetPath(), kTrue);
    SetUpGroupTable(dialog, versions);
    K2Vector<PMString> header;
    versions->GetHeaderFieldNames(header);
    utils->SetUntranslatedText(kCommonFields, JoinWithCommas(header), kTrue);
    utils->SetUntranslatedText(kFieldCommonLayer, versions->GetCommonLayerName(), kTrue);
    utils->SetUntranslatedText(kFrameCommonLayer, versions->GetCommonLayerName(), kTrue);
    const PMString ignored = JoinWithCommas(versions->GetIgnoredVersions());
    utils->SetUntranslatedText(kFieldIgnored, ignored, kTrue);
    utils->SetUntranslatedText(kFrameIgnored, ignored, kTrue);
    InterfacePtr<IStringData> script(dialog, IID_ISTRINGDATA);
    if (!script) return;
    // The custom script is not shown in a text box here; the dialog's string holds it until OK.
    script->Set(versions->GetCustomScript());
    utils->SelectIndex(kMethodList, versions->GetVersioningMethod(), kTrue, kTrue);
    utils->SelectIndex(kMorphList, versions->GetMorphOption(), kTrue, kTrue);
    utils->SetChecked(kEnableCommonLayer, versions->IsCommonLayerEnabled(), kTrue);
    utils->SelectIndex(kPaginateList, versions->GetPaginate() ? 0 : 1, kTrue, kTrue);
    UpdateMethodLayout(dialog);
}

// Brings the dependent widgets in line with the lists, boxes and rows as they now stand. The
// observer runs it once on attaching, and an import runs it after changing many of them together.
void Settings::UpdateAllWidgetStates(IPMUnknown* dialog)
{
    UpdateMethodLayout(dialog);
    UpdateAssetGroup(dialog);
    UpdatePositionWidgets(dialog);
    UpdateGroupButtons(dialog);
}

// Shows the panel of the selected method, hides the other, and fits the areas to it. The result is
// true when the frame-based set is showing.
bool Settings::UpdateMethodLayout(IPMUnknown* dialog)
{
    InterfacePtr<ITBUIUtils> utils(SetUpUtils(dialog));
    if (!utils) return false;
    const bool frame = !IsFieldBased(utils);
    utils->ShowWidget(kFieldPanel, !frame);
    utils->ShowWidget(kScriptButton, !frame);
    utils->ShowWidget(kFramePanel, frame);
    // The settings area, the area below it and the window take the height of the method's set.
    InterfacePtr<IControlView> settings(utils->QueryWidget(kSettingsArea));
    // The two methods differ by 426 in each of the three pairs of numbers: 606 and 180 here, 633
    // and 207 for the area below, 658 and 232 for the window. A change to one height has to be
    // carried through the others.
    if (settings) {
        const PMRect frameOf = settings->GetFrame();
        settings->SetFrame(PMRect(frameOf.Left(), frameOf.Top(), frameOf.Right(), frameOf.Top() + (frame ? 606 : 180)),
                           kTrue);
    }
    InterfacePtr<IControlView> lower(utils->QueryWidget(kLowerArea));
    if (lower) {
        const PMRect frameOf = lower->GetFrame();
        const PMReal top = frame ? 633 : 207;
        lower->SetFrame(PMRect(frameOf.Left(), top, frameOf.Right(), top + frameOf.Height()), kTrue);
    }
    InterfacePtr<IControlView> window(dialog, IID_ICONTROLVIEW);
    if (window) {
        const PMRect frameOf = window->GetFrame();
        window->SetFrame(PMRect(frameOf.Left(), frameOf.Top(), frameOf.Right(), frameOf.Top() + (frame ? 658 : 232)),
                         kTrue);
    }
    // Needed after a change of method, because the common layer widgets follow their box only
    // while the frame-based method is selected.
    UpdateCommonLayerWidgets(dialog);
    return frame;
}

void Settings::UpdateCommonLayerWidgets(IPMUnknown* dialog)
{
    InterfacePtr<ITBUIUtils> utils(SetUpUtils(dialog));
    if (!utils || utils->GetSelectedIndex(kMethodList) != ITBVersionData::kFrameBased) return;
    const bool16 on = utils->IsChecked(kEnableCommonLayer);
    utils->EnableWidget(kFrameCommonLayer, on);
    utils->EnableWidget(kFrameCommonLayerCompanion, on);
}

void Settings::UpdateAssetGroup(IPMUnknown* dialog)
{
    InterfacePtr<ITBUIUtils> utils(SetUpUtils(dialog));
    if (utils) utils->EnableWidget(kAssetGroup, utils->GetSelectedIndex(kAssetField) != 0);
}

void Settings::UpdatePositionWidgets(IPMUnknown* dialog)
{
    InterfacePtr<ITBUIUtils> utils(SetUpUtils(dialog));
    // With no asset field the four widgets keep their state. The observer calls this again when
    // the asset list changes, so they catch up with the box as soon as a field is chosen.
    if (!utils || utils->GetSelectedIndex(kAssetField) == 0) return;
    const bool16 on = utils->IsChecked(kEnablePosition);
    for (const WidgetID& id : {kPositionXCompanion, kPositionX, kPositionYCompanion, kPositionY})
        utils->EnableWidget(id, on);
}

// Editing and deleting need exactly one selected group; none or several disable both buttons.
void Settings::UpdateGroupButtons(IPMUnknown* dialog)
{
    InterfacePtr<ITBUIUtils> utils(SetUpUtils(dialog));
    if (!utils) return;
    const bool16 one = GetSelectedGroupRow(dialog) ? kTrue : kFalse;
    utils->EnableWidget(kEditGroup, one);
    utils->EnableWidget(kDeleteGroup, one);
}

// Hands over the reference QueryInterface took: the caller has to put it into an InterfacePtr, as
// the callers here do, or it is never released.
ITBTableController* Settings::QueryGroupTable(IPMUnknown* dialog)
{
    InterfacePtr<ITBUIUtils> utils(SetUpUtils(dialog));
    InterfacePtr<IControlView> table(utils ? utils->QueryWidget(kGroupTable) : nullptr);
    return table ? static_cast<ITBTableController*>(table->QueryInterface(IID_ITBTABLECONTROLLER)) : nullptr;
}

void Settings::RefreshGroupTable(IPMUnknown* dialog)
{
    InterfacePtr<ITBUIUtils> utils(SetUpUtils(dialog));
    InterfacePtr<IControlView> table(utils ? utils->QueryWidget(kGroupTable) : nullptr);
    InterfacePtr<ITBUITableController> controller(table, IID_ITBUITABLECONTROLLER);
    if (controller) controller->ForceRedraw(nullptr, kTrue);
}

// Builds the table anew: rows out, sizes and columns set, selection and scrolling reset, then one
// row for each group of the versions data. Emptying it first keeps a repeated Load from showing
// the groups twice.
void Settings::SetUpGroupTable(IPMUnknown* dialog, ITBVersionData* versions)
{
    InterfacePtr<ITBUIUtils> utils(SetUpUtils(dialog));
    InterfacePtr<IControlView> table(utils ? utils->QueryWidget(kGroupTable) : nullptr);
    InterfacePtr<ITBTableController> model(table, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> controller(table, IID_ITBUITABLECONTROLLER);
    if (!model || !controller) return;
    model->TruncateRows();
    model->SetFlagValue(15);
    model->SetCellHeight(20);
    model->SetHeaderHeight(20);
    InterfacePtr<IControlView> bar(utils->QueryWidget(kGroupScrollBar));
    InterfacePtr<ICounterControlData> counter(bar, IID_ICOUNTERCONTROLDATA);
    if (counter) counter->SetValue(0, kTrue, kTrue);
    model->Create(3, 0);
    const int32 total = 452;
    model->SetColumn(SetUpTranslated("0x53500kTBFieldTextKey"), total / 3, 0);
    model->SetColumn(SetUpTranslated("0x53500kTBValueTextKey"), total / 3, 1);
    // The last column takes what the integer division leaves over: 452 / 3 is 150, so the widths
    // are 150, 150 and 152.
    model->SetColumn(SetUpTranslated("0x53500kTBUIVersionVersionTextKey"), total - 2 * (total / 3), 2);
    for (int32 column = 0; column < 3; ++column) model->SetColumnEnabled(column, kTrue);
    model->SetSelectionMode(1);
    model->SelectRow(-1, kFalse);
    model->SelectColumn(-1, kFalse);
    model->SetVScrollPosition(0);
    model->SetHScrollPosition(0);
    controller->ScrollToTop();
    if (versions) {
        VersionGroupList groups;
        // The rows take their texts from a copy of the groups, so edits in the table reach the
        // document only through OK.
        versions->GetVersionGroupsCopy(groups);
        for (const std::shared_ptr<VersionGroup>& group : groups)
            if (group)
                model->Append(new TBUIVersionGroupRow(WideString(group->fName), WideString(group->fValue),
                                                      WideString(group->fVersion)));
    }
    controller->ForceRedraw(nullptr, kTrue);
}

void Settings::FillGroupTable(IPMUnknown* dialog, const PMString& records)
{
    InterfacePtr<ITBTableController> model(QueryGroupTable(dialog));
    if (!model) return;
    model->TruncateRows();
    const FlattenDataString all(records);
    FlattenDataString record;
    for (int32 n = 1; all.GetRecord(n, record); ++n) {
        // ApplyImportLists closes each record, so one more, empty, record follows the last: two
        // groups give three records, and the third is skipped here.
        if (!record.HasData()) continue;
        auto* row = new TBUIVersionGroupRow();
        PMString part;
        if (record.GetField(1, part)) row->SetFieldName(WideString(part));
        if (record.GetField(2, part)) row->SetValue(WideString(part));
        if (record.GetField(3, part)) row->SetVersionName(WideString(part));
        model->Append(row);
    }
    RefreshGroupTable(dialog);
}

// Makes new groups from the rows, in table order, with their own copies of the texts. The
// controller calls it once to validate and again to store. A missing table gives an empty list.
std::vector<std::shared_ptr<VersionGroup>> Settings::CollectVersionGroups(IPMUnknown* dialog)
{
    std::vector<std::shared_ptr<VersionGroup>> groups;
    InterfacePtr<ITBTableController> model(QueryGroupTable(dialog));
    if (!model) return groups;
    for (int32 i = 0; TBTableRow* tableRow = model->GetRow(i); ++i)
        if (auto* row = dynamic_cast<TBUIVersionGroupRow*>(tableRow))
            groups.push_back(std::make_shared<VersionGroup>(PMString(row->GetFieldName()), PMString(row->GetValue()),
                                                            PMString(row->GetVersionName())));
    return groups;
}

// Null unless exactly one row is selected and it is a group row. The pointer is borrowed from the
// table: use it at once and do not delete it.
TBUIVersionGroupRow* Settings::GetSelectedGroupRow(IPMUnknown* dialog)
{
    InterfacePtr<ITBTableController> model(QueryGroupTable(dialog));
    if (!model) return nullptr;
    TBRefCountedList<TBTableRow> rows;
    model->GetSelectedRows(rows, nullptr, nullptr, -1);
    // The table keeps its rows: the borrowed row outlives the list.
    return rows.Length() == 1 ? dynamic_cast<TBUIVersionGroupRow*>(rows.GetAt(0)) : nullptr;
}

// The texts are edited as copies, so a cancel, or an answer that is not three texts, leaves the
// row untouched. A null row gives false, which lets EditSelectedGroup pass on whatever the
// selection yields.
bool Settings::EditGroupRow(TBUIVersionGroupRow* row)
{
    Utils<ITBUIDialogs> dialogs;
    if (!row || !dialogs) return false;
    K2Vector<PMString> texts{TBUIUntranslated(PMString(row->GetFieldName())),
                             TBUIUntranslated(PMString(row->GetValue())),
                             TBUIUntranslated(PMString(row->GetVersionName()))};
    if (!dialogs->EditStringList(texts) || texts.size() != 3) return false;
    row->SetFieldName(WideString(texts[0]));
    row->SetValue(WideString(texts[1]));
    row->SetVersionName(WideString(texts[2]));
    return true;
}

void Settings::EditSelectedGroup(IPMUnknown* dialog)
{
    if (EditGroupRow(GetSelectedGroupRow(dialog))) RefreshGroupTable(dialog);
}

void Settings::NewGroup(IPMUnknown* dialog)
{
    InterfacePtr<ITBTableController> model(QueryGroupTable(dialog));
    if (!model) return;
    // The new group is edited in a local row and copied to the heap only when accepted: a cancel
    // adds nothing, and the table gets a row that outlives this function.
    TBUIVersionGroupRow edited;
    if (!EditGroupRow(&edited)) return;
    model->Append(new TBUIVersionGroupRow(&edited));
    RefreshGroupTable(dialog);
}

void Settings::DeleteSelectedGroup(IPMUnknown* dialog)
{
    InterfacePtr<ITBTableController> model(QueryGroupTable(dialog));
    TBUIVersionGroupRow* row = GetSelectedGroupRow(dialog);
    if (!model || !row) return;
    // Delete takes an index, so the row is looked for by its address. Two groups with the same
    // three texts are thus told apart, and the selected one goes.
    for (int32 i = 0; TBTableRow* other = model->GetRow(i); ++i)
        if (other == row) {
            model->Delete(i);
            RefreshGroupTable(dialog);
            return;
        }
}

void Settings::ChooseAssetFolder(IPMUnknown* dialog)
{
    InterfacePtr<ITBUIUtils> utils(SetUpUtils(dialog));
    if (!utils) return;
    SDKFolderChooser chooser;
    chooser.ShowDialog();
    if (chooser.IsChosen()) utils->SetUntranslatedText(kAssetFolder, TBUIUntranslated(chooser.GetPath()), kTrue);
}

// Collects what the dialog shows now, not what the document holds, so changes not yet confirmed
// with OK are exported too.
void Settings::BuildExportLists(IPMUnknown* dialog, K2Vector<PMString>& settings, K2Vector<PMString>& groups,
                                K2Vector<PMString>& fields)
{
    InterfacePtr<ITBUIUtils> utils(SetUpUtils(dialog));
    if (!utils) return;
    const bool field = IsFieldBased(utils);
    InterfacePtr<IStringData> script(dialog, IID_ISTRINGDATA);
    const auto entry = [&](const WidgetID& id) { return TBUIUntranslated(utils->GetSelectedString(id)); };
    // The order is binding: ApplyImportLists finds each value by its position alone, from 0 for
    // the version field to 16 for the master field. Position 12 is a fixed "false" that import
    // passes over; it has to stay, or the entries from 13 on would move.
    settings = {entry(field ? kFieldVersionField : kFrameVersionField),
                TBUIUntranslated(utils->GetText(field ? kFieldCommonLayer : kFrameCommonLayer)),
                TBUIUntranslated(utils->GetText(field ? kFieldIgnored : kFrameIgnored)),
                script ? TBUIUntranslated(script->Get()) : SetUpText(""),
                SetUpNumber(utils->GetSelectedIndex(kMethodList)),
                SetUpNumber(utils->GetSelectedIndex(kMorphList)),
                SetUpFlag(utils->IsChecked(kEnableCommonLayer)),
                entry(kPageField),
                entry(kPositionField),
                entry(kAssetField),
                TBUIUntranslated(utils->GetText(kAssetFolder)),
                SetUpNumber(utils->GetSelectedIndex(kPaginateList)),
                SetUpFlag(kFalse),
                SetUpFlag(utils->IsChecked(kEnablePosition)),
                entry(kPositionX),
                entry(kPositionY),
                entry(kMasterField)};
    InterfacePtr<ITBTableController> model(QueryGroupTable(dialog));
    for (int32 i = 0; model && model->GetRow(i); ++i) {
        auto* row = dynamic_cast<TBUIVersionGroupRow*>(model->GetRow(i));
        if (!row) continue;
        FlattenDataString group;
        // Each text is closed by the separator, the last one too, so a group holds three
        // separators and its texts are read back as fields 1 to 3.
        for (const WideString* text : {&row->GetFieldName(), &row->GetValue(), &row->GetVersionName()}) {
            group.AppendField(TBUIUntranslated(PMString(*text)));
            group.EndField();
        }
        groups.push_back(group.GetData());
    }
    fields = SplitAtCommas(utils->GetText(kCommonFields));
}

void Settings::ApplyImportLists(IPMUnknown* dialog, const K2Vector<PMString>& settings,
                                const K2Vector<PMString>& groups, const K2Vector<PMString>& fields)
{
    InterfacePtr<ITBUIUtils> utils(SetUpUtils(dialog));
    if (!utils) return;
    // A shorter list sets the widgets it has values for and leaves the others alone; entries past
    // the seventeenth are ignored.
    for (int32 i = 0; i < static_cast<int32>(settings.size()) && i < kSetUpSettingsCount; ++i) {
        const PMString value = TBUIUntranslated(settings[i]);
        const bool on = value.GetUTF8String() == "true";
        switch (i) {
            // The first three values go to both twins, since the method that decides which one is
            // read comes only at position 4.
            case 0:
                utils->SelectString(kFieldVersionField, value, kTrue, kTrue);
                utils->SelectString(kFrameVersionField, value, kTrue, kTrue);
                break;
            case 1:
                utils->SetUntranslatedText(kFieldCommonLayer, value, kTrue);
                utils->SetUntranslatedText(kFrameCommonLayer, value, kTrue);
                break;
            case 2:
                utils->SetUntranslatedText(kFieldIgnored, value, kTrue);
                utils->SetUntranslatedText(kFrameIgnored, value, kTrue);
                break;
            case 3:
                if (InterfacePtr<IStringData> script(dialog, IID_ISTRINGDATA); script) script->Set(value);
                break;
            case 4:
                utils->SelectIndex(kMethodList, SetUpReadNumber(value), kTrue, kTrue);
                break;
            case 5:
                utils->SelectIndex(kMorphList, SetUpReadNumber(value), kTrue, kTrue);
                break;
            case 6:
                utils->SetChecked(kEnableCommonLayer, on, kTrue);
                break;
            case 7:
                utils->SelectString(kPageField, value, kTrue, kTrue);
                break;
            case 8:
                utils->SelectString(kPositionField, value, kTrue, kTrue);
                break;
            case 9:
                utils->SelectString(kAssetField, value, kTrue, kTrue);
                break;
            case 10:
                utils->SetUntranslatedText(kAssetFolder, value, kTrue);
                break;
            case 11:
                utils->SelectIndex(kPaginateList, SetUpReadNumber(value), kTrue, kTrue);
                break;
            case 13:
                utils->SetChecked(kEnablePosition, on, kTrue);
                break;
            case 14:
                utils->SelectString(kPositionX, value, kTrue, kTrue);
                break;
            case 15:
                utils->SelectString(kPositionY, value, kTrue, kTrue);
                break;
            case 16:
                utils->SelectString(kMasterField, value, kTrue, kTrue);
                break;
            default:
                break;
        }
    }
    FlattenDataString records;
    for (const PMString& entry : groups) {
        const FlattenDataString group(entry);
        PMString parts[3];
        bool complete = true;
        // GetField stands first so that each part is read even after another has failed. An entry
        // closed after its second text yields a third field that is found but empty, which is why
        // the empty test is needed as well.
        for (int32 n = 0; n < 3; ++n) complete = group.GetField(n + 1, parts[n]) && !parts[n].IsEmpty() && complete;
        // An incomplete group is left out without a message; the others still come in.
        if (!complete) continue;
        for (const PMString& part : parts) {
            records.AppendField(part);
            records.EndField();
        }
        records.EndRecord();
    }
    // The table is refilled even when no group was complete: an import replaces the groups and
    // does not add to them.
    FillGroupTable(dialog, records.GetData());
    utils->SetUntranslatedText(kCommonFields, JoinWithCommas(fields), kTrue);
    UpdateAllWidgetStates(dialog);
}

void Settings::Export(IPMUnknown* dialog, ITBVersionData* versions)
{
    if (!versions) return;
    SDKFileSaveChooser chooser;
    chooser.AddFilter(0, 0, SetUpText("xml"), SetUpText("XML Import"));
    const IDFile proposed = SetUpProposedFile();
    if (!proposed.IsEmpty()) {
        // The proposed path is split in two: the folder to start in and the file name to offer.
        chooser.SetStartFolder(IDFile(proposed.GetPath().parent_path()));
        chooser.SetFilename(SetUpText(proposed.GetFileNameString().c_str()));
    }
    chooser.ShowDialog();
    if (!chooser.IsChosen()) return;
    K2Vector<PMString> settings;
    K2Vector<PMString> groups;
    K2Vector<PMString> fields;
    BuildExportLists(dialog, settings, groups, fields);
    const IDFile file = chooser.GetIDFile();
    if (versions->Export(file, settings, groups, fields)) return;
    // A file that could not be made is no silent success.
    PMString message = SetUpText("The versions preferences could not be written to \"");
    message.Append(SetUpText(file.GetPathString().c_str()));
    message.Append(SetUpText("\"."));
    CAlert::ErrorAlert(message);
}

// The dialog changes only after the versions data has read the file: a cancel or a failed import
// leaves the widgets and groups as they were. The document itself changes when the user confirms
// the dialog.
void Settings::Import(IPMUnknown* dialog, ITBVersionData* versions)
{
    if (!versions) return;
    SDKFileOpenChooser chooser;
    chooser.AddFilter(0x584d4c20, 0, SetUpText("xml"), SetUpText("XML Import"));
    chooser.SetTitle(SetUpText("Choose Tabrova Versions Preference File"));
    const IDFile proposed = SetUpProposedFile();
    if (!proposed.IsEmpty()) chooser.SetStartFolder(IDFile(proposed.GetPath().parent_path()));
    chooser.ShowDialog();
    if (!chooser.IsChosen()) return;
    K2Vector<PMString> settings;
    K2Vector<PMString> groups;
    K2Vector<PMString> fields;
    PMString message = SetUpText("");
    if (!versions->Import(chooser.GetIDFile(), settings, groups, fields, &message)) {
        CAlert::ErrorAlert(message);
        return;
    }
    ApplyImportLists(dialog, settings, groups, fields);
}
