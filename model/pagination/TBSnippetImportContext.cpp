/*
 * Imports snippets and library items onto a scratch master spread, then populates, scales, groups,
 * anchors or moves what arrived. The steps share state: fDocument is the working document,
 * fScratchSpread receives the imports and fItems names the items the next step acts on, so an
 * import has to come before the steps that use its items. Inner steps throw TBError, and the
 * methods that return a TBError catch it and hand it back as a value. Items still on the scratch
 * spread are removed with it, while items moved or anchored elsewhere stay in the document.
 */
#include "TBSnippetImportContext.h"

#include "ITBCommands.h"
#include "ITBDebugUtils.h"
#include "ITBField.h"
#include "ITBGraphicUtils.h"
#include "ITBImageFieldImport.h"
#include "ITBLibraryUtils.h"
#include "ITBPageItemData.h"
#include "ITBPaginationOptions.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBProductStyle.h"
#include "ITBRuleData.h"
#include "ITBTextUtils.h"
#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBProjectRecordHelper.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/DBUtils.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/IDocumentCommands.h"
#include "layout/IDocumentLayer.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IHierarchyCmdData.h"
#include "layout/ILayerList.h"
#include "layout/ILayerPrefs.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadLayer.h"
#include "layout/ITransformFacade.h"
#include "layout/NewDocumentSettings.h"
#include "layout/PageCommandUtils.h"
#include "libraries/ILibrary.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "snippets/ISnippetImport.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"
#include "text/TextScrap.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <boost/make_shared.hpp>
#include <system_error>

namespace {

// Alignment passes before the context gives up on items that do not move as asked (a
// locked item, a host that rounds): the first pass moves, the rest only mend a residue.
constexpr int32 kMaxAlignPasses = 4;
// Compared with each axis on its own. An exact comparison with zero could fail on floating-point
// residue after a correct move, and AlignItems would then spend its passes on nothing.
constexpr double kAlignTolerance = 1e-8;

// True only for a regular file, so a folder with the right name is refused like a missing one. The
// error_code overload turns a file system failure into false instead of an exception.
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
    // The text is fetched before the code is set back to success, so that the reset cannot take
    // the message with it.
    const PMString text = ErrorUtils::PMGetGlobalErrorString();
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    if (Utils<ITBDebugUtils> debug; debug && debug->IsLogging())
        debug->SuperLog(ITBDebugUtils::kLogError,
                        "TBSnippetImportContext command execution failed at line %ld with error '%s'\r\n",
                        static_cast<long>(line), text.GetUTF8String().c_str());
    // The order of these tests decides what the caller sees. Code 2 stays 2 even when the host
    // left a text, a failure without text is reported by file and line, and any other failure
    // carries the host's text under kTBMessageErr, which drops the numeric code.
    if (code == 2) throw TBError(2);
    if (text.IsEmpty()) throw TBError(__FILE__, line);
    throw TBError(kTBMessageErr, text);
}

// A failed move: the host's text as the message, whatever the code.
[[noreturn]] void ThrowSnippetContextMoveFailure()
{
    const PMString text = ErrorUtils::PMGetGlobalErrorString();
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    throw TBError(kTBMessageErr, text);
}

// Runs one command of a larger sequence and throws when it is null or fails. The line comes from
// the caller, so the report points at the step that failed and not at this helper.
void ProcessOrReport(ICommand* command, int32 line)
{
    Utils<ITBCommands> commands;
    if (!command || !commands) throw TBError(__FILE__, line);
    if (const ErrorCode code = commands->ProcessCommand(command); code != kSuccess)
        ThrowSnippetContextCommandFailure(code, line);
}

// Turns a database into its document by way of the root UID, and throws when the database is null
// or its root is not a document. Callers can therefore use the result without testing it.
UIDRef RootDocument(IDataBase* db)
{
    if (!db) throw TBError(__FILE__, __LINE__);
    const UIDRef root(db, db->GetRootUID());
    if (!InterfacePtr<IDocument>(root, IID_IDOCUMENT)) throw TBError(__FILE__, __LINE__);
    return root;
}

// The joint bounds of all the items in pasteboard coordinates, the one system in which items,
// pages and spreads can be compared and offsets subtracted. AlignItems, ScaleSnippet and
// PopulateAndMoveIntoPosition rely on both bounds helpers using the same coordinates and the same
// kind of bounds.
PMRect FacadeBounds(const UIDList& items)
{
    Utils<IGeometryFacade> geometry;
    if (!geometry) throw TBError(__FILE__, __LINE__);
    return geometry->GetItemsBounds(items, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
}

// Also used with a page or a spread as the item, to find the place that the snippet is to be
// aligned to.
PMRect ItemBounds(const UIDRef& item)
{
    Utils<IGeometryFacade> geometry;
    if (!geometry) throw TBError(__FILE__, __LINE__);
    return geometry->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
}

// Reads the paste-remembers-layers preference from the session's workspace. MoveToSpread uses it
// to choose between an item's own layer and the active one, and missing preferences are an error
// rather than a default.
bool16 LayerPreferenceKeepsLayers()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ILayerPrefs> prefs(workspace, IID_ILAYERPREFS);
    if (!prefs) throw TBError(__FILE__, __LINE__);
    return prefs->GetPasteRemembersLayers();
}

}  // namespace

// Collects UIDs in the order of the walk and returns kTrue each time, so the walk runs to its end.
// A null item is passed over.
bool16 TBSnippetImportContextItemManipulator::ManipulateItem(IHierarchy* item)
{
    if (item) fItems.Append(::GetUID(item));
    return kTrue;
}

// Accepts a spread layer only when it belongs to a real document layer. The pages layer is refused
// because its children are the pages themselves, which would otherwise be collected as if the
// snippet had brought them.
bool16 TBSnippetImportContextItemManipulatorLayerMask::AcceptLayer(IPMUnknown* spreadLayer) const
{
    InterfacePtr<ISpreadLayer> layer(spreadLayer, IID_ISPREADLAYER);
    if (!layer || layer->IsPagesLayer() || !layer->GetDocLayerUID().IsValid()) return kFalse;
    IDataBase* db = ::GetDataBase(spreadLayer);
    return InterfacePtr<IDocumentLayer>(db, layer->GetDocLayerUID(), IID_IDOCUMENTLAYER) ? kTrue : kFalse;
}

// Applies the picture options again to an item that is tied to a project record. An item without
// page item data, or whose record cannot be initialised, is skipped with kTrue, because kFalse
// would end the walk for all the items after it.
bool16 TBSnippetImportContextReapplyPictureOptionsItemManipulator::ManipulateItem(IHierarchy* item)
{
    InterfacePtr<ITBPageItemData> data(item, IID_ITBPAGEITEMDATA);
    if (!data) return kTrue;
    TBProjectRecordHelper helper;
    if (!helper.Initialise(data->GetProjectName(), data->GetUniqueIdentifier(), data->GetFieldName(), 0)) return kTrue;
    Utils<ITBGraphicUtils> graphics;
    Utils<ITBImageFieldImport> images;
    UIDRef content;
    const UIDRef frame = ::GetUIDRef(item);
    // The options are applied only when the frame yields a content reference, so a frame without
    // content is left alone.
    if (graphics && images && graphics->GetContentUIDRef(frame, content))
        images->ApplyPictureOptions(helper.GetRecord(), helper.GetField(), frame, content,
                                    static_cast<ITBImageFieldImport::eApplyPictureOptionsContext>(0), nullptr);
    return kTrue;
}

TBSnippetImportContext::TBSnippetImportContext(IPMUnknown* boss) : CPMUnknown<ITBSnippetImportContext>(boss) {}

// Cleans up in a fixed order: forget references into databases that are gone, delete the scratch
// spread, delete leftover items if the spread would not go, and close the document last, and only
// if the context made it.
TBSnippetImportContext::~TBSnippetImportContext()
{
    // A document the caller closed first took the scratch spread with it.
    if (fScratchSpread.GetDataBase() && !DBUtils::IsValidDataBase(fScratchSpread.GetDataBase()))
        fScratchSpread = UIDRef();
    if (fDocument.GetDataBase() && !DBUtils::IsValidDataBase(fDocument.GetDataBase())) fDocument = UIDRef();
    // Without a scratch spread no item can still lie on it, and after a closed document the UIDs
    // in fItems would point into a database that no longer exists.
    if (!fScratchSpread.GetDataBase()) fItems = UIDList();
    // The scratch spread goes with everything still on it; a caller's document gets back what
    // it had, and keeps what was moved or anchored out of the scratch spread.
    const UIDList leftOver = fCloseDocument ? UIDList() : ItemsOnScratchSpread();
    // The leftovers are listed before this call because a successful deletion clears both
    // fScratchSpread and fItems. If fScratchSpread still has a database afterwards, the deletion
    // failed and the items are removed one step further down.
    DeleteSpread();
    if (fScratchSpread.GetDataBase() && !leftOver.IsEmpty()) {
        fItems = leftOver;
        try {
            // DeleteSnippet can throw, and an exception that leaves a destructor ends the program,
            // so the failure is swallowed here and the host's error code is reset.
            DeleteSnippet();
        } catch (const TBError&) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        }
    }
    if (fCloseDocument) {
        Utils<IDocumentCommands> documents;
        if (documents && fDocument.GetDataBase()) documents->Close(fDocument);
    }
}

// Adds a master spread to the document to import onto, which keeps the imported items off the
// document's ordinary spreads until they are moved. It overwrites fScratchSpread without looking
// at it, so PrePlaceSnippet tests for an existing one first.
void TBSnippetImportContext::CreateScratchSpread(const UIDRef& document)
{
    InterfacePtr<ICommand> command(
        PageCommandUtils::CreateNewMasterSpreadCmd(document, 4, PMString("QJ", PMString::kDontTranslateDuringCall),
                                                   PMString("SnippetImport", PMString::kDontTranslateDuringCall)));
    if (!command) throw TBError(__FILE__, __LINE__);
    if (const ErrorCode code = CmdUtils::ProcessCommand(command.get()); code != kSuccess)
        ThrowSnippetContextCommandFailure(code, __LINE__);
    // The new spread is known only from the item list of the processed command. A command that
    // succeeded but names no spread is treated as a failure, since GetRef(0) would have nothing to
    // return.
    if (command->GetItemListReference().Length() < 1) throw TBError(__FILE__, __LINE__);
    fScratchSpread = command->GetItemListReference().GetRef(0);
}

// Has to run before PlaceSnippetInDocument, which throws when there is no scratch spread. The
// spread is made at the first call and reused by later ones, so a context that imports ten
// snippets adds one master spread, not ten.
void TBSnippetImportContext::PrePlaceSnippet(const UIDRef& document)
{
    fPlaceDocument = document;
    if (!fScratchSpread.GetDataBase()) CreateScratchSpread(document);
}

// Visits the items directly below the accepted layers of a spread, layer by layer. It does not go
// into groups or text, so a group counts as one item. A walker that returns false ends the whole
// walk, not just the current layer.
void TBSnippetImportContext::ForEachItemOnSpread(const UIDRef& spread, TBSnippetImportContextWalker& walker,
                                                 const TBSnippetImportContextItemManipulatorLayerMask& mask)
{
    InterfacePtr<IHierarchy> tree(spread, IID_IHIERARCHY);
    if (!tree || !InterfacePtr<ISpread>(spread, IID_ISPREAD)) throw TBError(__FILE__, __LINE__);
    for (int32 i = 0; i < tree->GetChildCount(); ++i) {
        InterfacePtr<IHierarchy> layer(tree->QueryChild(i));
        if (!layer || !mask.AcceptLayer(layer.get())) continue;
        for (int32 k = 0; k < layer->GetChildCount(); ++k) {
            InterfacePtr<IHierarchy> item(layer->QueryChild(k));
            if (item && !walker.ManipulateItem(item.get())) return;
        }
    }
}

// Imports the stream onto fScratchSpread and sets fItems to the top-level items it brought. A
// failed import throws before fItems is assigned, so the earlier list is still in place then.
void TBSnippetImportContext::PlaceSnippetInDocument(IPMStream* stream)
{
    Utils<ISnippetImport> importer;
    if (!stream || !importer || !fScratchSpread.GetDataBase()) throw TBError(__FILE__, __LINE__);
    UIDList imported(fScratchSpread.GetDataBase());
    ErrorCode code = kSuccess;
    {
        // The block ends the command sequence before the code is examined, so an error is read and
        // thrown only after the sequence has closed.
        CmdUtils::SequenceContext sequence;
        code = importer->ImportFromStream(stream, fScratchSpread, kSnippetImportPolicy, nullptr, nullptr, &imported);
    }
    if (code != kSuccess) ThrowSnippetContextCommandFailure(code, __LINE__);
    // What the spread's page-item layers hold that this import brought, in their order: the
    // items of an earlier import, or a caller's items on their own spread, are not the
    // snippet's.
    TBSnippetImportContextItemManipulator collector(fScratchSpread.GetDataBase());
    ForEachItemOnSpread(fScratchSpread, collector, TBSnippetImportContextItemManipulatorLayerMask());
    UIDList items(fScratchSpread.GetDataBase());
    // Keeps the spread's order and takes only what the import reported. If the spread holds A, B,
    // C and the import reports C, B and a child of C, fItems becomes B, C: A was there before, and
    // the child is no top-level item.
    for (int32 i = 0; i < collector.GetItems().Length(); ++i)
        if (imported.Location(collector.GetItems()[i]) >= 0) items.Append(collector.GetItems()[i]);
    fItems = items;
}

// Opens the file and passes its stream on. A missing or unreadable file is reported under the name
// the caller gave, so the message shows what was asked for.
void TBSnippetImportContext::PlaceSnippetInDocument(const IDFile& file, const PMString& name)
{
    InterfacePtr<IPMStream> stream(SnippetContextFileExists(file) ? StreamUtil::CreateFileStreamRead(file.GetPath())
                                                                  : nullptr);
    if (!stream.get()) throw TBError(kTBSnippetFileErr, name);
    PlaceSnippetInDocument(stream.get());
}

// Removes the scratch spread on a best-effort basis and never reports a failure. When the command
// cannot be made or fails, fScratchSpread and fItems are left as they were, and the destructor
// takes the remaining reference as the sign that items must be deleted singly.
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

// Makes a document owned by the context, with one very large page size and no margins, so that a
// snippet has room whatever its size.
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
    // Success without a document is reported with code 2, the same code that stands for a cancel
    // elsewhere in this class.
    if (!made.GetDataBase()) throw TBError(2);
    fDocument = made;
    // Marks the document as the context's own. The destructor closes it because of this flag, so
    // the flag must be set only together with a document made here.
    fCloseDocument = true;
}

UIDRef TBSnippetImportContext::GetPageItemsSpread(const UIDRef& item) const
{
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    if (!hierarchy) throw TBError(__FILE__, __LINE__);
    return UIDRef(item.GetDataBase(), hierarchy->GetSpreadUID());
}

// Filters fItems down to those whose hierarchy still leads to the scratch spread. Items that were
// moved, anchored or deleted drop out, and so does the whole list when it belongs to another
// database, because UIDs mean nothing across databases.
UIDList TBSnippetImportContext::ItemsOnScratchSpread() const
{
    UIDList items(fItems.GetDataBase());
    if (!fScratchSpread.GetDataBase() || fItems.GetDataBase() != fScratchSpread.GetDataBase()) return items;
    for (int32 i = 0; i < fItems.Length(); ++i) {
        InterfacePtr<IHierarchy> item(fItems.GetRef(i), IID_IHIERARCHY);
        if (item && item->GetSpreadUID() == fScratchSpread.GetUID()) items.Append(fItems[i]);
    }
    return items;
}

// Deletes what is left of the current snippet so that another can be imported. If the deletion
// fails it throws and fItems keeps its entries.
void TBSnippetImportContext::DeleteSnippet()
{
    // Items moved or anchored out of the scratch spread are the document's now.
    const UIDList items = ItemsOnScratchSpread();
    if (!items.IsEmpty()) {
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> remove(commands ? commands->QueryDeleteCmd(items) : nullptr);
        if (!remove) throw TBError(__FILE__, __LINE__);
        if (const ErrorCode code = commands->ProcessCommand(remove); code != kSuccess)
            ThrowSnippetContextCommandFailure(code, __LINE__);
    }
    // The list is emptied even when nothing was deleted, since its remaining entries are no longer
    // the context's to handle. The database is kept, so methods that take it from fItems still
    // find the document.
    fItems = UIDList(fItems.GetDataBase());
}

// Settles fDocument before an import. A given document must match the one already in use, a null
// document keeps the one in use, and with neither a scratch document is created.
void TBSnippetImportContext::ChooseWorkingDocument(const UIDRef& document)
{
    if (document.GetDataBase()) {
        // One context works in one document: a scratch one of its own or the caller's.
        if (fDocument.GetDataBase() && !(fDocument == document)) throw TBError(__FILE__, __LINE__);
        RootDocument(document.GetDataBase());
        fDocument = document;
        // A caller's document must survive the context, so the destructor is told not to close it.
        fCloseDocument = kFalse;
    } else if (!fDocument.GetDataBase()) {
        CreateScratchDocument();
    }
}

// ---------------------------------------------------------------------------------------
// Population, scaling, grouping and anchoring.

void TBSnippetImportContext::PopulateItems(ITBProductGroupWrapper* wrapper, int32 usage, const PMString* name,
                                           bool replace)
{
    InterfacePtr<ITBProductStyle> style(
        static_cast<ITBProductStyle*>(::CreateObject(kTBProductStyleBoss, IID_ITBPRODUCTSTYLE)));
    if (!style) throw TBError(__FILE__, __LINE__);
    style->Initialise(fItems, wrapper, usage, 15, 0, 0);
    PMString why;
    const ErrorCode code = style->PopulateAndApplyPaginationRules(&why);
    // A cancel is passed on as the bare code, without the text about a snippet that could not be
    // populated.
    if (code == 2) throw TBError(2);
    if (code != kSuccess) {
        PMString snippet;
        // The quoted name carries its own leading space, so Card becomes a space followed by
        // "Card", while a missing name becomes an empty string. The message can then take the
        // parameter in either case without a stray gap or empty quotes.
        if (name && !name->IsEmpty()) {
            snippet = PMString(" \"", PMString::kDontTranslateDuringCall);
            snippet.Append(*name);
            snippet.Append("\"");
        }
        snippet.SetTranslatable(kFalse);
        throw TBError(kTBSnippetPopulateErr, snippet, why);
    }
    // Populating can leave a different set of items from the one it was given, so the style's list
    // becomes the list that scaling, grouping and moving work on.
    if (replace) fItems = style->GetUIDList();
}

// Scales about the top left corner of the joint bounds, so that corner stays put. With bounds
// starting at x 100 and 200 wide, a factor of 1.5 gives a width of 300 that still starts at 100. A
// non-zero scaleContent transforms the items along with their content, and zero resizes their
// paths only.
void TBSnippetImportContext::ScaleSnippet(const PMReal& xScale, const PMReal& yScale, int16 scaleContent)
{
    if (fItems.IsEmpty()) return;
    const PMRect bounds = FacadeBounds(fItems);
    const Transform::TransformOrigin origin = Transform::TransformOrigin::At(bounds.LeftTop());
    ErrorCode code = kSuccess;
    if (scaleContent) {
        Utils<ITransformFacade> transform;
        if (!transform) throw TBError(__FILE__, __LINE__);
        code = transform->TransformItems(fItems, Transform::PasteboardCoordinates(), origin,
                                         Transform::TransformValue::ScaleBy(xScale, yScale));
    } else {
        Utils<IGeometryFacade> geometry;
        if (!geometry) throw TBError(__FILE__, __LINE__);
        // Factors about one point keep several items where they stand to each other.
        code = geometry->ResizeItems(fItems, Transform::PasteboardCoordinates(), Geometry::kPathBounds, origin,
                                     Geometry::ResizeValue::By(xScale, yScale));
    }
    if (code != kSuccess) ThrowSnippetContextCommandFailure(code, __LINE__);
    TBSnippetImportContextReapplyPictureOptionsItemManipulator pictures;
    // Frames have new sizes now, so the picture options of each item, including those in groups
    // and in text, are applied again to fit them.
    ForEachItemIncGroupsAndAnchoredItems(fItems, pictures);
}

// Makes one item out of several. Anchor takes a single item, so its callers group first, and they
// skip this for a list of one.
void TBSnippetImportContext::Group()
{
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> group(commands ? commands->QueryGroupCmd(fItems) : nullptr);
    if (!group) throw TBError(__FILE__, __LINE__);
    if (const ErrorCode code = commands->ProcessCommand(group); code != kSuccess)
        ThrowSnippetContextCommandFailure(code, __LINE__);
    // From here on fItems holds the group and not its members, so fItems.GetRef(0) stands for the
    // whole snippet.
    fItems = group->GetItemListReference();
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

// Puts the item into the story as an inline object: a placeholder character is inserted, the item
// is taken out of its spread, and the two are joined at that position.
void TBSnippetImportContext::Anchor(const UIDRef& item, ITextModel* story, int32 position, int16 mode)
{
    Utils<ITBCommands> commands;
    InterfacePtr<ITextModelCmds> edits(story, IID_ITEXTMODELCMDS);
    if (!story || !commands || !edits) throw TBError(__FILE__, __LINE__);
    // Items and story of one document: an inline object cannot cross databases.
    if (item.GetDataBase() != ::GetDataBase(story)) throw TBError(__FILE__, __LINE__);
    // The position must lie before an existing character. A story with a total length of 10
    // accepts 0 to 9, and 10 is refused because it would fall behind the story's last character.
    if (position < 0 || position >= story->TotalLength()) throw TBError(__FILE__, __LINE__);
    std::u16string anchor(1, kTextChar_ObjectReplacement);
    // In mode 1 a return follows the placeholder, which ends the paragraph right after the object.
    // The placeholder comes first, so it sits at position in either mode.
    if (mode == 1) anchor.push_back(u'\r');
    InterfacePtr<ICommand> insert(edits->InsertCmd(position, boost::make_shared<WideString>(WideString(anchor))));
    InterfacePtr<ICommand> remove(commands->QueryRemoveFromHierarchyCommand(UIDList(item)));
    InterfacePtr<ICommand> inline_(commands->QueryChangeToILGCommand(item, story, position));
    // All three commands are made before the sequence opens, so a command that cannot be created
    // fails here with the document unchanged.
    if (!insert || !remove || !inline_) throw TBError(__FILE__, __LINE__);
    // All three or none: a failure part-way leaves no stray anchor character and no item
    // taken out of its spread.
    TBAbortableCmdSequenceContext sequence(1);
    ProcessOrReport(insert.get(), __LINE__);
    ProcessOrReport(remove.get(), __LINE__);
    ProcessOrReport(inline_.get(), __LINE__);
    // The sequence starts in state 1, which undoes its commands when it goes out of scope. Only
    // reaching this line switches it to 0 and keeps them, so an exception from any step above
    // rolls everything back.
    sequence.SetState(0);
}

// Populates and then groups, so that on success at most one item is left in fItems. Without a
// wrapper only the grouping takes place, and an empty list succeeds with nothing done.
TBError TBSnippetImportContext::Populate(ITBProductGroupWrapper* wrapper)
{
    try {
        if (wrapper) PopulateItems(wrapper, 0, nullptr, true);
        if (fItems.Length() > 1) Group();
        return TBError(0);
    } catch (const TBError& failure) {
        return failure;
    } catch (...) {
        return TBError(1);
    }
}

// Here an empty fItems is an error, unlike in PopulateAndAnchorSnippet, because the caller asked
// for nothing but the anchoring.
TBError TBSnippetImportContext::AnchorSnippet(ITextModel* story, int32 position, int16 mode)
{
    try {
        if (fItems.IsEmpty()) throw TBError(__FILE__, __LINE__);
        if (fItems.Length() > 1) Group();
        Anchor(fItems.GetRef(0), story, position, mode);
        return TBError(0);
    } catch (const TBError& failure) {
        return failure;
    } catch (...) {
        return TBError(1);
    }
}

TBError TBSnippetImportContext::PopulateAndAnchorSnippet(const PMString& name, ITextModel* story, int32 position,
                                                         int16 mode, ITBProductGroupWrapper* wrapper,
                                                         UIDRef& anchoredItem, const PMReal& xScale,
                                                         const PMReal& yScale, int16 scaleContent)
{
    // Cleared before any step that can fail, so the caller never sees a reference left over from
    // an earlier call.
    anchoredItem = UIDRef();
    try {
        if (!story) throw TBError(__FILE__, __LINE__);
        RootDocument(::GetDataBase(story));
        // The order is fixed: populating may replace fItems, scaling needs the final items and
        // their final bounds, and grouping leaves the single item that Anchor takes.
        if (wrapper) PopulateItems(wrapper, 0, &name, true);
        if (xScale != 1.0 || yScale != 1.0) ScaleSnippet(xScale, yScale, scaleContent);
        if (fItems.Length() > 1) Group();
        // Populating can leave no items at all. That still counts as success, and the caller
        // recognises it by the null anchoredItem.
        if (!fItems.IsEmpty()) {
            Anchor(fItems.GetRef(0), story, position, mode);
            anchoredItem = fItems.GetRef(0);
        }
        return TBError(0);
    } catch (const TBError& failure) {
        return failure;
    } catch (...) {
        return TBError(1);
    }
}

// Pastes the text of a lone text frame into the story instead of anchoring the frame itself.
// Anything but exactly one item, or an item without a text frame, is refused.
TBError TBSnippetImportContext::CopyContentIntoTextFlow(ITextModel* story, int32 position, int32* insertedLength)
{
    try {
        if (!story) throw TBError(__FILE__, __LINE__);
        const int32 before = story->GetStoryThreadSpan(position);
        if (fItems.Length() != 1) throw TBError(1);
        InterfacePtr<IGraphicFrameData> frame(fItems.GetRef(0), IID_IGRAPHICFRAMEDATA);
        if (!frame) throw TBError(__FILE__, __LINE__);
        InterfacePtr<IMultiColumnTextFrame> text(fItems.GetDataBase(), frame->GetTextContentUID(),
                                                 IID_IMULTICOLUMNTEXTFRAME);
        if (!text) throw TBError(__FILE__, __LINE__);
        InterfacePtr<ITextModel> source(text->GetTextModelRef(), IID_ITEXTMODEL);
        InterfacePtr<ITextModelCmds> edits(story, IID_ITEXTMODELCMDS);
        Utils<ITBCommands> commands;
        if (!source || !edits || !commands) throw TBError(__FILE__, __LINE__);
        boost::shared_ptr<TextScrap> scrap;
        // Copies everything but the source story's last character, its closing paragraph mark,
        // which would otherwise split the paragraph it is pasted into. A source length of 25
        // copies 24 characters, and the lower limit of 0 guards an empty story.
        if (source->CopyRange(0, std::max(source->TotalLength() - 1, 0), scrap) != kSuccess || !scrap) throw TBError(1);
        InterfacePtr<ICommand> paste(edits->PasteCmd(position, scrap));
        if (!paste) throw TBError(__FILE__, __LINE__);
        PMString why;
        if (commands->ProcessCommand(paste, 0, &why) != kSuccess) throw TBError(1);
        // The inserted length is the growth of the story thread around position: a span of 120
        // before and 150 after gives 30. That is why the first span is taken before the paste.
        if (insertedLength) *insertedLength = story->GetStoryThreadSpan(position) - before;
        return TBError(0);
    } catch (const TBError& failure) {
        return failure;
    } catch (...) {
        return TBError(1);
    }
}

// Writes the caller's pagination attributes onto all of fItems through a command. The attributes
// are copied onto the command's own interface first, because the command reads them from there
// when it is processed.
TBError TBSnippetImportContext::ApplyPaginationRules(ITBPaginationPageItemAttributes* attributes)
{
    try {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBPaginationAttributesCmdBoss));
        if (!command) throw TBError(__FILE__, __LINE__);
        InterfacePtr<ITBPaginationPageItemAttributes> carried(command, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
        if (!carried || !attributes) throw TBError(__FILE__, __LINE__);
        carried->CopyAttributes(attributes, kTrue);
        command->SetItemList(fItems);
        if (const ErrorCode code = CmdUtils::ProcessCommand(command.get()); code != kSuccess)
            ThrowSnippetContextCommandFailure(code, __LINE__);
        return TBError(0);
    } catch (const TBError& failure) {
        return failure;
    } catch (...) {
        return TBError(1);
    }
}

// ---------------------------------------------------------------------------------------
// Moving and positioning.

void TBSnippetImportContext::MoveItemsBy(const PMPoint& offset, int32 line)
{
    Utils<ITransformFacade> transform;
    if (!transform) throw TBError(__FILE__, __LINE__);
    const ErrorCode code =
        transform->TransformItems(fItems, Transform::PasteboardCoordinates(), Transform::TransformOrigin::At(PMPoint()),
                                  Transform::TransformValue::TranslateBy(offset.X(), offset.Y()));
    if (code != kSuccess) ThrowSnippetContextCommandFailure(code, line);
}

// Moves fItems until the chosen point of their bounds meets the goal, measuring again after each
// move. A spread with a database supplies the goal from its own bounds and target is ignored;
// otherwise target is used as a pasteboard point.
void TBSnippetImportContext::AlignItems(BoundsKind kind, PMRect::PointIndex index, const PMPoint& target,
                                        const UIDRef& spread)
{
    if (fItems.IsEmpty()) throw TBError(__FILE__, __LINE__);
    Utils<ITBUtils> utils;
    if (kind == BoundsKind::kEntire && !utils) throw TBError(__FILE__, __LINE__);
    for (int32 pass = 0;; ++pass) {
        PMRect bounds;
        if (kind == BoundsKind::kEntire) {
            if (!utils->CalculateEntireBounds(fItems, bounds, nullptr)) throw TBError(__FILE__, __LINE__);
        } else {
            bounds = FacadeBounds(fItems);
        }
        const PMPoint goal = spread.GetDataBase() ? ItemBounds(spread).GetPoint(index) : target;
        // With a goal of (300, 0) and the items' point at (250, 40) the offset is (50, -40). The
        // next pass measures afresh and returns once both parts are within tolerance.
        const PMPoint offset = goal - bounds.GetPoint(index);
        if (std::abs(::ToDouble(offset.X())) <= kAlignTolerance && std::abs(::ToDouble(offset.Y())) <= kAlignTolerance)
            return;
        // Items that do not go where they are moved (a locked one) would be moved forever.
        if (pass == kMaxAlignPasses) throw TBError(kTBSnippetNotAlignedErr);
        MoveItemsBy(offset, __LINE__);
    }
}

// Uses the entire bounds as CalculateEntireBounds reports them, where MoveToSpreadCenter uses the
// path bounds, so the two can place the same items differently. The empty point passed on is not
// used, because the spread supplies the goal.
void TBSnippetImportContext::MoveToSpreadCentreTop()
{
    if (fItems.IsEmpty()) throw TBError(__FILE__, __LINE__);
    const UIDRef spread = GetPageItemsSpread(fItems.GetRef(0));
    AlignItems(BoundsKind::kEntire, PMRect::kTopCenter, PMPoint(), spread);
}

// The spread is taken from the first item, which assumes that fItems all lie on one spread, as
// they do after an import or a MoveToSpread.
void TBSnippetImportContext::MoveToSpreadCenter()
{
    if (fItems.IsEmpty()) throw TBError(__FILE__, __LINE__);
    const UIDRef spread = GetPageItemsSpread(fItems.GetRef(0));
    AlignItems(BoundsKind::kFacade, PMRect::kCenter, PMPoint(), spread);
}

// Finds the document layer an item should go to. The result carries a reference that the caller
// must take over in an InterfacePtr, and it can be null, which MoveToSpread tests for.
IDocumentLayer* TBSnippetImportContext::QueryDocLayerForPageItem(const UIDRef& item, bool16 keepOwnLayer) const
{
    IDataBase* db = item.GetDataBase();
    if (keepOwnLayer) {
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        if (!hierarchy) throw TBError(__FILE__, __LINE__);
        // An item knows only its spread layer, and each spread has its own set of those. The
        // document layer behind it is what the old and the new spread have in common.
        InterfacePtr<ISpreadLayer> layer(db, hierarchy->GetLayerUID(), IID_ISPREADLAYER);
        if (!layer) throw TBError(__FILE__, __LINE__);
        return InterfacePtr<IDocumentLayer>(db, layer->GetDocLayerUID(), IID_IDOCUMENTLAYER).forget();
    }
    const UIDRef document = RootDocument(fItems.GetDataBase() ? fItems.GetDataBase() : db);
    InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
    if (!layers) throw TBError(__FILE__, __LINE__);
    UID chosen = layers->GetActiveLayerUID();
    if (!InterfacePtr<IDocumentLayer>(document.GetDataBase(), chosen, IID_IDOCUMENTLAYER))
        chosen = layers->GetNthLayerUID(0);
    return InterfacePtr<IDocumentLayer>(document.GetDataBase(), chosen, IID_IDOCUMENTLAYER).forget();
}

// Moves fItems to another spread of the same document by changing their parents. Positions are not
// set here: the overload with a point, or PopulateAndMoveIntoPosition, does that afterwards.
void TBSnippetImportContext::MoveToSpread(UID spreadUID)
{
    IDataBase* db = fItems.GetDataBase();
    if (!db || fItems.IsEmpty()) throw TBError(__FILE__, __LINE__);
    const UIDRef document = RootDocument(db);
    if (!InterfacePtr<ILayerList>(document, IID_ILAYERLIST)) throw TBError(__FILE__, __LINE__);
    const bool16 keepLayers = LayerPreferenceKeepsLayers();
    InterfacePtr<ISpread> spread(db, spreadUID, IID_ISPREAD);
    if (!spread) throw TBError(__FILE__, __LINE__);

    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> remove(commands ? commands->QueryRemoveFromHierarchyCommand(UIDList(fItems.GetRef(0)))
                                           : nullptr);
    if (!remove) throw TBError(__FILE__, __LINE__);
    // The command was created for the first item only. This replaces its list, so that the removal
    // covers the same items as the insertion.
    remove->SetItemList(fItems);
    InterfacePtr<ICommand> insert(CmdUtils::CreateCommand(kAddToHierarchyCmdBoss, fItems));
    InterfacePtr<IHierarchyCmdData> where(insert, IID_IHIERARCHYCMDDATA);
    if (!insert || !where) throw TBError(__FILE__, __LINE__);
    UIDList parents(db);
    K2Vector<int32> indexes;
    for (int32 i = 0; i < fItems.Length(); ++i) {
        // The layers are looked up while the items still hang in the old spread. Once they are
        // removed, an item no longer has a spread layer to ask.
        InterfacePtr<IDocumentLayer> layer(QueryDocLayerForPageItem(fItems.GetRef(i), keepLayers));
        if (!layer) throw TBError(__FILE__, __LINE__);
        const UID spreadLayer = spread->GetSpreadLayerUID(::GetUID(layer.get()));
        if (!spreadLayer.IsValid()) throw TBError(__FILE__, __LINE__);
        // Parents and indexes must stay in step with fItems, one entry each per item, because the
        // insertion matches them by position.
        parents.Append(spreadLayer);
        indexes.push_back(-1);
    }
    where->Set(parents, indexes);
    // Out of the old spread and onto the new one, or nothing: never items outside any spread.
    TBAbortableCmdSequenceContext sequence(1);
    if (commands->ProcessCommand(remove) != kSuccess) ThrowSnippetContextMoveFailure();
    if (commands->ProcessCommand(insert) != kSuccess) ThrowSnippetContextMoveFailure();
    // As in Anchor, this is what keeps the changes. A failed insertion throws before it, and the
    // removal is undone as well.
    sequence.SetState(0);
}

// Changes the spread first and aligns second, because the centre is taken from the spread the
// items then lie on. With a point, the index says which corner, edge or centre of the joint bounds
// lands on it.
void TBSnippetImportContext::MoveToSpread(UID spread, const PMPoint* point, PMRect::PointIndex index)
{
    MoveToSpread(spread);
    if (!point)
        MoveToSpreadCenter();
    else
        AlignItems(BoundsKind::kFacade, index, *point, UIDRef());
}

// Populates the snippet, moves it to the page's spread and sets its top left corner at x, y,
// counted from the page's top left corner.
TBError TBSnippetImportContext::PopulateAndMoveIntoPosition(const PMString& name, int32 pageIndex, PMReal& x, PMReal& y,
                                                            ITBProductGroupWrapper* wrapper, const PMReal& xScale,
                                                            const PMReal& yScale, int16 scaleContent)
{
    try {
        const UIDRef document = RootDocument(fItems.GetDataBase());
        InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
        if (!pages) throw TBError(__FILE__, __LINE__);
        // The page index counts from 0, so a document of 8 pages accepts 0 to 7. It is tested
        // before populating, which means a bad index changes nothing in the document.
        if (pageIndex < 0 || pageIndex >= pages->GetPageCount())
            throw TBError(kTBSnippetPageIndexErr, TBErrorNumberParameter(pageIndex));
        if (wrapper) PopulateItems(wrapper, 0, &name, true);
        if (!fItems.IsEmpty()) {
            const UIDRef page(document.GetDataBase(), pages->GetNthPageUID(pageIndex));
            InterfacePtr<IHierarchy> pageTree(page, IID_IHIERARCHY);
            if (!pageTree || !pageTree->GetSpreadUID().IsValid()) throw TBError(__FILE__, __LINE__);
            MoveToSpread(pageTree->GetSpreadUID());
            // Measured after the change of spread, since the same item can have other pasteboard
            // coordinates there. Bounds taken earlier would give a wrong offset.
            const PMRect bounds = FacadeBounds(fItems);
            // For example, a page whose top left corner lies at (0, -396) on the pasteboard and an
            // x, y of (36, 72) give the target (36, -324).
            const PMPoint target = PMPoint(x, y) + ItemBounds(page).LeftTop();
            Utils<ITransformFacade> transform;
            if (!transform) throw TBError(__FILE__, __LINE__);
            const PMPoint offset = target - bounds.LeftTop();
            if (transform->TransformItems(fItems, Transform::PasteboardCoordinates(),
                                          Transform::TransformOrigin::At(PMPoint()),
                                          Transform::TransformValue::TranslateBy(offset.X(), offset.Y())) != kSuccess)
                ThrowSnippetContextMoveFailure();
            // Scaling can follow the move because ScaleSnippet holds the top left corner fixed,
            // and that is the corner that has just been placed.
            if (xScale != 1.0 || yScale != 1.0) ScaleSnippet(xScale, yScale, scaleContent);
        }
        return TBError(0);
    } catch (const TBError& failure) {
        return failure;
    } catch (...) {
        return TBError(1);
    }
}

TBError TBSnippetImportContext::ImportSnippetIntoPosition(IPMStream* stream, const UIDRef& spread, PMPoint* position,
                                                          ITBPaginationPageItemAttributes* attributes, UIDList& placed,
                                                          PMRect::PointIndex anchor)
{
    // Starts out empty so that a failure returns no items. It is filled only after the last step
    // has succeeded.
    placed = UIDList(spread.GetDataBase());
    try {
        // A layer or an item of the spread names the spread it lies on.
        UIDRef target = spread;
        if (!InterfacePtr<ISpread>(spread, IID_ISPREAD))
            if (InterfacePtr<IHierarchy> item(spread, IID_IHIERARCHY); item)
                target = UIDRef(spread.GetDataBase(), item->GetSpreadUID());
        if (!stream || !InterfacePtr<ISpread>(target, IID_ISPREAD)) throw TBError(__FILE__, __LINE__);
        const UIDRef document = RootDocument(spread.GetDataBase());
        // One context stays with one document. fItems and fScratchSpread hold UIDs of the first
        // document's database, so a second document is refused.
        if (fDocument.GetDataBase() && !(fDocument == document)) throw TBError(__FILE__, __LINE__);
        fDocument = document;
        fCloseDocument = kFalse;
        PrePlaceSnippet(fDocument);
        PlaceSnippetInDocument(stream);
        if (attributes) ApplyPaginationRules(attributes);
        // The import lands on the scratch spread first, and this moves it to the target. Items
        // that have been moved survive the deletion of the scratch spread. A null position centres
        // them on the target spread.
        MoveToSpread(target.GetUID(), position, anchor);
        placed = fItems;
        return TBError(0);
    } catch (const TBError& failure) {
        return failure;
    } catch (...) {
        return TBError(1);
    }
}

TBError TBSnippetImportContext::ImportSnippetIntoPosition(const IDFile& file, const UIDRef& spread, PMPoint* position,
                                                          ITBPaginationPageItemAttributes* attributes, UIDList& placed,
                                                          PMRect::PointIndex anchor)
{
    InterfacePtr<IPMStream> stream(SnippetContextFileExists(file) ? StreamUtil::CreateFileStreamRead(file.GetPath())
                                                                  : nullptr);
    // The stream is checked here, so that a file that cannot be read is reported as not found,
    // with its path, before any scratch spread is made.
    if (!stream.get() || stream->GetStreamState() != IPMStream::kStreamStateGood) {
        placed = UIDList(spread.GetDataBase());
        return TBError(kTBFileNotFoundErr, FileUtils::SysFileToPMString(file));
    }
    return ImportSnippetIntoPosition(stream.get(), spread, position, attributes, placed, anchor);
}

// Imports straight onto the caller's spread, with no later move. All errors are turned into kFalse
// and the host's error code is reset, so the caller learns only whether it worked.
bool16 TBSnippetImportContext::PlaceSnippetOnSpread(const UIDRef& spread, IPMStream* stream, PMPoint* point)
{
    // The caller's spread stands in for the scratch spread for this one import only: the
    // context never deletes it, and the working document stays what it was.
    const UIDRef scratch = fScratchSpread;
    const UIDRef placeDocument = fPlaceDocument;
    bool16 placed = kFalse;
    try {
        if (!InterfacePtr<ISpread>(spread, IID_ISPREAD)) throw TBError(__FILE__, __LINE__);
        fPlaceDocument = RootDocument(spread.GetDataBase());
        fScratchSpread = spread;
        PlaceSnippetInDocument(stream);
        if (point) AlignItems(BoundsKind::kFacade, PMRect::kTopLeft, *point, UIDRef());
        placed = kTrue;
    } catch (const TBError&) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    } catch (...) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
    // Both handlers above swallow the exception, so these two lines run after a failure too.
    // fItems is not put back: after a success it names the new items, which lie off the scratch
    // spread, so DeleteSnippet leaves them alone.
    fScratchSpread = scratch;
    fPlaceDocument = placeDocument;
    return placed;
}

// ---------------------------------------------------------------------------------------
// Imports.

TBError TBSnippetImportContext::ImportSnippetOrLibraryItem(ITBPaginationOptions* options, ITBField* field,
                                                           const PMString& name, const UIDRef& document)
{
    try {
        PMString item = name;
        // An explicit name wins, and the field's formatted content is used only when there is
        // none. If both are empty there is nothing to look up.
        if (item.IsEmpty() && field) item = field->GetFormattedContent();
        if (item.IsEmpty()) throw TBError(kTBSnippetFileErr, item);
        if (!document.GetDataBase()) throw TBError(__FILE__, __LINE__);
        ChooseWorkingDocument(document);
        if (options && static_cast<int32>(options->GetAssetType()) == 0) {
            // An item of the options' object library, open in the host.
            Utils<ITBLibraryUtils> libraries;
            if (!libraries) throw TBError(__FILE__, __LINE__);
            IDFile libraryFile;
            FileUtils::PMStringToIDFile(options->GetLibraryLocation(), libraryFile);
            InterfacePtr<ILibrary> library(libraries->QueryLibraryByIDFile(libraryFile));
            // The location is tried as a file first and then as the name of a library, so the
            // option may hold either form.
            if (!library) library.reset(libraries->QueryLibraryByName(options->GetLibraryLocation()));
            ILibraryAsset* asset = library ? libraries->QueryLibraryAssetByName(library.get(), item) : nullptr;
            if (!asset || asset->GetData().empty()) {
                if (asset) libraries->ReleaseLibraryAsset(asset);
                throw TBError(kTBSnippetFileErr, item);
            }
            // The data is copied because the asset is released on the next line. The stream reads
            // directly from this buffer, so bytes must be declared before the stream and outlive
            // it.
            const std::vector<uint8> bytes = asset->GetData();
            libraries->ReleaseLibraryAsset(asset);
            InterfacePtr<MemoryStream> stream(StreamUtil::CreatePointerStreamRead(bytes.data(), bytes.size()));
            // The previous snippet goes only after the library item has been found, so a failed
            // lookup leaves the earlier items in place.
            DeleteSnippet();
            PrePlaceSnippet(fDocument);
            PlaceSnippetInDocument(stream.get());
        } else {
            IDFile file;
            FileUtils::PMStringToIDFile(item, file);
            // The text is tried as a path of its own first, and the snippet folder serves as a
            // fallback. With the folder /snippets, card.idms becomes /snippets/card.idms, whereas
            // ../card.idms keeps its first reading and ends in the file error.
            if (!SnippetContextFileExists(file) && options && !options->GetSnippetFolderLocation().IsEmpty()) {
                IDFile folder;
                FileUtils::PMStringToIDFile(options->GetSnippetFolderLocation(), folder);
                // A name, not a path: it must not lead out of the snippet folder.
                const std::string leaf = item.GetUTF8String();
                if (leaf.find_first_of("/\\:") == std::string::npos && leaf != "." && leaf != "..")
                    file = IDFile(folder.GetPath() / leaf);
            }
            DeleteSnippet();
            PrePlaceSnippet(fDocument);
            PlaceSnippetInDocument(file, item);
        }
        // Nothing imported is no import: the caller would go on to populate and place nothing.
        if (fItems.IsEmpty()) throw TBError(kTBSnippetFileErr, item);
        return TBError(0);
    } catch (const TBError& failure) {
        return failure;
    } catch (...) {
        return TBError(1);
    }
}

// Measures a snippet, filled with data when there is a wrapper, and returns the size in bounds.
// The imported items stay on the scratch spread unpopulated, ready for the next measurement.
TBError TBSnippetImportContext::ImportSnippet(const PMString& path, ITBProductGroupWrapper* wrapper, PMRect& bounds,
                                              const UIDRef& document)
{
    try {
        // Nothing to import is no measurement of nothing.
        if (path.IsEmpty()) throw TBError(__FILE__, __LINE__);
        if (document.GetDataBase()) {
            // ChooseWorkingDocument alone would accept the context's own scratch document when it
            // is handed back, and would clear the flag that gets it closed. This test refuses a
            // given document as soon as a scratch one exists.
            if (fCloseDocument && fDocument.GetDataBase()) throw TBError(__FILE__, __LINE__);
            ChooseWorkingDocument(document);
        } else if (!fDocument.GetDataBase()) {
            CreateScratchDocument();
        }
        // The same snippet again is measured where it lies.
        if (!(path == fLastSnippetName) || ItemsOnScratchSpread().IsEmpty()) {
            DeleteSnippet();
            // Cleared before the import and set only after it, so a failed import is not taken for
            // a cached one when the same path comes next.
            fLastSnippetName = PMString();
            IDFile file;
            FileUtils::PMStringToIDFile(path, file);
            PrePlaceSnippet(fDocument);
            PlaceSnippetInDocument(file, path);
            fLastSnippetName = path;
        }
        if (fItems.IsEmpty()) throw TBError(kTBSnippetFileErr, path);
        // Runs for a reused snippet as well, so each measurement starts from the same place.
        MoveToSpreadCentreTop();
        if (!wrapper) {
            bounds = FacadeBounds(fItems);
            return TBError(0);
        }
        // Filled on trial: the sequence aborts, and the items go back to what was imported.
        TBError result(0);
        {
            // SetState(0) is never called on this sequence, so leaving the block undoes all that
            // populating changed.
            TBAbortableCmdSequenceContext trial(1);
            const UIDList imported = fItems;
            try {
                PopulateItems(wrapper, 0, &path, true);
            } catch (const TBError& failure) {
                // The error is held back rather than passed on, so that the bounds are still
                // measured and fItems is still restored before the result is returned.
                result = failure;
            }
            // Must happen inside the block: after the abort the items have their unpopulated size
            // again. If populating left no items, the bounds are empty.
            bounds = fItems.IsEmpty() ? PMRect(0, 0, 0, 0) : FacadeBounds(fItems);
            // Aborting undoes the document's changes but not this member, which PopulateItems may
            // have pointed at items that vanish with the abort.
            fItems = imported;
        }
        return result;
    } catch (const TBError& failure) {
        return failure;
    } catch (...) {
        return TBError(1);
    }
}

// Imports a rule's snippet from a stream and populates it in place, leaving the result in fItems
// on the scratch spread for a later step to move or anchor.
TBError TBSnippetImportContext::ImportAndPopulateSnippet2(IPMStream* stream, ITBRuleData* rule,
                                                          ITBPaginationPageItemAttributes* attributes,
                                                          ITBProductGroupWrapper* wrapper, const UIDRef& document)
{
    try {
        ChooseWorkingDocument(document);
        PrePlaceSnippet(fDocument);
        PlaceSnippetInDocument(stream);
        if (attributes) ApplyPaginationRules(attributes);
        MoveToSpreadCentreTop();
        if (wrapper) {
            // The rule serves only to name the snippet in an error message. Without one the name
            // is empty and PopulateItems leaves the quotes out.
            const PMString name = rule ? PMString(rule->GetName()) : PMString();
            PopulateItems(wrapper, 4, &name, true);
        }
        return TBError(0);
    } catch (const TBError& failure) {
        return failure;
    } catch (...) {
        return TBError(1);
    }
}

// Imports a file as a story and returns its text, without touching fItems or the scratch spread.
// The working document is used if there is one, otherwise a scratch document is made.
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
        // The text is taken from one story, so an import that yields no item or several is refused
        // instead of returning part of the content.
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

// Imports directly below the given parent. The new items are not recorded in fItems, so the
// context neither moves nor deletes them later.
TBError TBSnippetImportContext::ImportSnippet(IPMStream* stream, const UIDRef& parent)
{
    try {
        Utils<ISnippetImport> importer;
        if (!stream || !parent.GetDataBase() || !importer) throw TBError(__FILE__, __LINE__);
        UIDList imported(parent.GetDataBase());
        const ErrorCode code =
            importer->ImportFromStream(stream, parent, kSnippetImportPolicy, nullptr, nullptr, &imported);
        if (code != kSuccess) ThrowSnippetContextCommandFailure(code, __LINE__);
        return TBError(0);
    } catch (const TBError& failure) {
        return failure;
    }
}

// Leaves the imported rule in fItems on the scratch spread of the context's own document, where it
// lasts no longer than the context.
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

// ---------------------------------------------------------------------------------------
// Walks.

bool16 TBSnippetImportContext::ForEachItemIncGroupsAndAnchoredItems(const UIDList& items,
                                                                    TBSnippetImportContextWalker& walker) const
{
    for (int32 i = 0; i < items.Length(); ++i) {
        InterfacePtr<IHierarchy> item(items.GetRef(i), IID_IHIERARCHY);
        if (item && !ForEachItemIncGroupsAndAnchoredItems(item.get(), walker)) return kFalse;
    }
    return kTrue;
}

// Visits an item, then the objects anchored in its text, then its children. A group G with a text
// frame F that holds an anchored object A is walked as G, F, A.
bool16 TBSnippetImportContext::ForEachItemIncGroupsAndAnchoredItems(IHierarchy* item,
                                                                    TBSnippetImportContextWalker& walker) const
{
    if (!item || !walker.ManipulateItem(item)) return kFalse;
    IDataBase* db = ::GetDataBase(item);
    InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
    if (frame && frame->GetTextContentUID().IsValid()) {
        InterfacePtr<IMultiColumnTextFrame> text(db, frame->GetTextContentUID(), IID_IMULTICOLUMNTEXTFRAME);
        if (!text) throw TBError(__FILE__, __LINE__);
        InterfacePtr<ITextModel> story(text->GetTextModelRef(), IID_ITEXTMODEL);
        if (!story) throw TBError(__FILE__, __LINE__);
        InterfacePtr<IItemStrand> owned(
            static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
        if (!owned) throw TBError(__FILE__, __LINE__);
        OwnedItemDataList anchored;
        // Asks for the owned items of the whole story except its last character, the closing
        // paragraph mark.
        owned->CollectOwnedItems(0, std::max(story->TotalLength() - 1, 0), &anchored);
        for (const OwnedItemData& entry : anchored) {
            InterfacePtr<IHierarchy> object(db, entry.fUID, IID_IHIERARCHY);
            // An inline or anchored page item hangs below its anchor in the text: the page
            // item is what is anchored.
            if (object && entry.fClassID == kInlineBoss)
                object.reset(object->GetChildCount() > 0 ? object->QueryChild(0) : nullptr);
            // The anchored object alone: what lies inside it is its own business.
            if (object && !walker.ManipulateItem(object.get())) return kFalse;
        }
    }
    // The recursion reaches the members of groups, and each text frame among them has its own
    // story searched in turn. A kFalse from any depth is passed straight up.
    for (int32 i = 0; i < item->GetChildCount(); ++i) {
        InterfacePtr<IHierarchy> child(item->QueryChild(i));
        if (child && !ForEachItemIncGroupsAndAnchoredItems(child.get(), walker)) return kFalse;
    }
    return kTrue;
}

REGISTER_IMPLEMENTATION(TBSnippetImportContext, kTBSnippetImportContextImpl)
