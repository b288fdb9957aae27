/*
 * Finds, opens and closes asset libraries through the host's library service, looks up their
 * assets, keeps a Y/N mark in a library's data and replaces separators in names. Lookups by name
 * or file share Find, which walks the libraries the service lists. What a Query method returns
 * carries a reference that the caller must give back; null stands for not found and for a missing
 * service or interface alike.
 */
#include "ITBLibraryUtils.h"

#include "TBID.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/WideString.h"
#include "commands/ErrorUtils.h"
#include "libraries/ILibrary.h"
#include "libraries/ILibraryAssetCollection.h"
#include "libraries/ILibraryData.h"
#include "libraries/ILibraryService.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ServiceRegistry.h"

#include <string>

// Holds no state of its own: every lookup asks the service or the library again, so there is no
// cached list to keep up to date.
class TBLibraryUtils : public CPMUnknown<ITBLibraryUtils> {
public:
    explicit TBLibraryUtils(IPMUnknown* boss) : CPMUnknown<ITBLibraryUtils>(boss) {}

    int16 GetOvtarLibrary(ILibrary* library) const override
    {
        InterfacePtr<ILibraryData> data(library, IID_ILIBRARYDATA);
        if (!data) return 0;
        // A library that was never marked reads as "N" through the default, and so gives 0.
        return data->GetValue(MarkKey(), PMString("N")) == PMString("Y") ? 1 : 0;
    }

    // The result tells whether the mark was stored, not what it is: clearing it with flag 0 also
    // returns 1. Any flag other than 1 stores "N".
    int16 SetOvtarLibrary(ILibrary* library, int16 flag) const override
    {
        InterfacePtr<ILibraryData> data(library, IID_ILIBRARYDATA);
        if (!data) return 0;
        const PMString value(flag == 1 ? "Y" : "N");
        data->SetValue(MarkKey(), value);
        // Reading the value back is the check that the write took effect.
        return data->GetValue(MarkKey(), PMString()) == value ? 1 : 0;
    }

    ILibrary* QueryLibraryByName(const PMString& name) const override
    {
        return Find([&](ILibrary* library) { return library->GetName().IsEqual(name, false); });
    }

    ILibrary* QueryLibraryByIDFile(const IDFile& file) const override
    {
        return Find([&](ILibrary* library) { return library->GetLibraryFile() == file; });
    }

    ILibraryService* QueryLibraryService() const override
    {
        InterfacePtr<IK2ServiceProvider> provider(ServiceRegistry::Get().QueryDefaultServiceProvider(kLibraryService));
        // The provider is released on return; the service pointer keeps the reference
        // QueryInterface took for the caller.
        return provider ? static_cast<ILibraryService*>(provider->QueryInterface(IID_ILIBRARYSERVICE)) : nullptr;
    }

    int16 IsLibraryAvailable(const PMString& name) const override
    {
        // The reference from the lookup is held by the InterfacePtr and released on return, so
        // asking leaves no library held.
        InterfacePtr<ILibrary> library(QueryLibraryByName(name));
        return library ? 1 : 0;
    }

    int16 IsLibraryAssetAvailable(const PMString& libraryName, const PMString& assetName) const override
    {
        InterfacePtr<ILibrary> library(QueryLibraryByName(libraryName));
        if (!library) return 0;
        ILibraryAsset* asset = QueryLibraryAssetByName(library, assetName);
        if (!asset) return 0;
        // The asset came back as a raw pointer, so its reference has to be released by hand here.
        ReleaseLibraryAsset(asset);
        return 1;
    }

    ILibraryAsset* QueryLibraryAssetByName(ILibrary* library, const PMString& name) const override
    {
        InterfacePtr<ILibraryAssetCollection> assets(library, IID_ILIBRARYASSETCOLLECTION);
        if (!assets) return nullptr;
        for (int32 i = 0; i < assets->GetAssetCount(); ++i) {
            InterfacePtr<ILibraryAsset> asset(assets->QueryNthAsset(i));
            if (!asset) return nullptr;
            // forget() hands the reference to the caller; without it the InterfacePtr would
            // release the asset on the way out. The first match wins when several assets share a
            // name.
            if (asset->GetName().IsEqual(name, false)) return asset.forget();
        }
        return nullptr;
    }

    ILibraryAsset* QueryLibraryAssetByAssetID(ILibrary* library, LibraryAssetID id) const override
    {
        InterfacePtr<ILibraryAssetCollection> assets(library, IID_ILIBRARYASSETCOLLECTION);
        return assets ? assets->QueryAsset(id) : nullptr;
    }

    void ReleaseLibraryAsset(ILibraryAsset* asset) const override
    {
        if (asset) asset->Release();
    }

    void ReleaseLibrary(ILibrary* library) const override
    {
        if (library) library->Release();
    }

    ILibrary* OpenLibrary(const PMString& path) const override
    {
        IDFile file;
        // A path that cannot be turned into a file gives null, just as a failed open does.
        if (!FileUtils::PMStringToIDFile(path, file)) return nullptr;
        return OpenLibrary(file);
    }

    ILibrary* OpenLibrary(const IDFile& file) const override
    {
        InterfacePtr<ILibraryService> service(QueryLibraryService());
        if (!service) return nullptr;
        ILibrary* library = nullptr;
        if (service->OpenLibrary(file, &library) != kSuccess) {
            // The failure is reported by the null return alone; the global error code is reset so
            // that it does not linger and affect later commands.
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            return nullptr;
        }
        return library;
    }

    // Unlike OpenLibrary, this hands the service's error code back, though the global one is reset
    // in the same way. The caller's own reference is not released here; ReleaseLibrary does that.
    int32 CloseLibrary(ILibrary* library) const override
    {
        InterfacePtr<ILibraryService> service(QueryLibraryService());
        if (!service) return kFailure;
        const ErrorCode result = service->CloseLibrary(library);
        if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }

    // Works unit by unit and changes `name` in place: "A/B:C" becomes "A[fs]B[cn]C". The codes
    // contain none of the three separators, so a second pass changes nothing.
    void MangleLIbraryName(PMString& name) const override
    {
        std::u16string mangled;
        for (const char16_t unit : name.Units()) {
            if (unit == u':')
                mangled += u"[cn]";
            else if (unit == u'\\')
                mangled += u"[bs]";
            else if (unit == u'/')
                mangled += u"[fs]";
            else
                mangled += unit;
        }
        // Saved first, because assigning the new string replaces the flag along with the text.
        const bool translatable = name.IsTranslatable();
        name = PMString(WideString(mangled));
        name.SetTranslatable(translatable ? kTrue : kFalse);
    }

private:
    static PMString MarkKey()
    {
        // One key serves both reading and writing the mark; it is flagged as not to be translated,
        // so that it stays the same in every interface language.
        return PMString("0x53500kTBLibraryPrefKey", PMString::kDontTranslateDuringCall);
    }

    // The first open library `matches` takes, with one reference for the caller.
    template <class Match>
    ILibrary* Find(Match matches) const
    {
        InterfacePtr<ILibraryService> service(QueryLibraryService());
        if (!service) return nullptr;
        for (int32 i = 0; i < service->GetLibraryCount(); ++i) {
            InterfacePtr<ILibrary> library(service->QueryNthLibrary(i));
            if (!library) return nullptr;
            // `matches` sees a borrowed pointer; the reference moves to the caller only for the
            // library it accepts, and the others are released as the loop goes on.
            if (matches(library.get())) return library.forget();
        }
        return nullptr;
    }
};

// Ties the class to its implementation ID, through which the object model creates it.
REGISTER_IMPLEMENTATION(TBLibraryUtils, kTBLibraryUtilsImpl)
