#pragma once
// The records fixture, frame-based, with an Asset field naming each record's asset, an asset
// folder of snippet files and a bank file of the test's own; helpers write and touch asset
// files, run a synchronisation and count the items on the spreads.

#include "VersionRecordsFixture.h"

#include "base/AFile.h"
#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IHierarchy.h"
#include "layout/ISpreadList.h"
#include "layout/PageItemCommandUtils.h"
#include "snippets/ISnippetExport.h"
#include "user/HeadlessUser.h"

#include <filesystem>
#include <string>

class AssetVersionsTest : public VersionRecordsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(VersionRecordsTest::SetUp());
        InterfacePtr<ITBFieldDefinitionList> list(fProject, IID_ITBFIELDDEFINITIONLIST);
        ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
        definition->SetName(PMString("Asset"));
        list->Append(definition);
        fFolder = std::filesystem::path(fSandbox) / "assets";
        std::filesystem::create_directories(fFolder);
        Data()->SetAssetField(PMString("Asset"));
        Data()->SetAssetPath(PMString(fFolder.string().c_str()));
        Data()->GetAssetBank().SetLibraryAssetFile(std::filesystem::path(fSandbox) / "bank");
        HeadlessUser::Get().ClearRecord();
    }
    void TearDown() override
    {
        HeadlessUser::Get().SetModifierKeys(0);
        VersionRecordsTest::TearDown();
    }

    // A record of a version at a page (1 unless given) and position, with its asset.
    void AddWithAsset(const char* key, const char* version, const char* position, const char* asset,
                      const char* page = "1")
    {
        ITBRecord* record = Add({key, key, version, page, position});
        auto* field = new TBField(PMString("Asset"), PMString(asset));
        InterfacePtr<ITBFieldDefinitionList> list(fProject, IID_ITBFIELDDEFINITIONLIST);
        field->SetFieldDefinition(list->GetByName(PMString("Asset")));
        record->AddField(field);
        record->CreateRegularFieldsFormattedContent();
    }
    // The asset's snippet file: one frame, made and exported, then deleted again.
    void WriteAsset(const char* name)
    {
        const UIDRef frame = PageItemOnFirstPage();
        {
            InterfacePtr<IPMStream> file(StreamUtil::CreateFileStreamWrite(fFolder / (std::string(name) + ".tzsnip")));
            ASSERT_EQ(Utils<ISnippetExport>()->ExportToStream(file, UIDList(frame)), kSuccess);
        }
        InterfacePtr<ICommand> remove(PageItemCommandUtils::CreateDeleteCmd(UIDList(frame)));
        ASSERT_EQ(CmdUtils::ProcessCommand(remove), kSuccess);
    }
    void Touch(const char* name)
    {
        AFile file(IDFile(fFolder / (std::string(name) + ".tzsnip")));
        IDTime time;
        ASSERT_TRUE(file.GetAttribute(AFile::kModificationTime, time));
        ASSERT_TRUE(file.SetAttribute(AFile::kModificationTime, IDTime(time.GetTime() + 10000000)));
    }
    // The run's result and the alerts it showed ("info: text" or "error: text").
    std::string Sync()
    {
        HeadlessUser::Get().ClearRecord();
        const bool16 result = fVersions->SynchronizeAssetBank(PMString());
        std::string shown = result ? "1" : "0";
        for (const UserEvent& alert : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            shown += " [" + alert.fAction + "] " + alert.fText.GetUTF8String();
        return shown;
    }
    int32 ItemsOnSpreads() const
    {
        UIDList all(fDocument.GetDataBase());
        InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
        for (int32 i = 0; i < spreads->GetSpreadCount(); ++i) {
            InterfacePtr<IHierarchy> spread(fDocument.GetDataBase(), spreads->GetNthSpreadUID(i), IID_IHIERARCHY);
            spread->GetDescendents(&all, IID_IPAGEITEMLOCK);
        }
        return all.Length();
    }

    std::filesystem::path fFolder;
};
