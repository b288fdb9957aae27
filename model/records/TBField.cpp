#include "TBField.h"

#include "ITBClassFactory.h"
#include "ITBDebugUtils.h"
#include "ITBFieldDefinition.h"
#include "ITBLUARuns.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBRegExUtils.h"
#include "ITBTabularData.h"
#include "ITBTextOptions.h"
#include "ITBUtils.h"
#include "ITBXPathUtils.h"
#include "TBCommandTable.h"
#include "TBDataField.h"
#include "TBError.h"
#include "TBNumberSeparatorMisfits.h"
#include "TBNumericOptions.h"
#include "TBScratchText.h"
#include "TBStringUtils.h"
#include "TBTabularData.h"
#include "TBTextServices.h"
#include "TBValueStore.h"

#include "base/IPMStream.h"
#include "base/UnicodeUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"

#include <unicode/uchar.h>

#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <charconv>
#include <cmath>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The JSON preprocessors of the utilities (their header brings the engines' own headers,
// which this folder does not build against).
bool16 evaluate_jmespath(const std::string& json, const std::string& expression, std::string& result);
bool16 evaluate_mustache(const std::string& json, const std::string& templateText, std::string& result);

int16 TBField::fEnablePlaceCountUpdate = 0;

namespace {

const PMString kEmptyString;

// Printable ASCII is never white space: asking the Unicode tables for both ends of every text
// of every record was a noticeable part of formatting.
bool IsWhiteSpaceUnit(char16_t c)
{
    return !(c > u' ' && c < 0x7F) && UnicodeUtils::IsWhiteSpace(c);
}

const std::string kEmptySTD;

// Preprocessor flag: keep what the preprocessor gave even when it failed.
constexpr int32 kPreprocessKeepOnFailure = 0x4;
// What a Lua preprocessor's state is offered.
constexpr int32 kPreprocessLuaAvailability = 0x90DC6;

// Control characters the host keeps for its own text (tabs, line ends, note anchors,
// column and frame breaks): they are content, not noise.
bool IsHostSpecialChar(textchar c)
{
    switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0D:
    case 0x1A:
    case 0x1C:
    case 0x1D:
        return true;
    default:
        return false;
    }
}

PMString NotTranslated(const PMString& text)
{
    PMString copy(text);
    copy.SetTranslatable(kFalse);
    return copy;
}

PMString FromUTF8(const std::string& text)
{
    PMString result;
    result.SetUTF8String(text);
    result.SetTranslatable(kFalse);
    return result;
}

bool16 Logging(Utils<ITBDebugUtils>& log)
{
    return (log && log->IsLogging()) ? kTrue : kFalse;
}

// The names of fields made without a definition. Almost every field has one, so the name is
// kept here instead of in each of the millions of fields a project holds.
std::unordered_map<const TBField*, PMString>& OwnNames()
{
    static std::unordered_map<const TBField*, PMString> names;
    return names;
}

// Counts the changes of every tabular field's text and definition. A table made from a
// field's text remembers the count it was made at; a count moved on since makes it stale.
// One count for all fields keeps the millions of fields a project holds a word smaller,
// at the price of making again, when next asked for, tables whose field did not change.
uint64& TabularTextRevision()
{
    static uint64 revision = 0;
    return revision;
}

}  // namespace

ITBProject* TBField::QueryProjectOf(ITBFieldDefinition* definition)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBProjectManager> manager(workspace, IID_ITBPROJECTMANAGER);
    return manager ? manager->QueryProjectByFieldDefinition(definition) : nullptr;
}

TBField::TBField(const PMString& name, const PMString& content) : fContent(content)
{
    fContent.SetTranslatable(kFalse);
    if (name.IsEmpty()) return;
    OwnNames()[this] = name;
    fStorage |= kOwnName;
}

TBField::~TBField()
{
    if (fFieldDefinition) fFieldDefinition->Release();
    if (fStorage & kOwnName) OwnNames().erase(this);
}

int16 TBField::EnablePlaceCountUpdate()
{
    return ++fEnablePlaceCountUpdate;
}

int16 TBField::DisablePlaceCountUpdate()
{
    return --fEnablePlaceCountUpdate;
}

bool16 TBField::PlaceCountUpdateEnabled()
{
    return fEnablePlaceCountUpdate >= 0 ? kTrue : kFalse;
}

void TBField::SetFlag(Flags flag, bool16 on)
{
    if (on)
        fFlags |= flag;
    else
        fFlags &= static_cast<Flags>(~flag);
}

const PMString& TBField::GetName() const
{
    if (fFieldDefinition) return fFieldDefinition->GetName();
    return (fStorage & kOwnName) ? OwnNames()[this] : kEmptyString;
}

const std::string& TBField::GetNameSTD() const
{
    return fFieldDefinition ? fFieldDefinition->GetNameSTD() : kEmptySTD;
}

// ---------------------------------------------------------------------------------------
// Content

bool16 TBField::ContentIsSame(const ITBField* other) const
{
    if (!other) return kFalse;
    return other->GetContent() == fContent ? kTrue : kFalse;
}

void TBField::CopyContent(const ITBField* other)
{
    if (!other) return;
    SetContent(other->GetContent(), kContentSourceDefault, nullptr);
}

void TBField::SetCustomFieldContent(const PMString& content)
{
    if (content == fContent) return;
    DetachFormattedFromContent();
    fContent = NotTranslated(content);
    SetFlag(kFormattedValid, kFalse);
    NoteTabularChange();
}

void TBField::SetContent(const PMString& content, eContentSource, ITBRecord* record)
{
    if (content == fContent) return;
    DetachFormattedFromContent();
    fContent = NotTranslated(content);
    SetFlag(kFormattedValid, kFalse);
    NoteTabularChange();
    if (!record) return;
    record->CreateRegularFieldsFormattedContent();
    record->SetTimeStampAsNow();
}

void TBField::SetContent_Raw(const PMString& content)
{
    if (!(content == fContent)) {
        DetachFormattedFromContent();
        NoteTabularChange();
    }
    fContent = NotTranslated(content);
}

PMReal TBField::GetContentAsReal() const
{
    return HasFlag(kRealValid) ? fContentAsReal : PMReal(0.0);
}

void TBField::SetFormattedContent(const PMString& text)
{
    StoreFormatted(text);
    NoteTabularChange();
}

void TBField::NoteTabularChange() const
{
    if (fFieldDefinition && fFieldDefinition->GetType() == ITBFieldDefinition::kTabular) ++TabularTextRevision();
}

void TBField::StoreFormatted(const PMString& text)
{
    fStorage &= static_cast<uint8>(~(kFormattedIsContent | kFormattedAside));
    if (text.IsEmpty()) {
        fFormattedAside.clear();
        return;
    }
    if (text == fContent) {
        fFormattedAside.clear();
        fStorage |= kFormattedIsContent;
        return;
    }
    // Copied into the room the field's text already has: a field formatted again mostly gets
    // a text of about the same length.
    fFormattedAside.Units() = text.Units();
    fFormattedAside.SetTranslatable(kFalse);
    fStorage |= kFormattedAside;
}

void TBField::DetachFormattedFromContent()
{
    if (!(fStorage & kFormattedIsContent)) return;
    fStorage &= static_cast<uint8>(~kFormattedIsContent);
    fStorage |= kFormattedAside;
    fFormattedAside = fContent;
}

const PMString& TBField::GetFormattedContentText() const
{
    if (fStorage & kFormattedAside) return fFormattedAside;
    return (fStorage & kFormattedIsContent) ? fContent : kEmptyString;
}

void TBField::ShowContentTexts(const PMString* content, const PMString& formatted, AsideTexts& aside)
{
    // Copied first: the texts given may be the field's own.
    const PMString formattedCopy(formatted);
    const PMString contentCopy(content ? *content : PMString());
    aside.fStorage = fStorage & (kFormattedIsContent | kFormattedAside);
    aside.fFormattedAside = std::move(fFormattedAside);
    fFormattedAside.clear();
    aside.fHasContent = content != nullptr;
    if (content) {
        aside.fContent = std::move(fContent);
        fContent = contentCopy;
    }
    StoreFormatted(formattedCopy);
}

void TBField::RestoreContentTexts(AsideTexts& aside)
{
    if (aside.fHasContent) fContent = std::move(aside.fContent);
    fFormattedAside = std::move(aside.fFormattedAside);
    fStorage = static_cast<uint8>((fStorage & ~(kFormattedIsContent | kFormattedAside)) | aside.fStorage);
    aside = AsideTexts();
}

void TBField::LoadFromStore(const TBValueStore& store, uint32 row, int32 column)
{
    ITBFieldDefinition* definition = store.GetDefinition(column);
    if (definition != fFieldDefinition) {
        if (definition) definition->AddRef();
        if (fFieldDefinition) fFieldDefinition->Release();
        fFieldDefinition = definition;
    }
    store.GetContent(row, column).AssignTo(fContent);
    fStorage &= static_cast<uint8>(~(kFormattedIsContent | kFormattedAside));
    switch (store.GetFormattedState(row, column)) {
    case TBValueStore::kFormattedIsContent:
        fFormattedAside.clear();
        fStorage |= kFormattedIsContent;
        break;
    case TBValueStore::kFormattedAside:
        store.GetFormattedText(row, column).AssignTo(fFormattedAside);
        fStorage |= kFormattedAside;
        break;
    default:
        fFormattedAside.clear();
        break;
    }
    fFlags = store.GetFlags(row, column);
    fContentAsReal = store.GetReal(row, column);
    fPlacedCount = 0;
    fDocState = kDocStateNotPlaced;
}

void TBField::UnloadFromStore()
{
    if (fFieldDefinition) fFieldDefinition->Release();
    fFieldDefinition = nullptr;
}

void TBField::SaveToStore(TBValueStore& store, uint32 row, int32 column) const
{
    if (!store.GetContent(row, column).Equals(fContent.Units())) store.SetContent(row, column, fContent.Units());
    if (fStorage & kFormattedIsContent) {
        store.SetFormattedState(row, column, TBValueStore::kFormattedIsContent, TBTextArena::kEmpty);
    } else if (fStorage & kFormattedAside) {
        const bool kept = store.GetFormattedState(row, column) == TBValueStore::kFormattedAside &&
                          store.GetFormattedText(row, column).Equals(fFormattedAside.Units());
        if (!kept)
            store.SetFormattedState(row, column, TBValueStore::kFormattedAside,
                                    store.Texts(column).Add(fFormattedAside.Units()));
    } else {
        store.SetFormattedState(row, column, TBValueStore::kFormattedNone, TBTextArena::kEmpty);
    }
    store.SetFlags(row, column, fFlags);
    store.SetReal(row, column, ::ToDouble(fContentAsReal));
}

void TBField::SetFormattedContentAsOK(const PMString& text)
{
    SetFormattedContent(text);
    fFlags |= kFormattedValid;
}

const PMString& TBField::GetFormattedContent() const
{
    if (HasFlag(kErroneous)) return kEmptyString;
    return HasFlag(kFormattedValid) ? GetFormattedContentText() : fContent;
}

void TBField::ForceClearAllContent()
{
    fContentAsReal = 0.0;
    StoreFormatted(PMString());
    fContent.Clear();
    fFlags &= static_cast<Flags>(~(kFormattedValid | kRealValid));
    NoteTabularChange();
}

void TBField::SetFieldDefinition(ITBFieldDefinition* definition)
{
    if (definition == fFieldDefinition) return;
    if (definition) definition->AddRef();
    if (fFieldDefinition) fFieldDefinition->Release();
    fFieldDefinition = definition;
    NoteTabularChange();
}

bool16 TBField::IsCustom() const
{
    return (fFieldDefinition && fFieldDefinition->IsCustomField()) ? kTrue : kFalse;
}

bool16 TBField::ContainsOnlyWhitespace() const
{
    for (textchar c : fContent.Units())
        if (!UnicodeUtils::IsWhiteSpace(c)) return kFalse;
    return kTrue;
}

bool16 TBField::CleanseContent()
{
    Utils<ITBDebugUtils> log;
    const bool16 logging = Logging(log);
    bool16 removed = kFalse;
    std::u16string& units = fContent.Units();
    const auto changes = [](textchar c) { return c == 0x0B || (c < 0x20 && !IsHostSpecialChar(c)); };
    if (std::none_of(units.begin(), units.end(), changes)) return kFalse;
    DetachFormattedFromContent();
    for (size_t i = units.size(); i-- > 0;) {
        const textchar c = units[i];
        if (c == 0x0B) {
            units[i] = 0x0D;
            continue;
        }
        if (c >= 0x20 || IsHostSpecialChar(c)) continue;
        if (logging && !removed) {
            const std::string name = fFieldDefinition ? fFieldDefinition->GetName().GetUTF8String() : "Unknown";
            log->SuperLog("Illegal control characters were detected in the field content for field '%s':",
                          name.c_str());
        }
        if (logging) log->SuperLog("0x%lx ", static_cast<unsigned long>(c));
        units.erase(i, 1);
        removed = kTrue;
    }
    return removed;
}

// ---------------------------------------------------------------------------------------
// Placed counts

void TBField::ResetPlacedStatus()
{
    fPlacedCount = 0;
    fDocState = kDocStateNotPlaced;
}

int32 TBField::IncrementPlacedCount()
{
    if (PlaceCountUpdateEnabled()) ++fPlacedCount;
    return fPlacedCount;
}

int32 TBField::DecrementPlacedCount()
{
    if (!PlaceCountUpdateEnabled()) return fPlacedCount;
    if (fPlacedCount == 1) fDocState = kDocStateNotPlaced;
    --fPlacedCount;
    return fPlacedCount;
}

namespace {

// The related records of a tabular field placed by group path, or nil when the field is
// counted on its own.
ITBRecordList* RelatedRecordsOf(ITBField* field, ITBProject* project, ITBRecord* record)
{
    ITBFieldDefinition* definition = field->GetFieldDefinition();
    if (!project || !record || !definition) return nullptr;
    if (definition->GetType() != ITBFieldDefinition::kTabular) return nullptr;
    if (definition->GetTabularFieldOptions().GetGroupPath().IsEmpty()) return nullptr;
    PMString error;
    return project->GetRelatedRecords(record, field, error);
}

bool IsTabularField(const ITBField* field)
{
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    return definition && definition->GetType() == ITBFieldDefinition::kTabular;
}

// Moves the count of the field at this field's position in every related record.
void CountRelated(ITBRecordList* related, ITBRecord* record, const PMString& name, bool increment)
{
    const int32 index = record->GetFieldIndexByName(name);
    if (index < 0) return;
    for (int32 i = 0; i < related->Length(); ++i) {
        ITBRecord* other = related->GetAt(i);
        ITBField* field = other ? other->GetFieldByIndex(static_cast<int16>(index)) : nullptr;
        if (!field) continue;
        if (increment)
            field->IncrementPlacedCount();
        else
            field->DecrementPlacedCount();
    }
}

}  // namespace

void TBField::IncrementPlacedCount(ITBProject* project, ITBRecord* record, const PMString& tabularKey,
                                   int16 contentDiffers)
{
    if (!PlaceCountUpdateEnabled()) return;
    const bool groupPath = project && record && IsTabularField(this) &&
                           !fFieldDefinition->GetTabularFieldOptions().GetGroupPath().IsEmpty();
    if (groupPath) {
        ITBRecordList* related = RelatedRecordsOf(this, project, record);
        if (!related || related->Length() == 0) return;
        CountRelated(related, record, GetName(), true);
        if (!tabularKey.IsEmpty())
            project->AdjustTabularFieldPlacedStatus(related->GetAt(0), this, tabularKey, 1, contentDiffers);
        return;
    }
    IncrementPlacedCount();
    if (project && IsTabularField(this) && !tabularKey.IsEmpty())
        project->AdjustTabularFieldPlacedStatus(record, this, tabularKey, 1, contentDiffers);
}

void TBField::DecrementPlacedCount(ITBProject* project, ITBRecord* record, const PMString& tabularKey)
{
    if (!PlaceCountUpdateEnabled()) return;
    const bool groupPath = project && record && IsTabularField(this) &&
                           !fFieldDefinition->GetTabularFieldOptions().GetGroupPath().IsEmpty();
    if (groupPath) {
        ITBRecordList* related = RelatedRecordsOf(this, project, record);
        if (!related || related->Length() == 0) return;
        CountRelated(related, record, GetName(), false);
        if (!tabularKey.IsEmpty())
            project->AdjustTabularFieldPlacedStatus(related->GetAt(0), this, tabularKey, 0, 0);
        return;
    }
    DecrementPlacedCount();
    if (project && IsTabularField(this) && !tabularKey.IsEmpty())
        project->AdjustTabularFieldPlacedStatus(record, this, tabularKey, 0, 0);
}

// ---------------------------------------------------------------------------------------
// Stream form and copies

void TBField::ReadWrite(IPMStream* stream)
{
    int16 version = kStreamVersion;
    stream->XferInt16(version);
    uchar flags = fFlags;
    stream->XferByte(flags);
    int32 state = fDocState;
    stream->XferInt32(state);
    if (stream->IsReading()) DetachFormattedFromContent();
    fContent.ReadWrite(stream);
    if (!stream->IsReading()) return;
    // Formatted content and number are built again; only data fields keep their bit.
    fFlags = static_cast<Flags>(flags & ~(kFormattedValid | kRealValid | kFormattedBuilt | kDataField)) |
             static_cast<Flags>(fFlags & kDataField);
    fDocState = static_cast<eDocState>(state);
    fContent.SetTranslatable(kFalse);
    NoteTabularChange();
}

void TBField::CloneBase(ITBField* target) const
{
    target->SetFieldDefinition(fFieldDefinition);
    target->SetPlacedCount(fPlacedCount);
    target->SetDocState(fDocState);
    target->SetContent_Raw(fContent);
    target->SetFormattedContent(GetFormattedContentText());
    target->SetFormattedRealContent(fContentAsReal);
    target->SetFormattedFlags(fFlags);
}

void TBField::Clone(ITBField* target) const
{
    if (target) CloneBase(target);
}

ITBField* TBField::Duplicate() const
{
    auto* copy = new TBField;
    Clone(copy);
    return copy;
}

// ---------------------------------------------------------------------------------------
// Building the formatted content

void TBField::CreateFormattedContent(ITBRecord* record)
{
    if (!record || !HasFlag(kFormattedBuilt)) {
        BuildFormattedContent(record);
        return;
    }
    const Flags validBefore = fFlags & (kFormattedValid | kRealValid);
    const PMString textBefore(GetFormattedContentText());
    BuildFormattedContent(record);
    if ((fFlags & (kFormattedValid | kRealValid)) != validBefore || !(GetFormattedContentText() == textBefore))
        record->SetTimeStampAsNow();
}

void TBField::BuildFormattedContent(ITBRecord* record)
{
    fFlags &= static_cast<Flags>(~(kFormattedValid | kRealValid));
    fFlags |= kFormattedBuilt;
    if (!fFieldDefinition) return;
    // The text is built apart from the field (most often it ends up equal to the content and
    // is not kept), in a text of the thread that keeps its room from field to field; FormatValue
    // writes it whole, from the content or its cleansed form.
    TBScratchText scratch;
    PMString& formatted = scratch.Text();
    Formatting value{*fFieldDefinition, fContent, record, this, fFlags, fContentAsReal};
    FormatValue(value, formatted);
    StoreFormatted(formatted);
    NoteTabularChange();
}

bool TBField::FormatsAsItsContent(const ITBFieldDefinition* definition, const TBTextArena::Text& content)
{
    return FormatsAsItsContent(FormatsAsItsContent(definition), content);
}

bool TBField::FormatsAsItsContent(eAsContent way, const TBTextArena::Text& content)
{
    switch (way) {
    case kAsContent:
        return true;
    case kAsContentUnlessWhiteSpaceAtEnds:
        return content.IsEmpty() || !(IsWhiteSpaceUnit(content.At(0)) || IsWhiteSpaceUnit(content.At(content.Length() - 1)));
    default:
        return false;
    }
}

TBField::eAsContent TBField::FormatsAsItsContent(const ITBFieldDefinition* definition)
{
    std::vector<std::u16string> keys;
    const eAsContent way = FormatsAsItsContentUnlessKeys(definition, keys);
    return keys.empty() ? way : kNotAsContent;
}

TBField::eAsContent TBField::FormatsAsItsContentUnlessKeys(const ITBFieldDefinition* definition,
                                                           std::vector<std::u16string>& keys)
{
    keys.clear();
    if (!definition || definition->GetPreprocessMethod() != ITBFieldDefinition::kPreprocessNone) return kNotAsContent;
    switch (definition->GetType()) {
    case ITBFieldDefinition::kNumeric:
    case ITBFieldDefinition::kDateTime:
    case ITBFieldDefinition::kTabular:  // notes each change of its text
        return kNotAsContent;
    default:
        break;
    }
    const ITBTextOptions& options = definition->GetTextOptions();
    if (!options.GetPrefix().IsEmpty() || !options.GetSuffix().IsEmpty()) return kNotAsContent;
    // What ApplyCleansing does with such a pair when its key does not occur: nothing. A key
    // that may be an expression (a colon where the expressions' prefixes end), an empty key
    // (which an empty text takes) or a replacement that runs commands whatever the text holds
    // leave it to FormatValue.
    for (auto pair = options.BeginStringPairs(); pair != options.EndStringPairs(); ++pair) {
        const std::u16string& key = pair->first.Units();
        const bool expression = (key.size() >= 6 && key[5] == u':') || (key.size() >= 8 && key[7] == u':');
        if (key.empty() || expression || TBCommandTable::ContainsEmbeddedFunctions(pair->second)) {
            keys.clear();
            return kNotAsContent;
        }
        keys.push_back(key);
    }
    return definition->GetStripWhiteSpace() ? kAsContentUnlessWhiteSpaceAtEnds : kAsContent;
}

namespace {

// False when neither end of the text is white space.
bool MayStripAtEnds(const PMString& text)
{
    const std::u16string& units = text.Units();
    return !units.empty() && (IsWhiteSpaceUnit(units.front()) || IsWhiteSpaceUnit(units.back()));
}

}  // namespace

bool TBField::FormatsWithoutObject(const ITBFieldDefinition* definition)
{
    if (!definition || definition->GetPreprocessMethod() != ITBFieldDefinition::kPreprocessNone) return false;
    if (definition->GetType() == ITBFieldDefinition::kTabular) return false;
    const TBNumericOptions& options = definition->GetNumericOptions();
    return definition->GetType() != ITBFieldDefinition::kNumeric ||
           !(options.GetCategory() == TBNumericOptions::kFormatCategoryCustom && options.IsCustomSet());
}

bool TBField::FormatsFromContentAlone(const ITBFieldDefinition* definition)
{
    if (!FormatsWithoutObject(definition) || definition->IsCustomField() ||
        definition->UsesCustomFieldFunctions(nullptr))
        return false;
    return definition->GetType() != ITBFieldDefinition::kNumeric || !definition->GetNumericOptions().IsCustom();
}

void TBField::FormatValue(Formatting& value, PMString& formatted)
{
    const ITBFieldDefinition& definition = value.fDefinition;
    const ITBTextOptions& textOptions = definition.GetTextOptions();
    const PMString& name = definition.GetName();

    PMString preprocessed;
    const PMString& source =
        value.fField && value.fField->RunPreprocessor(value.fRecord, preprocessed) ? preprocessed : value.fContent;
    if (!textOptions.ApplyCleansing(name, value.fRecord, source, formatted)) formatted = source;

    switch (definition.GetType()) {
    case ITBFieldDefinition::kNumeric:
        value.fFlags |= kFormattedValid;
        // Text that is no number stays as cleansed, without prefix and suffix.
        if (!FormatNumber(value, formatted)) return;
        break;
    case ITBFieldDefinition::kDateTime:
        FormatTime(value, formatted);
        // Text that is no date stays as cleansed, without prefix and suffix.
        if (!(value.fFlags & kRealValid)) return;
        break;
    default:
        value.fFlags |= kFormattedValid;
        if (definition.GetStripWhiteSpace() && MayStripAtEnds(formatted))
            formatted.StripWhiteSpace(PMString::kLeadingAndTrailingWhiteSpace);
        break;
    }
    textOptions.Apply(value.fRecord, formatted, formatted, name);
    formatted.SetTranslatable(kFalse);
}

bool16 TBField::FormatNumber(Formatting& value, PMString& formatted)
{
    const TBNumericOptions& options = value.fDefinition.GetNumericOptions();
    PMReal real = 0.0;
    const bool16 converted = ConvertToReal(&value.fDefinition, formatted, real);
    if (converted && TBNumberSeparatorMisfits::Misfits(formatted, value.fDefinition.GetImportThousandsSeparator()))
        TBNumberSeparatorMisfits::Keep(&value.fDefinition, formatted, ::ToDouble(real));
    value.fReal = real;
    value.SetFlag(kRealValid, converted);
    if (options.GetCategory() == TBNumericOptions::kFormatCategoryCustom && options.IsCustomSet()) {
        // Only a field object comes here (FormatsWithoutObject).
        if (value.fField) value.fField->EvaluateCustomSets(value.fRecord, options, formatted);
        return kTrue;
    }
    if (!converted) return kFalse;
    if (options.GetCategory() == TBNumericOptions::kFormatCategoryPercentage) value.fReal = value.fReal * 100.0;
    if (options.GetMask().Units() == u"$$$") {
        formatted = value.fContent;
        return kTrue;
    }
    if (value.fField)
        options._Apply(value.fReal, formatted, value.fRecord, value.fField);
    else
        options._Apply(value.fReal, formatted, value.fRecord, &value.fDefinition, value.fContent);
    return kTrue;
}

bool16 TBField::RunPreprocessor(ITBRecord* record, PMString& out) const
{
    const ITBFieldDefinition::ePreprocessMethod method = fFieldDefinition->GetPreprocessMethod();
    if (method == ITBFieldDefinition::kPreprocessNone) return kFalse;
    const PMString& program = fFieldDefinition->GetPreprocess();
    const bool keep = (fFieldDefinition->GetPreprocessFlags() & kPreprocessKeepOnFailure) != 0;
    switch (method) {
    case ITBFieldDefinition::kPreprocessLua: {
        Utils<ITBLUARuns> lua;
        if (!lua) return kFalse;
        InterfacePtr<ITBProject> project(QueryProjectOf(fFieldDefinition));
        ITBUtils::Variables variables;
        TBLUARunValues::Variable content;
        content.fName = PMString("content");
        content.fType = TBLUARunValues::kVariableText;
        content.fText = fContent;
        variables.push_back(content);
        PMString result;
        // The program is kept with the data source's field settings, which travel with the data
        // source from whoever made it: it runs confined, so that one that never ends or takes
        // all memory fails as any failing program does instead of holding the program.
        const int16 ran = lua->RunCommand(
            program, variables, project.get(), record, const_cast<TBField*>(this), nullptr, &result,
            static_cast<ITBLUARuns::Availability>(kPreprocessLuaAvailability), ITBLUARuns::kWithoutSystemAccess);
        out = (ran || keep) ? NotTranslated(result) : PMString();
        return kTrue;
    }
    case ITBFieldDefinition::kPreprocessMustache:
    case ITBFieldDefinition::kPreprocessJMESPath: {
        if (fContent.IsEmpty()) return kFalse;
        std::string result;
        const std::string data = fContent.GetUTF8String();
        const std::string expression = program.GetUTF8String();
        const bool16 ok = method == ITBFieldDefinition::kPreprocessMustache
                              ? evaluate_mustache(data, expression, result)
                              : evaluate_jmespath(data, expression, result);
        out = (ok || keep) ? FromUTF8(result) : PMString();
        return kTrue;
    }
    case ITBFieldDefinition::kPreprocessXPath:
        if (fContent.IsEmpty()) return kFalse;
        return Preprocess_XPath(fContent.GetUTF8String(), program, out);
    default:
        return kFalse;
    }
}

bool16 TBField::Preprocess_XPath(const std::string& content, const PMString& expression, PMString& out)
{
    // The utility comes with the optional XML data provider; without it nothing runs.
    Utils<ITBXPathUtils> xpath;
    if (!xpath) return kFalse;
    PMString error;
    void* document = xpath->ParseDocument(content.data(), static_cast<int32>(content.size()), error);
    if (!document) {
        out = error;
        return kFalse;
    }
    K2Vector<PMString> results;
    const bool16 evaluated = xpath->Evaluate(document, expression, results, error);
    xpath->ReleaseDocument(document);
    if (!evaluated) {
        out = error;
        return kFalse;
    }
    for (size_t i = 0; i < results.size(); ++i) {
        if (i == 0)
            out = results[i];
        else
            out.AppendW(static_cast<textchar>(0x0D)).Append(results[i]);
    }
    out.SetTranslatable(kFalse);
    return kTrue;
}

// ---------------------------------------------------------------------------------------
// Numbers

namespace {

// The currency codes column analysis takes for a price's currency: a value it proposes
// as a price must read as a number too.
constexpr std::u16string_view kCurrencyCodes[] = {u"USD", u"GBP"};

bool IsCurrencyOrBlank(textchar c)
{
    return u_charType(c) == U_CURRENCY_SYMBOL || UnicodeUtils::IsWhiteSpace(c);
}

bool IsSign(textchar c)
{
    return c == u'-' || c == u'+';
}

bool IsDecimalDigit(textchar c)
{
    return c >= u'0' && c <= u'9';
}

// The whole text is one number: an optional sign, digits with at most one "." (digits on
// at least one side), an optional exponent with digits. The host's reader takes the
// longest number at the front and ignores the rest, which would make "10-20" a 10.
bool IsPlainNumber(std::u16string_view text)
{
    size_t i = 0;
    if (i < text.size() && IsSign(text[i])) ++i;
    size_t digits = 0;
    for (; i < text.size() && IsDecimalDigit(text[i]); ++i) ++digits;
    if (i < text.size() && text[i] == u'.')
        for (++i; i < text.size() && IsDecimalDigit(text[i]); ++i) ++digits;
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < text.size() && IsSign(text[i])) ++i;
        const size_t start = i;
        while (i < text.size() && IsDecimalDigit(text[i])) ++i;
        if (i == start) return false;
    }
    return i == text.size();
}

// A text beyond the range of a number is no number: infinity would be shown and sorted as
// if it were one.
bool ParseReal(const PMString& text, double& value)
{
    value = 0.0;
    if (!IsPlainNumber(text.Units())) return false;
    value = text.GetAsDouble();
    return std::isfinite(value);
}

// A number written as ASCII digits with at most a leading minus and one point, read straight
// from the units: what ParseReal gives for it, without the copies on the way.
bool ReadPlainDecimal(std::u16string_view units, double& value)
{
    constexpr size_t kLongest = 40;
    if (units.empty() || units.size() > kLongest) return false;
    char ascii[kLongest];
    size_t digits = 0;
    size_t decimals = 0;
    bool point = false;
    uint64 whole = 0;  // the first 19 digits, enough for the quick way below
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        if (c >= u'0' && c <= u'9') {
            if (++digits <= 19) whole = whole * 10 + static_cast<uint64>(c - u'0');
            if (point) ++decimals;
        } else if (c == u'.' && !point) {
            point = true;
        } else if (c != u'-' || i != 0) {
            return false;
        }
        ascii[i] = static_cast<char>(c);
    }
    if (digits == 0) return false;
    // Up to 15 digits with up to 22 decimals: the digits as a whole number and the power of
    // ten are exact doubles, so their quotient is the correctly rounded value from_chars
    // gives, at a fraction of its cost.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (digits <= 15) {
        value = static_cast<double>(whole) / kPowers[decimals];
        if (units[0] == u'-') value = -value;
        return true;
    }
    const auto [end, error] = std::from_chars(ascii, ascii + units.size(), value);
    return error == std::errc() && end == ascii + units.size() && std::isfinite(value);
}

// Whether taking `separator` out of a plain decimal (ReadPlainDecimal) would change it.
bool LeavesPlainDecimals(const PMString& separator)
{
    for (char16_t c : separator.Units())
        if ((c >= u'0' && c <= u'9') || c == u'-' || c == u'.') return false;
    return true;
}

enum class SecondsText { kNoNumber, kBeyondTime, kRead };

// Seconds since 1970 read from text, fractions cut off. A number no time can hold is no
// time either.
SecondsText SecondsFromText(const PMString& given, int64& seconds)
{
    double value = 0.0;
    const std::u16string& units = given.Units();
    // Most such texts are plain digits: read where they are.
    const bool plain = !units.empty() && !IsWhiteSpaceUnit(units.front()) && !IsWhiteSpaceUnit(units.back()) &&
                       ReadPlainDecimal(units, value);
    if (!plain) {
        PMString text(given);
        text.StripWhiteSpace();
        if (!ParseReal(text, value)) return std::isinf(value) ? SecondsText::kBeyondTime : SecondsText::kNoNumber;
    }
    constexpr double kLimit = 9.0e18;  // well inside the range of a 64-bit number
    if (std::fabs(value) > kLimit) return SecondsText::kBeyondTime;
    seconds = static_cast<int64>(std::trunc(value));
    return SecondsText::kRead;
}

}  // namespace

bool16 TBField::StripIllegalCharsForRealConversion(PMString& text)
{
    std::u16string kept;
    kept.reserve(text.Units().size());
    for (textchar c : text.Units())
        if (!IsCurrencyOrBlank(c)) kept.push_back(c);
    for (std::u16string_view code : kCurrencyCodes) {
        if (std::u16string_view(kept).starts_with(code)) kept.erase(0, code.size());
        if (std::u16string_view(kept).ends_with(code)) kept.erase(kept.size() - code.size());
    }

    std::u16string cleaned;
    if (kept.size() >= 2 && kept.front() == u'(' && kept.back() == u')') {
        cleaned.push_back(u'-');
        cleaned.append(kept, 1, kept.size() - 2);
    } else if (kept.size() >= 2 && IsSign(kept.back()) && !IsSign(kept.front())) {
        cleaned.push_back(kept.back());
        cleaned.append(kept, 0, kept.size() - 1);
    } else {
        cleaned = std::move(kept);
    }
    if (cleaned == text.Units()) return kFalse;
    text.Units() = std::move(cleaned);
    return kTrue;
}

bool TBField::ReadPlainDecimal(std::u16string_view units, double& value)
{
    return ::ReadPlainDecimal(units, value);
}

bool16 TBField::ConvertToReal(const PMString& text, PMReal& real) const
{
    return ConvertToReal(fFieldDefinition, text, real);
}

bool16 TBField::ConvertToReal(const ITBFieldDefinition* definition, const PMString& text, PMReal& real)
{
    if (!definition) return kFalse;
    real = 0.0;
    if (text.IsEmpty()) return kFalse;
    const PMString& importDecimal = definition->GetImportDecimalSeparator();
    double plain = 0.0;
    if (LeavesPlainDecimals(definition->GetImportThousandsSeparator()) &&
        (importDecimal.Units() == u"." || LeavesPlainDecimals(importDecimal)) &&
        ReadPlainDecimal(text.Units(), plain)) {
        real = plain;
        return kTrue;
    }
    PMString copy(text);
    copy.StripWhiteSpace();
    const PMString& thousands = definition->GetImportThousandsSeparator();
    if (!thousands.IsEmpty()) {
        for (int32 at = copy.IndexOfString(thousands); at >= 0; at = copy.IndexOfString(thousands, at))
            copy.Remove(at, thousands.CharCount());
    }
    const PMString& decimal = definition->GetImportDecimalSeparator();
    if (!decimal.IsEmpty() && !(decimal == PMString("."))) {
        const int32 at = copy.LastIndexOfString(decimal);
        if (at >= 0) {
            copy.Remove(at, decimal.CharCount());
            copy.Insert(PMString("."), at);
        }
    }
    double value = 0.0;
    if (ParseReal(copy, value)) {
        real = value;
        return kTrue;
    }
    // A number too large to hold stays no number.
    if (std::isinf(value)) return kFalse;
    if (!StripIllegalCharsForRealConversion(copy) || !ParseReal(copy, value)) return kFalse;
    real = value;
    return kTrue;
}

bool16 TBField::GetNextSets(const PMString& mask, int32& position, PMString& condition, PMString& text)
{
    if (position < 0) return kFalse;
    const int32 open = mask.IndexOfWChar(u'<', position);
    if (open < 0) return kFalse;
    const int32 close = mask.IndexOfWChar(u'>', open + 1);
    if (close < 0) return kFalse;
    condition = mask.Substring(open + 1, close - open - 1);
    const int32 next = mask.IndexOfWChar(u'<', close + 1);
    text = next < 0 ? mask.Substring(close + 1) : mask.Substring(close + 1, next - close - 1);
    position = next;
    return kTrue;
}

void TBField::EvaluateCustomSets(ITBRecord* record, const TBNumericOptions& options, PMString& formatted)
{
    const PMString& mask = options.GetMask();
    Utils<ITBRegExUtils> regex;
    PMString fallback;
    PMString chosen;
    bool found = false;
    int32 position = 0;
    PMString condition;
    PMString text;
    while (!found && GetNextSets(mask, position, condition, text)) {
        if (condition.IsEmpty()) {
            fallback = text;
            continue;
        }
        if (regex && regex->Compile(condition) && regex->Match(fContent)) {
            chosen = text;
            found = true;
        }
    }
    options._EvaluateAdvancedExpressionSet(found ? chosen : fallback, fContentAsReal, formatted, record,
                                           this);
}

void TBField::UnApplyNumericFormat(PMString& text) const
{
    if (!fFieldDefinition) return;
    const TBNumericOptions& options = fFieldDefinition->GetNumericOptions();
    const textchar decimalChar = static_cast<unsigned char>(options.GetDecimalSeparator());
    const textchar thousandsChar = static_cast<unsigned char>(options.GetThousandsSeparator());
    // An empty import decimal separator reads as "." (see ConvertToReal); writing nothing
    // would glue the decimals onto the integer part.
    const PMString importDecimal = fFieldDefinition->GetImportDecimalSeparator().IsEmpty()
                                       ? PMString(".")
                                       : fFieldDefinition->GetImportDecimalSeparator();
    const PMString& importThousands = fFieldDefinition->GetImportThousandsSeparator();

    // What an advanced set writes around the number is the mask's, not the number's: a digit
    // of it ("per 100 g") would join the number written back. The longest one the text starts
    // or ends with goes first.
    std::u16string units = text.Units();
    std::vector<PMString> prefixes, suffixes;
    options.GetAdvancedAffixes(prefixes, suffixes);
    size_t front = 0;
    for (const PMString& prefix : prefixes)
        if (prefix.Units().size() > front && units.compare(0, prefix.Units().size(), prefix.Units()) == 0)
            front = prefix.Units().size();
    size_t back = 0;
    for (const PMString& suffix : suffixes) {
        const size_t length = suffix.Units().size();
        if (length > back && length <= units.size() - front &&
            units.compare(units.size() - length, length, suffix.Units()) == 0)
            back = length;
    }
    const PMString given(std::u16string_view(units).substr(front, units.size() - front - back));
    text.Clear();
    int32 separatorAt = -1;
    for (textchar c : given.Units()) {
        if (c == thousandsChar) {
            text.Append(importThousands);
        } else if (c == decimalChar) {
            separatorAt = text.CharCount();
            text.Append(importDecimal);
        } else if (c == u'-' || (c >= u'0' && c <= u'9')) {
            text.AppendW(c);
        } else if (c == u'(') {
            text.AppendW(static_cast<textchar>(u'-'));
        }
    }
    if (options.GetCategory() != TBNumericOptions::kFormatCategoryPercentage) return;
    // Text without a digit is no number: dividing it would write a zero into the data.
    bool hasDigit = false;
    for (textchar c : text.Units()) hasDigit = hasDigit || (c >= u'0' && c <= u'9');
    if (!hasDigit) return;
    // The sign stays in front; the zeros that pad the division go after it.
    const bool negative = text.Units().front() == u'-';
    if (negative) {
        text.Remove(0, 1);
        if (separatorAt > 0) --separatorAt;
    }
    // Divide by 100 in text: move the separator two places to the left.
    int32 separatorLength = importDecimal.CharCount();
    if (separatorAt < 0) {
        separatorAt = text.CharCount();
        text.Append(".");
        separatorLength = 1;
    }
    while (separatorAt < 3) {
        text.Insert(PMString("0"), 0);
        ++separatorAt;
    }
    text.Remove(separatorAt, separatorLength);
    text.Insert(importDecimal, separatorAt - 2);
    if (negative) text.Insert(PMString("-"), 0);
}

// ---------------------------------------------------------------------------------------
// Dates and times

namespace {

// The records of a catalogue share a few hundred dates, and reading and writing one through
// the C library (a locale switch, two UTF-8 round trips) costs far more than finding it
// again: the thread keeps the dates it last read with an input format, with everything
// their outcome depends on. Formats naming a time zone or seconds since 1970 depend on the
// process's zone as well and are not kept.
class ParsedDates {
public:
    struct Outcome {
        bool fRead = false;  // false: the text is no date of the input format
        std::u16string fWritten;
        double fSeconds = 0;
    };

    // The formats and locales a date's outcome depends on. Every date of a column asks with
    // the same ones: they are compared with the last ones asked for and numbered, so that a
    // slot compares a number instead of their texts.
    struct Context {
        bool fKeeps = false;  // see Keeps
        uint32 fNumber = 0;
        size_t fHash = 0;
    };
    const Context& ContextOf(const PMString& input, const PMString& output)
    {
        const std::string& hostLocale = ObjectModel::Get().GetLocale();
        const char* timeLocale = ThreadTimeLocale();
        const auto same = [&](const Known& known) {
            return known.fInput == input.Units() && known.fOutput == output.Units() &&
                   known.fHostLocale == hostLocale && known.fTimeLocale == timeLocale;
        };
        if (fLast < fKnown.size() && same(fKnown[fLast])) return fKnown[fLast].fContext;
        for (fLast = 0; fLast < fKnown.size(); ++fLast)
            if (same(fKnown[fLast])) return fKnown[fLast].fContext;
        // A thread that went through many formats starts its numbering and slots afresh.
        if (fKnown.size() == kContexts) {
            fKnown.clear();
            for (Slot& slot : fSlots) slot.fUsed = false;
        }
        Known known;
        known.fInput = input.Units();
        known.fOutput = output.Units();
        known.fHostLocale = hostLocale;
        known.fTimeLocale = timeLocale;
        known.fContext.fKeeps = Keeps(input, output);
        known.fContext.fNumber = static_cast<uint32>(fKnown.size());
        known.fContext.fHash = (std::hash<std::u16string>()(input.Units()) * 31) ^
                               (std::hash<std::u16string>()(output.Units()) * 17);
        fKnown.push_back(std::move(known));
        fLast = fKnown.size() - 1;
        return fKnown.back().fContext;
    }

    // The outcome kept for `text` in the context; nil when none.
    const Outcome* Find(const PMString& text, const Context& context)
    {
        Slot* pair = PairOf(text, context);
        for (int32 i = 0; i < 2; ++i) {
            Slot& slot = pair[i];
            if (!slot.fUsed || slot.fContext != context.fNumber || slot.fText != text.Units()) continue;
            pair[i].fRecent = true;
            pair[1 - i].fRecent = false;
            return &slot.fOutcome;
        }
        return nullptr;
    }

    void Keep(const PMString& text, const Context& context, Outcome outcome)
    {
        Slot* pair = PairOf(text, context);
        // The one of the two used less lately goes.
        Slot& slot = pair[0].fRecent ? pair[1] : pair[0];
        pair[0].fRecent = &slot == &pair[0];
        pair[1].fRecent = &slot == &pair[1];
        slot.fUsed = true;
        slot.fText = text.Units();
        slot.fContext = context.fNumber;
        slot.fOutcome = std::move(outcome);
    }

    static ParsedDates& OfThisThread()
    {
        thread_local ParsedDates dates;
        return dates;
    }

private:
    // Formats naming a time zone or seconds since 1970 depend on the process's zone as well.
    static bool Keeps(const PMString& input, const PMString& output)
    {
        const auto zoned = [](const PMString& format) {
            return format.Units().find_first_of(u"szZ+") != std::u16string::npos;
        };
        return !zoned(input) && !zoned(output);
    }

    static constexpr size_t kSlots = 4096;  // in pairs: two texts of one hash both stay
    static constexpr size_t kContexts = 64;
    struct Slot {
        bool fUsed = false;
        bool fRecent = false;
        uint32 fContext = 0;
        std::u16string fText;
        Outcome fOutcome;
    };
    struct Known {
        std::u16string fInput;
        std::u16string fOutput;
        std::string fHostLocale;  // the locale of formats without one of their own
        std::string fTimeLocale;  // the thread's, used where a format's named one is missing
        Context fContext;
    };

    // The thread's time locale, used where a format's named one is missing.
    static const char* ThreadTimeLocale()
    {
#ifdef __GLIBC__
        const char* name = nl_langinfo(_NL_LOCALE_NAME(LC_TIME));
#else
        const char* name = setlocale(LC_TIME, nullptr);
#endif
        return name ? name : "";
    }

    Slot* PairOf(const PMString& text, const Context& context)
    {
        const size_t hash = std::hash<std::u16string>()(text.Units()) ^ context.fHash;
        return &fSlots[(hash % (kSlots / 2)) * 2];
    }

    std::vector<Slot> fSlots = std::vector<Slot>(kSlots);
    std::vector<Known> fKnown;
    size_t fLast = 0;
};

}  // namespace

void TBField::FailTime(Formatting& value, PMString& formatted)
{
    value.fFlags |= kFormattedValid | kRealValid;
    formatted.Units() = u"???";
    formatted.SetTranslatable(kFalse);
    value.fReal = 0.0;
}

void TBField::CreateTimeFormattedContent()
{
    if (!fFieldDefinition) return;
    TBScratchText scratch;
    PMString& formatted = scratch.Text();
    formatted = GetFormattedContentText();
    Formatting value{*fFieldDefinition, fContent, nullptr, this, fFlags, fContentAsReal};
    FormatTime(value, formatted);
    StoreFormatted(formatted);
}

void TBField::FormatTime(Formatting& value, PMString& formatted)
{
    if (formatted.IsEmpty()) {
        value.fFlags |= kFormattedValid | kRealValid;
        value.fReal = 0.0;
        return;
    }
    const PMString& inputFormat = value.fDefinition.GetDateTimeInputFormat();
    const PMString& outputFormat = value.fDefinition.GetDateTimeOutputFormat();
    ParsedDates* dates = inputFormat.IsEmpty() ? nullptr : &ParsedDates::OfThisThread();
    const ParsedDates::Context context = dates ? dates->ContextOf(inputFormat, outputFormat) : ParsedDates::Context();
    if (dates && context.fKeeps) {
        if (const ParsedDates::Outcome* kept = dates->Find(formatted, context)) {
            if (!kept->fRead) return FailTime(value, formatted);
            formatted.Units() = kept->fWritten;
            formatted.SetTranslatable(kFalse);
            value.fFlags |= kFormattedValid | kRealValid;
            value.fReal = kept->fSeconds;
            return;
        }
        const PMString text(formatted);
        ParsedDates::Outcome outcome;
        outcome.fRead = FormatTimeRead(value, formatted);
        if (outcome.fRead) {
            outcome.fWritten = formatted.Units();
            outcome.fSeconds = ::ToDouble(value.fReal);
        }
        dates->Keep(text, context, std::move(outcome));
        return;
    }
    FormatTimeRead(value, formatted);
}

bool TBField::FormatTimeRead(Formatting& value, PMString& formatted)
{
    const PMString& inputFormat = value.fDefinition.GetDateTimeInputFormat();
    // Dates are numbered as UTC times: the number sorts and filters the same in every zone.
    tm time{};
    int64 seconds = 0;
    const bool parsed = !inputFormat.IsEmpty();
    if (parsed) {
        const std::string input = inputFormat.GetUTF8String();
        const std::string text = formatted.GetUTF8String();
        if (!TBTextServices::strptime(text.c_str(), input.c_str(), &time)) {
            FailTime(value, formatted);
            return false;
        }
    } else {
        switch (SecondsFromText(value.Shown(), seconds)) {
            case SecondsText::kNoNumber:
                // Text that is no date stays as it is, without a number to sort or filter by.
                value.fFlags |= kFormattedValid;
                value.fFlags &= static_cast<Flags>(~kRealValid);
                value.fReal = 0.0;
                return true;
            case SecondsText::kBeyondTime:
                FailTime(value, formatted);
                return false;
            case SecondsText::kRead:
                if (!TBTextServices::BreakDownUTC(seconds, &time)) {
                    FailTime(value, formatted);
                    return false;
                }
                break;
        }
    }
    if (!TBTextServices::FormatTime(formatted, value.fDefinition.GetDateTimeOutputFormat(), time)) {
        FailTime(value, formatted);
        return false;
    }
    value.fFlags |= kFormattedValid | kRealValid;
    if (!parsed) {
        value.fReal = static_cast<double>(seconds);
        return true;
    }
    if (time.tm_year == 0) time.tm_year = 100;
    value.fReal = static_cast<double>(TBTextServices::SecondsFromUTC(time));
    return true;
}

const PMString& TBField::Formatting::Shown() const
{
    if (fField) return fField->GetFormattedContent();
    // A cell is formatted by a build, which has cleared the valid bit: GetFormattedContent of
    // its field would answer the content.
    return (fFlags & kErroneous) ? kEmptyString : fContent;
}

PMReal TBField::ConvertFormattedTimeToReal(const PMString& text) const
{
    tm time{};
    const std::string output = fFieldDefinition ? fFieldDefinition->GetDateTimeOutputFormat().GetUTF8String() : "";
    if (output.empty()) {
        time.tm_year = 100;
        return static_cast<double>(TBTextServices::SecondsFromUTC(time));
    }
    const std::string utf8 = text.GetUTF8String();
    if (TBTextServices::strptime(utf8.c_str(), output.c_str(), &time) && time.tm_year == 0) time.tm_year = 100;
    return static_cast<double>(TBTextServices::SecondsFromUTC(time));
}

void TBField::UnApplyDateTimeFormat(PMString& text) const
{
    if (!fFieldDefinition) return;
    const std::string input = fFieldDefinition->GetDateTimeInputFormat().GetUTF8String();
    const std::string output = fFieldDefinition->GetDateTimeOutputFormat().GetUTF8String();
    tm time{};
    bool ok = true;
    if (!input.empty()) {
        const std::string utf8 = text.GetUTF8String();
        ok = TBTextServices::strptime(utf8.c_str(), output.c_str(), &time) != nullptr;
    } else {
        int64 seconds = 0;
        ok = SecondsFromText(text, seconds) == SecondsText::kRead && TBTextServices::BreakDownUTC(seconds, &time);
    }
    PMString result;
    if (ok) ok = TBTextServices::strftime(result, input.c_str(), &time) != 0 && !result.IsEmpty();
    if (ok) {
        text = NotTranslated(result);
        return;
    }
    // Writing a placeholder back would destroy the data: the field keeps what it has.
    Utils<ITBDebugUtils> log;
    if (Logging(log)) {
        const std::string given = text.GetUTF8String();
        log->SuperLog(ITBDebugUtils::kLogError,
                      "The date '%s' of field '%s' cannot be read back; the field keeps its content.",
                      given.c_str(), GetName().GetUTF8String().c_str());
    }
    text = fContent;
}

// ---------------------------------------------------------------------------------------
// Contents that list several images. Finding the files of image and imported-text fields
// lives in TBFieldImageLocation.cpp.

bool16 TBField::HasSelectedImage() const
{
    return TBStringUtils::HasSelectedImage(GetFormattedContent());
}

PMString TBField::GetSelectedImage() const
{
    return TBStringUtils::GetSelectedImage(GetFormattedContent());
}

PMString* TBField::GetImageByIndex(int32 index) const
{
    if (index < 0) return nullptr;
    const PMString& content = GetFormattedContent();
    const PMString separator = TBStringUtils::DetermineImageSeparator(content);
    int32 start = 0;
    for (int32 i = 0; i < index; ++i) {
        const int32 at = content.IndexOfString(separator, start);
        if (at < 0) return nullptr;
        start = at + separator.CharCount();
    }
    const int32 end = content.IndexOfString(separator, start);
    return new PMString(content.Substring(start, end < 0 ? -1 : end - start));
}

int32 TBField::GetImageList(K2Vector<PMString>& images, PMString& selected) const
{
    images = TBStringUtils::GetImageList(GetFormattedContent(), selected);
    return images.Length();
}

void TBField::SetSelectedImage(const PMString& image, ITBRecord* record)
{
    if (!TBStringUtils::DoesFieldContainMultipleImages(GetFormattedContent())) return;
    PMString text = TBStringUtils::SetSelectedImage(GetFormattedContent(), image);
    Utils<ITBUtils> utils;
    if (utils) utils->PrepareDocContentForFieldUpdate(record, this, text);
    SetContent(text, kContentSourceRelatedFields, record);
    SetUpdatedByUser(kTrue);
    CreateFormattedContent(record);
}

char* TBField::AllocateStructureBufffer(uint64& length)
{
    length = 0;
    return nullptr;
}

ITBTabularData* TBField::QueryTabularData(ITBProject* project, ITBRecord* record, int32& status, PMString& error,
                                          int16)
{
    if (!project || !record) return nullptr;
    // A proxy's field belongs to the record behind it, whose key names the table.
    ITBRecord* owner = record->Resolve(GetName());
    if (owner && owner->IsProxy()) owner = owner->GetRecordForFieldByName(GetName());
    if (owner) record = owner;
    status = 1;
    if (!fFieldDefinition) return nullptr;
    if (fFieldDefinition->GetType() != ITBFieldDefinition::kTabular) {
        error = PMString("Not a tabular field", PMString::kDontTranslateDuringCall);
        return nullptr;
    }
    PMString key;
    if (fFieldDefinition->GetTabularFieldOptions().GetGroupPath().IsEmpty()) {
        key = record->GetUniqueIdentifier();
    } else if (!GetGroupPathCriteriaKey(record, key, error)) {
        return nullptr;
    }
    const PMString& name = GetName();
    ITBTabularData* cached = IsDataField() ? project->QueryTransientTabularData(key, name)
                                           : project->QueryCachedTabularData(key, name);
    if (cached) {
        // Made from the field's text before it changed: filled again in place, so that whoever
        // holds the table sees the new rows too.
        status = IsMadeFromOlderText(cached) ? PopulateTabularData(cached, project, record, error) : 0;
        cached->SetProject(project);
        cached->SetRecord(record);
        cached->SetField(this);
        cached->RebuildCommands(fFieldDefinition);
        return cached;
    }
    if (auto* dataField = dynamic_cast<TBDataField*>(this); dataField && IsDataField()) {
        if (ITBTabularData* stored = dataField->GetTabularData()) {
            stored->AddRef();
            project->CacheTabularData(key, name, stored);
            status = 0;
            stored->SetProject(project);
            stored->SetRecord(record);
            stored->SetField(this);
            stored->RebuildCommands(fFieldDefinition);
            return stored;
        }
    }
    Utils<ITBClassFactory> factory;
    ITBTabularData* data = factory ? factory->NewTabularData() : nullptr;
    if (!data) return nullptr;
    data->AddRef();
    status = PopulateTabularData(data, project, record, error);
    // A failed build is not kept: the next query tries again and reports its failure too.
    if (status == 0) project->CacheTabularData(key, name, data);
    data->RebuildCommands(fFieldDefinition);
    return data;
}

int32 TBField::RefreshTabularData(ITBProject* project, ITBRecord* record, PMString& error)
{
    int32 status = 1;
    ITBTabularData* data = QueryTabularData(project, record, status, error, 0);
    if (!data) return status;
    const int32 result = PopulateTabularData(data, project, record, error);
    data->Release();
    return result;
}

bool16 TBField::IsMadeFromOlderText(ITBTabularData* data) const
{
    // A data field's table is the one stored with it, not made from its text.
    const auto* table = dynamic_cast<const TBTabularData*>(data);
    return table && !IsDataField() &&
                   fFieldDefinition->GetTabularSourceType() == ITBFieldDefinition::kTabularSourceContent &&
                   table->GetTextRevision() != TabularTextRevision()
               ? kTrue
               : kFalse;
}

int32 TBField::PopulateTabularData(ITBTabularData* data, ITBProject* project, ITBRecord* record, PMString& error)
{
    if (!data || !fFieldDefinition) return 1;
    const int32 result = FillTabularData(data, project, record, error);
    // Taken after the filling, as what its own programs change is no reason to fill it again;
    // a table that failed keeps the older count, so the next query tries again.
    if (auto* table = dynamic_cast<TBTabularData*>(data); table && result == 0)
        table->SetTextRevision(TabularTextRevision());
    return result;
}

int32 TBField::FillTabularData(ITBTabularData* data, ITBProject* project, ITBRecord* record, PMString& error)
{
    data->Reset();
    switch (fFieldDefinition->GetTabularSourceType()) {
    case ITBFieldDefinition::kTabularSourceDataSource:
        return data->Initialize_DataSource(project, record, fFieldDefinition, this, 0, error);
    case ITBFieldDefinition::kTabularSourceLua:
        return data->Initialize_LUA(project, record, fFieldDefinition, this, 0, error);
    case ITBFieldDefinition::kTabularSourceContent:
        break;
    default:
        error = PMString("Unknown tabular field type", PMString::kDontTranslateDuringCall);
        return 1;
    }
    const WideString content(GetFormattedContent());
    switch (fFieldDefinition->GetTabularSourceFormat()) {
    case ITBFieldDefinition::kTabularFormatDelimited:
        return data->Initialize_Delimited(fFieldDefinition, project, record, this,
                                          WideString(fFieldDefinition->GetTabularRow()),
                                          WideString(fFieldDefinition->GetTabularColumn()), content, 0, error);
    case ITBFieldDefinition::kTabularFormatXML:
        return data->Initialize_XML(fFieldDefinition, project, record, this,
                                    WideString(fFieldDefinition->GetTabularXSL()), content, 0, error);
    case ITBFieldDefinition::kTabularFormatHTML:
        return data->Initialize_HTML(fFieldDefinition, project, record, this, content, 0, error);
    default:
        error = PMString("Unknown field content type", PMString::kDontTranslateDuringCall);
        return 1;
    }
}

bool16 TBField::GetGroupPathCriteria(ITBRecord* record, K2Vector<PMString>* names, K2Vector<PMString>* values,
                                     PMString& error)
{
    return WalkGroupPath(record, [names, values](const PMString& name, const ITBField* field) {
        if (names) names->push_back(name);
        if (values) values->push_back(field->GetFormattedContent());
    }, error);
}

bool16 TBField::GetGroupPathCriteriaKey(ITBRecord* record, PMString& key, PMString& error)
{
    return WalkGroupPath(record, [&key](const PMString&, const ITBField* field) {
        key.Append(PMString("\xC2\xA7\xC2\xA7"));
        key.Append(field->GetFormattedContent());
    }, error);
}

bool16 TBField::WalkGroupPath(ITBRecord* record, const std::function<void(const PMString&, const ITBField*)>& visit,
                              PMString& error) const
{
    if (!record || !fFieldDefinition) return kFalse;
    const PMString& path = fFieldDefinition->GetTabularFieldOptions().GetGroupPath();
    try {
        int32 start = 0;
        while (start <= path.CharCount()) {
            int32 end = path.IndexOfWChar(u':', start);
            if (end < 0) end = path.CharCount();
            const PMString name = path.Substring(start, end - start);
            const ITBField* field = record->GetFieldByNameIgnoringWhiteSpace(name);
            if (!field) throw TBError(kTBFieldNotFoundErr, name);
            visit(name, field);
            start = end + 1;
        }
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return kFalse;
    }
    return kTrue;
}
