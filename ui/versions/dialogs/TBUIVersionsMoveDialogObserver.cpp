#include "TBUIVersionsMoveDialogObserver.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBRecord.h"
#include "ITBUIUtils.h"
#include "ITBVersionData.h"
#include "TBRefCountedList.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "TBUIVersionsPanelObserver.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "ui/IPanelControlData.h"
#include "user/CAlert.h"

#include <algorithm>
#include <string>

REGISTER_IMPLEMENTATION(TBUIVersionsMoveDialogObserver, kTBUIVersionsMoveDialogObserverImpl)

namespace {

constexpr WidgetID kMoveVersionChooser{0xa427e};
constexpr int32 kMoveRows = 5;

// Items of `text` cut at `separator`: none for an empty text; empty items kept.
K2Vector<PMString> MoveDialogItems(const PMString& text, const std::string& separator)
{
    K2Vector<PMString> items;
    const std::string all = text.GetUTF8String();
    if (all.empty()) return items;
    size_t start = 0;
    for (;;) {
        const size_t at = all.find(separator, start);
        items.push_back(TBUIUntranslated(
            PMString(all.substr(start, at == std::string::npos ? std::string::npos : at - start).c_str())));
        if (at == std::string::npos) break;
        start = at + separator.size();
    }
    return items;
}

}  // namespace

bool TBUIVersionsMoveDialogObserver::ReadMoveLists(IPMUnknown* dialog, K2Vector<PMString>& versions,
                                                   K2Vector<PMString>& slots)
{
    InterfacePtr<IStringListData> names(dialog, IID_ISTRINGLISTDATA);
    InterfacePtr<IStringData> joined(dialog, IID_ISTRINGDATA);
    if (!names || !joined) return false;
    versions = names->Get();
    slots = MoveDialogItems(joined->Get(), "<65@40>");
    return true;
}

bool TBUIVersionsMoveDialogObserver::GetSlotNamePart(int32 number, const PMString& slot, PMString& value)
{
    value = TBUIUntranslated(PMString(""));
    const K2Vector<PMString> parts = MoveDialogItems(slot, "::::");
    if (number < 1 || number > static_cast<int32>(parts.size())) return false;
    value = parts[number - 1];
    return true;
}

ITBVersionData* TBUIVersionsMoveDialogObserver::QueryFrontVersionData()
{
    return TBUIVersionsPanelObserver::QueryFrontVersionData();
}

void TBUIVersionsMoveDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    if (InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA); panel) FillMoveDialog();
}

void TBUIVersionsMoveDialogObserver::FillVersionChooser(const PMString& first, bool several)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBVersionData> versions(QueryFrontVersionData());
    if (!utils || !versions) return;
    utils->EnableWidget(kMoveVersionChooser, kTrue);
    utils->ClearList(kMoveVersionChooser);
    if (several) {
        const PMString mixed("0x53500kTBMixedKey");
        utils->AddString(kMoveVersionChooser, mixed, kTrue, kTrue);
        utils->SetText(kMoveVersionChooser, mixed, kTrue);
        utils->EnableWidget(kMoveVersionChooser, kFalse);
        return;
    }
    for (int32 n = 0; n < versions->CountActive(); ++n)
        utils->AddString(kMoveVersionChooser, TBUIUntranslated(versions->GetNthActive(n).fName), kTrue, kTrue);
    utils->SetUntranslatedText(kMoveVersionChooser, first, kTrue);
}

void TBUIVersionsMoveDialogObserver::FillFieldValueList(const WidgetID& list, int32 number, const PMString& current)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    utils->ClearList(list);
    InterfacePtr<ITBVersionData> versions(QueryFrontVersionData());
    if (!versions) return;
    K2Vector<PMString> values;
    bool found = false;
    for (const PMString& slot : versions->GetSlotNames()) {
        PMString part;
        if (!GetSlotNamePart(number, slot, part)) continue;
        if (std::find(values.begin(), values.end(), part) != values.end()) continue;
        values.push_back(part);
        found = found || part == current;
    }
    if (!found) values.push_back(current);
    std::sort(values.begin(), values.end(), [](const PMString& a, const PMString& b) { return a < b; });
    for (const PMString& value : values) utils->AddString(list, TBUIUntranslated(value), kTrue, kTrue);
    utils->SetUntranslatedText(list, current, kTrue);
}

void TBUIVersionsMoveDialogObserver::FillMoveDialog()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBVersionData> versions(QueryFrontVersionData());
    if (!utils || !versions) return;
    K2Vector<PMString> names;
    K2Vector<PMString> slots;
    if (!ReadMoveLists(this, names, slots) || names.empty() || slots.empty()) return;
    FillVersionChooser(names[0], names.size() > 1);
    K2Vector<PMString> header;
    versions->GetHeaderFieldNames(header);
    TBRefCountedList<ITBRecord> records;
    versions->GetSlotRecords(VersionSlot(names[0], slots[0]), records);
    ITBRecord* sample = records.Length() > 0 ? records.GetAt(0) : nullptr;
    const bool oneSlot = slots.size() == 1;
    if (oneSlot && header.size() > static_cast<size_t>(kMoveRows))
        CAlert::InformationAlert(PMString("0x53500kTBTooManyVersionFieldsKey"));
    for (int32 k = 0; k < kMoveRows; ++k) {
        const WidgetID row(0x146c07 + k);
        const WidgetID label(0xa427f + 2 * k);
        const WidgetID value(0xa4280 + 2 * k);
        if (!oneSlot || k >= static_cast<int32>(header.size())) {
            utils->ShowWidget(row, kFalse);
            utils->EnableWidget(row, kFalse);
            continue;
        }
        utils->ShowWidget(row, kTrue);
        utils->EnableWidget(row, kTrue);
        utils->SetUntranslatedText(label, header[k], kTrue);
        PMString part;
        if (GetSlotNamePart(k + 1, slots[0], part)) FillFieldValueList(value, k + 1, part);
        ITBField* field = sample ? sample->GetFieldByName(header[k]) : nullptr;
        ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
        if (definition && definition->IsKeyField()) utils->EnableWidget(value, kFalse);
    }
}
