#include "TBDSVCache.h"

#include "ITBDSVSearchResults.h"
#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTableController.h"
#include "TBComponentRow.h"
#include "TBGroupRow.h"
#include "TBID.h"
#include "TBRecordRow.h"
#include "TBRefCountedList.h"

#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

#include <algorithm>
#include <limits>

REGISTER_PERSISTENT_IMPLEMENTATION(TBDSVCache, kTBDSVCacheImpl)

namespace {

constexpr int16 kSchema = 1;
// A saved block larger than this is taken for damage, not read.
constexpr int32 kMaximumBlock = 1 << 30;
constexpr int32 kReadStep = 1 << 16;

// What the stream holds after its position; -1 when it cannot tell.
int64 BytesLeft(IPMStream* stream)
{
    const IPMStream::StreamState state = stream->GetStreamState();
    const int64 here = stream->GetPosition();
    const int64 end = stream->Seek(0, IPMStream::kSeekFromEnd);
    stream->Seek(here, IPMStream::kSeekFromStart);
    stream->SetStreamState(state);
    return here < 0 || end < here ? -1 : end - here;
}

}  // namespace

TBDSVCache::TBDSVCache(IPMUnknown* boss) : CPMUnknown<ITBDSVCache>(boss) {}

bool16 TBDSVCache::Save()
{
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    InterfacePtr<ITBDSVSearchResults> search(this, IID_ITBDSVSEARCHRESULTS);
    if (!utils || !search) return kFalse;
    if (search->IsApplied()) {
        // The view's rows have changed under the search: what was cached is older than them.
        if (!IsPermanent() && (IsActive() || !IsEmpty())) Flush();
        return kFalse;
    }
    InterfacePtr<ITBTableController> table(utils->QueryTableController());
    if (!table) return kFalse;
    PreDirty();
    fBlock.clear();
    size_t length = 0;
    for (const TBTableRow* row : table->GetRows())
        if (row && !row->GetParent()) length += static_cast<size_t>(row->CacheSize());
    if (length == 0) return kTrue;
    fBlock.resize(length);
    uint8* at = fBlock.data();
    for (const TBTableRow* row : table->GetRows())
        if (row && !row->GetParent()) at = row->ToCache(at);
    return kTrue;
}

void TBDSVCache::SetState(int16 state)
{
    if (state == fState) return;
    PreDirty();
    fState = state;
}

ITBRecordList* TBDSVCache::QueryCachedProducts() const
{
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
    if (!project) return nullptr;
    InterfacePtr<ITBRecordList> records(
        static_cast<ITBRecordList*>(CreateObject(kTBRecordListObjectBoss, IID_ITBRECORDLIST)));
    if (!records) return nullptr;
    const uint8* at = fBlock.data();
    const uint8* const end = at + fBlock.size();
    while (at && at < end) {
        if (*at == TBRecordRow::kCacheTag) {
            TBRecordRow row(nullptr);
            at = row.FromCache(at, end, project.get());
            if (row.GetRecord()) records->Append(row.GetRecord());
        } else if (*at == TBGroupRow::kCacheTag) {
            auto* group = new TBGroupRow;
            group->AddRef();
            at = group->FromCache(at, end, project.get());
            TBRefCountedList<ITBRecord> held;
            group->GetProductsInto(held, 1);
            for (ITBRecord* record : held) records->Append(record);
            group->Release();
        } else if (*at == TBComponentRow::kCacheTag) {
            // The rows of a record's opened fields: the record's own entry came before, and
            // the records after it are the view's all the same.
            ++at;
        } else {
            // Damage: what was read so far is the answer.
            break;
        }
    }
    return records.forget();
}

void TBDSVCache::Flush()
{
    PreDirty();
    fBlock.clear();
    fBlock.shrink_to_fit();
    SetState(0);
}

bool16 TBDSVCache::ContainsUnknowns() const
{
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
    if (!project) return kFalse;
    const uint8* at = fBlock.data();
    const uint8* const end = at + fBlock.size();
    // Walked here rather than through QueryCachedProducts, which leaves the missing out.
    // A group's children follow its own fields, so one flat walk meets every record.
    while (at && at < end) {
        if (*at == TBRecordRow::kCacheTag) {
            PMString key;
            at = TBTableRow::ReadUTF16String(at + 1, end, key);
            if (at && !project->FindRecord(key)) return kTrue;
        } else if (*at == TBGroupRow::kCacheTag) {
            // A group's entry: flags, value, field name, child count, then its children.
            if (end - at < 3) break;
            PMString text;
            at = TBTableRow::ReadUTF16String(at + 3, end, text);
            if (at) at = TBTableRow::ReadUTF16String(at, end, text);
            int32 children = 0;
            if (at) at = TBTableRow::ReadInt32(at, end, children);
        } else if (*at == TBComponentRow::kCacheTag) {
            ++at;
        } else {
            break;
        }
    }
    return kFalse;
}

void TBDSVCache::Clone(const ITBDSVCache* other)
{
    const auto* source = dynamic_cast<const TBDSVCache*>(other);
    if (!source || source == this) return;
    PreDirty();
    fBlock = source->fBlock;
    fState = source->fState;
}

bool TBDSVCache::BuildRows(std::vector<TBTableRow*>& rows, bool16& hasGroups) const
{
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    InterfacePtr<ITBTableController> table(utils ? utils->QueryTableController() : nullptr);
    InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
    if (!table || !project) return false;
    rows.reserve(5000);
    const uint8* at = fBlock.data();
    const uint8* const end = at + fBlock.size();
    while (at && at < end) {
        if (*at == TBRecordRow::kCacheTag) {
            auto* row = new TBRecordRow(nullptr);
            at = row->FromCache(at, end, project.get());
            if (!row->GetRecord()) {
                delete row;
                continue;
            }
            row->AddRef();
            rows.push_back(row);
        } else if (*at == TBGroupRow::kCacheTag) {
            hasGroups = kTrue;
            auto* group = new TBGroupRow;
            group->AddRef();
            at = group->FromCache(at, end, project.get());
            rows.push_back(group);
            if (!group->IsExpanded()) continue;
            K2Vector<TBTableRow*> exposed;
            table->GetExposedChildren(group, exposed);
            for (TBTableRow* row : exposed) {
                row->AddRef();
                rows.push_back(row);
            }
        } else if (*at == TBComponentRow::kCacheTag) {
            ++at;
        } else {
            break;
        }
    }
    return true;
}

void TBDSVCache::PopulateTable(bool16& hasGroups)
{
    hasGroups = kFalse;
    InterfacePtr<ITBDSVUtils> utils(this, IID_ITBDSVUTILS);
    InterfacePtr<ITBTableController> table(utils ? utils->QueryTableController() : nullptr);
    if (!table) return;
    std::vector<TBTableRow*> rows;
    if (!BuildRows(rows, hasGroups)) return;
    table->SetLeftOffset(40);
    table->Create(0, static_cast<int32>(rows.size()));
    utils->RebuildColumns();
    for (size_t i = 0; i < rows.size(); ++i) {
        table->SetRow(static_cast<int32>(i), rows[i]);
        rows[i]->Release();  // the table took its own
    }
    table->SetSelectionMode(0);
    utils->HidePlaceHolderOnlyFields();
}

void TBDSVCache::ReadWrite(IPMStream* stream, ImplementationID)
{
    int16 schema = kSchema;
    stream->XferInt16(schema);
    stream->XferInt16(fState);
    int32 length = static_cast<int32>(std::min<size_t>(fBlock.size(), kMaximumBlock));
    stream->XferInt32(length);
    if (!stream->IsReading()) {
        if (length > 0) stream->XferBytes(fBlock.data(), length);
        return;
    }
    fBlock.clear();
    if (length <= 0 || length > kMaximumBlock || stream->GetStreamState() != IPMStream::kStreamStateGood) return;
    // The length is only the stream's word: room is made for no more than the stream still
    // holds, so that a damaged length cannot ask for a gigabyte. A block the stream cannot
    // hold is damage; it is passed over as a short read would be.
    const int64 left = BytesLeft(stream);
    if (left >= 0 && length > left) {
        stream->Seek(0, IPMStream::kSeekFromEnd);
        stream->SetStreamState(IPMStream::kStreamStateEOF);
        return;
    }
    // A stream that cannot tell its end is read in steps, the room growing with what arrives.
    const int32 step = left >= 0 ? length : kReadStep;
    for (int32 read = 0; read < length;) {
        const int32 count = std::min(length - read, step);
        fBlock.resize(static_cast<size_t>(read) + static_cast<size_t>(count));
        // A stream that ran dry gave fewer bytes than it promised: nothing of it is trusted.
        if (stream->XferBytes(fBlock.data() + read, count) != count) {
            fBlock = std::vector<uint8>();
            return;
        }
        read += count;
    }
}
