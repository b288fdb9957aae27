/*
 * Answers a record node's look-ups by handing them to the field source the node owns, with names,
 * indexes and results passed through unchanged. The source is taken over at construction and must
 * not be null, since the look-ups use it without a test.
 */
#include "TBFieldSourceWrapper.h"

#include <utility>

TBFieldSourceWrapper::TBFieldSourceWrapper(std::unique_ptr<ITBWrapperFieldSource> source)
    : TBProductGroupWrapperCommon(kFalse), fSource(std::move(source))
{
}

PMString TBFieldSourceWrapper::GetTypeName() const
{
    return fSource->GetTypeName();
}

ITBField* TBFieldSourceWrapper::GetFieldByName(const PMString& name) const
{
    return fSource->GetFieldByName(name);
}

ITBProject* TBFieldSourceWrapper::GetProjectForField(const PMString& name) const
{
    return fSource->GetProjectForField(name);
}

ITBRecord* TBFieldSourceWrapper::GetRecordForField(const PMString& name) const
{
    return fSource->GetRecordForField(name);
}

ITBProject* TBFieldSourceWrapper::GetProjectForFieldByIndex(uint32 index) const
{
    return fSource->GetProjectForFieldByIndex(index);
}

ITBRecord* TBFieldSourceWrapper::GetRecordForFieldByIndex(uint32 index) const
{
    return fSource->GetRecordForFieldByIndex(index);
}
