#include "TBGroupRun.h"

#include "TBCommandTable.h"

#include "ITBField.h"
#include "TBError.h"
#include "TBID.h"

ITBField* TBGroupRun::RequireField(const TBCommandCall& call, ITBRecord* record, const PMString& name)
{
    ITBField* field = call.fParser.GetFieldByName(call.fParser.GetProject(), record, name);
    if (!field) throw TBError(kTBFieldNotFoundErr, name);
    return field;
}

const PMString& TBGroupRun::Content(const TBCommandCall& call, ITBRecord* record, const PMString& name)
{
    return RequireField(call, record, name)->GetFormattedContent();
}

void TBGroupRun::Store(const TBCommandCall& call, ITBRecord* record, const PMString& result)
{
    call.fParser.SetFunctionResult(record, call.fElement, result);
}

void TBGroupRun::StoreOnAll(const TBCommandCall& call, RecordIterator first, RecordIterator end, const PMString& result)
{
    for (RecordIterator at = first; at != end; ++at) Store(call, *at, result);
}

PMString TBGroupRun::Integer(int64 value)
{
    PMString out;
    out.AppendNumber(value);
    out.SetTranslatable(kFalse);
    return out;
}

PMString TBGroupRun::Real(double value)
{
    PMString out;
    out.AppendNumber(value, -1, kFalse, kFalse);
    out.SetTranslatable(kFalse);
    return out;
}

bool TBGroupRun::IsTrue(const PMString& text)
{
    return text.IsEqual(kTBTrue, false);
}
