// The commands of a template item's script label that add pictures from the product's data:
// a layout of new image and text frames for the number of fields that have content
// ("zorv-images"), and an anchored picture repeated once per image file a field lists
// ("images-import").

#include "TBProductStyle.h"
#include "TBScriptLabelCommands.h"
#include "TBTemplateStyles.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBImageFieldImport.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecord.h"
#include "ITBTextMarkers.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBStringUtils.h"
#include "TBTextUtils.h"
#include "TBXMLHelpers.h"

#include "base/RangeData.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/GeometryTypes.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/TransformTypes.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/ItemCopyUtils.h"
#include "text/StoryUtils.h"
#include "text/TextIDs.h"
#include "text/TextScrap.h"

#include <boost/shared_ptr.hpp>

using namespace TBScriptLabelCommands;

namespace {

// The element's child of that name; the class mapper's rule violation when it has none.
ITBXMLNode* MandatoryChild(ITBXMLNode* parent, const char* name)
{
    // The callers nest these calls, as in rules then numberoffields, so a missing outer node is
    // reported by its own name and the inner lookup never runs on nil.
    ITBXMLNode* child = parent->GetUniqueChildNode(Word(name), kFalse);
    if (!child)
        throw TBXMLClassMapper::RuleViolationException(Word("Mandatory node <") + Word(name) + Word("> not found"));
    return child;
}

// The story of a text frame, one reference; nil for other frames.
ITextModel* QueryLabelStory(IHierarchy* item)
{
    InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
    // A graphic frame whose text content UID is invalid holds a picture or nothing, so it has no
    // story to return.
    if (!frame || !frame->GetTextContentUID().IsValid()) return nullptr;
    InterfacePtr<IMultiColumnTextFrame> text(::GetDataBase(item), frame->GetTextContentUID(),
                                             IID_IMULTICOLUMNTEXTFRAME);
    if (!text) return nullptr;
    const UIDRef story = text->GetTextModelRef();
    // The reference from InstantiateInterface passes to the caller, which has to put it in an
    // InterfacePtr or release it.
    return static_cast<ITextModel*>(InstantiateInterface(story.GetDataBase(), story.GetUID(), IID_ITEXTMODEL));
}

// Reads a box length with its unit and converts it to points. The callers pass kTrue as horizontal
// for xpos and width and kFalse for ypos and height. Text that does not convert raises an error
// carrying both the attribute name and the text, so a template author can find the box.
PMReal BoxLength(ITBXMLNode* box, const char* attribute, bool16 horizontal, IDataBase* db)
{
    const PMString text = Attribute(box, attribute, kTrue);
    PMReal points = 0.0;
    if (TBStringUtils::ConvertStringToPoints(text, points, horizontal, db) != kSuccess)
        throw TBError(kTBFittingLengthErr, Word(attribute), text);
    return points;
}

// Gives the image field its content back however the repetition over the files ends.
class ImageFieldRestorer {
public:
    // Field and record are plain pointers without a reference, so both have to outlive this
    // object. The content is saved here, before the first Set can overwrite it.
    ImageFieldRestorer(ITBField* field, ITBRecord* record) : fField(field), fRecord(record), fSaved(field->GetContent())
    {
    }
    ~ImageFieldRestorer() { Set(fSaved); }
    ImageFieldRestorer(const ImageFieldRestorer&) = delete;
    ImageFieldRestorer& operator=(const ImageFieldRestorer&) = delete;
    void Set(const PMString& content)
    {
        fField->SetContent(content, ITBField::kContentSourceDefault, nullptr);
        // Changing the raw content is not enough: the record's formatted content is built again so
        // that readers of GetFormattedContent see the new value too. The destructor comes through
        // here as well, which brings both forms back together.
        fRecord->CreateRegularFieldsFormattedContent();
    }

private:
    ITBField* fField;
    ITBRecord* fRecord;
    PMString fSaved;
};

}  // namespace

// Puts a copy of [start, start + length) of the story at `at` (past the range): the text
// through the host's copy, each anchored item as a copy of its page item anchored at its
// character. False, the host's error cleared, when a step was refused.
bool TBScriptLabelCommands::CopyWithAnchoredItems(ITextModel* story, int32 start, int32 length, int32 at)
{
    IDataBase* db = story->GetUIDRef().GetDataBase();
    InterfacePtr<ITextModelCmds> text(story, IID_ITEXTMODELCMDS);
    InterfacePtr<IItemStrand> strand(
        static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    Utils<ITBCommands> commands;
    if (!text || !strand || !commands) throw TBError(__FILE__, __LINE__);
    // A step the host refuses ends in false with a clean global error state, so that later
    // commands are not stopped by the old error. Missing interfaces and a broken anchor raise an
    // internal error instead.
    const auto refused = [] {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return false;
    };
    OwnedItemDataList owned;
    strand->CollectOwnedItems(start, length, &owned);
    // from is the first source character not yet copied and at is the next place to write. For
    // start 10, length 5, an anchor at 12 and at 100: characters 10 and 11 go to 100, the anchor
    // goes to 102, and 13 and 14 go to 103. The copy fills 100 to 104 and is as long as its
    // source, which ImportImages relies on.
    int32 from = start;
    const auto copyText = [&](int32 to) {
        // Nothing lies between two neighbouring anchors, or before an anchor at the very start,
        // and an empty stretch counts as copied.
        if (to <= from) return true;
        boost::shared_ptr<TextScrap> scrap;
        if (story->CopyRange(from, to - from, scrap) != kSuccess || !scrap) return refused();
        InterfacePtr<ICommand> paste(text->PasteCmd(at, scrap));
        if (!paste || CmdUtils::ProcessCommand(paste) != kSuccess) return refused();
        // Moving the target by the length just pasted keeps the next piece directly behind this
        // one. The source positions stay valid because the writing happens past the range.
        at += to - from;
        return true;
    };
    // The loop needs the items in ascending position, since each one closes the stretch of text
    // that began after the item before it.
    for (const OwnedItemData& item : owned) {
        if (!copyText(item.fAt)) return false;
        InterfacePtr<IHierarchy> anchor(db, item.fUID, IID_IHIERARCHY);
        // The page item to copy is the child of the anchor, not the anchor itself, so an owned
        // item without a hierarchy or without a child cannot be handled here.
        if (!anchor || anchor->GetChildCount() < 1) throw TBError(__FILE__, __LINE__);
        const UIDList copies = ItemCopyUtils::CopyPageItems(UIDList(UIDRef(db, anchor->GetChildUID(0))), db);
        if (copies.Length() != 1 || !copies[0].IsValid()) return refused();
        // The copied page item needs a character to hang on. The replacement character goes in
        // first, and the next command then turns the free copy into an inline at that same
        // position.
        InterfacePtr<ICommand> placeholder(
            commands->QueryInsertTextCmd(story, at, new WideString(std::u16string(1, kTextChar_ObjectReplacement))));
        if (!placeholder || commands->ProcessCommand(placeholder) != kSuccess) return refused();
        InterfacePtr<ICommand> inline_(commands->QueryChangeToILGCommand(UIDRef(db, copies[0]), story, at));
        if (!inline_ || commands->ProcessCommand(inline_) != kSuccess) return refused();
        ++at;
        // Steps over the anchor's own character, which the new placeholder already stands for.
        // Copying it as text as well would make the result one character longer per item.
        from = item.fAt + 1;
    }
    // The text after the last anchor, or the whole range when it holds no anchored item.
    return copyText(start + length);
}

// Counts the listed fields that have content, picks the layout written for that count, builds its
// frames around the template item and groups them with it. The item itself stays as the reference
// for the positions.
void TBProductStyle::ZorvImages_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command)
{
    ITBXMLNode* fields = MandatoryChild(command, "fields");
    ITBXMLNode* rules = MandatoryChild(MandatoryChild(command, "rules"), "numberoffields");
    int32 filled = 0;
    for (int32 i = 0; i < fields->NoOfChildren(Word("field")); ++i) {
        const PMString name = Attribute(fields->GetNthChild(i, Word("field")), "name", kTrue);
        // Without a product no field is found and the count stays 0, so a condition with the value
        // 0 can still apply. A field listed twice is counted twice.
        ITBField* field = product ? product->GetFieldByNameIgnoringWhiteSpace(name) : nullptr;
        if (field && !field->GetFormattedContent().IsEmpty()) ++filled;
    }
    InterfacePtr<IHierarchy> parent(item->QueryParent());
    if (!parent) throw TBError(__FILE__, __LINE__);
    ITBXMLNode* layout = nullptr;
    // The first condition whose value equals the count wins, and later ones with the same value
    // are not looked at. With three fields listed and two of them filled, the condition with value
    // 2 is taken.
    for (int32 i = 0; i < rules->NoOfChildren(Word("condition")) && !layout; ++i) {
        ITBXMLNode* condition = rules->GetNthChild(i, Word("condition"));
        if (Attribute(condition, "value", kTrue).GetAsNumber() == filled) layout = condition;
    }
    // A count that no condition names leaves the item as it is, without an error.
    if (!layout) return;

    IDataBase* db = ::GetDataBase(item);
    const UIDRef frame = ::GetUIDRef(item);
    Utils<IGeometryFacade> geometry;
    Utils<ITBCommands> commands;
    Utils<ITBImageFieldImport> images;
    Utils<ITBTextMarkers> markers;
    Utils<ILayoutUtils> layouts;
    if (!geometry || !commands || !images || !markers || !layouts) throw TBError(__FILE__, __LINE__);
    const TBTemplateStyles styles(fDataBase);
    // The template item is the first member of the group to be, so a length of 1 further down
    // means that no box was made.
    UIDList grouped(frame);
    // All picture boxes are made before the text boxes, whatever their order in the label, and are
    // appended to the group list in that order.
    for (const char* kind : {"imgbox", "txtbox"}) {
        const bool picture = kind[0] == 'i';
        for (int32 i = 0; i < layout->NoOfChildren(Word(kind)); ++i) {
            ITBXMLNode* box = layout->GetNthChild(i, Word(kind));
            const PMString fieldName = Attribute(box, "field", kTrue);
            const PMString style = Attribute(box, "objectstyle", kFalse);
            // The four lengths are read before anything is created, so a bad one raises before
            // this box has a frame.
            const PMReal x = BoxLength(box, "xpos", kTrue, db);
            const PMReal y = BoxLength(box, "ypos", kFalse, db);
            const PMReal width = BoxLength(box, "width", kTrue, db);
            const PMReal height = BoxLength(box, "height", kFalse, db);
            ITBField* field = product ? product->GetFieldByNameIgnoringWhiteSpace(fieldName) : nullptr;
            ITBProject* project = product ? product->GetProjectForField(fieldName) : nullptr;
            ITBRecord* record = product ? product->GetRecordForField(fieldName) : nullptr;
            UIDRef made;
            if (picture) {
                // The picture frame becomes a sibling of the item, so its rectangle is worked out
                // in the parent's coordinates. With the item at left 100 and top 50, a box with
                // xpos 10, ypos 20, width 30 and height 40 gets left 110, top 70, right 140 and
                // bottom 110.
                const PMRect inParent =
                    geometry->GetItemBounds(frame, Transform::ParentCoordinates(), Geometry::kPathBounds);
                made = FrameUtils::CreateSpline(::GetUIDRef(parent.get()),
                                                PMRect(inParent.Left() + x, inParent.Top() + y,
                                                       inParent.Left() + x + width, inParent.Top() + y + height));
                if (!made.GetDataBase()) continue;
                if (!style.IsEmpty() && !styles.ApplyObjectStyle(made, style))
                    throw TBError(kTBObjectStyleNotFoundErr, style, fieldName);
                grouped.Append(made.GetUID());
                // The field name is stored on the frame even when the product lacks the field.
                // Only the import below needs the field itself, so in that case the frame stays
                // empty.
                InterfacePtr<ICommand> tag(commands->QueryTBSetPageItemDataCmd(made, fieldName, PMString()));
                if (!tag) throw TBError(__FILE__, __LINE__);
                commands->ProcessCommand(tag);
                if (field)
                    images->ImportPicture(made, project, record, field, nullptr, nullptr, nullptr, product, 0, nullptr);
            } else {
                // Text frames are made on the item's page, in its space.
                const UID pageUID = layouts->GetOwnerPageUID(item, kTrue);
                // An item that lies on no page gets no text boxes, while its picture boxes are
                // still made.
                if (!pageUID.IsValid()) continue;
                const UIDRef page(db, pageUID);
                const PMRect pageBounds =
                    geometry->GetItemBounds(page, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
                const PMRect bounds = Bounds(frame);
                // Taking the page's origin from the item's position gives a position on the page,
                // which needs both rectangles in the same space. An item at 700 on a page that
                // begins at 612 lies at 88, and an xpos of 12 puts the box at 100.
                const PMReal left = bounds.Left() - pageBounds.Left() + x;
                const PMReal top = bounds.Top() - pageBounds.Top() + y;
                made = StoryUtils::CreateTextFrame(page, PMRect(left, top, left + width, top + height));
                InterfacePtr<IHierarchy> text(made, IID_IHIERARCHY);
                InterfacePtr<ITextModel> story(text ? QueryLabelStory(text) : nullptr);
                if (!story) continue;
                // The empty range at 0 puts the tag at the start of the new story. The frame gets
                // a marker for the field here, not the field's text.
                if (field) markers->InsertTag(project, record, field, story, RangeData(0, 0), 1);
                if (!style.IsEmpty() && !styles.ApplyObjectStyle(made, style))
                    throw TBError(kTBObjectStyleNotFoundErr, style, fieldName);
                grouped.Append(made.GetUID());
            }
        }
    }
    // A group needs a second member besides the template item.
    if (grouped.Length() < 2) return;
    InterfacePtr<ICommand> group(commands->QueryGroupCmd(grouped));
    if (!group) throw TBError(__FILE__, __LINE__);
    // Boxes that cannot be grouped stay where they were made.
    if (commands->ProcessCommand(group) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

void TBProductStyle::ImportIMAGES_SCRIPTLABEL(IHierarchy* item, ITBProductGroupWrapper* product, ITBXMLNode* command)
{
    // The work runs inside the lambda, so each plain return below ends the command quietly, while
    // the throws report a label or data that cannot be used.
    AsCommand("import-images", [&] {
        InterfacePtr<ITextModel> story(QueryLabelStory(item));
        if (!story) throw TBError(__FILE__, __LINE__);
        const PMString fieldName = Attribute(command, "field", kTrue);
        const PMString alignment = Attribute(command, "alignment", kTrue);
        ITBField* field = Field(product, "field", fieldName);
        if (!field) throw TBError(kTBScriptLabelFieldMissingErr, Word("field"), fieldName);

        TBTextUtils::TextRange whole{story, 0, story->TotalLength()};
        TBTextUtils::TextRange anchor;
        PMString anchoredField;
        // The story has to come down to one anchored item, since that item is the pattern for the
        // copies. Otherwise the text is left alone.
        if (!TBTextUtils::ReduceTextRangeToSingleAnchoredItem(whole, anchor, anchoredField)) return;
        PMString content = field->GetFormattedContent();
        content.SetTranslatable(kFalse);
        content.StripWhiteSpace();
        // This comes before the check of the alignment, so a wrong alignment is reported only for
        // products whose field has content.
        if (content.IsEmpty()) return;
        const bool vertical = alignment == Word("vertical");
        if (!vertical && !(alignment == Word("horizontal"))) throw TBError(kTBScriptLabelAlignmentErr, alignment);

        PMString reason;
        // The parser owns the nodes read below, so it has to live until the file names are copied
        // into the vector.
        InterfacePtr<ITBXMLParser> parser = ParseLabelXML(content, reason);
        if (!parser) throw TBError(kTBTableLabelParseErr, reason);
        ITBXMLNode* root = parser->GetRootNode();
        if (!root) throw TBError(__FILE__, __LINE__);
        ITBXMLNode* list = root->GetUniqueChildNode(Word("images-import"), kFalse);
        std::vector<PMString> files;
        // Without an images-import element the loop does not run and the list stays empty. A file
        // named twice is kept twice and gets two copies.
        for (int32 i = 0; list && i < list->NoOfChildren(Word("image")); ++i) {
            PMString file = Attribute(list->GetNthChild(i, Word("image")), "filename", kTrue);
            file.StripWhiteSpace();
            files.push_back(file);
        }
        // With no files the pattern stays in the story. Going on would delete it and put nothing
        // in its place.
        if (files.empty()) return;

        int32 length = anchor.Length();
        // For a vertical list a return is added directly after the anchor and becomes part of the
        // pattern, so each copy ends its own paragraph. An anchor of length 1 then gives a pattern
        // of length 2. If the host refuses the return, the length stays 1 and the copies follow
        // one another in the line.
        if (vertical) {
            // The command takes the text.
            InterfacePtr<ICommand> insert(Utils<ITBCommands>()->QueryInsertTextCmd(
                story, anchor.fEnd, new WideString(std::u16string_view(u"\r"))));
            if (insert && Utils<ITBCommands>()->ProcessCommand(insert) == kSuccess)
                ++length;
            else
                ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        }
        ImportImages(product, story, anchor.fStart, length, fieldName, files);
    });
}

// Appends one copy of the pattern per file at the end of the story, fills each copy while the
// field holds that file's name, and finally deletes the pattern.
void TBProductStyle::ImportImages(ITBProductGroupWrapper* product, ITextModel* story, int32 start, int32 length,
                                  const PMString& fieldName, const std::vector<PMString>& files)
{
    if (!product) throw TBError(__FILE__, __LINE__);
    ITBField* field = Field(product, "field", fieldName);
    if (!field) throw TBError(kTBScriptLabelFieldMissingErr, Word("field"), fieldName);
    ITBRecord* record = product->GetRecordForField(fieldName);
    InterfacePtr<ITextModelCmds> text(story, IID_ITEXTMODELCMDS);
    Utils<ITBCommands> commands;
    if (!record || !text || !commands) throw TBError(__FILE__, __LINE__);
    {
        // The block ends the restorer's life before the pattern is deleted, and its destructor
        // also runs when the filling of a copy throws.
        ImageFieldRestorer content(field, record);
        for (PMString file : files) {
            file.StripWhiteSpace();
            // The field has to carry this file before the copy is processed, because the copy is
            // filled from the product's fields.
            content.Set(file);
            // Copies go in before the story's last character, its closing return. The position is
            // worked out anew each time because the story grows: with a pattern of 2 and a total
            // of 3 the first copy goes to 2, and the next, at a total of 5, to 4. That also keeps
            // the order of the files.
            const int32 at = story->TotalLength() - 1;
            if (!CopyWithAnchoredItems(story, start, length, at)) break;
            // The copy is as long as its source, so the same length marks exactly the text to
            // fill.
            ProcessTextRange(story, at, length, product, nullptr, kFalse);
        }
    }
    // The pattern goes last because every copy is taken from it. All insertions were made behind
    // it, so start and length still name it.
    InterfacePtr<ICommand> remove(commands->QueryDeleteTextCmd(story, start, length));
    if (!remove) throw TBError(__FILE__, __LINE__);
    Check(commands->ProcessCommand(remove));
}
