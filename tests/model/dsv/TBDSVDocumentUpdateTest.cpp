// A panel's selection reaching a document and coming back: the selected records' markers
// updated as one undoable step with one summary, edited document text written back into the
// records (a failed save shown), and a key field refused as a markup target.

#include "ModelHostTest.h"
#include "TBError.h"

#include "../project/TBTestProjects.h"
#include "ITBDSV.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVUtils.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBSelectionSuite.h"
#include "ITBTableController.h"
#include "ITBTagUtils.h"
#include "TBDSVFieldView.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBTabularData.h"
#include "text/MarkerData.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

PMString Plain(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// A fault that strikes once, part way through a pass over the document: the first check
// goes through, the next one throws what the test chose.
struct PassFault {
    std::function<void()> fThrow;
    int32 fChecks = 0;
    bool fStruck = false;
    void Check()
    {
        if (!fThrow || fStruck || ++fChecks < 2) return;
        fStruck = true;
        fThrow();
    }
};

// A tabular field's table holding every marker the update asks about, until the fault.
class FaultyTable : public TBTabularData {
public:
    explicit FaultyTable(PassFault& fault) : fFault(fault) {}
    bool16 Contains(const TBProjectProductFieldString&) override
    {
        fFault.Check();
        return kTrue;
    }
    void ClipToField(const PMString&) override {}
    int32 RowCount() const override { return 1; }

private:
    PassFault& fFault;
};

class FaultyTableField : public TBField {
public:
    FaultyTableField(const PMString& name, PassFault& fault) : TBField(name, PMString()), fFault(fault) {}
    ITBTabularData* QueryTabularData(ITBProject*, ITBRecord*, int32& status, PMString&, int16) override
    {
        status = 0;
        auto* table = new FaultyTable(fFault);
        table->AddRef();
        return table;
    }

private:
    PassFault& fFault;
};

// A record whose key cannot be read once the fault is armed and the story has lost a
// character: the removal walk fails after its first removal.
class FaultyRecord : public TBRecord {
public:
    FaultyRecord(const PMString& key, PassFault& fault, const UIDRef& story, int32& length)
        : TBRecord(key), fFault(fault), fStory(story), fLength(length)
    {
    }
    const PMString& GetUniqueIdentifier() const override
    {
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        if (fFault.fThrow && !fFault.fStruck && story && story->TotalLength() < fLength) {
            fFault.fStruck = true;
            fFault.fThrow();
        }
        return TBRecord::GetUniqueIdentifier();
    }

private:
    PassFault& fFault;
    const UIDRef& fStory;
    const int32& fLength;
};

// Data source "Cat": Code is the key, k1's Price is 14.00, k2's 9.00. The document shows
// both Prices as "5" from an older synchronise. A view shows Code and Price.
class DSVDocumentUpdateTest : public ModelHostTest {
protected:
    DSVDocumentUpdateTest() : ModelHostTest("dsvdocument") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fProject = InterfacePtr<ITBProject>(OpenTestProject(Plain("Cat")), IID_ITBPROJECT);
        auto* cat = dynamic_cast<TBProject*>(fProject.get());
        ASSERT_TRUE(cat);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        for (const char* name : {"Code", "Price"}) {
            auto* definition = new TBFieldDefinition;
            definition->SetName(Plain(name));
            definition->SetType(ITBFieldDefinition::kAlpha);
            definition->SetKeyField(name == std::string("Code") ? kTrue : kFalse);
            definitions->Append(definition);
        }
        for (const auto& [key, price] : {std::pair{"k1", "14.00"}, std::pair{"k2", "9.00"}}) {
            auto* record = new FaultyRecord(Plain(key), fFault, fFaultStory, fFaultLength);
            int16 position = 0;
            for (const char* content : {key, price}) {
                ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(position++));
                auto* field = new TBField(definition->GetName(), Plain(content));
                field->SetFieldDefinition(definition);
                field->SetFormattedContentAsOK(Plain(content));
                record->AddField(field);
            }
            cat->AddRecord(record);
        }
        cat->BuildIndex();
        fView = NewTestView(Plain("Cat"));
        InterfacePtr<ITBDSVFieldViewList> columns(fView, IID_ITBDSVFIELDVIEWLIST);
        columns->Append(new TBDSVFieldView("Code"));
        columns->Append(new TBDSVFieldView("Price"));
        InterfacePtr<ITBDSV>(fView, IID_ITBDSV)->Initialise(kFalse);

        fDocument = Build(u"A: \uFEFF5\uFEFF B: \uFEFF5\uFEFF", {{3, 5, "k1"}, {10, 12, "k2"}});
        HeadlessUser::Get().ClearRecord();
    }
    void TearDown() override
    {
        fProject = InterfacePtr<ITBProject>();
        ModelHostTest::TearDown();
    }

    struct Placed {
        int32 fStart;
        int32 fEnd;
        const char* fKey;
    };
    // One story of `text` whose markers at the given places stand for those records' Price.
    UIDRef Build(std::u16string_view text, const std::vector<Placed>& placed)
    {
        fBuilders.push_back(std::make_unique<DocumentBuilder>());
        DocumentBuilder& builder = fBuilders.back()->Pages(1).TextFrame(0, PMRect(36, 36, 300, 100), WideString(text));
        for (const Placed& place : placed) {
            builder.Run(place.fStart, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, place.fKey)})
                .Run(place.fEnd, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, place.fKey)});
        }
        return builder.Build();
    }
    static InterfacePtr<IPMUnknown> Marker(int16 type, const char* key)
    {
        return MakeMarkerData(type, Plain("Price"), Plain(key), Plain("Cat"));
    }
    std::string Shown() const
    {
        InterfacePtr<ITextModel> story(fBuilders.front()->GetStory(0), IID_ITEXTMODEL);
        return DocumentDumper::EscapeText(story->GetText(0, story->TotalLength() - 1));
    }
    // Selects the record rows and the columns (by position) in the panel.
    void Select(std::vector<int32> rows, std::vector<int32> columns)
    {
        InterfacePtr<ITBTableController> table(fView, IID_ITBTABLECONTROLLER);
        for (size_t i = 0; i < rows.size(); ++i) table->SelectRow(rows[i], i ? 1 : 0);
        for (size_t i = 0; i < columns.size(); ++i) table->SelectColumn(columns[i], i ? 1 : 0);
    }
    InterfacePtr<ITBDSVUtils> Utils_() const { return InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS); }
    std::string Price(const char* key) const
    {
        return dynamic_cast<TBProject*>(fProject.get())
            ->FindRecord(Plain(key))
            ->GetFieldByName(Plain("Price"))
            ->GetContent()
            .GetUTF8String();
    }
    static std::vector<UserEvent> Alerts() { return HeadlessUser::Get().GetRecord(UserEventKind::kAlert); }

    PassFault fFault;
    UIDRef fFaultStory;
    int32 fFaultLength = 0;
    InterfacePtr<ITBProject> fProject;
    UIDRef fView;
    std::vector<std::unique_ptr<DocumentBuilder>> fBuilders;
    UIDRef fDocument;
};

TEST_F(DSVDocumentUpdateTest, OnlyTheSelectedRecordsMarkersChangeInOneStepWithOneSummary)
{
    EXPECT_FALSE(Utils_()->CanRemoveFieldMarkersFromPanelSelection());
    Select({0}, {1});
    EXPECT_TRUE(Utils_()->CanRemoveFieldMarkersFromPanelSelection());
    const std::string before = DocumentDumper::Dump(fDocument);

    Utils_()->UpdateDocumentWithPanelSelection(UIDRef(fDocument.GetDataBase(), kInvalidUID), 0,
                                               kDontApplyPaginationRules);
    EXPECT_TRUE(Alerts().empty()) << "an invalid document is left alone";
    Utils_()->UpdateDocumentTabularField(fDocument, Plain("Price"), Plain("Size"));
    EXPECT_TRUE(Alerts().empty()) << "a field without tables updates nothing";

    Utils_()->UpdateDocumentWithPanelSelection(fDocument, 0, kDontApplyPaginationRules);
    EXPECT_EQ(Shown(), "A: <FEFF>14.00<FEFF> B: <FEFF>5<FEFF>");
    EXPECT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(CmdUtils::GetUndoStepName(fDocument.GetDataBase()).GetUTF8String(),
              PMString("0x53500kTBUpdateDocumentMenuNameKey").GetUTF8String());
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);

    // The whole document, whatever the panel selects.
    Utils_()->UpdateDocument(fDocument);
    EXPECT_EQ(Shown(), "A: <FEFF>14.00<FEFF> B: <FEFF>9.00<FEFF>");
}

// Two given fields update the whole document field by field, as one undo step with one
// summary.
TEST_F(DSVDocumentUpdateTest, GivenFieldsUpdateAsOneStepWithOneSummary)
{
    fBuilders.push_back(std::make_unique<DocumentBuilder>());
    DocumentBuilder& builder =
        fBuilders.back()->Pages(1).TextFrame(0, PMRect(36, 36, 300, 100), WideString(std::u16string_view(u"A: \uFEFF5\uFEFF C: \uFEFFx\uFEFF")));
    builder.Run(3, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, "k1")})
        .Run(5, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, "k1")})
        .Run(10, 1, {MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, Plain("Code"), Plain("k2"), Plain("Cat"))})
        .Run(12, 1, {MakeMarkerData(ITBTagBoundsAttrData::eFieldEnd, Plain("Code"), Plain("k2"), Plain("Cat"))});
    const UIDRef document = builder.Build();
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    const std::string before = DocumentDumper::Dump(document);

    K2Vector<PMString> names{Plain("Price"), Plain("Code")};
    Utils_()->UpdateGivenFields(document, names);
    EXPECT_EQ(DocumentDumper::EscapeText(story->GetText(0, story->TotalLength() - 1)),
              "A: <FEFF>14.00<FEFF> C: <FEFF>k2<FEFF>");
    EXPECT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(CmdUtils::GetUndoStepName(document.GetDataBase()).GetUTF8String(),
              PMString("0x53500kTBUpdateDocumentMenuNameKey").GetUTF8String());
    ASSERT_EQ(CmdUtils::Undo(document.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(document), before);
}

// What the user typed between a record's markers becomes the record's content and is saved
// at once; a save that fails is shown rather than hidden.
TEST_F(DSVDocumentUpdateTest, EditedDocumentTextIsWrittenBackAndAFailedSaveIsShown)
{
    const UIDRef edited = Build(u"A: \uFEFF20.00\uFEFF B: \uFEFF7\uFEFF", {{3, 9, "k1"}, {14, 16, "k2"}});
    Select({0}, {1});
    Utils_()->UpdateSelectionFromDocument(edited);
    EXPECT_EQ(Price("k1"), "20.00");
    EXPECT_EQ(Price("k2"), "9.00") << "not selected";
    EXPECT_TRUE(Alerts().empty()) << "saved";

    // The projects' home is a file: nothing can be saved beneath it.
    std::ofstream(fSandbox / "blocked") << "x";
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox / "blocked")));
    const UIDRef again = Build(u"A: \uFEFF21.00\uFEFF", {{3, 9, "k1"}});
    Utils_()->UpdateSelectionFromDocument(again);
    EXPECT_EQ(Price("k1"), "21.00");
    ASSERT_EQ(Alerts().size(), 1u) << "the save that failed";
    EXPECT_NE(Alerts()[0].fText.GetUTF8String().find("could not be written"), std::string::npos);
}

// Marking document text up as a key field would let the text replace the record's key:
// the user is warned and nothing changes.
TEST_F(DSVDocumentUpdateTest, AKeyFieldIsNotTakenFromTheDocument)
{
    Select({0}, {0});
    const std::string before = DocumentDumper::Dump(fDocument);
    Utils_()->MarkupSelection(1);
    const auto warned = Alerts();
    ASSERT_EQ(warned.size(), 1u);
    EXPECT_EQ(warned[0].fNumber, 0x53506);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    EXPECT_EQ(dynamic_cast<TBProject*>(fProject.get())->FindRecord(Plain("k1"))->GetUniqueIdentifier().GetUTF8String(),
              "k1");
}

// Revealing a field selects its placements in turn: without a selection in the story the
// first one the walk met (the story is walked from its end), then on through the text,
// from the start again after the last.
TEST_F(DSVDocumentUpdateTest, RevealingAFieldSelectsItsNextMarkerWrappingRound)
{
    const UIDRef twice = Build(u"A: \uFEFF5\uFEFF B: \uFEFF5\uFEFF C: \uFEFF5\uFEFF",
                               {{3, 5, "k1"}, {10, 12, "k2"}, {17, 19, "k1"}});
    EXPECT_FALSE(Utils_()->Reveal(UIDRef(twice.GetDataBase(), kInvalidUID), Plain("Cat"), Plain("k1"),
                                  Plain("Price"), PMString(), 0));
    Utils<ISelectionUtils> selections;
    const auto selectedStart = [&] {
        InterfacePtr<ITBSelectionSuite> suite(selections->QueryActiveSuite<ITBSelectionSuite>());
        PMString text;
        InDesign::TextRange range;
        if (!suite || suite->GetSelectedText(text, &range) != kSuccess) return -1;
        return range.GetRange().Start();
    };
    std::vector<int32> starts;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Utils_()->Reveal(twice, Plain("cat"), Plain("k1"), Plain("PRICE"), PMString(), 0));
        starts.push_back(selectedStart());
    }
    EXPECT_EQ(starts, (std::vector<int32>{18, 4, 18}));
    EXPECT_FALSE(Utils_()->Reveal(twice, Plain("Cat"), Plain("K1"), Plain("Price"), PMString(), 0))
        << "keys are compared exactly";
}

// The panel's one selected field goes to the document's caret between markers, as one undo
// step, and counts one placement.
TEST_F(DSVDocumentUpdateTest, TheSelectedFieldIsPlacedAtTheCaret)
{
    const UIDRef plain = Build(u"Price: ", {});
    InterfacePtr<ITextModel> story(fBuilders.back()->GetStory(0), IID_ITEXTMODEL);
    Utils<ISelectionUtils>()->SelectText(story->GetUIDRef(), 7, 0);
    Select({0}, {1});
    ASSERT_TRUE(Utils_()->CanInsertSelection());
    PMString error;
    ASSERT_TRUE(Utils_()->InsertSelection(error)) << error.GetUTF8String();
    EXPECT_EQ(DocumentDumper::EscapeText(story->GetText(0, story->TotalLength() - 1)), "Price: <FEFF>14.00<FEFF>");
    EXPECT_EQ(CmdUtils::GetUndoStepName(plain.GetDataBase()).GetUTF8String(),
              PMString("0x53500kTBInsertFieldStringKey").GetUTF8String());
    ITBField* price = dynamic_cast<TBProject*>(fProject.get())->FindRecord(Plain("k1"))->GetFieldByName(Plain("Price"));
    EXPECT_EQ(price->GetPlacedCount(), 1);
    ASSERT_EQ(CmdUtils::Undo(plain.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::EscapeText(story->GetText(0, story->TotalLength() - 1)), "Price: ");
}

// A custom report script sees the document and the panel's selection as script objects;
// getrecords works on the records a text run chose, so a report has none. A file that cannot be read is named in the error.
TEST_F(DSVDocumentUpdateTest, ACustomReportSeesTheDocumentAndTheSelection)
{
    Select({0}, {1});
    const std::filesystem::path script = fSandbox / "report.lua";
    std::ofstream(script) << "assert(getmetatable(document) == DOCUMENT, 'document')\n"
                             "assert(getmetatable(selection) == SELECTION, 'selection')\n"
                             "assert(document:pagecount() >= 1, 'pages')\n"
                             "local ok, message = pcall(function() return selection:getrecords() end)\n"
                             "assert(not ok and message:find('command called out of context', 1, true), message)\n"
                             "return 'done'\n";
    Utils<ITBTagUtils> tags;
    PMString error;
    EXPECT_TRUE(tags->DoCustomReportMenuOption(Utils_().get(), fDocument, IDFile(script), error))
        << error.GetUTF8String();

    std::ofstream(script) << "error('no report today')";
    EXPECT_FALSE(tags->DoCustomReportMenuOption(Utils_().get(), fDocument, IDFile(script), error));
    EXPECT_NE(error.GetUTF8String().find("no report today"), std::string::npos) << error.GetUTF8String();

    const std::filesystem::path missing = fSandbox / "missing.lua";
    EXPECT_FALSE(tags->DoCustomReportMenuOption(Utils_().get(), fDocument, IDFile(missing), error));
    EXPECT_EQ(error.GetUTF8String(), "Error reading file " + missing.string());
}

// A pass that throws part way through an update from the panel or a removal of the panel's
// markers: what it did is taken back, no step is left open or recorded, and the user is told
// why. The document is updated and cleaned as usual afterwards.
TEST_F(DSVDocumentUpdateTest, APassThatThrowsTakesItsChangesBackAndSaysWhy)
{
    struct Case {
        const char* fWhat;
        std::function<void()> fThrow;
        const char* fShown;
    };
    const Case cases[] = {
        {"an error of the plug-in's", [] { throw TBError(kFailure, Plain("The sizes went away.")); },
         "The sizes went away."},
        {"no memory", [] { throw std::bad_alloc(); }, "There is not enough memory to complete the operation."},
    };
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    auto* sizes = new TBFieldDefinition;
    sizes->SetName(Plain("Sizes"));
    sizes->SetType(ITBFieldDefinition::kTabular);
    definitions->Append(sizes);
    auto* field = new FaultyTableField(Plain("Sizes"), fFault);
    field->SetFieldDefinition(sizes);
    dynamic_cast<TBProject*>(fProject.get())->FindRecord(Plain("k1"))->AddField(field);
    fFaultStory = fBuilders.front()->GetStory(0);
    InterfacePtr<ITextModel> story(fFaultStory, IID_ITEXTMODEL);
    fFaultLength = story->TotalLength();
    Select({0, 1}, {1});
    IDataBase* db = fDocument.GetDataBase();
    const std::string before = DocumentDumper::Dump(fDocument);
    const int32 steps = CmdUtils::GetUndoStepCount(db);

    for (const Case& c : cases) {
        for (const bool removal : {false, true}) {
            SCOPED_TRACE(std::string(c.fWhat) + (removal ? ", removing markers" : ", updating"));
            fFault = PassFault{c.fThrow};
            HeadlessUser::Get().ClearRecord();
            if (removal)
                Utils_()->DoRemoveFieldMarkersFromPanelSelection(fDocument);
            else
                Utils_()->UpdateDocumentTabularField(fDocument, Plain("Sizes"), Plain("Size"));
            EXPECT_TRUE(fFault.fStruck);
            EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
            EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps);
            const auto alerts = Alerts();
            ASSERT_EQ(alerts.size(), 1u) << "the failure alone, no summary";
            EXPECT_EQ(alerts[0].fText.GetUTF8String(), c.fShown);
        }
    }

    fFault = PassFault{};
    Utils_()->UpdateDocumentTabularField(fDocument, Plain("Sizes"), Plain("Size"));
    EXPECT_EQ(Shown(), "A: <FEFF>14.00<FEFF> B: <FEFF>9.00<FEFF>");
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps + 1);
    Utils_()->DoRemoveFieldMarkersFromPanelSelection(fDocument);
    EXPECT_EQ(Shown(), "A: 14.00 B: 9.00");
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), steps + 2);
}

}  // namespace
