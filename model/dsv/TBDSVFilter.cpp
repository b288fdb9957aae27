#include "TBDSVFilter.h"

#include "TBID.h"
#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

#include <algorithm>

namespace {

constexpr int32 kOperandBits = 0x7F;

ITBDSVFilter::eOperand LowBits(int32 operand)
{
    return static_cast<ITBDSVFilter::eOperand>(operand & kOperandBits);
}

void XferName(IPMStream* stream, PMString& name)
{
    name.ReadWrite(stream);
    if (stream->IsReading()) name.SetTranslatable(kFalse);
}

void XferParameter(IPMStream* stream, TBDSVFilter::Parameter& parameter)
{
    XferName(stream, parameter.fField);
    int32 operand = parameter.fOperand;
    stream->XferInt32(operand);
    parameter.fOperand = LowBits(operand);
    XferName(stream, parameter.fValue);
}

}  // namespace

REGISTER_PERSISTENT_IMPLEMENTATION(TBDSVFilter, kTBDSVFilterImpl)

TBDSVFilter::TBDSVFilter(IPMUnknown* boss) : CPMUnknown<ITBDSVFilter>(boss), fParameters(kDefaultParameterSlots) {}

void TBDSVFilter::SetName(const PMString& name)
{
    if (name == fName) return;
    PreDirty();
    fName = name;
    fName.SetTranslatable(kFalse);
}

void TBDSVFilter::Store(bool16& field, bool16 on)
{
    const bool16 value = on ? kTrue : kFalse;
    if (field == value) return;
    PreDirty();
    field = value;
}

void TBDSVFilter::SetParameterCount(int32 count)
{
    count = std::max(count, 0);
    if (count == fParameterCount) return;
    PreDirty();
    fParameterCount = count;
    if (fParameters.Length() < count) fParameters.resize(static_cast<size_t>(count));
}

void TBDSVFilter::SetParameter(int32 index, const PMString& field, eOperand operand, const PMString& value)
{
    if (index < 0) return;
    Parameter wanted{field, LowBits(operand), value};
    wanted.fField.SetTranslatable(kFalse);
    wanted.fValue.SetTranslatable(kFalse);
    if (index < fParameterCount && fParameters[index] == wanted) return;
    PreDirty();
    if (index >= fParameters.Length()) fParameters.resize(static_cast<size_t>(index) + 1);
    fParameters[index] = std::move(wanted);
    // A parameter set is one in use.
    fParameterCount = std::max(fParameterCount, index + 1);
}

bool16 TBDSVFilter::GetParameter(int32 index, PMString& field, eOperand& operand, PMString& value) const
{
    if (index < 0 || index >= fParameters.Length()) return kFalse;
    field = fParameters[index].fField;
    operand = fParameters[index].fOperand;
    value = fParameters[index].fValue;
    return kTrue;
}

void TBDSVFilter::Reset()
{
    PreDirty();
    fName = PMString();
    fSearchEntire = kTrue;
    fMatchAll = kTrue;
    fParameterCount = 0;
    fParameters.assign(kDefaultParameterSlots, Parameter());
}

void TBDSVFilter::Clone(const ITBDSVFilter* other)
{
    if (!other || other == this) return;
    PreDirty();
    fName = other->GetName();
    fSearchEntire = other->GetSearchEntire();
    fMatchAll = other->GetMatchAll();
    fParameterCount = other->GetParameterCount();
    // Every slot the other filter has, in use or not, so the copy compares equal.
    K2Vector<Parameter> parameters;
    Parameter parameter;
    for (int32 i = 0; other->GetParameter(i, parameter.fField, parameter.fOperand, parameter.fValue); ++i)
        parameters.Append(parameter);
    if (parameters.Length() < fParameterCount) parameters.resize(static_cast<size_t>(fParameterCount));
    fParameters = std::move(parameters);
}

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

void TBDSVFilter::ReadWrite(IPMStream* stream, ImplementationID)
{
    XferName(stream, fName);
    stream->XferBool(fSearchEntire);
    stream->XferBool(fMatchAll);
    stream->XferInt32(fParameterCount);
    int32 slots = fParameters.Length();
    stream->XferInt32(slots);
    if (!stream->IsReading()) {
        for (Parameter& parameter : fParameters) XferParameter(stream, parameter);
        return;
    }
    fParameters.clear();
    // The counts are not trusted: a damaged stream ends the loop when it runs dry, and no
    // more parameters are in use than there are slots.
    for (int32 i = 0; i < slots && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i) {
        Parameter parameter;
        XferParameter(stream, parameter);
        if (stream->GetStreamState() != IPMStream::kStreamStateGood) break;
        fParameters.Append(std::move(parameter));
    }
    fParameterCount = std::clamp(fParameterCount, 0, fParameters.Length());
}
