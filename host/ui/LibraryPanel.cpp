// The object library panel's list (ILibraryPanelData): the shown library's assets, and
// adding page items to it.

#include "WidgetNotice.h"

#include "base/MemoryStream.h"
#include "libraries/ILibrary.h"
#include "libraries/ILibraryAsset.h"
#include "libraries/ILibraryAssetCollection.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/Utils.h"
#include "snippets/ISnippetExport.h"
#include "ui/IControlView.h"
#include "ui/ILibraryPanelData.h"
#include "ui/IStringListControlData.h"
#include "user/CAlert.h"

#include <string>

namespace {

class LibraryPanelData : public CPMUnknown<ILibraryPanelData> {
public:
    explicit LibraryPanelData(IPMUnknown* boss) : CPMUnknown<ILibraryPanelData>(boss) {}

    ILibrary* GetLibrary() const override { return fLibrary.get(); }

    void SetLibrary(ILibrary* library) override
    {
        if (library) library->AddRef();
        fLibrary.reset(library);
        ListAssets();
    }

    ErrorCode AddItems(const UIDList& items, const PMString& name) override
    {
        if (!fLibrary || items.IsEmpty()) return kFailure;
        if (fLibrary->IsLocked()) {
            // Refused before anything is written: the user learns why the asset is not there.
            PMString message("kHostLibraryLockedAlertKey");
            message.Translate();
            ReplaceFirst(message, "~1", fLibrary->GetName());
            message.SetTranslatable(kFalse);
            CAlert::ErrorAlert(message);
            return kLibraryLockedError;
        }
        Utils<ISnippetExport> exporter;
        if (!exporter) return kFailure;
        MemoryStream snippet;
        if (exporter->ExportToStream(&snippet, items) != kSuccess) return kFailure;
        InterfacePtr<ILibraryAssetCollection> assets(fLibrary, IID_ILIBRARYASSETCOLLECTION);
        if (!assets) return kFailure;
        const ErrorCode added = assets->AddAsset(name, snippet.GetBytes(), nullptr);
        if (added == kSuccess) ListAssets();
        return added;
    }

private:
    static void ReplaceFirst(PMString& text, const char* placeholder, const PMString& value)
    {
        std::string utf8 = text.GetUTF8String();
        const size_t at = utf8.find(placeholder);
        if (at == std::string::npos) return;
        utf8.replace(at, std::char_traits<char>::length(placeholder), value.GetUTF8String());
        text = PMString(utf8, PMString::kDontTranslateDuringCall);
    }

    void ListAssets()
    {
        InterfacePtr<IStringListControlData> entries(this, IID_ISTRINGLISTCONTROLDATA);
        if (!entries) return;
        entries->Clear(kFalse, kFalse);
        InterfacePtr<ILibraryAssetCollection> assets(fLibrary, IID_ILIBRARYASSETCOLLECTION);
        for (int32 i = 0; assets && i < assets->GetAssetCount(); ++i) {
            InterfacePtr<ILibraryAsset> asset(assets->QueryNthAsset(i));
            PMString name = asset ? asset->GetName() : PMString();
            name.SetTranslatable(kFalse);
            entries->AddString(name, IStringListControlData::kEnd, kFalse, kFalse);
        }
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        if (view) view->Invalidate();
        TellWidgetObservers(this, kListChangedMessage, IID_ISTRINGLISTCONTROLDATA, this);
    }

    InterfacePtr<ILibrary> fLibrary;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(LibraryPanelData, kLibraryPanelDataImpl)
