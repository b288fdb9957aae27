/*
 * Serialises a table into a byte string held by the field and rebuilds the table from it on
 * request. SetTabularData and GetTabularData run the same ReadWrite_ToFormattedContentFile call in
 * opposite directions over a memory stream, so format 0 bytes written by one are read by the
 * other. Comparing, copying and streaming work on the stored bytes and never build a table.
 */
#include "TBDataField.h"

#include "TBTabularData.h"

#include "base/IPMStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/InterfacePtr.h"

#include <limits>
#include <utility>
#include <vector>

TBDataField::TBDataField()
{
    // Added to the flags already set; TBField::ReadWrite keeps this bit from the object, not from
    // the stream.
    SetFormattedFlags(GetFlags() | kDataField);
}

bool16 TBDataField::ContentIsSame(const ITBField* other) const
{
    const auto* data = dynamic_cast<const TBDataField*>(other);
    if (!data) return kFalse;
    return (data->fTabularDataFormat == fTabularDataFormat && data->fTabularData == fTabularData) ? kTrue : kFalse;
}

void TBDataField::CopyContent(const ITBField* other)
{
    const auto* data = dynamic_cast<const TBDataField*>(other);
    if (data) CopyDataFrom(*data);
}

void TBDataField::CopyDataFrom(const TBDataField& other)
{
    fTabularDataFormat = other.fTabularDataFormat;
    fTabularData = other.fTabularData;
    fTabularDataExtra = other.fTabularDataExtra;
}

void TBDataField::ReadWrite(IPMStream* stream)
{
    stream->XferInt32(fTabularDataFormat);
    stream->XferInt32(fTabularDataExtra);
    // Counts only when writing; when reading, the transfer below replaces it with the stream's
    // count.
    int32 length = static_cast<int32>(std::min<size_t>(fTabularData.size(), std::numeric_limits<int32>::max()));
    stream->XferInt32(length);
    if (!stream->IsReading()) {
        if (length > 0) stream->XferBytes(fTabularData.data(), length);
        return;
    }
    fTabularData.clear();
    if (length <= 0) return;
    // Read in slices so that a damaged count cannot make us allocate more than the
    // stream really holds.
    constexpr int32 kSlice = 64 * 1024;
    std::string slice;
    while (length > 0) {
        // A count of 150000 is read as 65536, 65536 and 18928 bytes. A short read ends the loop
        // and keeps the bytes that arrived.
        const int32 wanted = std::min(length, kSlice);
        slice.resize(static_cast<size_t>(wanted));
        const int32 got = stream->XferBytes(slice.data(), wanted);
        if (got <= 0) break;
        fTabularData.append(slice.data(), static_cast<size_t>(got));
        if (got < wanted) break;
        length -= got;
    }
}

void TBDataField::Clone(ITBField* target) const
{
    if (!target) return;
    CloneBase(target);
    auto* data = dynamic_cast<TBDataField*>(target);
    // A target of another field type still gets the base part.
    if (data) data->CopyDataFrom(*this);
}

ITBField* TBDataField::Duplicate() const
{
    auto* copy = new TBDataField;
    Clone(copy);
    return copy;
}

void TBDataField::SetTabularData(ITBTabularData* data)
{
    // Reset first, so a null table or a missing stream leaves an empty field, for which
    // GetTabularData returns nil.
    fTabularDataFormat = 0;
    fTabularData.clear();
    if (!data) return;
    InterfacePtr<MemoryStream> stream(StreamUtil::CreateMemoryStreamWrite());
    if (!stream) return;
    data->ReadWrite_ToFormattedContentFile(stream.get());
    const std::vector<uint8>& bytes = stream->GetBytes();
    // Copied here because the bytes belong to the stream, which is released on return.
    fTabularData.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

ITBTabularData* TBDataField::GetTabularData() const
{
    if (fTabularDataFormat != 0 || fTabularData.empty()) return nullptr;
    InterfacePtr<IPMStream> stream(QueryReadStream());
    if (!stream) return nullptr;
    auto* data = new TBTabularData;
    data->ReadWrite_ToFormattedContentFile(stream.get());
    return data;
}

IPMStream* TBDataField::QueryReadStream() const
{
    // The stream gets its own copy, so later changes to the field do not reach it.
    std::vector<uint8> bytes(fTabularData.begin(), fTabularData.end());
    return StreamUtil::CreateMemoryStreamRead(std::move(bytes));
}
