// The library service and its open libraries. A library file begins with its own eight
// bytes; the service keeps the open libraries in opening order, each holding its file until
// it is closed.

#include "libraries/ILibrary.h"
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
#include <vector>

namespace {

constexpr std::array<char, 8> kSignature = {'T', 'Z', 'L', 'I', 'B', '0', '0', '1'};

bool IsLibraryFile(const IDFile& file)
{
    std::ifstream in(file.GetPath(), std::ios::binary);
    std::array<char, kSignature.size()> head{};
    return in.read(head.data(), head.size()) && head == kSignature;
}

class Library : public CPMUnknown<ILibrary> {
public:
    explicit Library(IPMUnknown* boss) : CPMUnknown<ILibrary>(boss) {}

    PMString GetName() const override
    {
        return PMString(fFile.GetPath().stem().string().c_str(), PMString::kDontTranslateDuringCall);
    }
    const IDFile& GetLibraryFile() const override { return fFile; }

    void SetFile(const IDFile& file) { fFile = file; }

private:
    IDFile fFile;
};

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
        if (library) *library = nullptr;
        for (const auto& open : fOpen) {
            if (open->GetLibraryFile() == file) return Hand(open.get(), library);
        }
        if (file.IsEmpty() || !IsLibraryFile(file)) return kLibraryNotALibraryError;
        InterfacePtr<ILibrary> made(static_cast<ILibrary*>(CreateObject(kLibraryBoss, IID_ILIBRARY)));
        auto* concrete = dynamic_cast<Library*>(made.get());
        if (!concrete) return kFailure;
        concrete->SetFile(file);
        FileLocks::Hold(file);
        fOpen.push_back(made);
        return Hand(made.get(), library);
    }

    ErrorCode CreateLibrary(const IDFile& file, ILibrary** library) override
    {
        if (library) *library = nullptr;
        std::error_code error;
        if (file.IsEmpty() || std::filesystem::exists(file.GetPath(), error)) return kLibraryExistsError;
        {
            std::ofstream out(file.GetPath(), std::ios::binary);
            if (!out.write(kSignature.data(), kSignature.size())) return kFailure;
        }
        return OpenLibrary(file, library);
    }

    ErrorCode CloseLibrary(ILibrary* library) override
    {
        const auto found = std::find_if(fOpen.begin(), fOpen.end(),
                                        [library](const InterfacePtr<ILibrary>& open) { return open.get() == library; });
        if (!library || found == fOpen.end()) return kFailure;
        FileLocks::Release(library->GetLibraryFile());
        fOpen.erase(found);
        return kSuccess;
    }

    void CloseAll() override
    {
        while (!fOpen.empty()) CloseLibrary(fOpen.back().get());
    }

private:
    // One reference each, in opening order.
    std::vector<InterfacePtr<ILibrary>> fOpen;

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
REGISTER_HOST_IMPLEMENTATION(LibraryService, kLibraryServiceImpl)
REGISTER_HOST_IMPLEMENTATION(LibraryServiceProvider, kLibraryServiceProviderImpl)
