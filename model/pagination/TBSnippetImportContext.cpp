#include "TBSnippetImportContext.h"

#include "ITBCommands.h"
#include "ITBTextUtils.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/IDocumentCommands.h"
#include "layout/IGeometryFacade.h"
#include "layout/NewDocumentSettings.h"
#include "layout/PageCommandUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "snippets/ISnippetImport.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

bool SnippetContextFileExists(const IDFile& file)
{
    std::error_code error;
    return !file.IsEmpty() && std::filesystem::is_regular_file(file.GetPath(), error);
}

// A failed host step: its code, the host's global error code set back for the next one.
[[noreturn]] void ThrowSnippetContextHostError(ErrorCode code)
{
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    throw TBError(static_cast<int32>(code));
}

// A host command that failed: the host's text when it gave one, the cancel code as itself.
[[noreturn]] void ThrowSnippetContextCommandFailure(ErrorCode code, int32 line)
{
    const PMString text = ErrorUtils::PMGetGlobalErrorString();
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    if (code == 2) throw TBError(2);
    if (text.IsEmpty()) throw TBError(__FILE__, line);
    throw TBError(kTBMessageErr, text);
}

}  // namespace

TBSnippetImportContext::TBSnippetImportContext(IPMUnknown* boss) : CPMUnknown<ITBSnippetImportContext>(boss) {}

TBSnippetImportContext::~TBSnippetImportContext()
{
    // The scratch spread goes with everything still on it; a caller's document gets back what
    // it had.
    DeleteSpread();
    if (!fCloseDocument) {
        try {
            DeleteItems();
        } catch (const TBError&) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        }
    }
    if (fCloseDocument) {
        Utils<IDocumentCommands> documents;
        if (documents && fDocument.GetDataBase()) documents->Close(fDocument);
    }
}

void TBSnippetImportContext::CreateScratchSpread(const UIDRef& document)
{
    InterfacePtr<ICommand> command(
        PageCommandUtils::CreateNewMasterSpreadCmd(document, 4, PMString("QJ", PMString::kDontTranslateDuringCall),
                                                   PMString("SnippetImport", PMString::kDontTranslateDuringCall)));
    if (!command) throw TBError(__FILE__, __LINE__);
    if (const ErrorCode code = CmdUtils::ProcessCommand(command.get()); code != kSuccess)
        ThrowSnippetContextCommandFailure(code, __LINE__);
    if (command->GetItemListReference().Length() < 1) throw TBError(__FILE__, __LINE__);
    fScratchSpread = command->GetItemListReference().GetRef(0);
}

void TBSnippetImportContext::PrePlaceSnippet(const UIDRef& document)
{
    if (!fScratchSpread.GetDataBase()) CreateScratchSpread(document);
}

void TBSnippetImportContext::PlaceSnippetInDocument(IPMStream* stream)
{
    Utils<ISnippetImport> importer;
    if (!stream || !importer || !fScratchSpread.GetDataBase()) throw TBError(__FILE__, __LINE__);
    UIDList imported(fScratchSpread.GetDataBase());
    CmdUtils::SequencePtr sequence;
    const ErrorCode code =
        importer->ImportFromStream(stream, fScratchSpread, kSnippetImportPolicy, nullptr, nullptr, &imported);
    if (code != kSuccess) ThrowSnippetContextCommandFailure(code, __LINE__);
    // Only what this import brought: the items of an earlier import stay the caller's to
    // delete or keep.
    fItems = imported;
    fImported = imported;
}

void TBSnippetImportContext::DeleteSpread()
{
    if (!fScratchSpread.GetDataBase()) return;
    InterfacePtr<ICommand> command(PageCommandUtils::CreateDeleteSpreadCmd(UIDList(fScratchSpread)));
    if (!command) return;
    if (CmdUtils::ProcessCommand(command.get()) != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return;
    }
    fScratchSpread = UIDRef();
    fItems = UIDList();
}

void TBSnippetImportContext::CreateScratchDocument()
{
    Utils<IDocumentCommands> documents;
    if (!documents) throw TBError(__FILE__, __LINE__);
    NewDocumentSettings settings;
    settings.fPageWidth = 15000.0;
    settings.fPageHeight = 15000.0;
    settings.fMarginLeft = settings.fMarginTop = settings.fMarginRight = settings.fMarginBottom = 0.0;
    UIDRef made;
    if (const ErrorCode code = documents->New(&made, &settings); code != kSuccess) ThrowSnippetContextHostError(code);
    if (!made.GetDataBase()) throw TBError(2);
    fDocument = made;
    fCloseDocument = true;
}

void TBSnippetImportContext::DeleteItems()
{
    if (fItems.IsEmpty() || !fItems.GetDataBase()) return;
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> remove(commands ? commands->QueryDeleteCmd(fItems) : nullptr);
    if (!remove) throw TBError(__FILE__, __LINE__);
    if (const ErrorCode code = commands->ProcessCommand(remove); code != kSuccess) ThrowSnippetContextHostError(code);
    fItems = UIDList();
}

TBError TBSnippetImportContext::ImportSnippet(const PMString& path, ITBProductGroupWrapper* wrapper, PMRect& bounds,
                                              const UIDRef& document)
{
    try {
        // Nothing to import is no measurement of nothing.
        if (path.IsEmpty()) throw TBError(__FILE__, __LINE__);
        if (document.GetDataBase()) {
            if (fCloseDocument && fDocument.GetDataBase()) throw TBError(__FILE__, __LINE__);
            if (fDocument.GetDataBase() && !(fDocument == document)) throw TBError(__FILE__, __LINE__);
            fDocument = document;
            fCloseDocument = false;
        } else if (!fDocument.GetDataBase()) {
            CreateScratchDocument();
        }
        // The same snippet again is measured where it lies.
        if (!(path == fLastSnippetName) || fItems.IsEmpty()) {
            DeleteItems();
            fLastSnippetName = PMString();
            IDFile file;
            FileUtils::PMStringToIDFile(path, file);
            InterfacePtr<IPMStream> stream(
                SnippetContextFileExists(file) ? StreamUtil::CreateFileStreamRead(file.GetPath()) : nullptr);
            if (!stream.get()) throw TBError(kTBSnippetFileErr, path);
            PrePlaceSnippet(fDocument);
            PlaceSnippetInDocument(stream.get());
            fLastSnippetName = path;
        }
        // Filling the items with the wrapper's records belongs to the pagination, which this
        // build does not hold: a snippet without fields measures the same either way.
        Utils<ITBTextUtils> textUtils;
        K2Vector<PMString> names;
        K2Vector<int32> pages;
        K2Vector<PMRect> fieldBounds;
        if (wrapper && textUtils && textUtils->GetFields2(fItems, names, pages, fieldBounds) == kSuccess &&
            !names.empty())
            throw TBError(kTBCmdNotAvailableYetErr, PMString("Populate"));
        Utils<IGeometryFacade> geometry;
        if (!geometry) throw TBError(__FILE__, __LINE__);
        bounds = geometry->GetItemsBounds(fItems, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
        return TBError(0);
    } catch (const TBError& failure) {
        return failure;
    }
}

TBError TBSnippetImportContext::ImportFileAndExtractText(const IDFile& file, WideString& text)
{
    try {
        if (!SnippetContextFileExists(file)) throw TBError(kTBSnippetFileErr, FileUtils::SysFileToPMString(file));
        if (!fDocument.GetDataBase()) CreateScratchDocument();
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> import(commands ? commands->QueryImportFileCmd(fDocument.GetDataBase(), file,
                                                                              K2::kSuppressUI, 1, 0, 0, kInvalidUID)
                                               : nullptr);
        if (!import) throw TBError(__FILE__, __LINE__);
        if (const ErrorCode code = commands->ProcessCommand(import); code != kSuccess)
            ThrowSnippetContextHostError(code);
        const UIDList& items = import->GetItemListReference();
        if (items.Length() != 1) throw TBError(1);
        InterfacePtr<ITextModel> story(items.GetRef(0), IID_ITEXTMODEL);
        if (!story) throw TBError(1);
        // The story's final paragraph mark is the host's, not the file's.
        text = story->GetText(0, std::max(story->TotalLength() - 1, 0));
        return TBError(0);
    } catch (const TBError& failure) {
        return failure;
    }
}

TBError TBSnippetImportContext::ImportSnippet(IPMStream* stream, const UIDRef& parent)
{
    UIDList placed(parent.GetDataBase());
    return ImportSnippetIntoPosition(stream, parent, nullptr, nullptr, placed, PMRect::kTopLeft);
}

TBError TBSnippetImportContext::ImportSnippetIntoPosition(IPMStream* stream, const UIDRef& parent, PMPoint* position,
                                                          ITBPaginationPageItemAttributes* attributes, UIDList& placed,
                                                          PMRect::PointIndex anchor)
{
    placed = UIDList(parent.GetDataBase());
    try {
        if (attributes) throw TBError(kTBCmdNotAvailableYetErr, PMString("ImportSnippetIntoPosition"));
        Utils<ISnippetImport> importer;
        if (!stream || !parent.GetDataBase() || !importer) throw TBError(__FILE__, __LINE__);
        UIDList imported(parent.GetDataBase());
        const ErrorCode code =
            position ? importer->ImportFromStreamAt(stream, parent, *position, anchor, &imported)
                     : importer->ImportFromStream(stream, parent, kSnippetImportPolicy, nullptr, nullptr, &imported);
        if (code != kSuccess) ThrowSnippetContextHostError(code);
        fImported = imported;
        placed = imported;
        return TBError(0);
    } catch (const TBError& failure) {
        return failure;
    }
}

TBError TBSnippetImportContext::ImportScratchRule(IPMStream* stream)
{
    try {
        // The scratch area is the context's own document; one of the caller's is not scratch.
        if (fDocument.GetDataBase() && !fCloseDocument) throw TBError(__FILE__, __LINE__);
        if (!fDocument.GetDataBase()) CreateScratchDocument();
        PrePlaceSnippet(fDocument);
        PlaceSnippetInDocument(stream);
        return TBError(0);
    } catch (const TBError& failure) {
        return failure;
    }
}

REGISTER_IMPLEMENTATION(TBSnippetImportContext, kTBSnippetImportContextImpl)
