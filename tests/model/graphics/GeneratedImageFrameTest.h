#pragma once
// A document with one 200 by 100 graphic frame and a field of its own (an EAN-13 barcode field
// holding 590123412345 to begin with), for the images the
// plug-in makes from field content: what the frame shows, its labels, the files under the
// sandbox.

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ModelHostTest.h"
#include "TBGraphicUtils.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/FrameUtils.h"
#include "layout/IPageList.h"
#include "layout/ISwatchList.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

inline PMString Text(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

// Files of this process cannot grow past `bytes` while it lives: writes beyond fail part way,
// as on a full disk (a read-only folder would not stop a test run as root).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        fArmed = ::getrlimit(RLIMIT_FSIZE, &fSaved) == 0;
        if (!fArmed) return;
        fOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = fSaved;
        small.rlim_cur = bytes;
        fArmed = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &fSaved);
        std::signal(SIGXFSZ, fOldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Armed() const { return fArmed; }

private:
    rlimit fSaved{};
    void (*fOldHandler)(int) = SIG_DFL;
    bool fArmed = false;
};

class GeneratedImageFrameTest : public ModelHostTest {
protected:
    explicit GeneratedImageFrameTest(std::string prefix) : ModelHostTest(std::move(prefix)) {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fDocument = DocumentBuilder().Build();
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        fLayer = PageItemUtils::GetPageItemParent(UIDRef(DB(), pages->GetNthPageUID(0)));
        fFrame = FrameUtils::CreateSpline(fLayer, PMRect(0, 0, 200, 100));
        ASSERT_TRUE(fFrame.GetDataBase());
        // The folder generated images pass through lives there.
        IDFile roaming;
        ASSERT_TRUE(FileUtils::GetAppRoamingDataFolder(roaming));
        std::filesystem::create_directories(roaming.GetPath());
        Utils<ITBClassFactory> factory;
        // New definitions and fields come without a reference: the fixture takes one.
        fDefinition = factory->NewFieldDefinition();
        fDefinition->AddRef();
        fDefinition->SetName(Text("EAN"));
        fDefinition->SetType(ITBFieldDefinition::kBarcode);
        fDefinition->SetBarcodeType(kBarcodeEAN13);
        fField = factory->NewField();
        fField->AddRef();
        fField->SetFieldDefinition(fDefinition);
        SetData("590123412345");
    }
    void TearDown() override
    {
        if (fField) fField->Release();
        if (fDefinition) fDefinition->Release();
        ModelHostTest::TearDown();
    }

    IDataBase* DB() const { return fDocument.GetDataBase(); }
    void SetData(const std::string& data) { fField->SetFormattedContentAsOK(Text(data)); }
    std::string Dump() const { return DocumentDumper::Dump(fDocument); }

    UIDRef Content() const
    {
        UIDRef content;
        return TBGraphicUtils::GetContentUIDRef(fFrame, content) ? content : UIDRef::gNull;
    }
    std::string Label(const char* key) const
    {
        InterfacePtr<IScriptLabel> label(Content(), IID_ISCRIPTLABEL);
        return label ? label->GetTag(Text(key)).GetUTF8String() : "-";
    }
    // Every file under the sandbox, the roaming data folder included.
    std::set<std::string> Files() const
    {
        std::set<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(fSandbox))
            if (!entry.is_directory()) files.insert(entry.path().string());
        return files;
    }
    // The folders in the roaming data folder that others than the user may look into.
    std::vector<std::string> OpenFolders() const
    {
        IDFile roaming;
        FileUtils::GetAppRoamingDataFolder(roaming);
        std::vector<std::string> open;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(roaming.GetPath()))
            if (entry.is_directory() && (entry.status().permissions() & (std::filesystem::perms::group_all |
                                                                          std::filesystem::perms::others_all)) !=
                                            std::filesystem::perms::none)
                open.push_back(entry.path().string());
        return open;
    }

    UID AddSwatch(const char* name, int32 space, const std::vector<double>& components)
    {
        InterfacePtr<ICommand> colour(SwatchUtils::CreateNewColorCmd(DB(), Text(name), space, components));
        EXPECT_EQ(CmdUtils::ProcessCommand(colour), kSuccess);
        const UIDList made = colour->GetItemListReference();
        InterfacePtr<ICommand> add(SwatchUtils::CreateAddSwatchCmd(made));
        EXPECT_EQ(CmdUtils::ProcessCommand(add), kSuccess);
        return made.At(0);
    }

    UIDRef fDocument;
    UIDRef fLayer;
    UIDRef fFrame;
    ITBFieldDefinition* fDefinition = nullptr;
    ITBField* fField = nullptr;
};
