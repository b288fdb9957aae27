// Languages of text: applied by field definition, asked of a range, used to read a range
// as plain text; and the layers a story's frames lie on.

#include "TBTextUtils.h"

#include "ITBCommands.h"
#include "ITBFieldDefinition.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "compose/IComposeScanner.h"
#include "database/IDataBase.h"
#include "layout/IDocumentLayer.h"
#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IHierarchy.h"
#include "layout/ISpreadLayer.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "text/AttributeBossList.h"
#include "text/FormattingAttrIDs.h"
#include "text/ILanguage.h"
#include "text/ILanguageList.h"
#include "text/IOwnedItem.h"
#include "text/ITextAttrUID.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"

namespace {

// GetTextContent looks for this character and puts the page number's text in its place.
constexpr textchar kLanguageAutoPageNumber = 0x0018;

ErrorCode ProcessLanguageCommand(ICommand* command)
{
    // Without the ITBCommands utility the command still runs, through CmdUtils.
    Utils<ITBCommands> commands;
    return commands ? commands->ProcessCommand(command) : CmdUtils::ProcessCommand(command);
}

// The document layer a page item lies on, or kInvalidUID.
UID DocumentLayerOf(IDataBase* db, IHierarchy* item)
{
    // A null item is looked up as kInvalidUID, so callers may pass a frame they failed to get and
    // test only the returned UID.
    InterfacePtr<ISpreadLayer> spreadLayer(db, item ? item->GetLayerUID() : kInvalidUID, IID_ISPREADLAYER);
    return spreadLayer ? spreadLayer->GetDocLayerUID() : kInvalidUID;
}

}  // namespace

// Looks the definition's language name up in the document's list, adds it from the application's
// list if it is missing there, then applies it to the characters from start on. A definition
// without a language name gives kFailure, as does an empty range, so a caller can't read failure
// as a damaged document.
ErrorCode TBTextUtils::ApplyLanguage(ITBFieldDefinition* definition, ITextModel* story, int32 start, int32 length,
                                     int16* same)
{
    // Cleared before the first check, so that the early returns below leave a defined value. The
    // pointer is optional.
    if (same) *same = 0;
    if (!definition || !story || length <= 0) return kFailure;
    PMString name = definition->GetDocumentLanguage();
    if (name.IsEmpty()) return kFailure;
    // The name is a lookup key and has to be compared as it is, not as a string to be translated.
    name.SetTranslatable(kFalse);
    IDataBase* db = story->GetUIDRef().GetDataBase();
    InterfacePtr<ILanguageList> application(LanguageUtils::QueryApplicationLanguageList());
    InterfacePtr<ILanguageList> document(LanguageUtils::QueryDocumentLanguageList(db));
    if (!application || !document) return kFailure;

    UID language = document->FindLanguageUID(name);
    if (!language.IsValid()) {
        InterfacePtr<ILanguage> known(application->QueryLanguageByName(name));
        if (!known) return kFailure;
        InterfacePtr<ICommand> add(LanguageUtils::CreateAddLanguageCmd(db, known));
        if (!add) return kFailure;
        if (const ErrorCode added = ProcessLanguageCommand(add); added != kSuccess) return added;
        // The command hands back no UID, so the document's list is asked again by the same name.
        language = document->FindLanguageUID(name);
        // Added but still not found: nothing was applied, whatever the command said.
        if (!language.IsValid()) return kFailure;
    }

    InterfacePtr<ITextAttrUID> attribute(
        static_cast<ITextAttrUID*>(CreateObject(kTextAttrLanguageBoss, IID_ITEXTATTRUID)));
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (!attribute || !commands) return kFailure;
    attribute->Set(language);
    auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    list->ApplyAttribute(attribute);
    // Compared before the command runs: afterwards the range would carry the wanted language and
    // the answer would say nothing about its earlier state.
    if (same) {
        InterfacePtr<ILanguage> current(QueryLanguage(story->GetUIDRef(), start, length));
        InterfacePtr<ILanguage> wanted(db, language, IID_ILANGUAGE);
        *same = current && wanted && wanted->IsSameLanguage(current) ? 1 : 0;
    }
    InterfacePtr<ICommand> apply(commands->ApplyCmd(start, length, list, kCharAttrStrandBoss));
    if (!apply) return kFailure;
    const ErrorCode result = ProcessLanguageCommand(apply);
    if (result != kSuccess && same) *same = 0;
    return result;
}

// The caller owns the reference returned and must release it; the callers here do so by holding it
// in an InterfacePtr.
ILanguage* TBTextUtils::QueryLanguage(const UIDRef& storyRef, int32 start, int32 length)
{
    InterfacePtr<IComposeScanner> scanner(storyRef, IID_ICOMPOSESCANNER);
    InterfacePtr<ITextAttrUID> attribute(
        scanner ? static_cast<ITextAttrUID*>(scanner->QueryAttributeAt(start, length,
                                                                        kTextAttrLanguageBoss, IID_ITEXTATTRUID))
                : nullptr);
    if (attribute && attribute->Get().IsValid()) {
        InterfacePtr<ILanguage> language(storyRef.GetDataBase(), attribute->Get(), IID_ILANGUAGE);
        // forget() gives the reference up to the caller; otherwise the InterfacePtr would release
        // it on leaving the block.
        if (language) return language.forget();
    }
    // Reached without a scanner, without a language attribute, or when its UID leads to no
    // language.
    return LanguageUtils::QueryDefaultLanguage();
}

// Appends to out without clearing it, so a failure midway leaves the text read so far in place.
// The result can be longer than the range: "p." and a page number character, 3 characters, become
// "p.12" on page 12.
ErrorCode TBTextUtils::GetTextContent(ITextModel* story, int32 start, int32 length, int16 mode, PMString& out)
{
    if (!story) return kFailure;
    InterfacePtr<ILanguage> language(QueryLanguage(story->GetUIDRef(), start, length));
    if (!language) return kFailure;
    // One set of quotes serves the whole range, even if its language changes further on.
    const std::array<textchar, 4> quotes = language->GetQuotes();
    const WideString text = story->GetText(start, length);
    out.Units().reserve(out.Units().size() + text.Units().size());
    for (size_t i = 0; i < text.Units().size(); ++i) {
        const textchar c = text.Units()[i];
        if (c == kLanguageAutoPageNumber) {
            PMString page;
            // The index counts from the range, the page number from the story: with start 40 and i
            // 2, position 42 is asked.
            if (const ErrorCode result = DeterminePageNumberString(story, start + static_cast<int32>(i), page);
                result != kSuccess)
                return result;
            out.Append(page);
        } else if (mode == 1 && (c == quotes[0] || c == quotes[1])) {
            out.Units().push_back(u'\'');
        } else if (mode == 1 && (c == quotes[2] || c == quotes[3])) {
            out.Units().push_back(u'"');
        } else {
            out.Units().push_back(c);
        }
    }
    return kSuccess;
}

// The frame at the end of the range decides, then the one at its start, then the story's last
// frame.
PMString TBTextUtils::GetLayerName(ITextModel* story, int32 start, int32 length)
{
    InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
    InterfacePtr<IFrameListCompanion> companion(story, IID_IFRAMELISTCOMPANION);
    if (!frames || !companion) return PMString();
    IDataBase* db = story->GetUIDRef().GetDataBase();
    const int32 first = companion->GetFrameIndex(start);
    // This is the position just after the range; a negative length counts as 0.
    const int32 last = companion->GetFrameIndex(start + std::max(length, 0));
    int32 chosen = last;
    // Negative indexes mean no frame was found. With 3 frames, first -1 and last -1 choose frame
    // 2; first 1 and last -1 choose frame 1.
    if (first < 0 && last < 0)
        chosen = frames->GetFrameCount() - 1;
    else if (last < 0)
        chosen = first;
    InterfacePtr<IHierarchy> frame(db, frames->GetNthFrameUID(chosen), IID_IHIERARCHY);
    UID layer = DocumentLayerOf(db, frame);
    // The chosen frame may have no layer of its own, as when it is anchored; the search through
    // its parents starts from the story's first frame instead.
    if (!layer.IsValid()) layer = GetLayerForTextModel(story);
    InterfacePtr<IDocumentLayer> named(db, layer, IID_IDOCUMENTLAYER);
    return named ? named->GetName() : PMString();
}

// Tries the first frame, then climbs its parents until one has a document layer or turns out to be
// anchored in text.
UID TBTextUtils::GetLayerForTextModel(ITextModel* story)
{
    InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
    if (!frames || frames->GetFrameCount() == 0) return kInvalidUID;
    IDataBase* db = story->GetUIDRef().GetDataBase();
    InterfacePtr<IHierarchy> frame(db, frames->GetNthFrameUID(0), IID_IHIERARCHY);
    if (!frame) return kInvalidUID;
    UID layer = DocumentLayerOf(db, frame);
    // A frame anchored in another story lies where that story's frames lie.
    for (InterfacePtr<IHierarchy> parent(frame->QueryParent()); !layer.IsValid() && parent;
         parent = InterfacePtr<IHierarchy>(parent->QueryParent())) {
        if (InterfacePtr<IOwnedItem> anchor(parent, IID_IOWNEDITEM); anchor) {
            InterfacePtr<ITextModel> outer(anchor->QueryTextModel());
            // The search starts over with the outer story, so nested anchoring is followed
            // outwards. A story that contains its own anchor ends it with kInvalidUID instead of
            // recursing into itself.
            return outer && outer.get() != story ? GetLayerForTextModel(outer) : kInvalidUID;
        }
        layer = DocumentLayerOf(db, parent);
    }
    return layer;
}
