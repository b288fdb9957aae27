#include "TBRecord.h"

namespace {

PMString WithoutWhiteSpace(const PMString& name)
{
    PMString stripped(name);
    stripped.StripWhiteSpace(PMString::kAllWhiteSpace);
    return stripped;
}

}  // namespace

ITBField* TBRecord::GetFieldByName(const PMString& name) const
{
    for (int32 i = 0; i < fFields.Length(); ++i) {
        ITBField* field = fFields.GetAt(static_cast<uint32>(i));
        if (field && field->GetName() == name) return field;
    }
    return nullptr;
}

ITBField* TBRecord::GetFieldByNameIgnoringWhiteSpace(const PMString& name) const
{
    const PMString wanted = WithoutWhiteSpace(name);
    for (int32 i = 0; i < fFields.Length(); ++i) {
        ITBField* field = fFields.GetAt(static_cast<uint32>(i));
        if (field && WithoutWhiteSpace(field->GetName()) == wanted) return field;
    }
    return nullptr;
}
