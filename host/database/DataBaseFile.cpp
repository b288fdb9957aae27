#include "DataBaseFile.h"

#include "base/FileReplacer.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/PMString.h"
#include "base/StreamUtil.h"
#include "database/DataBaseIDs.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>

namespace {

constexpr uchar kMagic[4] = {'T', 'Z', 'D', 'B'};
constexpr int32 kFormatVersion = 1;

void WriteUInt32(IPMStream& out, uint32 value)
{
    out.XferUInt32(value);
}

void WriteCount(IPMStream& out, size_t count)
{
    int32 value = static_cast<int32>(count);
    out.XferInt32(value);
}

void WriteHead(IPMStream& out, const DataBaseContents& contents, size_t objects)
{
    uchar magic[4] = {kMagic[0], kMagic[1], kMagic[2], kMagic[3]};
    out.XferBytes(magic, 4);
    int32 version = kFormatVersion;
    out.XferInt32(version);
    PMString name(contents.fName);
    name.ReadWrite(&out);
    WriteUInt32(out, contents.fRoot.Get());
    WriteUInt32(out, contents.fNextUID);
    WriteCount(out, contents.fPlugIns.size());
    for (PluginID plugin : contents.fPlugIns) WriteUInt32(out, plugin.Get());
    WriteCount(out, objects);
}

void WriteObject(IPMStream& out, UID uid, const ObjectImage& image)
{
    WriteUInt32(out, uid.Get());
    WriteUInt32(out, image.fClass.Get());
    WriteCount(out, image.fSlots.size());
    for (const auto& [impl, bytes] : image.fSlots) {
        WriteUInt32(out, impl.Get());
        WriteCount(out, bytes.size());
        out.XferBytes(const_cast<uint8*>(bytes.data()), static_cast<int32>(bytes.size()));
    }
}

void WriteContents(IPMStream& out, const DataBaseContents& contents)
{
    WriteHead(out, contents, contents.fObjects.size());
    for (const auto& [uid, image] : contents.fObjects) WriteObject(out, uid, image);
}

// Reads what the file holds, checking every count against the bytes left, so a damaged
// file fails instead of asking for absurd amounts of memory.
// The greatest UID a stored document may name as its next (the UIDs it holds lie below): what
// lies above is room for the UIDs a session hands out.
constexpr uint32 kLastStoredUID = 0xF0000000u;

class Reader {
public:
    explicit Reader(IPMStream& in, int64 size) : fIn(in), fSize(size) {}

    bool Good() const { return fIn.GetStreamState() == IPMStream::kStreamStateGood; }
    uint32 UInt32()
    {
        uint32 value = 0;
        fIn.XferUInt32(value);
        return value;
    }
    // A count of items at least `itemSize` bytes each, or -1 when it cannot be right.
    int32 Count(int64 itemSize)
    {
        int32 count = 0;
        fIn.XferInt32(count);
        if (!Good() || count < 0 || count * itemSize > fSize - fIn.GetPosition()) return -1;
        return count;
    }
    // A PMString as PMString::ReadWrite writes it: length, then UTF-16 code units.
    bool Name(std::string& name)
    {
        const int32 length = Count(2);
        if (length < 0) return false;
        std::u16string units(static_cast<size_t>(length), u'\0');
        for (char16_t& unit : units) {
            int16 value = 0;
            fIn.XferInt16(value);
            unit = static_cast<char16_t>(value);
        }
        name = PMString(units).GetUTF8String();
        return Good();
    }
    bool Bytes(ImageBytes& bytes, int32 count)
    {
        bytes.resize(static_cast<size_t>(count));
        return fIn.XferBytes(bytes.data(), count) == count;
    }

private:
    IPMStream& fIn;
    int64 fSize;
};

bool ReadObject(Reader& reader, DataBaseContents& contents)
{
    const UID uid(reader.UInt32());
    ObjectImage image{ClassID(reader.UInt32()), {}};
    const int32 slots = reader.Count(8);
    if (slots < 0 || !uid.IsValid() || contents.fObjects.count(uid)) return false;
    for (int32 i = 0; i < slots; ++i) {
        const ImplementationID impl(reader.UInt32());
        const int32 length = reader.Count(1);
        if (length < 0 || !reader.Bytes(image.fSlots[impl], length)) return false;
    }
    contents.fObjects.emplace(uid, std::move(image));
    return reader.Good();
}

bool ReadContents(IPMStream& in, int64 size, DataBaseContents& contents)
{
    uchar magic[4] = {};
    in.XferBytes(magic, 4);
    int32 version = 0;
    in.XferInt32(version);
    if (!std::equal(magic, magic + 4, kMagic) || version != kFormatVersion) return false;
    Reader reader(in, size);
    if (!reader.Name(contents.fName)) return false;
    contents.fRoot = UID(reader.UInt32());
    contents.fNextUID = reader.UInt32();
    const int32 plugins = reader.Count(4);
    for (int32 i = 0; i < plugins; ++i) contents.fPlugIns.push_back(PluginID(reader.UInt32()));
    const int32 objects = reader.Count(12);
    if (plugins < 0 || objects < 0) return false;
    for (int32 i = 0; i < objects; ++i)
        if (!ReadObject(reader, contents)) return false;
    // UIDs count up from the next one and never wrap: a stored UID at the top of the range would
    // leave a session none to hand out, and the count would run on into UID 0 and then into the
    // UIDs the document holds. The next UID is at least one past the greatest held, so that one
    // lies below the greatest next a file may name: a file saved from one that opened opens too.
    if (contents.fNextUID > kLastStoredUID) return false;
    if (!contents.fObjects.empty() && contents.fObjects.rbegin()->first.Get() >= kLastStoredUID) return false;
    // A next UID at or below a stored one would hand out a UID twice.
    if (!contents.fObjects.empty())
        contents.fNextUID = std::max(contents.fNextUID, contents.fObjects.rbegin()->first.Get() + 1);
    contents.fNextUID = std::max<uint32>(contents.fNextUID, 1);
    return reader.Good();
}

}  // namespace

namespace DataBaseFile {

ErrorCode Write(const std::filesystem::path& file, const DataBaseContents& contents)
{
    FileReplacer::RemoveStaleTemporaries(IDFile(file));
    FileReplacer replacer{IDFile(file)};
    IPMStream* out = replacer.GetStream();
    if (!out) return kDataBaseWriteError;
    WriteContents(*out, contents);
    return replacer.Commit() == kSuccess ? kSuccess : kDataBaseWriteError;
}

ErrorCode Write(const std::filesystem::path& file, const DataBaseContents& contents, const std::vector<UID>& uids,
                const std::function<ObjectImage(UID)>& objectOf)
{
    FileReplacer::RemoveStaleTemporaries(IDFile(file));
    FileReplacer replacer{IDFile(file)};
    IPMStream* out = replacer.GetStream();
    if (!out) return kDataBaseWriteError;
    WriteHead(*out, contents, uids.size());
    for (const UID uid : uids) WriteObject(*out, uid, objectOf(uid));
    return replacer.Commit() == kSuccess ? kSuccess : kDataBaseWriteError;
}

ErrorCode Read(const std::filesystem::path& file, DataBaseContents& contents)
{
    InterfacePtr<IPMStream> in(StreamUtil::CreateFileStreamRead(file));
    if (!in) return kDataBaseFileNotFoundError;
    FileReplacer::RemoveStaleTemporaries(IDFile(file));
    const int64 size = in->Seek(0, IPMStream::kSeekFromEnd);
    in->Seek(0, IPMStream::kSeekFromStart);
    contents = DataBaseContents{};
    return ReadContents(*in, size, contents) ? kSuccess : kNotADataBaseFileError;
}

void WriteTo(IPMStream& out, const DataBaseContents& contents)
{
    WriteContents(out, contents);
}

ErrorCode ReadFrom(IPMStream& in, DataBaseContents& contents)
{
    const int64 start = in.GetPosition();
    const int64 size = in.Seek(0, IPMStream::kSeekFromEnd);
    in.Seek(start, IPMStream::kSeekFromStart);
    contents = DataBaseContents{};
    return ReadContents(in, size, contents) ? kSuccess : kNotADataBaseFileError;
}

}  // namespace DataBaseFile
