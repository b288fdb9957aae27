/*
 * Sets up a new data source over a delimited text file in two steps that share fChosenName.
 * PrepareNewDataSource settles which file is meant and whether it opens; ConfigureNewDataSource
 * turns that file's header line into field definitions and, for a file the user picked, saves the
 * project. Both steps reach the same TBFileDataProvider through the boss, so the path set in the
 * first is the one read in the second. The first must run before the second, because it clears or
 * sets the name that decides whether a save follows.
 */
#include "TBFileUIDataProvider.h"

#include "ITBCommands.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecordList.h"
#include "TBFileDataProvider.h"
#include "TBFileProviderID.h"
#include "TBRecordTableBuilder.h"
#include "objectmodel/InterfaceFactory.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"
#include "user/SDKFileOpenChooser.h"

#include <exception>
#include <string>

REGISTER_IMPLEMENTATION(TBFileUIDataProvider, kTBFileUIDataProviderImpl)

namespace {

PMString UntranslatableUI(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

}  // namespace

bool TBFileUIDataProvider::SaveUnderChosenName(PMString& error)
{
    Utils<ITBCommands> commands;
    UIDRef project = ::GetUIDRef(this);
    InterfacePtr<ICommand> save(commands ? commands->QueryTBSaveProjectCmd(project, fChosenName, 0) : nullptr);
    if (save && commands->ProcessCommand(save, kFalse, &error) == kSuccess) return true;
    // The command's own text is kept if it gave one; this fills in when there is none, as when no
    // command could be made.
    if (error.IsEmpty()) error = UntranslatableUI("The data source \"" + fChosenName.GetUTF8String() + "\" cannot be saved");
    error.SetTranslatable(kFalse);
    return false;
}

TBFileUIDataProvider::TBFileUIDataProvider(IPMUnknown* boss) : TBCUIDataProvider(boss) {}

int32 TBFileUIDataProvider::PrepareNewDataSource()
{
    InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
    // CheckReadable and ReadHeader belong to the concrete class, not the interface; a boss with
    // another kind of provider gives null here and 6 without a message.
    auto* file = dynamic_cast<TBFileDataProvider*>(provider.get());
    if (!file) return 6;
    // Cleared before the specifier is tested, so a name left from an earlier call cannot make the
    // next step save a data source whose file the caller named.
    fChosenName = PMString();
    if (file->GetSpecifier().IsEmpty()) {
        SDKFileOpenChooser chooser;
        chooser.SetTitle(UntranslatableUI("Choose the delimited text file of the new data source"));
        chooser.ShowDialog();
        if (!chooser.IsChosen()) return 4;
        const IDFile chosen = chooser.GetIDFile();
        file->SetSpecifier(FileUtils::SysFileToPMString(chosen));
        // The stem drops the folder and the last extension only: "/data/prices.2.csv" gives
        // "prices.2".
        fChosenName = UntranslatableUI(chosen.GetPath().stem().string());
    }
    PMString error;
    if (file->CheckReadable(error)) return 0;
    return RefuseNewDataSource(file, error);
}

int32 TBFileUIDataProvider::ConfigureNewDataSource()
{
    InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
    InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    auto* file = dynamic_cast<TBFileDataProvider*>(provider.get());
    if (!file || !definitions || !records) return 6;
    PMString error;
    try {
        // The header alone: the rows are read by the first load, which reports their faults.
        std::vector<std::string> names;
        if (!file->ReadHeader(names, error)) return RefuseNewDataSource(file, error);
        std::vector<PMString> header;
        for (const std::string& name : names) header.push_back(UntranslatableUI(name));
        // Only the header: no record is appended to the project's (empty) list.
        TBRecordTableBuilder builder(std::move(header), file->KeyFields());
        // Asked before EmptyList, so a refusal here leaves the existing definitions as they were.
        if (!builder.CanDeliver(error)) return RefuseNewDataSource(file, error);
        definitions->EmptyList();
        if (!builder.Deliver(records, definitions, error)) return RefuseNewDataSource(file, error);
        if (!fChosenName.IsEmpty() && !SaveUnderChosenName(error)) return RefuseNewDataSource(file, error);
    } catch (const std::exception& failure) {
        error = file->GetSpecifier();
        error.Append(UntranslatableUI(std::string(": the fields cannot be made: ") + failure.what()));
        error.SetTranslatable(kFalse);
        return RefuseNewDataSource(file, error);
    }
    return 0;
}
