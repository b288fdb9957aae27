#include "TBRuleFieldData.h"

#include "ITBRecord.h"
#include "ITBTagUtils.h"
#include "TBError.h"

#include "objectmodel/Utils.h"

#include <stdexcept>

#include <string>
#include <string_view>

namespace {

constexpr std::string_view kTag = "TBRFD1;";

void Put(std::string& out, const std::string& part)
{
    out += std::to_string(part.size());
    out += ':';
    out += part;
}

// Reads "<bytes>:<text>" at `at`; throws when the text is not of that form.
std::string Take(const std::string& in, size_t& at)
{
    const size_t colon = in.find(':', at);
    if (colon == std::string::npos || colon == at || colon - at > 9) throw TBError(__FILE__, __LINE__);
    size_t length = 0;
    for (size_t i = at; i < colon; ++i) {
        if (in[i] < '0' || in[i] > '9') throw TBError(__FILE__, __LINE__);
        length = length * 10 + static_cast<size_t>(in[i] - '0');
    }
    if (length > in.size() - colon - 1) throw TBError(__FILE__, __LINE__);
    at = colon + 1 + length;
    return in.substr(colon + 1, length);
}

PMString FromUTF8(const std::string& text)
{
    PMString out;
    out.SetUTF8String(text);
    return out;
}

}  // namespace

PMString TBRuleFieldData::GetAsString() const
{
    std::string out(kTag);
    Put(out, fRuleName.GetUTF8String());
    Put(out, fCommand.GetUTF8String());
    Put(out, fRevision.GetUTF8String());
    Put(out, fSourceData.GetUTF8String());
    Put(out, std::to_string(fDependentFields.size()));
    for (const PMString& field : fDependentFields) Put(out, field.GetUTF8String());
    return FromUTF8(out);
}

bool16 TBRuleFieldData::SetFromString(const PMString& text)
{
    if (text.IsEmpty()) return kFalse;
    const std::string in = text.GetUTF8String();
    if (in.compare(0, kTag.size(), kTag) != 0) throw TBError(__FILE__, __LINE__);
    size_t at = kTag.size();
    TBRuleFieldData read;
    read.fRuleName = FromUTF8(Take(in, at));
    read.fCommand = WideString(FromUTF8(Take(in, at)));
    read.fRevision = FromUTF8(Take(in, at));
    read.fSourceData = FromUTF8(Take(in, at));
    const std::string count = Take(in, at);
    if (count.empty() || count.size() > 6 || count.find_first_not_of("0123456789") != std::string::npos)
        throw TBError(__FILE__, __LINE__);
    for (int32 i = 0, n = std::stoi(count); i < n; ++i) read.fDependentFields.push_back(FromUTF8(Take(in, at)));
    if (at != in.size()) throw TBError(__FILE__, __LINE__);
    *this = read;
    return kTrue;
}

void TBRuleFieldData::SetRevision(uint64 revision)
{
    fRevision = PMString(std::to_string(revision).c_str(), PMString::kDontTranslateDuringCall);
}

uint64 TBRuleFieldData::GetRevision() const
{
    const std::string text = fRevision.GetUTF8String();
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 20) return 0;
    try {
        return static_cast<uint64>(std::stoull(text));
    } catch (const std::out_of_range&) {
        return 0;
    }
}

void TBRuleFieldData::AddDependency(const PMString& fieldName, const PMString& value)
{
    fDependentFields.push_back(fieldName);
    fDependentFields.push_back(value);
}

namespace {

// The dependency value the record gives `field` now; false when it cannot be had.
bool16 RuleFieldCurrentValue(ITBProject* project, ITBRecord* record, ITBField* field, PMString& value)
{
    Utils<ITBTagUtils> tags;
    PMString error;
    return field && tags && tags->GetFieldDependancyString(project, record, field, value, error);
}

}  // namespace

bool16 TBRuleFieldData::ContentMatch(ITBProject* project, ITBRecord* record, ITBField* field) const
{
    PMString value;
    if (!record || !RuleFieldCurrentValue(project, record, field, value) || value != fSourceData) return kFalse;
    for (int32 i = 0; i < CountDependencies(); ++i) {
        ITBField* dependency = record->GetFieldByName(GetDependencyName(i));
        if (!RuleFieldCurrentValue(project, record, dependency, value) || value != GetDependencyValue(i)) return kFalse;
    }
    return kTrue;
}
