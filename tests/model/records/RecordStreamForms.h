#pragma once
// The record stream forms as one input each for the fuzz target and its seed writer: a
// first byte naming the form, then the form's bytes. Records are read into what a snapshot
// reader would use: a new record, or (formatted content) a record that already has one
// field of every kind. A combined snapshot is framed here as the project frames it: the
// backing records in the version-10 form, then the proxies against them.

#include "ITBRecord.h"
#include "TBComboCustomField.h"
#include "TBComplexField.h"
#include "TBDataField.h"
#include "TBField.h"
#include "TBPlaceHolderField.h"
#include "TBProxyRecord.h"
#include "TBRecord.h"
#include "TBRecordList.h"
#include "TBRefCountedPtr.h"

#include "base/IPMStream.h"

#include <vector>

namespace RecordStreamForms {

enum Form : uint8 {
    kVersion2 = 0,  // also version 1
    kVersion3,
    kVersion3X,
    kFormattedContent,
    kVersion10,
    kCombined,
    kComplexField,
    kFormCount
};

// A combined snapshot holds at most this many backing records and proxies.
constexpr int32 kMaxCombinedRecords = 64;

inline TBRecord* NewFormattedContentTarget()
{
    auto* record = new TBRecord;
    record->AddField(new TBField);
    record->AddField(new TBDataField);
    record->AddField(new TBPlaceHolderField);
    record->AddField(new TBComboCustomField);
    record->AddField(new TBComplexField);
    return record;
}

struct Combined {
    TBRecordList fBacking{nullptr};
    TBRefCountedList<ITBRecord> fProxies;
};

inline void WriteCombined(IPMStream* stream, Combined& combined)
{
    int32 backing = combined.fBacking.Length();
    stream->XferInt32(backing);
    for (int32 i = 0; i < backing; ++i) {
        ITBRecord* record = combined.fBacking.GetAt(i);
        record->Write_V10(stream);
        // A proxy names its backing record by the position it was written at.
        record->SetIndex(i);
    }
    int32 proxies = combined.fProxies.Length();
    stream->XferInt32(proxies);
    for (ITBRecord* proxy : combined.fProxies)
        static_cast<TBProxyRecord*>(proxy)->Write(stream, &combined.fBacking);
}

// False when a count is out of bounds or the stream fails; a reader's TBError goes on.
inline bool ReadCombined(IPMStream* stream, Combined& combined)
{
    int32 backing = 0;
    stream->XferInt32(backing);
    if (backing < 0 || backing > kMaxCombinedRecords) return false;
    for (int32 i = 0; i < backing && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i) {
        auto* record = new TBRecord;
        combined.fBacking.Append(record);
        record->Read_V10(stream);
        record->SetIndex(i);
    }
    int32 proxies = 0;
    stream->XferInt32(proxies);
    if (proxies < 0 || proxies > kMaxCombinedRecords) return false;
    for (int32 i = 0; i < proxies && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i) {
        auto* proxy = new TBProxyRecord;
        combined.fProxies.Append(proxy);
        proxy->Read(stream, &combined.fBacking);
    }
    return stream->GetStreamState() == IPMStream::kStreamStateGood;
}

}  // namespace RecordStreamForms
