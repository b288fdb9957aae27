#include "TBRecord.h"

#include "ITBExternalDataManager.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBXMLNode.h"
#include "TBDataField.h"
#include "TBError.h"
#include "TBField.h"
#include "TBID.h"
#include "TBPlaceHolderField.h"
#include "TBRecordFieldUtils.h"
#include "TBStringUtils.h"

#include "base/HostClock.h"
#include "base/IPMStream.h"
#include "base/WideString.h"

#include <utility>

namespace {

// Bits a reader clears so that the formatted content and the real value get rebuilt.
constexpr ITBField::Flags kValidBits = ITBField::kFormattedValid | ITBField::kRealValid;

PMString Stripped(const PMString& name)
{
    PMString stripped(name);
    stripped.StripWhiteSpace(PMString::kLeadingAndTrailingWhiteSpace);
    return stripped;
}

PMString Lowered(const PMString& name)
{
    PMString lowered(name);
    lowered.ToLower();
    return lowered;
}

}  // namespace

// Keys.

void TBRecord::BuildUniqueIdentifier()
{
    PMString key;
    bool first = true;
    for (ITBField* field : fFields) {
        ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
        if (!definition || !definition->IsKeyField()) continue;
        if (!first) key.Append("||");
        key.Append(field->GetContent());
        first = false;
    }
    fUniqueIdentifier = key;
}

void TBRecord::ReserveFields(int32 count)
{
    fFields.Reserve(count);
}

// Fields by position. Indices are compared as unsigned numbers: a negative one never matches.

ITBField* TBRecord::QueryFieldByIndex(int16 index) const
{
    return fFields.QueryByIndex(static_cast<uint32>(static_cast<int32>(index)));
}

ITBField* TBRecord::GetFieldByIndex(int16 index) const
{
    return fFields.GetAt(static_cast<uint32>(static_cast<int32>(index)));
}

ITBField* TBRecord::GetFieldAt(int16 index) const
{
    return *(fFields.begin() + index);
}

// Fields by name.

ITBField* TBRecord::QueryFieldByName(const PMString& name) const
{
    ITBField* field = GetFieldByName(name);
    if (field) field->AddRef();
    return field;
}

ITBField* TBRecord::GetFieldByName(const PMString& name) const
{
    const int32 index = GetFieldIndexByName(name);
    return index < 0 ? nullptr : *(fFields.begin() + index);
}

ITBField* TBRecord::GetFieldByNameCaseSensitive(const PMString& name) const
{
    for (ITBField* field : fFields)
        if (field && field->GetName() == name) return field;
    return nullptr;
}

ITBField* TBRecord::GetFieldByNameIgnoringWhiteSpace(const PMString& name) const
{
    const int32 index = GetFieldIndexByNameIgnoringWhiteSpace(name);
    return index < 0 ? nullptr : *(fFields.begin() + index);
}

ITBField* TBRecord::GetFieldBySTDNameIgnoringWhiteSpace(std::string name) const
{
    const int32 index = GetFieldIndexBySTDNameIgnoringWhiteSpace(std::move(name));
    return index < 0 ? nullptr : *(fFields.begin() + index);
}

int32 TBRecord::GetFieldIndexByNameIgnoringWhiteSpace(const PMString& name) const
{
    // The requested name once, stripped and lower-cased; each field name stripped.
    const PMString wanted = Lowered(Stripped(name));
    for (int32 i = 0; i < fFields.Length(); ++i) {
        ITBField* field = fFields.GetAt(static_cast<uint32>(i));
        if (field && TBStringUtils::CompareFieldName_FirstIsLowerCase(wanted, Stripped(field->GetName()))) return i;
    }
    return -1;
}

int32 TBRecord::GetFieldIndexBySTDNameIgnoringWhiteSpace(std::string name) const
{
    for (int32 i = 0; i < fFields.Length(); ++i) {
        ITBField* field = fFields.GetAt(static_cast<uint32>(i));
        if (field && field->GetNameSTD() == name) return i;
    }
    PMString text;
    TBStringUtils::SetUTF8String(text, name.c_str());
    return GetFieldIndexByNameIgnoringWhiteSpace(text);
}

int32 TBRecord::GetFieldIndexByName(const PMString& name) const
{
    // Lower-cased once per call, not per comparison: records are searched in tight loops.
    const PMString wanted = Lowered(name);
    for (int32 i = 0; i < fFields.Length(); ++i) {
        ITBField* field = fFields.GetAt(static_cast<uint32>(i));
        if (field && TBStringUtils::CompareFieldName_FirstIsLowerCase(wanted, field->GetName())) return i;
    }
    return -1;
}

ITBField* TBRecord::QueryFieldByNameIgnoringWhiteSpace(const PMString& name) const
{
    ITBField* field = GetFieldByNameIgnoringWhiteSpace(name);
    if (field) field->AddRef();
    return field;
}

// Changing the fields.

void TBRecord::Replace(ITBField* oldField, ITBField* newField)
{
    for (int32 i = 0; i < fFields.Length(); ++i) {
        if (fFields.GetAt(static_cast<uint32>(i)) != oldField) continue;
        fFields.Replace(static_cast<uint32>(i), newField);
        return;
    }
}

void TBRecord::AddField(ITBField* field)
{
    fFields.Append(field);
}

ITBField* TBRecord::AddNewField()
{
    ITBField* field = new TBField;
    AddField(field);
    return field;
}

void TBRecord::RemoveFieldByIndex(int16 index)
{
    fFields.Remove(static_cast<uint32>(static_cast<int32>(index)));
}

// Placed and updated state.

void TBRecord::ResetAllFieldsPlacedStatus()
{
    for (ITBField* field : fFields)
        if (field) field->ResetPlacedStatus();
}

void TBRecord::ResetAllFieldsUpdatedStatus()
{
    for (ITBField* field : fFields)
        if (field) field->SetUpdatedBySync(kFalse);
}

void TBRecord::ResetAllFieldsContentDiffersStatus()
{
    for (ITBField* field : fFields)
        if (field) field->SetDocState(ITBField::kDocStateNotPlaced);
}

bool16 TBRecord::AnyFieldsPlaced() const
{
    for (ITBField* field : fFields)
        if (field && field->IsPlaced()) return kTrue;
    return kFalse;
}

bool16 TBRecord::AnyFieldsPlacedMultiple() const
{
    for (ITBField* field : fFields)
        if (field && field->GetPlacedCount() > 1) return kTrue;
    return kFalse;
}

namespace {

// Placed content of a deleted record always differs from the data, which no longer has it.
bool Differs(const ITBField* field, ITBRecord::eSynchroniseStatus status)
{
    if (field->GetDocState() == ITBField::kDocStateContentDiffers) return true;
    return field->IsPlaced() && status == ITBRecord::kDeleted;
}

}  // namespace

void TBRecord::AnyFieldsXXX(int16& anyPlaced, int16& anyContentDiffers) const
{
    anyPlaced = 0;
    anyContentDiffers = 0;
    for (ITBField* field : fFields) {
        if (!field) continue;
        if (Differs(field, fSynchroniseStatus)) anyContentDiffers = 1;
        if (field->IsPlaced()) anyPlaced = 1;
    }
}

bool16 TBRecord::AnyFieldsContentDiffers() const
{
    for (ITBField* field : fFields)
        if (field && Differs(field, fSynchroniseStatus)) return kTrue;
    return kFalse;
}

bool16 TBRecord::AnyFieldsUpdatedByUser() const
{
    for (ITBField* field : fFields)
        if (field && field->UpdatedByUser()) return kTrue;
    return kFalse;
}

bool16 TBRecord::AnyFieldsUpdatedBySync() const
{
    for (ITBField* field : fFields)
        if (field && field->UpdatedBySync()) return kTrue;
    return kFalse;
}

void TBRecord::CreateRegularFieldsFormattedContent()
{
    // Fields computed by custom-field functions are left to the project, which builds them in
    // dependency order once the regular ones are done.
    for (ITBField* field : fFields) {
        if (!field) continue;
        ITBFieldDefinition* definition = field->GetFieldDefinition();
        if (definition && definition->UsesCustomFieldFunctions(nullptr)) continue;
        field->SetErroneous(kFalse);
        field->CreateFormattedContent(this);
    }
}

// State.

void TBRecord::SetHasGeometry(int16 hasGeometry)
{
    if (hasGeometry == 1)
        fProductStateFlags = static_cast<int16>(fProductStateFlags | kHasGeometryFlag);
    else
        fProductStateFlags = static_cast<int16>(fProductStateFlags & ~kHasGeometryFlag);
}

bool16 TBRecord::AllFieldsContainWhitespace() const
{
    for (ITBField* field : fFields)
        if (field && !field->ContainsOnlyWhitespace()) return kFalse;
    return kTrue;
}

bool16 TBRecord::FieldContainsOnlyWhitespace(int16 index) const
{
    ITBField* field = GetFieldByIndex(index);
    return field ? field->ContainsOnlyWhitespace() : kFalse;
}

bool16 TBRecord::DoesContentMatch(ITBRecord* other) const
{
    if (!other || other->GetNumberOfFields() != GetNumberOfFields()) return kFalse;
    for (ITBField* field : fFields) {
        if (!field) return kFalse;
        ITBField* match = other->GetFieldByName(field->GetName());
        if (!match || !(match->GetContent() == field->GetContent())) return kFalse;
    }
    return kTrue;
}

bool16 TBRecord::HasTabularFields() const
{
    for (ITBField* field : fFields) {
        ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
        if (definition && definition->GetType() == ITBFieldDefinition::kTabular) return kTrue;
    }
    return kFalse;
}

void TBRecord::SetTimeStampAsNow()
{
    SetTimeStamp(static_cast<uint32>(HostClock::Now().GetUnixTime()));
}

ITBRecord* TBRecord::Clone() const
{
    auto* clone = new TBRecord(fUniqueIdentifier);
    clone->ReserveFields(GetNumberOfFields());
    for (ITBField* field : fFields)
        if (field) clone->AddField(field->Duplicate());
    return clone;
}

// Definitions.

void TBRecord::CheckDefinitionCount(const K2Vector<ITBFieldDefinition*>& definitions) const
{
    // A list that no longer matches the records would hand fields the wrong definitions (or
    // read past the vector): refuse before anything changes.
    if (static_cast<int32>(definitions.size()) == GetNumberOfFields()) return;
    PMString message("The record \"");
    message.Append(fUniqueIdentifier);
    message.Append("\" has ");
    message.AppendNumber(GetNumberOfFields());
    message.Append(" fields but there are ");
    message.AppendNumber(static_cast<int32>(definitions.size()));
    message.Append(" field definitions.");
    throw TBError(kTBUnexpectedErr, message);
}

void TBRecord::AssociateDefinitionsandResetFormattedContent(K2Vector<ITBFieldDefinition*>& definitions)
{
    CheckDefinitionCount(definitions);
    constexpr ITBField::Flags kCleared = kValidBits | ITBField::kFormattedBuilt;
    for (int32 i = 0; i < fFields.Length(); ++i) {
        ITBField* field = fFields.GetAt(static_cast<uint32>(i));
        if (!field) continue;
        field->SetFieldDefinition(definitions[static_cast<size_t>(i)]);
        field->SetFormattedFlags(static_cast<ITBField::Flags>(TBRecordFieldUtils::FlagsOf(field) & ~kCleared));
    }
}

void TBRecord::AssociateDefinitionsandResetFormattedContentAndBuildKey(K2Vector<ITBFieldDefinition*>& definitions,
                                                                       int16 invalidate)
{
    CheckDefinitionCount(definitions);
    PMString key;
    bool first = true;
    for (int32 i = 0; i < fFields.Length(); ++i) {
        ITBField* field = fFields.GetAt(static_cast<uint32>(i));
        ITBFieldDefinition* definition = definitions[static_cast<size_t>(i)];
        if (!field) continue;
        if (field->GetFieldDefinition() != definition) field->SetFieldDefinition(definition);
        if (invalidate)
            field->SetFormattedFlags(static_cast<ITBField::Flags>(TBRecordFieldUtils::FlagsOf(field) & ~kValidBits));
        if (!definition || !definition->IsKeyField()) continue;
        if (!first) key.Append("||");
        key.Append(field->GetContent());
        first = false;
    }
    fUniqueIdentifier = key;
}

// Stream forms. The layouts are fixed by the snapshot and formatted-content files; see the
// class comment of each reader for the damaged-stream rules.

namespace {

// Kinds of a version-10 entry.
enum eV10Kind : int16 { kV10Plain = 0, kV10DataField = 1, kV10PlaceHolder = 2 };

// The smallest number of bytes an entry of each form can take, used to bound stored counts.
constexpr int32 kMinV2FieldBytes = 2 + 1 + 4 + 4;  // version, flag byte, document state, text length
constexpr int32 kMinEntryBytes = 2 + 4 + 4;        // flag bytes, document state, text length
constexpr int32 kMinV10EntryBytes = 2;             // a kind without data (place-holder)

[[noreturn]] void ThrowDamaged(IPMStream* stream)
{
    stream->SetStreamState(IPMStream::kStreamStateFailure);
    throw TBError(kTBBadFileFormatErr);
}

// The TBField stream form, also for data fields, whose own form carries their tabular data.
void WritePlainFieldForm(IPMStream* stream, ITBField* field)
{
    if (auto* plain = dynamic_cast<TBField*>(field))
        plain->TBField::ReadWrite(stream);
    else
        field->ReadWrite(stream);
}

}  // namespace

int32 TBRecord::ReadFieldCount(IPMStream* stream, int32 minimumEntryBytes)
{
    int32 count = 0;
    stream->XferInt32(count);
    if (count < 0) ThrowDamaged(stream);
    // A count larger than the rest of the stream can hold comes from a damaged file; allocating
    // for it blindly could exhaust memory. Streams that cannot tell their end are not bounded.
    const IPMStream::StreamState state = stream->GetStreamState();
    const int64 position = stream->GetPosition();
    const int64 end = stream->Seek(0, IPMStream::kSeekFromEnd);
    stream->Seek(position, IPMStream::kSeekFromStart);
    stream->SetStreamState(state);
    if (end >= position && int64{count} * minimumEntryBytes > end - position) ThrowDamaged(stream);
    return count;
}

void TBRecord::ReadHeader(IPMStream* stream)
{
    int32 status = 0;
    int16 flags = 0;
    int32 stamp = 0;
    int32 index = -1;
    stream->XferInt32(status);
    stream->XferInt16(flags);
    stream->XferInt32(stamp);
    stream->XferInt32(index);
    fSynchroniseStatus = static_cast<eSynchroniseStatus>(status);
    fProductStateFlags = flags;
    fTimeStamp = static_cast<uint32>(stamp);
    fIndex = index;
}

void TBRecord::WriteHeader(IPMStream* stream)
{
    int32 status = fSynchroniseStatus;
    int16 flags = fProductStateFlags;
    int32 stamp = static_cast<int32>(fTimeStamp);
    int32 index = fIndex;
    stream->XferInt32(status);
    stream->XferInt16(flags);
    stream->XferInt32(stamp);
    stream->XferInt32(index);
}

void TBRecord::ReadFieldEntry(IPMStream* stream, ITBField* field, bool16 keepValidBits)
{
    uchar flags = 0;
    uchar reserved = 0;
    int32 state = 0;
    WideString content;
    stream->XferByte(flags);
    stream->XferByte(reserved);
    stream->XferInt32(state);
    content.ReadWrite(stream);
    if (!keepValidBits) flags = static_cast<uchar>(flags & ~kValidBits);
    field->SetContent_Raw(PMString(content));
    field->SetDocState(static_cast<ITBField::eDocState>(state));
    field->SetFormattedFlags(flags);
}

void TBRecord::WriteFieldEntry(IPMStream* stream, const ITBField* field)
{
    uchar flags = TBRecordFieldUtils::FlagsOf(field);
    uchar reserved = 0;
    int32 state = field->GetDocState();
    WideString content(field->GetContent());
    stream->XferByte(flags);
    stream->XferByte(reserved);
    stream->XferInt32(state);
    content.ReadWrite(stream);
}

void TBRecord::WriteDataFieldForm(IPMStream* stream, ITBField* field)
{
    if (auto* data = dynamic_cast<TBDataField*>(field)) {
        data->ReadWrite(stream);
        return;
    }
    int32 format = 0;
    int32 extra = 0;
    int32 length = 0;
    stream->XferInt32(format);
    stream->XferInt32(extra);
    stream->XferInt32(length);
}

void TBRecord::ReadWrite(IPMStream* stream)
{
    int16 version = fDataVersNo;
    int32 status = fSynchroniseStatus;
    int16 flags = fProductStateFlags;
    stream->XferInt16(version);
    stream->XferInt32(status);
    stream->XferInt16(flags);
    if (stream->IsWriting()) {
        int32 count = GetNumberOfFields();
        stream->XferInt32(count);
        for (ITBField* field : fFields) WritePlainFieldForm(stream, field);
    } else {
        fSynchroniseStatus = static_cast<eSynchroniseStatus>(status);
        fProductStateFlags = flags;
        const int32 count = ReadFieldCount(stream, kMinV2FieldBytes);
        fFields.Reserve(count);
        for (int32 i = 0; i < count; ++i) {
            ITBField* field = new TBField;
            field->ReadWrite(stream);
            AddField(field);
        }
    }
    if (version >= 2) stream->XferInt32(fIndex);
}

void TBRecord::Write_V3(IPMStream* stream, int32 recordPosition, DataFieldPositions& dataFields)
{
    WriteHeader(stream);
    int32 count = GetNumberOfFields();
    stream->XferInt32(count);
    for (int32 i = 0; i < count; ++i) {
        ITBField* field = fFields.GetAt(static_cast<uint32>(i));
        WriteFieldEntry(stream, field);
        if (field->IsDataField()) dataFields.emplace_back(recordPosition, i);
    }
}

void TBRecord::ReadFieldsPlain(IPMStream* stream, bool16 keepValidBits)
{
    ReadHeader(stream);
    const int32 count = ReadFieldCount(stream, kMinEntryBytes);
    fFields.Reserve(count);
    for (int32 i = 0; i < count; ++i) {
        ITBField* field = new TBField;
        AddField(field);
        ReadFieldEntry(stream, field, keepValidBits);
    }
}

void TBRecord::Read_V3(IPMStream* stream)
{
    ReadFieldsPlain(stream, kFalse);
}

void TBRecord::Read_V3X(IPMStream* stream)
{
    ReadFieldsPlain(stream, kTrue);
}

void TBRecord::Write_V5(IPMStream* stream)
{
    for (ITBField* field : fFields) {
        WideString formatted(field->GetFormattedContent());
        double real = ::ToDouble(field->GetContentAsReal());
        uchar flags = TBRecordFieldUtils::FlagsOf(field);
        formatted.ReadWrite(stream);
        stream->XferReal(real);
        stream->XferByte(flags);
    }
}

void TBRecord::Read_V5(IPMStream* stream)
{
    for (ITBField* field : fFields) {
        WideString formatted;
        double real = 0.0;
        uchar flags = 0;
        formatted.ReadWrite(stream);
        stream->XferReal(real);
        stream->XferByte(flags);
        PMString text(formatted);
        text.SetTranslatable(kFalse);
        field->SetFormattedContent(text);
        field->SetFormattedRealContent(PMReal(real));
        // The kind bits belong to the field object, not to the file: a file that no longer
        // matches the record would otherwise turn a data field plain and lose its table.
        constexpr ITBField::Flags kKindBits = ITBField::kComplexField | ITBField::kDataField;
        field->SetFormattedFlags(static_cast<ITBField::Flags>((flags & ~kKindBits) |
                                                              (TBRecordFieldUtils::FlagsOf(field) & kKindBits)));
    }
}

void TBRecord::Write_V10(IPMStream* stream)
{
    WriteHeader(stream);
    fUniqueIdentifier.ReadWrite(stream);
    int32 count = GetNumberOfFields();
    stream->XferInt32(count);
    for (ITBField* field : fFields) {
        int16 kind = field->IsDataField()          ? kV10DataField
                     : field->IsPlaceHolderField() ? kV10PlaceHolder
                                                   : kV10Plain;
        stream->XferInt16(kind);
        if (kind == kV10PlaceHolder) continue;
        WriteFieldEntry(stream, field);
        if (kind == kV10DataField) WriteDataFieldForm(stream, field);
    }
}

void TBRecord::Read_V10(IPMStream* stream)
{
    ReadHeader(stream);
    fUniqueIdentifier.ReadWrite(stream);
    const int32 count = ReadFieldCount(stream, kMinV10EntryBytes);
    fFields.Reserve(count);
    for (int32 i = 0; i < count; ++i) {
        int16 kind = kV10Plain;
        stream->XferInt16(kind);
        if (kind == kV10PlaceHolder) {
            AddField(new TBPlaceHolderField);
            continue;
        }
        ITBField* field = kind == kV10DataField ? static_cast<ITBField*>(new TBDataField) : new TBField;
        AddField(field);
        ReadFieldEntry(stream, field, kFalse);
        if (kind == kV10DataField) field->ReadWrite(stream);
    }
}

// XML forms. Field names become element names only where XML allows them; other names go
// into a "field" element's "name" attribute, so that any name gives well-formed output.

void TBRecord::WriteToXML(ITBXMLNode* parent) const
{
    if (!parent) return;
    ITBXMLNode* record = parent->NewChild("record");
    record->SetAttribute("key", fUniqueIdentifier);
    for (ITBField* field : fFields) {
        if (!field || field->IsCustom()) continue;
        const PMString& name = field->GetName();
        const bool16 named = TBRecordFieldUtils::IsXMLName(name);
        ITBXMLNode* element = record->NewChild(named ? name : PMString("field"));
        if (!named) element->SetAttribute("name", name);
        element->SetContent(field->GetFormattedContent());
    }
}

namespace {

// "<name>" or, for a name XML does not allow, "<fallback attribute=\"name\">".
PMString StartTag(const PMString& name, const char* fallback, const char* attribute)
{
    PMString tag("<");
    if (TBRecordFieldUtils::IsXMLName(name)) {
        tag.Append(name);
    } else {
        tag.Append(fallback);
        tag.Append(" ");
        tag.Append(attribute);
        tag.Append("=\"");
        tag.Append(TBRecordFieldUtils::EscapeXMLText(name));
        tag.Append("\"");
    }
    tag.Append(">");
    return tag;
}

PMString EndTag(const PMString& name, const char* fallback)
{
    PMString tag("</");
    tag.Append(TBRecordFieldUtils::IsXMLName(name) ? name : PMString(fallback));
    tag.Append(">");
    return tag;
}

}  // namespace

void TBRecord::WriteToXML(PMString& text) const
{
    constexpr textchar kCR = u'\r';
    text.Append(StartTag(fUniqueIdentifier, "record", "key"));
    text.AppendW(kCR);
    for (ITBField* field : fFields) {
        if (!field || field->IsCustom()) continue;
        const PMString& name = field->GetName();
        text.Append(StartTag(name, "field", "name"));
        text.AppendW(kCR);
        text.Append(TBRecordFieldUtils::EscapeXMLText(field->GetFormattedContent()));
        text.Append(EndTag(name, "field"));
        text.AppendW(kCR);
    }
    text.Append(EndTag(fUniqueIdentifier, "record"));
    text.AppendW(kCR);
}

// A combined project's records name their source in the "datasource" field: empty for the
// main source, whose key uses only the key fields no external source claims; otherwise that
// source's key prefix followed by its own key fields.
void TBRecord::BuildUniqueIdentifier_MultipleSources(ITBExternalDataManager* manager)
{
    ITBField* sourceField = GetFieldByName("datasource");
    if (!manager || !sourceField) {
        BuildUniqueIdentifier();
        return;
    }
    const bool mainSource = sourceField->GetContent().IsEmpty();
    ITBExternalDataManager::SourcePtr source;
    if (!mainSource) {
        source = manager->GetExternalDataSource(sourceField->GetContent());
        if (!source) {
            BuildUniqueIdentifier();
            return;
        }
    }
    PMString key = mainSource ? PMString() : source->GetKeyPrefix();
    bool first = true;
    for (ITBField* field : fFields) {
        ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
        if (!definition || !definition->IsKeyField()) continue;
        const PMString& name = definition->GetName();
        const bool belongs = mainSource ? !manager->FindDataSourceByFieldName(name)
                                        : TBStringUtils::StartsWith(name, source->GetFieldPrefix(), kTrue) != kFalse;
        if (!belongs) continue;
        if (!first) key.Append("||");
        key.Append(field->GetContent());
        first = false;
    }
    fUniqueIdentifier = key;
}
