// The library service and its open libraries. A library file begins with its own eight
// bytes, followed by its assets and its stored texts (a file of the signature alone is an
// empty library); the service keeps the open libraries in opening order, each holding its
// file until it is closed.

#include "libraries/ILibrary.h"
#include "libraries/ILibraryAsset.h"
#include "libraries/ILibraryAssetCollection.h"
#include "libraries/ILibraryData.h"
#include "libraries/ILibraryService.h"

#include "base/FileLocks.h"
#include "base/IDFile.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// ReadLibrary compares these bytes before parsing, and Reader starts just behind them.
constexpr std::array<char, 8> kSignature = {'T', 'Z', 'L', 'I', 'B', '0', '0', '1'};
// No library of the application holds more; a count beyond it is a damaged file.
constexpr uint32 kMaximumEntries = 1u << 20;

// IDs are zero or greater; ReadLibrary rejects a file with a negative one.
struct StoredAsset {
    int32 fID = 0;
    std::string fName;
    std::vector<uint8> fData;
};

// The whole library in memory. Assets keep their file order, which is also the order of
// QueryNthAsset; the map writes its texts sorted by key.
struct LibraryContent {
    std::vector<StoredAsset> fAssets;
    std::map<std::string, std::string> fValues;
};

// Reads the little-endian numbers and length-prefixed strings of a library file.
class Reader {
public:
    // The reader keeps a reference, so the bytes must outlive it, and they must be at least as
    // long as the signature because reading starts behind it.
    explicit Reader(const std::vector<char>& bytes) : fBytes(bytes) {}
    bool AtEnd() const { return fAt == fBytes.size(); }
    std::optional<uint32> Number()
    {
        // fAt does not pass the end, so this subtraction cannot wrap; adding 4 to fAt is not
        // needed for the test.
        if (fBytes.size() - fAt < 4) return std::nullopt;
        uint32 value = 0;
        // The low byte comes first: 01 02 00 00 gives 1 + 2 * 256 = 513. The inner cast to uint8
        // keeps a byte of 0x80 or more from being sign-extended where char is signed.
        for (int i = 0; i < 4; ++i) value |= static_cast<uint32>(static_cast<uint8>(fBytes[fAt + i])) << (8 * i);
        fAt += 4;
        return value;
    }
    std::optional<std::string> Bytes()
    {
        const auto length = Number();
        // The length is checked against the bytes left before anything is allocated, so a huge
        // length in a damaged file costs nothing. A failure here leaves fAt behind the length, and
        // ReadLibrary gives up at that point.
        if (!length || fBytes.size() - fAt < *length) return std::nullopt;
        // Built from a length rather than a terminator, so asset data may contain zero bytes.
        std::string text(fBytes.data() + fAt, *length);
        fAt += *length;
        return text;
    }

private:
    const std::vector<char>& fBytes;
    size_t fAt = kSignature.size();
};

void PutNumber(std::string& out, uint32 value)
{
    // Mirrors Reader::Number: 513 is written as 01 02 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutBytes(std::string& out, const std::string& bytes)
{
    PutNumber(out, static_cast<uint32>(bytes.size()));
    out += bytes;
}

// The content of a library file; nothing for a file that is missing, not a library or
// damaged.
std::optional<LibraryContent> ReadLibrary(const IDFile& file)
{
    std::ifstream in(file.GetPath(), std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The size test comes first because std::equal reads eight bytes from the file's data.
    if (bytes.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin()))
        return std::nullopt;
    LibraryContent content;
    Reader reader(bytes);
    // CreateLibrary writes just the signature, so a new library takes this exit.
    if (reader.AtEnd()) return content;
    const auto assets = reader.Number();
    // The count is bounded before the loop trusts it; the entries themselves are still checked one
    // by one.
    if (!assets || *assets > kMaximumEntries) return std::nullopt;
    for (uint32 i = 0; i < *assets; ++i) {
        const auto id = reader.Number();
        auto name = reader.Bytes();
        auto data = reader.Bytes();
        // Numbers are stored unsigned, so an ID with the top bit set would turn negative in the
        // cast. Refusing it keeps AddAsset's numbering from 0 upwards valid.
        if (!id || !name || !data || static_cast<int32>(*id) < 0) return std::nullopt;
        content.fAssets.push_back({static_cast<int32>(*id), std::move(*name), std::vector<uint8>(data->begin(), data->end())});
    }
    const auto values = reader.Number();
    if (!values || *values > kMaximumEntries) return std::nullopt;
    for (uint32 i = 0; i < *values; ++i) {
        auto key = reader.Bytes();
        auto value = reader.Bytes();
        if (!key || !value) return std::nullopt;
        // If a key occurs twice, the later text replaces the earlier.
        content.fValues[*key] = std::move(*value);
    }
    // Bytes left over mean the counts did not describe the file, so it counts as damaged.
    if (!reader.AtEnd()) return std::nullopt;
    return content;
}

// Replaces the file by one holding `content`, written beside it first: a failed write
// leaves the library as it was.
bool WriteLibrary(const IDFile& file, const LibraryContent& content)
{
    // The fields must go out in the order ReadLibrary takes them: signature, asset count, ID, name
    // and data per asset, then text count and key and value pairs. A change here needs the same
    // change there.
    std::string out(kSignature.begin(), kSignature.end());
    PutNumber(out, static_cast<uint32>(content.fAssets.size()));
    for (const StoredAsset& asset : content.fAssets) {
        PutNumber(out, static_cast<uint32>(asset.fID));
        PutBytes(out, asset.fName);
        PutBytes(out, std::string(asset.fData.begin(), asset.fData.end()));
    }
    PutNumber(out, static_cast<uint32>(content.fValues.size()));
    for (const auto& [key, value] : content.fValues) {
        PutBytes(out, key);
        PutBytes(out, value);
    }
    std::filesystem::path written = file.GetPath();
    // The suffix is appended to the full name, so the temporary file lies in the same folder as
    // the library, and the later rename stays within one directory.
    written += ".new";
    {
        // The inner block closes the stream before the file is renamed.
        std::ofstream stream(written, std::ios::binary | std::ios::trunc);
        // Without the flush, an error could stay hidden in the stream's buffer until the
        // destructor, which reports nothing.
        if (!stream.write(out.data(), static_cast<std::streamsize>(out.size())) || !stream.flush()) {
            std::error_code ignored;
            std::filesystem::remove(written, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(written, file.GetPath(), error);
    if (error) std::filesystem::remove(written, error);
    return !error;
}

PMString Text(const std::string& utf8)
{
    return PMString(utf8.c_str(), PMString::kDontTranslateDuringCall);
}

// Owns the file and content of one open library. The asset collection and the data interface on
// the same boss hold nothing of their own; they read through Content() and edit through Change().
class Library : public CPMUnknown<ILibrary> {
public:
    explicit Library(IPMUnknown* boss) : CPMUnknown<ILibrary>(boss) {}

    PMString GetName() const override
    {
        // The name is the file name without its last extension, so a path ending in "Logos.lib"
        // gives "Logos".
        return PMString(fFile.GetPath().stem().string().c_str(), PMString::kDontTranslateDuringCall);
    }
    const IDFile& GetLibraryFile() const override { return fFile; }
    // The permission bits tell, not whether a write would go through: the locked state is
    // the user's, whoever the application runs as.
    bool16 IsLocked() const override
    {
        std::error_code error;
        const auto status = std::filesystem::status(fFile.GetPath(), error);
        // A file that is missing or cannot be queried counts as unlocked.
        if (error || !std::filesystem::exists(status)) return kFalse;
        return (status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
    }

    // Takes content that is already parsed and does no reading itself; OpenLibrary calls it once,
    // before the library joins the open list.
    void Open(const IDFile& file, LibraryContent content)
    {
        fFile = file;
        fContent = std::move(content);
    }
    const LibraryContent& Content() const { return fContent; }
    // Applies `change` to a copy of the content and keeps it only when the file took it.
    template <class Edit>
    bool Change(Edit change)
    {
        // Each edit copies the content and writes the entire file, so the cost grows with the
        // library's size, not with the edit.
        LibraryContent changed = fContent;
        change(changed);
        if (!WriteLibrary(fFile, changed)) return false;
        fContent = std::move(changed);
        return true;
    }

private:
    IDFile fFile;
    LibraryContent fContent;
};

// The pointer is borrowed: the local InterfacePtr gives up its reference on return, and the
// library stays alive as long as the part on the same boss does. The result is null if the boss
// has no ILibrary or it is not this class, so callers test it.
Library* LibraryOf(const IPMUnknown* part)
{
    InterfacePtr<ILibrary> library(const_cast<IPMUnknown*>(part), IID_ILIBRARY);
    return dynamic_cast<Library*>(library.get());
}

// Holds a copy of one stored asset, so later changes to the library do not show in it. The
// reference from GetData() lasts as long as this object and is replaced by Set().
class LibraryAsset : public CPMUnknown<ILibraryAsset> {
public:
    explicit LibraryAsset(IPMUnknown* boss) : CPMUnknown<ILibraryAsset>(boss) {}

    LibraryAssetID GetAssetID() const override { return LibraryAssetID(fAsset.fID); }
    PMString GetName() const override { return Text(fAsset.fName); }
    const std::vector<uint8>& GetData() const override { return fAsset.fData; }

    void Set(const StoredAsset& asset) { fAsset = asset; }

private:
    StoredAsset fAsset;
};

// Creates a new object per call, so asking twice for one asset gives two objects. The caller
// receives the reference that came with the creation and has to release it.
ILibraryAsset* HandOut(const StoredAsset& stored)
{
    auto* asset = static_cast<ILibraryAsset*>(CreateObject(kLibraryAssetBoss, IID_ILIBRARYASSET));
    auto* concrete = dynamic_cast<LibraryAsset*>(asset);
    if (!concrete) {
        // An object of another implementation still carries a reference, which must be given back
        // here.
        if (asset) asset->Release();
        return nullptr;
    }
    concrete->Set(stored);
    return asset;
}

class LibraryAssetCollection : public CPMUnknown<ILibraryAssetCollection> {
public:
    explicit LibraryAssetCollection(IPMUnknown* boss) : CPMUnknown<ILibraryAssetCollection>(boss) {}

    int32 GetAssetCount() const override
    {
        const Library* library = LibraryOf(this);
        return library ? static_cast<int32>(library->Content().fAssets.size()) : 0;
    }

    ILibraryAsset* QueryNthAsset(int32 index) const override
    {
        const Library* library = LibraryOf(this);
        // The range is tested before the cast to size_t, where a negative index would become a
        // huge one.
        if (!library || index < 0 || index >= GetAssetCount()) return nullptr;
        return HandOut(library->Content().fAssets[static_cast<size_t>(index)]);
    }

    ILibraryAsset* QueryAsset(const LibraryAssetID& id) const override
    {
        const Library* library = LibraryOf(this);
        if (!library || !id.IsValid()) return nullptr;
        for (const StoredAsset& asset : library->Content().fAssets)
            if (asset.fID == id.GetValue()) return HandOut(asset);
        return nullptr;
    }

    ErrorCode AddAsset(const PMString& name, const std::vector<uint8>& data, LibraryAssetID* id) override
    {
        Library* library = LibraryOf(this);
        if (!library) return kFailure;
        if (library->IsLocked()) return kLibraryLockedError;
        int32 next = 0;
        // The new ID is one past the highest in use, not the number of assets: with IDs 2 and 7 it
        // is 8, and an empty library starts at 0.
        for (const StoredAsset& asset : library->Content().fAssets) next = std::max(next, asset.fID + 1);
        if (!library->Change([&](LibraryContent& content) {
                content.fAssets.push_back({next, name.GetUTF8String(), data});
            }))
            return kFailure;
        // The ID is written after the change succeeds; on failure the caller's variable is left
        // alone.
        if (id) *id = LibraryAssetID(next);
        return kSuccess;
    }
};

class LibraryData : public CPMUnknown<ILibraryData> {
public:
    explicit LibraryData(IPMUnknown* boss) : CPMUnknown<ILibraryData>(boss) {}

    ErrorCode SetValue(const PMString& key, const PMString& value) override
    {
        Library* library = LibraryOf(this);
        if (!library) return kFailure;
        if (library->IsLocked()) return kLibraryLockedError;
        // Adds the key or overwrites its value, and writes the file before returning, so there is
        // no separate save.
        const bool written = library->Change(
            [&](LibraryContent& content) { content.fValues[key.GetUTF8String()] = value.GetUTF8String(); });
        return written ? kSuccess : kFailure;
    }

    PMString GetValue(const PMString& key, const PMString& defaultValue) const override
    {
        const Library* library = LibraryOf(this);
        if (!library) return defaultValue;
        const auto found = library->Content().fValues.find(key.GetUTF8String());
        // The default stands in for an absent key; a key stored with an empty text returns that
        // empty text.
        return found == library->Content().fValues.end() ? defaultValue : Text(found->second);
    }
};

// Keeps one reference to each open library. A library returned through an ILibrary pointer carries
// an extra reference for the caller, so the object can outlive its place in the list.
class LibraryService : public CPMUnknown<ILibraryService> {
public:
    explicit LibraryService(IPMUnknown* boss) : CPMUnknown<ILibraryService>(boss) {}
    // The service goes with the session's object model: no file stays held.
    ~LibraryService() override { CloseAll(); }

    int32 GetLibraryCount() const override { return static_cast<int32>(fOpen.size()); }

    ILibrary* QueryNthLibrary(int32 index) const override
    {
        if (index < 0 || index >= GetLibraryCount()) return nullptr;
        ILibrary* library = fOpen[static_cast<size_t>(index)].get();
        library->AddRef();
        return library;
    }

    ErrorCode OpenLibrary(const IDFile& file, ILibrary** library) override
    {
        // Cleared first, so each failing exit leaves the caller a null pointer.
        if (library) *library = nullptr;
        for (const auto& open : fOpen) {
            // A file that is already open gives the same library object without being read again,
            // which keeps one content and one hold per file.
            if (open->GetLibraryFile() == file) return Hand(open.get(), library);
        }
        if (file.IsEmpty()) return kLibraryNotALibraryError;
        // Reading comes before creating the object, so an unreadable file leaves nothing to undo.
        std::optional<LibraryContent> content = ReadLibrary(file);
        if (!content) return kLibraryNotALibraryError;
        InterfacePtr<ILibrary> made(static_cast<ILibrary*>(CreateObject(kLibraryBoss, IID_ILIBRARY)));
        auto* concrete = dynamic_cast<Library*>(made.get());
        if (!concrete) return kFailure;
        concrete->Open(file, std::move(*content));
        // The hold is taken after the last failing exit; CloseLibrary releases it.
        FileLocks::Hold(file);
        fOpen.push_back(made);
        return Hand(made.get(), library);
    }

    ErrorCode CreateLibrary(const IDFile& file, ILibrary** library) override
    {
        if (library) *library = nullptr;
        std::error_code error;
        // A file that already exists is refused rather than overwritten, whatever it contains.
        if (file.IsEmpty() || std::filesystem::exists(file.GetPath(), error)) return kLibraryExistsError;
        {
            // The block closes the stream so that the signature is on file when OpenLibrary reads
            // it back.
            std::ofstream out(file.GetPath(), std::ios::binary);
            if (!out.write(kSignature.data(), kSignature.size())) return kFailure;
        }
        return OpenLibrary(file, library);
    }

    ErrorCode CloseLibrary(ILibrary* library) override
    {
        // Matched by address, so a library that is not in this service's list, such as one already
        // closed, returns kFailure.
        const auto found = std::find_if(fOpen.begin(), fOpen.end(),
                                        [library](const InterfacePtr<ILibrary>& open) { return open.get() == library; });
        if (!library || found == fOpen.end()) return kFailure;
        // The file has to be released before the erase: the list may hold the last reference, and
        // the library would then be gone.
        FileLocks::Release(library->GetLibraryFile());
        fOpen.erase(found);
        return kSuccess;
    }

    // Closing from the back keeps opening order for those still open, and going through
    // CloseLibrary releases each file's hold.
    void CloseAll() override
    {
        while (!fOpen.empty()) CloseLibrary(fOpen.back().get());
    }

private:
    // One reference each, in opening order.
    std::vector<InterfacePtr<ILibrary>> fOpen;

    // The out pointer is optional; a reference is added only when there is somewhere to put it.
    static ErrorCode Hand(ILibrary* open, ILibrary** library)
    {
        if (library) {
            open->AddRef();
            *library = open;
        }
        return kSuccess;
    }
};

class LibraryServiceProvider : public CServiceProvider {
public:
    explicit LibraryServiceProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    ServiceID GetServiceID() const override { return kLibraryService; }
    bool16 IsDefaultServiceProvider() const override { return kTrue; }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(Library, kLibraryImpl)
REGISTER_HOST_IMPLEMENTATION(LibraryAsset, kLibraryAssetImpl)
REGISTER_HOST_IMPLEMENTATION(LibraryAssetCollection, kLibraryAssetCollectionImpl)
REGISTER_HOST_IMPLEMENTATION(LibraryData, kLibraryDataImpl)
REGISTER_HOST_IMPLEMENTATION(LibraryService, kLibraryServiceImpl)
REGISTER_HOST_IMPLEMENTATION(LibraryServiceProvider, kLibraryServiceProviderImpl)
