#include "TBTextMarkers.h"

#include "ITBTextCommandHooks.h"

#include "ITBField.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "TBID.h"
#include "TBRuleFieldData.h"
#include "TBTabularData.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "text/AttributeBossList.h"
#include "text/IAttributeStrand.h"
#include "text/ITextAttrString.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"

#include <boost/shared_ptr.hpp>

REGISTER_IMPLEMENTATION(TBTextMarkers, kTBTextMarkersImpl)

namespace {

IAttributeStrand* QueryMarkerCharStrand(ITextModel* story)
{
    return story ? static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND))
                 : nullptr;
}

// The story's final paragraph mark never carries a marker.
bool InText(ITextModel* story, int32 position)
{
    return story && position >= 0 && position < story->TotalLength() - 1;
}

// Any code but success fails: the caller hears of it, and the global code is cleared so
// that no later command reports this one's error.
ErrorCode Run(ICommand* command)
{
    if (!command) return kFailure;
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

ErrorCode ApplyToCharacter(ITextModel* story, int32 position, const IPMUnknown* attribute)
{
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (!commands) return kFailure;
    // The command keeps its own copy of the list: the caller's attribute need not be copied
    // for it first.
    auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    list->ShareAttribute(attribute);
    InterfacePtr<ICommand> command(commands->ApplyCmd(position, 1, list, kCharAttrStrandBoss));
    return Run(command.get());
}

PMString AdditionalData(const IPMUnknown* attribute)
{
    InterfacePtr<ITextAttrString> data(attribute, IID_ITEXTATTRSTRING);
    return data ? data->Get() : PMString();
}

// The marker the run at `position` holds itself, for reading only: the strand's own object,
// so unlike QueryMarkerDataAt no copy of the run's attributes is made.
ITBTagBoundsAttrData* PeekMarkerDataAt(ITextModel* story, int32 position)
{
    if (!InText(story, position)) return nullptr;
    InterfacePtr<IAttributeStrand> strand(QueryMarkerCharStrand(story));
    if (!strand) return nullptr;
    return static_cast<ITBTagBoundsAttrData*>(
        strand->QueryAttributeByClass(position, 1, kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA));
}

// Whether any character of [position, position + length) carries a marker attribute; a
// range outside the story answers true, so that the clearing command reports it.
bool HoldsMarker(ITextModel* story, int32 position, int32 length)
{
    InterfacePtr<IAttributeStrand> strand(QueryMarkerCharStrand(story));
    if (!strand || length <= 0 || position < 0 || position + length > story->TotalLength()) return true;
    bool16 same = kFalse;
    InterfacePtr<IPMUnknown> first(
        strand->QueryAttributeByClass(position, length, kTBTagBoundsAttrBoss, IID_IBOSS, &same));
    return first || !same;
}

}  // namespace

TBTextMarkers::TBTextMarkers(IPMUnknown* boss) : CPMUnknown<ITBTextMarkers>(boss) {}

ITBTagBoundsAttrData* TBTextMarkers::QueryMarkerDataAt(ITextModel* story, int32 position)
{
    if (!InText(story, position)) return nullptr;
    InterfacePtr<IAttributeStrand> strand(QueryMarkerCharStrand(story));
    if (!strand) return nullptr;
    // A copy of the marker alone, which the caller may change: the run's other attributes
    // need none.
    InterfacePtr<IPMUnknown> own(strand->QueryAttributeByClass(position, 1, kTBTagBoundsAttrBoss, IID_IBOSS));
    if (!own) return nullptr;
    InterfacePtr<IPMUnknown> copy(AttributeBossList::CopyAttribute(own.get()));
    return copy ? static_cast<ITBTagBoundsAttrData*>(copy->QueryInterface(IID_ITBTAGBOUNDSATTRDATA)) : nullptr;
}

bool16 TBTextMarkers::IsAnyMarker(ITextModel* story, int32 position)
{
    InterfacePtr<ITBTagBoundsAttrData> marker(PeekMarkerDataAt(story, position));
    return marker ? kTrue : kFalse;
}

ITBTagBoundsAttrData* TBTextMarkers::QueryAttribute(eBoundsType type, const PMString& projectName, const PMString& key,
                                                    const PMString& fieldName, int16 error)
{
    auto* attribute = static_cast<ITBTagBoundsAttrData*>(CreateObject(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA));
    if (!attribute) return nullptr;
    attribute->SetType(type);
    attribute->SetUniqueIdentifier(key);
    attribute->SetFieldName(fieldName);
    attribute->SetProjectName(projectName);
    attribute->SetError(error);
    return attribute;
}

ITBTagBoundsAttrData* TBTextMarkers::QueryAttribute(eBoundsType type, const PMString& fieldName)
{
    auto* attribute = static_cast<ITBTagBoundsAttrData*>(CreateObject(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA));
    if (!attribute) return nullptr;
    attribute->SetType(type);
    attribute->SetFieldName(fieldName);
    return attribute;
}

bool16 TBTextMarkers::ApplyCharAttribute(ITextModel* story, int32 position, const ITBTagBoundsAttrData* attribute,
                                         int16 keepAdditionalData)
{
    if (!attribute || !InText(story, position)) return kFalse;
    InterfacePtr<IAttributeStrand> strand(QueryMarkerCharStrand(story));
    if (!strand) return kFalse;
    InterfacePtr<ITBTagBoundsAttrData> existing(PeekMarkerDataAt(story, position));
    const PMString current = existing ? AdditionalData(existing.get()) : PMString();
    const bool same = existing && existing->Compare(attribute);
    bool unchanged = AdditionalData(attribute) == current;
    if (keepAdditionalData && !unchanged) {
        // The attribute is changed in place: the data already on the character carries over.
        InterfacePtr<ITextAttrString> data(attribute, IID_ITEXTATTRSTRING);
        if (data) data->Set(current);
        unchanged = true;
    }
    if (same && unchanged) return kTrue;
    return ApplyToCharacter(story, position, attribute) == kSuccess ? kTrue : kFalse;
}

bool16 TBTextMarkers::ApplyCharAttribute(ITextModel* story, int32 position, eBoundsType type,
                                         const PMString& projectName, const PMString& key, const PMString& fieldName,
                                         int16 error, int16 keepAdditionalData)
{
    // A marker that says this already stays as it is: no attribute need be made to find that.
    if (InterfacePtr<ITBTagBoundsAttrData> existing(PeekMarkerDataAt(story, position));
        existing && existing->GetType() == type && existing->GetError() == error &&
        existing->GetUniqueIdentifier() == key && existing->GetProjectName() == projectName &&
        existing->GetFieldName() == fieldName && (keepAdditionalData || AdditionalData(existing.get()).IsEmpty()))
        return kTrue;
    InterfacePtr<ITBTagBoundsAttrData> attribute(QueryAttribute(type, projectName, key, fieldName, error));
    if (!attribute) return kFalse;
    return ApplyCharAttribute(story, position, attribute.get(), keepAdditionalData);
}

bool16 TBTextMarkers::ApplyCharAttribute(ITextModel* story, int32 position, eBoundsType type, ITBProject* project,
                                         ITBRecord* record, ITBField* field, int16 error, int16 keepAdditionalData)
{
    if (!project || !record || !field) return kFalse;
    const bool deleted = record->GetSynchroniseStatus() == ITBRecord::kDeleted;
    return ApplyCharAttribute(story, position, type, project->GetProjectName(), record->GetUniqueIdentifier(),
                              field->GetName(), (deleted || error) ? 1 : 0, keepAdditionalData);
}

bool16 TBTextMarkers::HoldsInsertedFieldMarkers(ITextModel* story, int32 start, int32 end,
                                                const PMString& projectName, const PMString& key,
                                                const PMString& fieldName, const PMString& additionalData)
{
    constexpr char16_t kTBMarkerChar = 0xFEFF;
    if (!story || start <= 0 || end <= start || !InText(story, end)) return kFalse;
    const WideString text = story->GetText(start, end - start + 1);
    const std::u16string_view units(text.Units());
    if (units.size() != static_cast<size_t>(end - start + 1) || units.front() != kTBMarkerChar ||
        units.back() != kTBMarkerChar)
        return kFalse;
    for (size_t i = 1; i + 1 < units.size(); ++i)
        if (units[i] == kTBMarkerChar || units[i] == 0x200B || units[i] < 0x20 || units[i] == 0x2028 ||
            units[i] == 0x2029)
            return kFalse;
    const auto says = [&](int32 at, int16 type, const PMString& data) {
        InterfacePtr<ITBTagBoundsAttrData> marker(PeekMarkerDataAt(story, at));
        return marker && marker->GetType() == type && marker->GetError() == 0 &&
               marker->GetUniqueIdentifier() == key && marker->GetProjectName() == projectName &&
               marker->GetFieldName() == fieldName && AdditionalData(marker.get()) == data;
    };
    if (!says(start, ITBTagBoundsAttrData::eFieldStart, additionalData) ||
        !says(end, ITBTagBoundsAttrData::eFieldEnd, PMString()))
        return kFalse;
    // Inserted markers take the character attributes of the character before them.
    InterfacePtr<IAttributeStrand> strand(QueryMarkerCharStrand(story));
    const AttributeBossList* before = strand ? strand->PeekLocalOverrides(start - 1) : nullptr;
    if (!before) return kFalse;
    AttributeBossList inserted(*before);
    inserted.ClearOverride(kTBTagBoundsAttrBoss);
    for (const int32 at : {start, end}) {
        const AttributeBossList* own = strand->PeekLocalOverrides(at);
        if (!own) return kFalse;
        AttributeBossList kept(*own);
        kept.ClearOverride(kTBTagBoundsAttrBoss);
        if (!inserted.IsEqual(kept, ::GetDataBase(story))) return kFalse;
    }
    return kTrue;
}

bool16 TBTextMarkers::ClearAttribute(ITextModel* story, int32 position, int32 length)
{
    if (!story) return kFalse;
    if (!HoldsMarker(story, position, length)) return kTrue;
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    InterfacePtr<IPMUnknown> marker(CreateObject(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA));
    if (!commands || !marker) return kFalse;
    // The list only names the class for the command: the new marker need not be copied.
    auto classes = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    classes->ShareAttribute(marker);
    InterfacePtr<ICommand> command(commands->ClearOverridesCmd(position, length, classes));
    // The pre-process keeps markers from clearing overrides; this is the one clearing meant
    // to take them.
    TBTextCommandHooksSuspension markersMayGo(TBTextCommandHooksSuspension::kPreProcess);
    if (!markersMayGo.Suspended()) return kFalse;
    return Run(command.get()) == kSuccess ? kTrue : kFalse;
}

PMString TBTextMarkers::GetAdditionalMarkerData(ITextModel* story, int32 position)
{
    InterfacePtr<ITBTagBoundsAttrData> marker(PeekMarkerDataAt(story, position));
    return marker ? AdditionalData(marker.get()) : PMString();
}

ErrorCode TBTextMarkers::SetAdditionalMarkerData(ITextModel* story, int32 position, const PMString& text)
{
    if (!InText(story, position)) return kFailure;
    InterfacePtr<ITBTagBoundsAttrData> existing(PeekMarkerDataAt(story, position));
    // The data the marker holds already: applying it again would only add an undo step.
    if (existing && AdditionalData(existing.get()) == text) return kSuccess;
    InterfacePtr<ITBTagBoundsAttrData> attribute(
        static_cast<ITBTagBoundsAttrData*>(CreateObject(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA)));
    if (!attribute) return kFailure;
    if (existing) attribute->Clone(existing.get());
    InterfacePtr<ITextAttrString> data(attribute, IID_ITEXTATTRSTRING);
    if (!data) return kFailure;
    data->Set(text);
    return ApplyToCharacter(story, position, attribute.get());
}

bool16 TBTextMarkers::SetTabularFieldIDs(ITextModel* story, int32 position, const PMString& recordID,
                                         const PMString& fieldID, PMString& command)
{
    command = TBTabularData::_GetComputedFieldCommand(fieldID, recordID);
    TBRuleFieldData data;
    data.SetCommand(WideString(command));
    SetAdditionalMarkerData(story, position, data.GetAsString());
    return kTrue;
}

bool16 TBTextMarkers::GetTabularFieldIDs(ITextModel* story, int32 position, PMString& recordID, PMString& fieldID,
                                         PMString& command)
{
    const PMString text = GetAdditionalMarkerData(story, position);
    if (text.IsEmpty()) return kFalse;
    TBRuleFieldData data;
    try {
        if (!data.SetFromString(text) || !data.HasCommand()) return kFalse;
    } catch (...) {
        // Additional data of another kind (a plain note) names no cell.
        return kFalse;
    }
    const PMString found(data.GetCommand());
    PMString field, record;
    if (!TBTabularData::_GetComputedFieldCommandIDs(found, field, record)) return kFalse;
    fieldID = field;
    recordID = record;
    command = found;
    return kTrue;
}
