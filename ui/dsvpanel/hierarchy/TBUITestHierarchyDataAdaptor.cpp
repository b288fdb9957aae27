// The folder adaptor of the hierarchy browser: every column lists one folder, its
// sub-folders first (in the order the file system gives them, each opening into the next
// column), then its files (sorted without regard to case, hidden ones left out). The first
// column lists the root folder named in the widget's string data, by default the user's
// documents folder.

#include "ITBFileUtils.h"
#include "ITBUIHierarchyData.h"
#include "TBID.h"
#include "TBUIID.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "ui/UIIDs.h"

namespace {

constexpr WidgetID kHierarchyAdaptorScrollBarID{0x8cc05};

WideString HierarchyWide(const PMString& text) { return WideString(text); }

class TBUITestHierarchyDataAdaptor : public CPMUnknown<ITBUIHierarchyDataAdaptor> {
public:
    explicit TBUITestHierarchyDataAdaptor(IPMUnknown* boss) : CPMUnknown<ITBUIHierarchyDataAdaptor>(boss) {}

    int32 FillLevel(ITBUIHierarchyData::LevelMember* parent, ITBUIHierarchyData::Level* level, PMString&) override
    {
        Utils<ITBFileUtils> files;
        if (!level || !files) return 0;
        const PMString path = parent ? PMString(parent->GetPath()) : RootFolder(files.get());
        IDFile folder;
        // A folder that is gone gives an empty column.
        if (!FileUtils::PMStringToIDFile(path, folder)) return 0;
        K2Vector<PMString> names;
        K2Vector<IDFile> folders;
        files->GetFolderList(folder, names, kFalse);
        files->GetFolderList(folder, folders);
        for (size_t i = 0; i < names.size(); ++i) {
            // The member opens the folder as it is on disk; the label is the name in NFC.
            const PMString opened = i < folders.size() && names.size() == folders.size()
                                        ? FileUtils::SysFileToPMString(folders[i])
                                        : Joined(files.get(), path, names[i]);
            level->AddMember(new ITBUIHierarchyData::LevelMember(HierarchyWide(opened), HierarchyWide(names[i]), kTrue));
        }
        names.clear();
        files->GetFileList(folder, names, kFalse);
        for (const PMString& name : names)
            level->AddMember(new ITBUIHierarchyData::LevelMember(HierarchyWide(Joined(files.get(), path, name)),
                                                                 HierarchyWide(name), kFalse));
        return 0;
    }

    WidgetID GetScrollBarWidgetID() const override { return kHierarchyAdaptorScrollBarID; }

    void MemberSelected(ITBUIHierarchyData::LevelMember*) override {}

    int32 PopulateRoot(PMString& errorText) override
    {
        InterfacePtr<ITBUIHierarchyData> data(this, IID_ITBUIHIERARCHYDATA);
        if (!data || data->GetLevelCount() > 0) return 0;
        int32 error = 0;
        data->AddLevelFromAdaptor(nullptr, nullptr, error, errorText);
        return error;
    }

private:
    PMString RootFolder(ITBFileUtils* files) const
    {
        InterfacePtr<IStringData> root(this, IID_ISTRINGDATA);
        if (root && !root->Get().IsEmpty()) return root->Get();
        return files->GetUserDocumentsFolder();
    }
    static PMString Joined(ITBFileUtils* files, PMString folder, const PMString& name)
    {
        files->BuildPath(name, folder);
        return folder;
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBUITestHierarchyDataAdaptor, kTBUIHierarchyDataAdaptorImpl)
