#include "TBGroupSeriesCommands.h"

#include "TBGroupRun.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "TBError.h"
#include "TBID.h"

#include "TBStringUtils.h"

#include "objectmodel/InterfacePtr.h"

namespace {

using RecordIterator = TBGroupRun::RecordIterator;

void HandleSeriesOnFieldChange(const TBCommandCall& call)
{
    const int32 start = call.Param(3).GetAsNumber();
    const int32 increment = call.Param(4).GetAsNumber();
    const bool skipBlanks = TBGroupRun::IsTrue(call.Param(5));
    const int32 interval = call.Count() > 6 ? call.Param(6).GetAsNumber() : 1;
    TBGroupRun::ProcessGroups(call, call.Param(0), call.Param(1), [&](RecordIterator first, RecordIterator end) {
        int64 value = start;
        int32 countdown = interval;
        PMString previous;
        bool started = false;
        for (RecordIterator at = first; at != end; ++at) {
            const PMString& content = TBGroupRun::Content(call, *at, call.Param(2));
            if (skipBlanks && content.IsEmpty()) {
                TBGroupRun::Store(call, *at, PMString());
                continue;
            }
            if (!started) {
                started = true;
                previous = content;
            } else if (content != previous) {
                previous = content;
                // An interval below 1 never steps, however many changes come.
                if (countdown == 1) {
                    countdown = interval;
                    value += increment;
                } else if (countdown > 1) {
                    --countdown;
                }
            }
            TBGroupRun::Store(call, *at, TBGroupRun::Integer(value));
        }
    });
}

void HandleSequenceOnFieldChange(const TBCommandCall& call)
{
    const TBStringUtils::StringList labels = TBStringUtils::GetItems(call.Param(2), PMString(":"));
    const auto label = [&](size_t index) { return index < labels.size() ? labels[index] : PMString(); };
    TBGroupRun::ProcessGroups(call, call.Param(0), call.Param(1), [&](RecordIterator first, RecordIterator end) {
        size_t counter = 0;
        for (RecordIterator at = first; at != end; ++at) {
            if (at != first) {
                counter = TBGroupRun::Content(call, *at, call.Param(3)).IsEmpty() ? counter + 1 : 0;
                if (counter >= labels.size()) counter = 0;
            }
            TBGroupRun::Store(call, *at, label(counter));
        }
    });
}

void HandleFillDown(const TBCommandCall& call)
{
    TBGroupRun::ProcessGroups(call, PMString(), call.Param(1), [&](RecordIterator first, RecordIterator end) {
        PMString carried;
        for (RecordIterator at = first; at != end; ++at) {
            const PMString& content = TBGroupRun::Content(call, *at, call.Param(0));
            if (at == first || !content.IsEmpty()) carried = content;
            TBGroupRun::Store(call, *at, carried);
        }
    });
}

int32 SeriesFieldIndexIgnoringWhiteSpace(const TBCommandCall& call, ITBRecord* record, const PMString& name)
{
    call.fParser.AddFieldToDependencyList(name);
    const int32 index = record->GetFieldIndexByNameIgnoringWhiteSpace(name);
    if (index < 0) throw TBError(kTBFieldNotFoundErr, name);
    return index;
}

const PMString& SeriesContentAt(ITBRecord* record, int32 index, const PMString& name)
{
    ITBField* field = record->GetFieldByIndex(static_cast<int16>(index));
    if (!field) throw TBError(kTBFieldNotFoundErr, name);
    return field->GetFormattedContent();
}

// The pairs of code and value, each code written once when it differs from the one before.
void HandleCodePairs(const TBCommandCall& call)
{
    TBGroupRun::ProcessGroups(call, call.Param(0), call.Param(1), [&](RecordIterator first, RecordIterator end) {
        if (first == end) return;
        const int32 codeIndex = SeriesFieldIndexIgnoringWhiteSpace(call, *first, call.Param(2));
        const int32 valueIndex = SeriesFieldIndexIgnoringWhiteSpace(call, *first, call.Param(3));
        PMString text;
        PMString lastCode;
        for (RecordIterator at = first; at != end; ++at) {
            const PMString& code = SeriesContentAt(*at, codeIndex, call.Param(2));
            if (code == lastCode) continue;
            text.Append(call.Param(4)).Append(code).Append(call.Param(5));
            text.Append(SeriesContentAt(*at, valueIndex, call.Param(3))).Append(call.Param(6));
            lastCode = code;
        }
        TBStringUtils::StripWhiteSpace(text);
        TBGroupRun::StoreOnAll(call, first, end, text);
    });
}

// The candidate, among the chosen fields, that is the nth (from 0) to hold content in some
// record of the group; -1 when fewer are populated.
int32 NthPopulatedFieldIndex(const K2Vector<int32>& candidates, RecordIterator first, RecordIterator end, int32 n)
{
    if (n < 0) return -1;
    int32 populated = 0;
    for (const int32 index : candidates) {
        bool found = false;
        for (RecordIterator at = first; at != end && !found; ++at) {
            const ITBField* field = (*at)->GetFieldByIndex(static_cast<int16>(index));
            found = field && !field->GetFormattedContent().IsEmpty();
        }
        if (found && populated++ == n) return index;
    }
    return -1;
}

template <bool wantName>
void HandleNthPopulatedField(const TBCommandCall& call)
{
    const PMString* patterns = call.fParams.data();
    call.fParser.SetFieldIndexes(
        call.fParser.GetMatchingFieldIndexes(patterns + std::min(2, call.Count()), patterns + call.Count()));
    const int32 n = call.Param(1).GetAsNumber();
    TBGroupRun::ProcessGroups(call, call.Param(0), PMString(), [&](RecordIterator first, RecordIterator end) {
        const int32 index = NthPopulatedFieldIndex(call.fParser.GetFieldIndexes(), first, end, n);
        if (index < 0) {
            TBGroupRun::StoreOnAll(call, first, end, PMString());
            return;
        }
        if (wantName) {
            InterfacePtr<ITBFieldDefinitionList> definitions(call.fParser.GetProject(), IID_ITBFIELDDEFINITIONLIST);
            const ITBFieldDefinition* definition =
                definitions ? definitions->GetByIndex(static_cast<uint32>(index)) : nullptr;
            TBGroupRun::StoreOnAll(call, first, end, definition ? definition->GetName() : PMString());
            return;
        }
        for (RecordIterator at = first; at != end; ++at)
            if (const ITBField* field = (*at)->GetFieldByIndex(static_cast<int16>(index)))
                TBGroupRun::Store(call, *at, field->GetFormattedContent());
    });
}

}  // namespace

void TBGroupSeriesCommands::Register(TBCommandHandler* table)
{
    table[43] = &HandleSeriesOnFieldChange;
    table[95] = &HandleFillDown;
    table[97] = &HandleCodePairs;
    table[98] = &HandleNthPopulatedField<true>;
    table[102] = &HandleSequenceOnFieldChange;
    table[149] = &HandleNthPopulatedField<false>;
}
