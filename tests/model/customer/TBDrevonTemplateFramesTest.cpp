// Template frames filled with the snippets that a field's template XML names, through the
// utility boss's service, and refreshed from the changed data; single snippets and their
// settings.

#include "TemplateElements.h"
#include "pagination/TemplateProducts.h"

#include "ITBPaginationOptions.h"
#include "ITBRecordList.h"
#include "ITBTemplateImport.h"
#include "ITBUtils.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "TBDrevonTemplateImport.h"
#include "TBError.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"
#include "TBXMLHelpers.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IGeometry.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/ITransform.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "snippets/INXOptions.h"
#include "testing/DocumentBuilder.h"
#include "text/IAnchoredObjectData.h"
#include "text/ITextModel.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using DrevonTemplateFramesImport = TBDrevonTemplateImport;
namespace fs = std::filesystem;

// Card is placed as an anchored item, while Note with insertType "Content" leaves just its text,
// so this XML is drawn as "#note" by Text().
constexpr const char* kCardAndNote =
    "<template-import><idms filename=\"Card.tzsnip\"/><idms filename=\"Note.tzsnip\" insertType=\"Content\"/>"
    "</template-import>";
constexpr const char* kCard = "<template-import><idms filename=\"Card.tzsnip\"/></template-import>";

// Gives each test a folder of small snippets, a catalogue whose Layout field holds template XML,
// and one empty text frame to fill. Fill imports the snippets for a group or a single product and
// Refresh brings the frame in line with changed records. Text then shows the story, and Entries
// the labels kept on the frame, one per record, from which a refresh works. Catalogue has to run
// before any of these helpers.
class TBDrevonTemplateFramesTest : public TemplateProductsFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TemplateProductsFixture::SetUp());
        fSnippets = fSandbox / "Snippets";
        fs::create_directories(fSnippets);
        WriteSnippet("Card.tzsnip", {PMRect(0, 0, 100, 50)}, "card");
        WriteSnippet("Badge.tzsnip", {PMRect(0, 0, 40, 20)}, "badge");
        WriteSnippet("Note.tzsnip", {PMRect(0, 0, 100, 20)}, "note");
        WriteSnippet("Pair.tzsnip", {PMRect(0, 0, 30, 30), PMRect(40, 0, 70, 30)}, "pair");
    }

    void TearDown() override
    {
        // A test that stopped before Catalogue built its document has no database here and nothing
        // to close. The document is closed before the base fixture takes down what it set up.
        if (fDocument.GetDataBase()) DocumentManager::Get().CloseDocument(fDocument);
        TemplateProductsFixture::TearDown();
    }

    // Makes a snippet file from a temporary document with one page and a text frame for each
    // rectangle, with the same text in each frame.
    void WriteSnippet(const char* name, const std::vector<PMRect>& frames, const char* text)
    {
        DocumentBuilder builder;
        builder.Pages(1);
        for (const PMRect& bounds : frames) builder.TextFrame(0, bounds, text);
        const UIDRef document = builder.Build();
        ASSERT_NE(document, UIDRef::gNull);
        UIDList items(document.GetDataBase());
        for (size_t i = 0; i < frames.size(); ++i) items.Append(builder.GetFrame(static_cast<int32>(i)).GetUID());
        Utils<ITBUtils>()->ExportPageItemsToFile(IDFile(fSnippets / name), items, INXOptions());
        // Closed after the export, since the item list refers to objects in this document's
        // database.
        DocumentManager::Get().CloseDocument(document);
    }

    // The catalogue of Brand, Name and Layout rows, its snippets in the snippet folder, and a
    // document with one empty text frame.
    void Catalogue(const std::vector<Row>& rows)
    {
        MakeCatalogue({"Brand", "Name", "Layout", "Page_Number"}, rows);
        InterfacePtr<ITBPaginationOptions> options(fProject, IID_ITBPAGINATIONOPTIONS);
        ASSERT_TRUE(options);
        options->SetAssetType(static_cast<ITBPaginationOptions::eAssetType>(1));
        // The file names in the template XML are looked up in this folder.
        options->SetSnippetFolderLocation(FileUtils::SysFileToPMString(IDFile(fSnippets)));
        fDocument = fBuilder.Pages(1).TextFrame(0, PMRect(36, 36, 336, 736), "").Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fFrame = fBuilder.GetFrame(0);
    }

    // Sets the raw and the formatted content together, so the new value is found whichever of the
    // two is read.
    void SetField(int32 record, const char* name, const char* value)
    {
        ITBField* field = Record(record)->GetFieldByName(PMString(name));
        field->SetContent_Raw(PMString(value));
        field->SetFormattedContentAsOK(PMString(value));
    }

    void AddRecord(const Row& row)
    {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        // The identifier continues the numbering from 1: added to four records, the new one is
        // "5", and this is the key its entry shows. Its index counts from 0 and is therefore 4.
        auto* record = new TBRecord(PMString(std::to_string(records->Length() + 1)));
        record->SetIndex(records->Length());
        // The record gets a field for each definition, in their order. A row shorter than the
        // definitions leaves the remaining fields empty, as with Page_Number for a row of three
        // values.
        for (int32 i = 0; i < definitions->Length(); ++i) {
            auto* field = new TBField(definitions->GetByIndex(static_cast<uint32>(i))->GetName(),
                                      PMString(static_cast<size_t>(i) < row.size() ? row[i] : ""));
            field->SetFieldDefinition(definitions->GetByIndex(static_cast<uint32>(i)));
            record->AddField(field);
        }
        // Comes after the loop because the formatted content is made from the fields the record
        // has by then.
        record->CreateRegularFieldsFormattedContent();
        records->Append(record);
    }

    // The frame's text before its final character: "#" for an anchor, "/" for a return.
    std::string Text()
    {
        InterfacePtr<ITextModel> story(fBuilder.GetStory(0), IID_ITEXTMODEL);
        const WideString all = story->GetText(0, story->TotalLength() - 1);
        std::string text;
        // Other units are narrowed to one char, which is enough for the plain ASCII texts of the
        // snippets.
        for (char16_t unit : all.Units()) text += unit == 0xFFFC ? '#' : unit == '\r' ? '/' : static_cast<char>(unit);
        return text;
    }

    // The reference is kept in fHierarchy, so the raw pointer handed out stays valid after the
    // return.
    IHierarchy* Frame()
    {
        fHierarchy = InterfacePtr<IHierarchy>(fFrame, IID_IHIERARCHY);
        return fHierarchy.get();
    }

    // Each entry as "key:" and its elements' file names, "#" after those that were placed.
    std::vector<std::string> Entries()
    {
        std::vector<std::string> entries;
        K2Vector<PMString> stored;
        Utils<ITBTemplateImport>()->GetEntries(fFrame, stored);
        for (const PMString& entry : stored) {
            PMString reason;
            InterfacePtr<ITBXMLParser> parser = ParseLabelXML(entry, reason);
            // An entry counts as unreadable both when its XML cannot be parsed and when it has no
            // template-import element under the root.
            ITBXMLNode* top =
                parser ? parser->GetRootNode()->GetUniqueChildNode(PMString("template-import"), kFalse) : nullptr;
            if (!top) {
                entries.push_back("unreadable");
                continue;
            }
            PMString key;
            top->GetAttributeValueByName(PMString("key"), key);
            std::string text = key.GetUTF8String() + ":";
            for (int32 i = 0; i < top->NoOfChildren(); ++i) {
                PMString name;
                PMString id;
                top->GetNthChild(i)->GetAttributeValueByName(PMString("filename"), name);
                // The presence of an "id" attribute decides the "#", whatever its value. A
                // "Content" snippet has none after a fill and is listed by its name alone.
                text += (i ? "," : "") + name.GetUTF8String() +
                        (top->GetNthChild(i)->GetAttributeValueByName(PMString("id"), id) ? "#" : "");
            }
            entries.push_back(text);
        }
        return entries;
    }

    ErrorCode Fill(ITBProductGroupWrapper* wrapper, const char* fieldReference, PMString* error = nullptr)
    {
        return Utils<ITBTemplateImport>()->FillFrame(fFrame, wrapper, PMString(fieldReference), kFalse, error);
    }

    ErrorCode Refresh() { return Utils<ITBTemplateImport>()->RefreshFrame(fFrame, nullptr); }

    fs::path fSnippets;
    DocumentBuilder fBuilder;
    UIDRef fDocument;
    UIDRef fFrame;
    InterfacePtr<IHierarchy> fHierarchy;
};

TEST_F(TBDrevonTemplateFramesTest, AGroupFillsOneEntryPerRecordWithItsSnippetsInRecordOrder)
{
    ASSERT_NO_FATAL_FAILURE(Catalogue({{"A", "Oak", kCardAndNote}, {"A", "Elm", kCardAndNote}, {"A", "Ash", kCard}}));
    ITBProductGroupWrapper* group = Groups({{0, 1, 2}})->GetByIndex(0);
    PMString error;
    ASSERT_EQ(Fill(group, "ALL[Layout]", &error), kSuccess) << error.GetUTF8String();
    // Oak and Elm give a card and a note each, Ash a card, in the order of the group.
    EXPECT_EQ(Text(), "#note#note#");
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{"1:Card.tzsnip#,Note.tzsnip", "2:Card.tzsnip#,Note.tzsnip", "3:Card.tzsnip#"}));
    PMString dataSource;
    PMString field;
    DrevonTemplateFramesImport::GetDataSourceAndFieldNameScriptLabels(Frame(), dataSource, field);
    // The bytes C2 A7 are the section sign that separates the parts of the path and of the values.
    // The value list starts with an empty part for the top level. The literals are split after it
    // because a following "B" or "A" would be read as part of the hexadecimal escape.
    EXPECT_EQ(dataSource.GetUTF8String() + "|" + field.GetUTF8String() + "|" +
                  DrevonTemplateFramesImport::GetGroupPathScriptLabel(Frame()).GetUTF8String() + "|" +
                  DrevonTemplateFramesImport::GetGroupValuesScriptLabel(Frame()).GetUTF8String(),
              "Catalogue|Layout|TBTopLevelGroupWrapper\xC2\xA7"
              "Brand|\xC2\xA7"
              "A");
    // A record with nothing to import uses a number, and tidying closes the gap; a product
    // wrapper imports its one record, whatever the form of the name.
    SetField(1, "Layout", "");
    ASSERT_EQ(Fill(group, "ALL[Layout ]"), kSuccess);
    // The keys are the records' identifiers and not positions: with Elm emptied, 1 and 3 remain.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"1:Card.tzsnip#,Note.tzsnip", "3:Card.tzsnip#"}));
    // Index 2 of the group is Ash, whose key is 3. The fill replaces what the group had put into
    // the frame, so one anchor is left.
    ASSERT_EQ(Fill(group->GetByIndex(2), "ALL[Layout]"), kSuccess);
    EXPECT_EQ(Text(), "#");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"3:Card.tzsnip#"}));
}

TEST_F(TBDrevonTemplateFramesTest, AFillUndoesInOneStepAndAFailingOneLeavesTheFrameAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(Catalogue({{"A", "Oak", kCardAndNote}, {"A", "Elm", kCard}}));
    ITBProductGroupWrapper* group = Groups({{0, 1}})->GetByIndex(0);
    ASSERT_EQ(Fill(group, "ALL[Layout]"), kSuccess);
    const std::vector<std::string> filled = Entries();
    // Oak's XML is still good and Elm's names a file that does not exist, so the failure comes at
    // the second record of the group.
    SetField(1, "Layout", "<template-import><idms filename=\"Gone.tzsnip\"/></template-import>");
    PMString error;
    EXPECT_EQ(Fill(group, "ALL[Layout]", &error), kTBSnippetFileErr);
    EXPECT_NE(error.GetUTF8String().find("Gone.tzsnip"), std::string::npos) << error.GetUTF8String();
    // The failure is reported by the return value and the message, and is not left behind in the
    // global error code.
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    EXPECT_EQ(Text(), "#note#");
    EXPECT_EQ(Entries(), filled);
    // Field content names snippets of the snippet folder, and only those.
    for (const std::string& outside : {std::string("../Snippets/Card.tzsnip"), (fSnippets / "Card.tzsnip").string()}) {
        SetField(1, "Layout", ("<template-import><idms filename=\"" + outside + "\"/></template-import>").c_str());
        EXPECT_EQ(Fill(group, "ALL[Layout]", &error), kTBSnippetFileErr) << outside;
        EXPECT_NE(error.GetUTF8String().find(outside), std::string::npos) << error.GetUTF8String();
    }
    // "half" is no number, so the fill fails even though the snippet itself exists.
    SetField(1, "Layout", "<template-import><idms filename=\"Card.tzsnip\" scalepercentx=\"half\"/></template-import>");
    EXPECT_EQ(Fill(group, "ALL[Layout]", &error), kTBFittingLengthErr);
    EXPECT_EQ(Entries(), filled);
    SetField(1, "Layout", "<template-import><idms/></template-import>");
    EXPECT_NE(Fill(group, "ALL[Layout]", &error), kSuccess);
    EXPECT_NE(error.GetUTF8String().find("filename"), std::string::npos) << error.GetUTF8String();

    // A single undo goes back to the empty frame, so the failing fills since the first one have
    // left no undo steps of their own.
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Text(), "");
    EXPECT_TRUE(Entries().empty());
    EXPECT_FALSE(Utils<ITBTemplateImport>()->IsTemplateFrame(fFrame));
}

TEST_F(TBDrevonTemplateFramesTest, ASnippetTakesItsElementsPlacementSizeAngleAndShape)
{
    ASSERT_NO_FATAL_FAILURE(Catalogue({{"A", "Oak", kCard}}));
    InterfacePtr<ITextModel> story(fBuilder.GetStory(0), IID_ITEXTMODEL);
    // The elements cover an anchor position, an offset with width and rotation, unusable values, a
    // shape on a snippet of two frames, and a text-only snippet that carries an "id" of 0.
    const std::string xml =
        "<template-import><idms filename=\"Card.tzsnip\" anchoredMasterPosition=\"bottom-left\"/>"
        "<idms filename=\"Card.tzsnip\" y=\"5pt\" width=\"200pt\" rotate=\"30\"/>"
        "<idms filename=\"Card.tzsnip\" rotate=\"abc\" height=\"\"/>"
        "<idms filename=\"Pair.tzsnip\" shape=\"round\"/>"
        "<idms filename=\"Note.tzsnip\" insertType=\"Content\" id=\"0\"/></template-import>";
    // The reader owns the element list, and the reference below stays valid as long as it lives.
    TemplateElements read(xml);
    TBRefCountedList<ITBXMLClassMapper>& elements = read.fElements;
    ASSERT_EQ(elements.Length(), 5);
    IDataBase* db = fDocument.GetDataBase();
    const UIDRef document(db, db->GetRootUID());
    for (ITBXMLClassMapper* element : elements) {
        // The insertion index is worked out anew for each element, just before the story's final
        // character, so the anchors stand in element order.
        DrevonTemplateFramesImport::InsertSnippet(element, fProject.get(), Record(0)->GetFieldByName(PMString("Layout")), Record(0),
                              story.get(), story->TotalLength() - 1, document, kFalse);
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess) << "a refused shape conversion leaves no error";
    }
    EXPECT_EQ(Text(), "####note");
    // InsertSnippet records the placed item in its element, and the item's UID is taken from
    // there.
    const auto placed = [&](int32 i) {
        return UIDRef(db, UID(static_cast<uint32>(DrevonTemplateFramesImport::GetAnchoredItemID(elements.GetAt(i)))));
    };
    // The anchoring settings are held by the item's parent, the inline object, and not by the item
    // itself.
    const auto anchoring = [&](int32 i) {
        InterfacePtr<IHierarchy> item(placed(i), IID_IHIERARCHY);
        return InterfacePtr<IAnchoredObjectData>(db, item->GetParentUID(), IID_IANCHOREDOBJECTDATA);
    };
    // Only the second reference point: the first keeps the inline's own.
    InterfacePtr<IAnchoredObjectData> first = anchoring(0);
    ASSERT_TRUE(first);
    // Element 2 asks for no position, so it serves as the example of an inline with its settings
    // as they were.
    InterfacePtr<IAnchoredObjectData> untouched = anchoring(2);
    EXPECT_EQ(first->GetReferenceHorizontal(), IAnchoredObjectData::kLeft);
    EXPECT_EQ(first->GetReferenceVertical(), IAnchoredObjectData::kBottom);
    EXPECT_EQ(first->GetAnchorHorizontal(), untouched->GetAnchorHorizontal());
    EXPECT_EQ(first->GetAnchorVertical(), untouched->GetAnchorVertical());
    InterfacePtr<IAnchoredObjectData> moved = anchoring(1);
    EXPECT_EQ(moved->GetXOffset(), 0.0);
    EXPECT_EQ(moved->GetYOffset(), 5.0);
    EXPECT_EQ(untouched->GetYOffset(), 0.0);

    // Width alone: 200 wide, its height kept; then turned to 30 degrees about its centre.
    InterfacePtr<ITransform> turned(placed(1), IID_ITRANSFORM);
    EXPECT_NEAR(turned->GetInnerToPasteboardMatrix().GetRotationAngle().GetValue(), 30.0, 1e-6);
    InterfacePtr<IGeometry> shape(placed(1), IID_IGEOMETRY);
    // The path box is measured in the item's own coordinates, so 200 by 50 can be read although
    // the item is turned by 30 degrees.
    const PMRect path = shape->GetPathBoundingBox();
    EXPECT_NEAR(path.Width().GetValue(), 200.0, 1e-6);
    EXPECT_NEAR(path.Height().GetValue(), 50.0, 1e-6);
    // Neither "abc" as an angle nor an empty height stops the import; the item simply stays
    // unturned.
    InterfacePtr<ITransform> plain(placed(2), IID_ITRANSFORM);
    EXPECT_NEAR(plain->GetInnerToPasteboardMatrix().GetRotationAngle().GetValue(), 0.0, 1e-6);
    // Angles are set, not added, about the item's centre; the label and the angles go on an
    // item that is already placed.
    const auto centre = [&](const UIDRef& item) {
        const PMRect bounds =
            Utils<IGeometryFacade>()->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
        return PMPoint((bounds.Left() + bounds.Right()) / 2.0, (bounds.Top() + bounds.Bottom()) / 2.0);
    };
    // Taken before the update, since the turn and the skew must leave this point where it is.
    const PMPoint middle = centre(placed(2));
    TemplateElements later(
        "<template-import><idms rotate=\"30\" angle=\"10\" scriptLabel=\"card\"/></template-import>");
    // The update runs twice to tell setting from adding: adding would give 60 degrees of rotation
    // and 20 of skew.
    for (int32 time = 0; time < 2; ++time)
        DrevonTemplateFramesImport::UpdateSnippet(later.fElements.GetAt(0), db, placed(2).GetUID(), PMString("Layout"));
    EXPECT_NEAR(plain->GetInnerToPasteboardMatrix().GetRotationAngle().GetValue(), 30.0, 1e-6);
    EXPECT_NEAR(plain->GetInnerToPasteboardMatrix().GetSkewAngle().GetValue(), 10.0, 1e-6);
    EXPECT_NEAR(centre(placed(2)).X().GetValue(), middle.X().GetValue(), 1e-6);
    EXPECT_NEAR(centre(placed(2)).Y().GetValue(), middle.Y().GetValue(), 1e-6);
    InterfacePtr<IScriptLabel> label(placed(2), IID_ISCRIPTLABEL);
    EXPECT_EQ(label->GetTag(PMString(IScriptLabel::kDefaultScriptLabelKey)).GetUTF8String(), "card");

    // A "Content" snippet leaves only its text: no item, no "id"; "id" 0 is no item either.
    EXPECT_EQ(DrevonTemplateFramesImport::GetAnchoredItemID(elements.GetAt(4)), 0);
    EXPECT_FALSE(DrevonTemplateFramesImport::SnippetStillOnPage(db, elements.GetAt(4)));
    EXPECT_TRUE(DrevonTemplateFramesImport::SnippetStillOnPage(db, elements.GetAt(0)));
    // Starts at -1, which is no story index, so a lookup that finds nothing cannot pass for a
    // result.
    int32 index = -1;
    InterfacePtr<ITextModel> holder(DrevonTemplateFramesImport::QueryTextModelAndInsertionPointForSnippet(elements.GetAt(2), db, index));
    EXPECT_EQ(holder.get(), story.get());
    // Four anchors stand at 0 to 3 in element order, so element 2 is found at 2.
    EXPECT_EQ(index, 2);
    // The text-only element has no item to delete, so the call changes nothing and its text stays.
    DrevonTemplateFramesImport::DeleteSnippet(elements.GetAt(4), db);
    EXPECT_EQ(Text(), "####note");
    DrevonTemplateFramesImport::DeleteSnippet(elements.GetAt(2), db);
    EXPECT_FALSE(DrevonTemplateFramesImport::SnippetStillOnPage(db, elements.GetAt(2)));
    EXPECT_EQ(Text(), "###note") << "the anchor goes with its snippet";
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
}

TEST_F(TBDrevonTemplateFramesTest, ARefreshDropsRecordsThatLeftTheGroupAndAppendsNewMembers)
{
    ASSERT_NO_FATAL_FAILURE(
        Catalogue({{"A", "Oak", kCard}, {"A", "Elm", kCard}, {"A", "Ash", kCard}, {"B", "Yew", kCard}}));
    ITBProductGroupWrapper* group = Groups({{0, 1, 2}, {3}})->GetByIndex(0);
    ASSERT_EQ(Fill(group, "ALL[Layout]"), kSuccess);
    ASSERT_EQ(Text(), "###");
    // Elm leaves by its value and Ash by its deleted status, while Yew comes over from group B and
    // Fir is added as a new record, so both ways out and both ways in meet in one refresh.
    SetField(1, "Brand", "B");
    Record(2)->SetSynchroniseStatus(ITBRecord::kDeleted);
    SetField(3, "Brand", "A");
    AddRecord({"A", "Fir", kCardAndNote});
    // The frame's pagination attribute asks for a return after each snippet put in.
    PaginationModuleStandIn::Of(fFrame)->SetAttribute(
        PMString("0x92100kTBImportImportAnchoredOrientationStringKey"),
        PMString("0x92100kTBImportImportAnchoredOrientationVERTStringKey"));
    ASSERT_EQ(Refresh(), kSuccess);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"1:Card.tzsnip#", "4:Card.tzsnip#", "5:Card.tzsnip#,Note.tzsnip"}));
    // Read from the left: Oak's kept card without a return, Yew's card with one, Fir's card with
    // one, then Fir's note as text.
    EXPECT_EQ(Text(), "##/#/note");
    // One undo takes back the whole refresh, dropped and appended entries alike, and leaves the
    // frame as the fill had made it.
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Text(), "###");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"1:Card.tzsnip#", "2:Card.tzsnip#", "3:Card.tzsnip#"}));
}

TEST_F(TBDrevonTemplateFramesTest, ARefreshPutsNewSnippetsAfterTheKeptOnesAndLeavesContentAlone)
{
    ASSERT_NO_FATAL_FAILURE(Catalogue({{"A", "Oak", kCardAndNote}}));
    ASSERT_EQ(Fill(Groups({{0}})->GetByIndex(0), "ALL[Layout]"), kSuccess);
    ASSERT_EQ(Text(), "#note");
    // The kept card is named in lower case here and still recognised as the one placed. Badge goes
    // before it and Pair after it, while Note is already in the text.
    SetField(0, "Layout",
             "<template-import><idms filename=\"Badge.tzsnip\"/><idms filename=\"card.tzsnip\" width=\"20pt\"/>"
             "<idms filename=\"Pair.tzsnip\"/><idms filename=\"Note.tzsnip\" insertType=\"Content\"/>"
             "</template-import>");
    ASSERT_EQ(Refresh(), kSuccess);
    EXPECT_EQ(Text(), "###note");
    // The entry takes over the field's new spelling and order, and the kept card still has its
    // "id".
    EXPECT_EQ(Entries(), (std::vector<std::string>{"1:Badge.tzsnip#,card.tzsnip#,Pair.tzsnip#,Note.tzsnip"}));
    // Which anchor is which: the kept card sits between the new ones, its size unchanged
    // since its element does not ask for changes on update.
    PMString reason;
    // The elements are read from the stored entry, as the items' ids are recorded there and not in
    // the field's XML.
    InterfacePtr<ITBXMLParser> parser = ParseLabelXML(DrevonTemplateFramesImport::GetNthScriptLabel(Frame(), 0), reason);
    ITBXMLNode* top = parser->GetRootNode()->GetUniqueChildNode(PMString("template-import"), kFalse);
    std::vector<int32> indexes;
    for (int32 i = 0; i < 3; ++i) {
        TBRefCountedPtr<ITBXMLClassMapper> element(
            Utils<ITBClassFactory>()->NewXMLClassMapper(top->GetNthChild(i), ITBXMLClassMapper::eRead), kTrue);
        int32 index = -1;
        InterfacePtr<ITextModel> holder(
            DrevonTemplateFramesImport::QueryTextModelAndInsertionPointForSnippet(element.get(), fDocument.GetDataBase(), index));
        indexes.push_back(index);
    }
    // Badge at 0 shows that a new snippet named ahead of a kept one is also put in ahead of it.
    EXPECT_EQ(indexes, (std::vector<int32>{0, 1, 2}));

    // Elements gone from the field lose their snippets.
    SetField(0, "Layout", "<template-import><idms filename=\"Pair.tzsnip\"/></template-import>");
    ASSERT_EQ(Refresh(), kSuccess);
    // Badge and the card go with their anchors. The note's text stays although its element is
    // gone, because no item is recorded for it.
    EXPECT_EQ(Text(), "#note");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"1:Pair.tzsnip#"}));
}

TEST_F(TBDrevonTemplateFramesTest, GroupMembersMatchTheirValuesExactlyAndPageNumbersMatchAll)
{
    ASSERT_NO_FATAL_FAILURE(
        Catalogue({{"Red", "Oak", kCard, "1"}, {"red", "Elm", kCard, "2"}, {"Red", "Ash", kCard, "3"}}));
    // Answers the identifiers of the matching records run together, so "13" means records 1 and 3,
    // or "none" when no list is returned.
    const auto keys = [&](const char* path, const char* values) {
        InterfacePtr<ITBRecordList> list(
            DrevonTemplateFramesImport::QueryTBRecordListForGroup(fProject.get(), PMString(path), PMString(values)));
        if (!list) return std::string("none");
        std::string text;
        for (int32 i = 0; i < list->Length(); ++i) text += list->GetAt(i)->GetUniqueIdentifier().GetUTF8String();
        return text;
    };
    // "red" in the second record differs in case and is left out.
    EXPECT_EQ(keys("TBTopLevelGroupWrapper\xC2\xA7"
                   "Brand",
                   "\xC2\xA7"
                   "Red"),
              "13");
    // No record is on page 9, yet record 2 is found: the page number, here in another spelling of
    // the field's name, does not narrow the group, and "red" does.
    EXPECT_EQ(keys("TBTopLevelGroupWrapper\xC2\xA7"
                   "PAGE_NUMBER\xC2\xA7"
                   "Brand",
                   "\xC2\xA7"
                   "9\xC2\xA7"
                   "red"),
              "2");
    // The catalogue has no field of this name, which gives no list at all and not an empty one.
    EXPECT_EQ(keys("TBTopLevelGroupWrapper\xC2\xA7"
                   "Colour",
                   "\xC2\xA7"
                   "Red"),
              "none");
    // One field in the path against two values: lists of different lengths do not describe a
    // group.
    EXPECT_EQ(keys("TBTopLevelGroupWrapper\xC2\xA7"
                   "Brand",
                   "\xC2\xA7"
                   "Red\xC2\xA7"
                   "x"),
              "none");
    EXPECT_EQ(keys("TBTopLevelGroupWrapper", "\xC2\xA7"), "none");
}

TEST_F(TBDrevonTemplateFramesTest, AnUnreadableEntryIsReportedKeptAndNotImportedAgain)
{
    ASSERT_NO_FATAL_FAILURE(Catalogue({{"A", "Oak", kCard}, {"A", "Elm", kCard}}));
    ASSERT_EQ(Fill(Groups({{0, 1}})->GetByIndex(0), "ALL[Layout]"), kSuccess);
    // The label breaks off before the closing bracket, so the key in it can no longer be read as
    // an attribute.
    DrevonTemplateFramesImport::SetNthScriptLabel(Frame(), 0, PMString("<template-import datasource=\"Catalogue\" key=\"1\""));
    // Cleared so that just the alerts of the coming refresh are counted.
    HeadlessUser::Get().ClearRecord();
    // An entry that cannot be read does not fail the refresh as a whole; it is told to the user in
    // an alert.
    ASSERT_EQ(Refresh(), kSuccess);
    const std::vector<UserEvent> alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].fText.GetUTF8String().find("not readable XML"), std::string::npos)
        << alerts[0].fText.GetUTF8String();
    // Two entries and no third: Oak is not imported again as a new member, although its key cannot
    // be read.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"unreadable", "2:Card.tzsnip#"}));
    EXPECT_EQ(Text(), "##");
    // A readable entry whose refresh fails is kept too, with what it had put in taken out
    // again, and its record is no new member.
    SetField(1, "Layout",
             "<template-import><idms filename=\"Badge.tzsnip\"/><idms filename=\"Gone.tzsnip\"/></template-import>");
    HeadlessUser::Get().ClearRecord();
    ASSERT_EQ(Refresh(), kSuccess);
    // One alert for the entry that is still unreadable and one for the entry whose refresh failed.
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(), 2u);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"unreadable", "2:Card.tzsnip#"}));
    // Badge exists and could be put in before Gone failed, so an anchor left over from it would
    // show here as a third "#".
    EXPECT_EQ(Text(), "##");

    // A frame whose data source is closed, or that is no template frame, is left alone.
    DrevonTemplateFramesImport::SetDataSourceAndFieldNameScriptLabels(Frame(), PMString("Gone"), PMString("Layout"));
    PMString error;
    EXPECT_NE(Utils<ITBTemplateImport>()->RefreshFrame(fFrame, &error), kSuccess);
    EXPECT_NE(error.GetUTF8String().find("\"Gone\""), std::string::npos) << error.GetUTF8String();
    // Without its labels the frame no longer counts as a template frame, and the refresh fails for
    // that reason and not for the data source.
    DrevonTemplateFramesImport::ClearScriptLabels(Frame());
    EXPECT_NE(Utils<ITBTemplateImport>()->RefreshFrame(fFrame, &error), kSuccess);
}

}  // namespace
