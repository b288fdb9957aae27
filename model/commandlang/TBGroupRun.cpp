#include "TBGroupRun.h"

#include "TBCommandTable.h"
#include "TBGroupTexts.h"

#include "ITBField.h"
#include "ITBRecord.h"
#include "TBRecordNumbers.h"
#include "TBError.h"
#include "TBID.h"

#include <algorithm>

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
// fields to the field, each step waiting for the one before: the records go a block at a
// time, each step's memory asked for over the block before the next reads it
// (TBRecordNumbers::FindFields), and then their texts are copied, the block's memory at hand.
void TBGroupRun::Texts(const TBCommandCall& call, RecordIterator first, RecordIterator end, const PMString& name,
                       std::u16string& units, std::vector<size_t>& ends)
{
    constexpr ptrdiff_t kBlock = TBRecordNumbers::kBlockRecords;
    const ptrdiff_t count = end - first;
    units.clear();
    ends.clear();
    if (count <= 0) return;
    ends.reserve(static_cast<size_t>(count));
    TBEmbeddedCommandParser& parser = call.fParser;
    const int32 index = TBGroupTexts::IndexOf(parser, *first, name);
    if (index < 0) {
        for (ptrdiff_t i = 0; i < count; ++i) {
            units += RequireField(call, first[i], name)->GetFormattedContent().Units();
            ends.push_back(units.size());
        }
        return;
    }
    parser.AddFieldToDependencyList(name);
    for (ptrdiff_t start = 0; start < count; start += kBlock) {
        const auto size = static_cast<size_t>(std::min(count, start + kBlock) - start);
        TBGroupTexts::AppendBlock(first + start, size, index, units, ends,
                                  [&](ITBRecord* record, const ITBField* field, std::u16string& out) {
                                      // A record without the field fails as RequireField fails.
                                      if (!field) field = RequireField(call, record, name);
                                      if (field->IsPlaceHolder()) parser.SetPlaceHolderMark(1);
                                      out += field->GetFormattedContent().Units();
                                  });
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
