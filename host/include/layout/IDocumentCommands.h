#pragma once
// The document life cycle as the plug-ins reach it, on the utility boss:
// Utils<IDocumentCommands>()->Open(&doc, file). Each call goes to the DocumentManager.

#include "base/BaseTypes.h"
#include "base/IDFile.h"
#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class ICommand;
struct NewDocumentSettings;

class IDocumentCommands : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDOCUMENTCOMMANDS;

    // `settings` null: the defaults.
    virtual ErrorCode New(UIDRef* document, const NewDocumentSettings* settings = nullptr) = 0;
    virtual ErrorCode Open(UIDRef* document, const IDFile& file) = 0;
    // With kOpenCopy in `openFlags` the file opens as a new document of its own (see
    // DocumentManager::OpenDocumentAsCopy); other flags open it as Open does.
    static constexpr int32 kOpenCopy = 2;
    virtual ErrorCode Open(UIDRef* document, const IDFile& file, int32 uiFlags, int32 openFlags) = 0;
    virtual ErrorCode Save(const UIDRef& document) = 0;
    virtual ErrorCode SaveAs(const UIDRef& document, const IDFile& file) = 0;
    virtual ErrorCode Close(const UIDRef& document) = 0;

    // The same steps as commands (one reference for the caller), for callers that schedule
    // them or hold them in a compound command. None is undoable: a document's file and its
    // being open are no part of its history. `uiFlags` goes to the command's IID_IUIFLAGDATA.
    // The save-as command takes its document from its item list and its file from IFileData;
    // the close command holds its document in IUIDData (closing deletes the database).
    virtual ICommand* CreateSaveCommand(const UIDRef& document, int32 uiFlags) = 0;
    virtual ICommand* CreateSaveAsCommand() = 0;
    virtual ICommand* CreateCloseCommand(const UIDRef& document, int32 uiFlags) = 0;
    // Opens the file; on success the item list holds the document opened.
    virtual ICommand* CreateOpenCommand(const IDFile& file) = 0;
};
