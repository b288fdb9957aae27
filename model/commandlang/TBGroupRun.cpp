#include "TBGroupRun.h"

#include "TBCommandTable.h"

#include "ITBField.h"
#include "ITBRecord.h"
#include "TBPrefetch.h"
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

// A group of a large source reads records spread all over memory, each through its field to
// the field's text, one waiting for memory after the other: for later records, the records
// (their first few lines, where the field list is kept), then their fields, then the fields'
// texts are asked for while the current one is read.
void TBGroupRun::Contents(const TBCommandCall& call, RecordIterator first, RecordIterator end, const PMString& name,
                          std::vector<const PMString*>& contents)
{
    constexpr ptrdiff_t kRecordsAhead = 24;
    constexpr ptrdiff_t kFieldsAhead = 12;
    constexpr ptrdiff_t kTextsAhead = 6;
    constexpr int kRecordLines = 4;
    const ptrdiff_t count = end - first;
    contents.clear();
    contents.reserve(static_cast<size_t>(count));
    // With a project every record's field is looked up at the index its definitions give, so
    // reading the fields ahead reads (or makes) nothing the run would not; without one, each
    // record finds its own, and nothing is read ahead.
    ITBProject* project = call.fParser.GetProject();
    const int32 index = project && count > 0 ? call.fParser.GetFieldIndexByName_NoLog(project, *first, name) : -1;
    const bool ahead = index >= 0 && index <= 0x7FFF;
    const auto fieldOf = [&](ptrdiff_t i) { return first[i]->GetFieldByIndex(static_cast<int16>(index)); };
    for (ptrdiff_t i = 0; i < count; ++i) {
        if (ahead) {
            if (i + kRecordsAhead < count)
                for (int line = 0; line < kRecordLines; ++line)
                    TBPrefetch(reinterpret_cast<const char*>(first[i + kRecordsAhead]) + 64 * line);
            if (i + kFieldsAhead < count)
                if (const ITBField* field = fieldOf(i + kFieldsAhead)) TBPrefetch(field);
            if (i + kTextsAhead < count)
                if (const ITBField* field = fieldOf(i + kTextsAhead)) TBPrefetch(field->GetFormattedContent().Units().data());
        }
        contents.push_back(&RequireField(call, first[i], name)->GetFormattedContent());
    }
}

void TBGroupRun::Store(const TBCommandCall& call, ITBRecord* record, const PMString& result)
{
    call.fParser.SetFunctionResult(record, call.fElement, result);
}

void TBGroupRun::StoreOnAll(const TBCommandCall& call, RecordIterator first, RecordIterator end, const PMString& result)
{
    call.fParser.SetFunctionResultOnAll(first, end, call.fElement, result);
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
