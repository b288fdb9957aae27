/*
 * Holds one named filter as a list of field, operand and value parameters, and tests records or
 * product group wrappers against it. Setters store the parameters, the two Matches methods find
 * the field for a parameter and let ITBDSVUtilities::FieldMatches decide, and MatchParameters
 * joins the answers by match-all or match-any. The slots in fParameters and the number in use,
 * fParameterCount, are separate: slots past the count may hold old or blank data and take no part
 * in matching, comparing or saving. The same state goes to a binary stream through ReadWrite and
 * to XML through ReadWriteXML.
 */
#include "TBDSVFilter.h"

#include "ITBDSVUtilities.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecord.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "TBUntranslatable.h"
#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/Utils.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int16 kFilterStreamVersion = 2;
// These two bits share one int16 in the stream, so changing their values changes the meaning of
// filters already saved.
constexpr int16 kSearchEntireBit = 0x1;
constexpr int16 kReturnTypeBit = 0x2;
// Keeps the low seven bits of an operand: 0x85 & 0x7F gives 0x05. Operands pass through this mask
// when set, read from XML or read from a stream.
constexpr int32 kOperandBits = 0x7F;
// The largest int32, so collecting child elements sets no practical limit; ReadWriteXML applies
// its own afterwards.
constexpr int32 kFilterMaximumCollection = 0x7FFFFFFF;

ITBDSVFilter::eOperand LowBits(int32 operand)
{
    return static_cast<ITBDSVFilter::eOperand>(operand & kOperandBits);
}

bool FilterStreamIsGood(IPMStream* stream)
{
    return stream->GetStreamState() == IPMStream::kStreamStateGood;
}

// Names and values are user data. A string just read is marked untranslatable so that it is not
// looked up as a string key; when writing, the string is left as it is.
void XferName(IPMStream* stream, PMString& name)
{
    name.ReadWrite(stream);
    if (stream->IsReading()) name.SetTranslatable(kFalse);
}

}  // namespace

REGISTER_PERSISTENT_IMPLEMENTATION(TBDSVFilter, kTBDSVFilterImpl)

TBDSVFilter::TBDSVFilter(IPMUnknown* boss) : CPMUnknown<ITBDSVFilter>(boss)
{
    Reset();
}

// An equal name returns before PreDirty, so setting the same name again does not mark the object
// as changed. PreDirty has to come before the member is altered.
void TBDSVFilter::SetName(const PMString& name)
{
    if (name == fName) return;
    PreDirty();
    fName = name;
    fName.SetTranslatable(kFalse);
}

// Any nonzero argument becomes kTrue before the comparison, so passing 5 to a flag that is already
// kTrue counts as no change.
void TBDSVFilter::Store(bool16& field, bool16 on)
{
    const bool16 value = on ? kTrue : kFalse;
    if (field == value) return;
    PreDirty();
    field = value;
}

// Lowering the count keeps the slots: going from 3 to 1 leaves slots 1 and 2 filled, and raising
// it to 3 again brings their contents back. Negative counts become 0.
void TBDSVFilter::SetParameterCount(int32 count)
{
    count = std::max(count, 0);
    if (count == fParameterCount) return;
    PreDirty();
    fParameterCount = count;
    // Every slot in use exists, so GetParameter answers for each.
    if (fParameters.Length() < count) fParameters.resize(static_cast<size_t>(count));
}

// Writing past the count extends it. With 2 in use, setting index 4 makes 5 in use, and slots 2
// and 3 count with whatever they hold. A negative index is ignored.
void TBDSVFilter::SetParameter(int32 index, const PMString& field, eOperand operand, const PMString& value)
{
    if (index < 0) return;
    PreDirty();
    if (index >= fParameters.Length()) fParameters.resize(static_cast<size_t>(index) + 1);
    // Taken only after the resize above, which may move the elements and leave an earlier
    // reference dangling.
    Parameter& slot = fParameters[index];
    slot.fField = field;
    slot.fOperand = LowBits(operand);
    slot.fValue = value;
    slot.fField.SetTranslatable(kFalse);
    slot.fValue.SetTranslatable(kFalse);
    fParameterCount = std::max(fParameterCount, index + 1);
}

// Checks against the slots, not the count in use, so an index past the count still succeeds when
// its slot exists. On kFalse the output arguments are untouched.
bool16 TBDSVFilter::GetParameter(int32 index, PMString& field, eOperand& operand, PMString& value) const
{
    if (index < 0 || index >= fParameters.Length()) return kFalse;
    field = fParameters[index].fField;
    operand = fParameters[index].fOperand;
    value = fParameters[index].fValue;
    return kTrue;
}

// Looks for the parameter's field by name, ignoring case, and returns a code for the first
// definition that settles the question. Unlike GetParameter, it refuses an index that is not in
// use.
int32 TBDSVFilter::ValidateParameter(const ITBFieldDefinitionList* definitions, int32 index) const
{
    if (index < 0 || index >= fParameterCount || index >= fParameters.Length()) return kIndexOutOfRange;
    if (!definitions) return kUnknownField;
    const Parameter& parameter = fParameters[index];
    for (int32 i = 0; i < definitions->Length(); ++i) {
        const ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (!definition) return kBadDefinition;
        if (!definition->GetName().IsEqual(parameter.fField, false)) continue;
        const int32 type = definition->GetType();
        if (type == ITBFieldDefinition::kNoType) return kBadDefinition;
        // A definition of a type beyond kTabular does not settle the name: the search goes on to
        // later definitions, and ends in kUnknownField if none of them fits.
        if (type > ITBFieldDefinition::kTabular) continue;
        if (type != ITBFieldDefinition::kNumeric) return kValid;
        const int32 operand = parameter.fOperand & kOperandBits;
        // The two emptiness tests do not use the value, so a numeric field accepts them without a
        // number. Other operands on a numeric field need a value that parses.
        if (operand == kIsEmpty || operand == kIsNotEmpty) return kValid;
        bool notANumber = false;
        parameter.fValue.GetAsDouble(&notANumber);
        return notANumber ? kNotANumber : kValid;
    }
    return kUnknownField;
}

// Stops at the first parameter with a nonzero result, which relies on kValid being zero. A filter
// without parameters is valid, even with null definitions.
int32 TBDSVFilter::Validate(const ITBFieldDefinitionList* definitions) const
{
    for (int32 i = 0; i < fParameterCount; ++i)
        if (const int32 result = ValidateParameter(definitions, i)) return result;
    return kValid;
}

// Parameters are compared in order, so the same conditions in another order make filters unequal.
// Slots past the count and the return type are not compared.
bool16 TBDSVFilter::Compare(const ITBDSVFilter* other) const
{
    if (!other) return kFalse;
    if (other->GetName() != fName || other->GetSearchEntire() != fSearchEntire || other->GetMatchAll() != fMatchAll ||
        other->GetParameterCount() != fParameterCount)
        return kFalse;
    for (int32 i = 0; i < fParameterCount; ++i) {
        Parameter theirs;
        other->GetParameter(i, theirs.fField, theirs.fOperand, theirs.fValue);
        if (!(theirs == fParameters[i])) return kFalse;
    }
    return kTrue;
}

// Copies through the other filter's interface, so any implementation of it can be the source. A
// null source or the filter itself changes nothing.
void TBDSVFilter::Clone(const ITBDSVFilter* other)
{
    if (!other || other == this) return;
    PreDirty();
    SetName(other->GetName());
    SetSearchEntire(other->GetSearchEntire());
    SetMatchAll(other->GetMatchAll());
    // SetParameter can only raise the count, so it is set first: cloning 2 parameters over 5 would
    // otherwise leave 3 old ones in use.
    SetParameterCount(other->GetParameterCount());
    SetReturnType(other->GetReturnType());
    for (int32 i = 0; i < other->GetParameterCount(); ++i) {
        Parameter parameter;
        other->GetParameter(i, parameter.fField, parameter.fOperand, parameter.fValue);
        SetParameter(i, parameter.fField, parameter.fOperand, parameter.fValue);
    }
}

namespace {

// The loop both Matches share: `compare` answers for one parameter, or nullopt when the
// record or wrapper lacks the field, which rejects it whatever match-all says.
template <class Compare>
bool16 MatchParameters(const K2Vector<TBDSVFilter::Parameter>& parameters, int32 count, bool16 matchAll,
                       Compare compare)
{
    // Stops as soon as the result is known. For match-any with answers false, true, the second
    // returns kTrue and a third parameter is not looked at, so a field missing there does not
    // reject the record.
    for (int32 i = 0; i < count && i < parameters.Length(); ++i) {
        const std::optional<bool> holds = compare(parameters[i]);
        if (!holds) return kFalse;
        if (matchAll && !*holds) return kFalse;
        if (!matchAll && *holds) return kTrue;
    }
    // Getting here under match-all means that no parameter failed, and under match-any that none
    // held, so the flag itself is the answer.
    return matchAll;
}

}  // namespace

ITBField* TBDSVFilter::FindField(const ITBRecord* record, int32 index) const
{
    const PMString& name = fParameters[static_cast<size_t>(index)].fField;
    if (fFieldHints.size() < fParameters.size()) fFieldHints.resize(fParameters.size(), -1);
    int16& hint = fFieldHints[static_cast<size_t>(index)];
    // The range is checked again because this record may have fewer fields than the one that
    // supplied the hint. A hint left from a renamed parameter fails the name check below and is
    // replaced by the lookup.
    if (hint >= 0 && hint < record->GetNumberOfFields()) {
        ITBField* field = record->GetFieldByIndex(hint);
        if (field && field->GetName() == name) return field;
    }
    ITBField* field = record->GetFieldByName(name);
    if (!field) return nullptr;
    // Finds the position of the field just looked up, to try first on the next record. If the
    // names differ only in case, the exact check above keeps failing and the lookup runs again
    // each time.
    for (int16 i = 0; i < record->GetNumberOfFields(); ++i) {
        if (record->GetFieldByIndex(i) != field) continue;
        hint = i;
        break;
    }
    return field;
}

bool16 TBDSVFilter::Matches(ITBProject* project, const ITBRecord* record) const
{
    // An unfiltered view accepts even a null record; this test has to precede the null check.
    if (fParameterCount == 0) return kTrue;
    if (!record) return kFalse;
    Utils<ITBDSVUtilities> utilities;
    if (!utilities) return kFalse;
    auto* mutableRecord = const_cast<ITBRecord*>(record);
    return MatchParameters(
        fParameters, fParameterCount, fMatchAll, [&](const Parameter& parameter) -> std::optional<bool> {
            // MatchParameters passes references to elements of fParameters itself, so the pointer
            // difference is the parameter's index. Passing copies would break this.
            ITBField* field = FindField(record, static_cast<int32>(&parameter - fParameters.data()));
            if (!field) return std::nullopt;
            return utilities->FieldMatches(project, mutableRecord, field, parameter.fOperand, parameter.fValue) !=
                   kFalse;
        });
}

bool16 TBDSVFilter::Matches(const ITBProductGroupWrapper* wrapper) const
{
    if (fParameterCount == 0) return kTrue;
    if (!wrapper) return kFalse;
    const int32 type = wrapper->GetType();
    // Only wrappers of type 0 or 2 are tested against the parameters; other types pass the filter.
    if (type != 0 && type != 2) return kTrue;
    Utils<ITBDSVUtilities> utilities;
    if (!utilities) return kFalse;
    return MatchParameters(
        fParameters, fParameterCount, fMatchAll, [&](const Parameter& parameter) -> std::optional<bool> {
            ITBField* field = wrapper->GetFieldByName(parameter.fField);
            if (!field) return std::nullopt;
            // The record is asked for per field, as the wrapper may supply different records for
            // different fields.
            return utilities->FieldMatches(wrapper->GetRootProject(), wrapper->GetRecordForField(parameter.fField),
                                           field, parameter.fOperand, parameter.fValue) != kFalse;
        });
}

void TBDSVFilter::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper || !mapper->GetNode()) return;
    mapper->ReadWriteAttribute(mapper->Normalize("fName"), fName, kTrue, kFalse);
    mapper->ReadWriteAttribute(mapper->Normalize("fSearchEntire"), fSearchEntire, kTrue);
    mapper->ReadWriteAttribute(mapper->Normalize("fMatchAll"), fMatchAll, kTrue);
    mapper->ReadWriteAttribute(mapper->Normalize("fReturnType"), fReturnType, kFalse);
    const PMString element = Untranslatable("parameter");
    // Serves both directions: the mapper either writes the attributes or fills them. The operand
    // goes through an int32 because the enum cannot bind to the mapper's integer reference.
    const auto readWriteParameter = [](ITBXMLClassMapper* child, Parameter& parameter) {
        int32 operand = parameter.fOperand;
        child->ReadWriteAttribute(Untranslatable("field"), parameter.fField, kFalse);
        child->ReadWriteAttribute(Untranslatable("operand"), operand, kFalse);
        child->ReadWriteAttribute(Untranslatable("value"), parameter.fValue, kFalse);
        parameter.fOperand = LowBits(operand);
        parameter.fField.SetTranslatable(kFalse);
        parameter.fValue.SetTranslatable(kFalse);
    };
    if (mapper->IsWriting()) {
        // Old children are removed first, so that writing twice to one node does not double the
        // parameters.
        mapper->GetNode()->RemoveAllChildren();
        for (int32 i = 0; i < fParameterCount && i < fParameters.Length(); ++i) {
            TBRefCountedPtr<ITBXMLClassMapper> child(mapper->CreateChildNodeMapper(element), kFalse);
            readWriteParameter(child.get(), fParameters[i]);
        }
        return;
    }
    if (!mapper->IsReading()) return;
    fName.SetTranslatable(kFalse);
    TBRefCountedList<ITBXMLClassMapper> children;
    mapper->ReadCollectionOf(children, element, 0, kFilterMaximumCollection);
    // At most kDefaultParameterSlots parameters are taken from XML, and elements beyond that are
    // ignored. Setting the count first also makes sure the slots exist for the loop below.
    SetParameterCount(std::min(children.Length(), kDefaultParameterSlots));
    for (int32 i = 0; i < fParameterCount; ++i)
        readWriteParameter(children.GetAt(static_cast<uint32>(i)), fParameters[i]);
}

// The stream order is version, name, flags, match-all, count, then field, value and operand for
// each parameter. Writing and reading use separate loops that must keep this order.
void TBDSVFilter::ReadWrite(IPMStream* stream)
{
    int16 version = kFilterStreamVersion;
    stream->XferInt16(version);
    XferName(stream, fName);
    // Built from the current state for writing; when reading, the transfer overwrites it.
    // Search-entire off with return type on gives 2.
    int16 flags = static_cast<int16>((fSearchEntire ? kSearchEntireBit : 0) | (fReturnType ? kReturnTypeBit : 0));
    stream->XferInt16(flags);
    int16 matchAll = fMatchAll ? 1 : 0;
    stream->XferInt16(matchAll);
    int32 count = fParameterCount;
    stream->XferInt32(count);
    if (!stream->IsReading()) {
        for (int32 i = 0; i < count; ++i) {
            Parameter& parameter = fParameters[i];
            int32 operand = parameter.fOperand;
            XferName(stream, parameter.fField);
            XferName(stream, parameter.fValue);
            stream->XferInt32(operand);
        }
        return;
    }
    // Both bits as stored: a narrowing filter must stay narrowing after reopening, and
    // undo, which reads these bytes back, must restore a cleared flag.
    fSearchEntire = (flags & kSearchEntireBit) ? kTrue : kFalse;
    fReturnType = (flags & kReturnTypeBit) ? kTrue : kFalse;
    fMatchAll = matchAll ? kTrue : kFalse;
    // The count is not trusted: a damaged stream ends the loop when it runs dry, and no
    // more parameters are in use than were read.
    K2Vector<Parameter> parameters;
    for (int32 i = 0; i < count && FilterStreamIsGood(stream); ++i) {
        Parameter parameter;
        int32 operand = 0;
        XferName(stream, parameter.fField);
        XferName(stream, parameter.fValue);
        stream->XferInt32(operand);
        // Drops a parameter cut off midway. If the count says 5 and the stream fails within the
        // third, 2 are kept.
        if (!FilterStreamIsGood(stream)) break;
        parameter.fOperand = LowBits(operand);
        parameters.push_back(std::move(parameter));
    }
    // Taken before the padding below, which would otherwise count blank slots as parameters in
    // use.
    fParameterCount = parameters.Length();
    if (parameters.Length() < kDefaultParameterSlots) parameters.resize(kDefaultParameterSlots);
    fParameters = std::move(parameters);
}

// Restores an unfiltered state with blank slots. The name is kept, and PreDirty is not called
// here.
void TBDSVFilter::Reset()
{
    fSearchEntire = kTrue;
    fMatchAll = kTrue;
    fParameterCount = 0;
    fReturnType = kFalse;
    fParameters.assign(kDefaultParameterSlots, Parameter());
}
