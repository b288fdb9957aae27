#include "TBGroupRun.h"

#include "TBCommandTable.h"

#include "ITBField.h"
#include "ITBRecord.h"
#include "TBPrefetch.h"
#include "TBScratchVector.h"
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

// A group of a large source reads records spread all over memory, each through its list of
// fields to the field, each step waiting for the one before. A short first pass finds every
// record's field (the processor keeps many records' look-ups under way at once, later records
// asked for ahead); the second reads the fields in order, later ones asked for ahead.
void TBGroupRun::Contents(const TBCommandCall& call, RecordIterator first, RecordIterator end, const PMString& name,
                          std::vector<const PMString*>& contents)
{
    constexpr ptrdiff_t kRecordsAhead = 16;
    constexpr ptrdiff_t kFieldsAhead = 16;
    constexpr ptrdiff_t kTextsAhead = 6;
    // What is read of an ordinary record (its list of fields, its store) and field (its flags
    // behind its texts) spans their whole objects.
    constexpr unsigned kRecordBytes = 80;
    constexpr unsigned kFieldBytes = 120;
    const ptrdiff_t count = end - first;
    contents.clear();
    if (count <= 0) return;
    contents.reserve(static_cast<size_t>(count));
    TBEmbeddedCommandParser& parser = call.fParser;
    // With a project every record's field is at the index its definitions give, as
    // RequireField finds it; without one, or for a name they lack, each record finds its own.
    ITBProject* project = parser.GetProject();
    const int32 index = project ? parser.GetFieldIndexByName_NoLog(project, *first, name) : -1;
    if (index < 0 || index > 0x7FFF) {
        for (ptrdiff_t i = 0; i < count; ++i) contents.push_back(&RequireField(call, first[i], name)->GetFormattedContent());
        return;
    }
    parser.AddFieldToDependencyList(name);
    TBScratchVector<ITBField*> leasedFields;
    std::vector<ITBField*>& fields = *leasedFields;
    fields.resize(static_cast<size_t>(count));
    for (ptrdiff_t i = 0; i < count; ++i) {
        if (i + kRecordsAhead < count) TBPrefetchBytes(first[i + kRecordsAhead], kRecordBytes);
        fields[static_cast<size_t>(i)] = first[i]->GetFieldByIndex(static_cast<int16>(index));
    }
    for (ptrdiff_t i = 0; i < count; ++i) {
        if (i + kFieldsAhead < count)
            if (const ITBField* ahead = fields[static_cast<size_t>(i + kFieldsAhead)]) TBPrefetchBytes(ahead, kFieldBytes);
        if (i + kTextsAhead < count)
            if (const ITBField* ahead = fields[static_cast<size_t>(i + kTextsAhead)])
                TBPrefetch(ahead->GetFormattedContent().Units().data());
        const ITBField* field = fields[static_cast<size_t>(i)];
        // A record without the field fails as RequireField fails.
        if (!field) field = RequireField(call, first[i], name);
        if (field->IsPlaceHolder()) parser.SetPlaceHolderMark(1);
        contents.push_back(&field->GetFormattedContent());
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
