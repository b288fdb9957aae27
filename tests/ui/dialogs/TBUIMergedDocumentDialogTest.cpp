// The create merged document dialog on a File data source whose field is placed in the front
// document: what it shows at opening, the preview it places into the template and takes
// away, and what OK stores and makes.

#include "TemplateSpecifiers.h"
#include "MenuActionsFixture.h"

#include "ITBMergedDocumentData.h"
#include "ITBMergedDocumentFacade.h"
#include "ITBUIDialogs.h"
#include "ITBUIPanelUtilities.h"
#include "ITBUIRecordPanelSearchResultsHolder.h"
#include "ITBUIUtils.h"
#include "layout/DocumentManager.h"
#include "objectmodel/IBoolData.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IWidgetParent.h"
#include "text/ITextModelCmds.h"
#include "commands/ICommand.h"

#include <boost/make_shared.hpp>
#include "ui/IPanelMgr.h"
#include "ui/ScriptedDialogUser.h"
#include "ui/IStringListControlData.h"

#include <functional>

namespace {

constexpr const char* kMergedCatalogue =
    "SKU,Name\nTB-100,Oak Desk Lamp\nTB-200,Linen Cushion\nTB-300,Walnut Shelf\n";

class TBUIMergedDocumentDialogTest : public MenuActionsTest {
protected:
    // A one-page template, saved, whose frame holds a specifier of the catalogue's Name, in front.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MenuActionsTest::SetUp());
        fProject = Source("Catalogue", kMergedCatalogue);
        ASSERT_TRUE(fProject.GetDataBase());
        ASSERT_NO_FATAL_FAILURE(MakeTemplate(1));
    }
    void MakeTemplate(int32 pages)
    {
        DocumentBuilder builder;
        fDocument = builder.Pages(pages).TextFrame(0, PMRect(36, 36, 296, 76), "<<Name>>").Build();
        fStory = builder.GetStory(0);
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        ASSERT_TRUE(MakeSpecifiers(story));
        ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(
                      fDocument, IDFile(fSandbox / ("Template" + std::to_string(pages) + ".tzdoc"))),
                  kSuccess);
        CmdUtils::DiscardHistory(fDocument.GetDataBase());
        if (IActiveContext* context = GetExecutionContextSession()->GetActiveContext(); context)
            context->SetContextDocument(fDocument);
        HeadlessUser::Get().ClearRecord();
    }

    // The dialog opened on the catalogue, `user` acting in it; it ends with the step it is
    // given last (OK when the callback leaves it open).
    void Run(std::function<void(IDialog*, ITBUIUtils*)> user)
    {
        HeadlessUser::Get().QueueDialogCallback(493, [user](IPMUnknown* panel) {
            InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
            InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
            InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
            ASSERT_TRUE(utils && dialog);
            user(dialog.get(), utils.get());
        });
        Utils<ITBUIDialogs>()->ShowCreateMergedDocumentDialog(fProject);
    }
    static void Do(IDialog* dialog, DialogStep::Kind kind, const WidgetID& widget = WidgetID(), const char* text = "")
    {
        DialogStep step;
        step.fKind = kind;
        step.fWidget = widget;
        step.fText = PMString(text, PMString::kDontTranslateDuringCall);
        EXPECT_TRUE(ScriptedDialogUser::PerformStep(dialog, step)) << step.ToString();
    }
    int32 Pages() { return Utils<ITBMergedDocumentFacade>()->GetNumberOfPages(fDocument); }
    // The pages of the newest document made, 0 when none was made since `before` documents.
    static int32 MadePages(int32 before)
    {
        const int32 count = DocumentManager::Get().GetDocumentCount();
        if (count <= before) return 0;
        UIDRef made = DocumentManager::Get().GetNthDocument(count - 1);
        return Utils<ITBMergedDocumentFacade>()->GetNumberOfPages(made);
    }
    // The preview check box clicked; it may not stay checked.
    static void Preview(IDialog* dialog)
    {
        DialogStep step;
        step.fKind = DialogStep::Kind::kCheck;
        step.fWidget = kTBUIMergedDocPreviewWidgetID;
        ScriptedDialogUser::PerformStep(dialog, step);
    }
    int32 Steps() const { return CmdUtils::GetUndoStepCount(fDocument.GetDataBase()); }
    std::string Newest() const { return CmdUtils::GetUndoStepName(fDocument.GetDataBase()).GetUTF8String(); }
    ITBMergedDocumentData::MergedDocument Stored() const
    {
        InterfacePtr<ITBMergedDocumentData> data(fDocument, IID_ITBMERGEDDOCUMENTDATA);
        return data ? *data->GetMergedDocument() : ITBMergedDocumentData::MergedDocument();
    }
    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(event.fText.GetUTF8String());
        return texts;
    }
    // The record panel showing a search whose only hit is a record of `other`.
    void SearchShowsOnly(const UIDRef& other)
    {
        Utils<ITBUIPanelUtilities> panels;
        InterfacePtr<IPanelMgr> manager(panels ? panels->QueryPanelManager() : nullptr);
        ASSERT_TRUE(manager);
        ASSERT_EQ(manager->ShowPanelByWidgetID(kTBUIRecordPanelWidgetID, kTrue), kSuccess);
        InterfacePtr<ITBUIRecordPanelSearchResultsHolder> holder(manager->GetPanelFromWidgetID(kTBUIRecordPanelWidgetID),
                                                                 IID_ITBUIRECORDPANELSEARCHRESULTSHOLDER);
        InterfacePtr<ITBUIRecordPanelSearchResults> results(holder ? holder->QuerySearchResults() : nullptr);
        InterfacePtr<ITBRecordList> records(other, IID_ITBRECORDLIST);
        ASSERT_TRUE(results && records);
        results->Clear();
        results->AddRecordHit(records->GetByUniqueIdentifier(PMString("TB-900")));
        InterfacePtr<IBoolData>(results, IID_IBOOLDATA)->Set(kTrue);
    }
};

constexpr WidgetID kMode = kTBUIMergedDocModeWidgetID;
constexpr WidgetID kPreview = kTBUIMergedDocPreviewWidgetID;
constexpr WidgetID kPage = kTBUIMergedDocPreviewPageWidgetID;

TEST_F(TBUIMergedDocumentDialogTest, NothingStoredOpensOnSingleItemPerPageAndEachModeShowsItsLimitPair)
{
    std::vector<std::string> seen;
    const auto look = [&seen](ITBUIUtils* utils) {
        std::string shown = "mode " + std::to_string(utils->GetSelectedIndex(kMode));
        shown += utils->IsChecked(kTBUIMergedDocColumnsWidgetID) ? " columns" : "";
        shown += utils->IsChecked(kTBUIMergedDocRowsWidgetID) ? " rows" : "";
        for (const auto& [box, count] : {std::pair{kTBUIMergedDocPerPageLimitWidgetID, kTBUIMergedDocPerPageLimitCountWidgetID},
                                         {kTBUIMergedDocMultipleLimitWidgetID, kTBUIMergedDocMultipleLimitCountWidgetID},
                                         {kTBUIMergedDocPerDocumentLimitWidgetID, kTBUIMergedDocPerDocumentLimitCountWidgetID}})
            shown += " " + std::to_string(static_cast<int32>(ToDouble(utils->GetValue(count)))) +
                     (utils->IsChecked(box) ? "on" : "off") + (utils->IsWidgetVisible(box) ? "" : "(hidden)") +
                     (utils->IsWidgetEnabled(count) ? "" : "(disabled)");
        shown += utils->IsWidgetEnabled(kTBUIMergedDocHorizontalSpacingWidgetID) ? " spacing" : "";
        shown += utils->IsWidgetEnabled(kTBUIMergedDocRowsWidgetID) ? " direction" : "";
        shown += utils->IsWidgetEnabled(kPage) ? " page" : "";
        seen.push_back(shown);
    };
    bool multipleOffered = false;
    Run([&](IDialog* dialog, ITBUIUtils* utils) {
        look(utils);
        InterfacePtr<IControlView> list(utils->QueryWidget(kMode));
        InterfacePtr<IStringListControlData> items(list, IID_ISTRINGLISTCONTROLDATA);
        multipleOffered = items && items->IsItemEnabled(1);
        DialogStep choose;
        choose.fKind = DialogStep::Kind::kChooseIndex;
        choose.fWidget = kMode;
        choose.fIndex = 1;
        EXPECT_TRUE(ScriptedDialogUser::PerformStep(dialog, choose));
        look(utils);
        Do(dialog, DialogStep::Kind::kCheck, kTBUIMergedDocMultipleLimitWidgetID);
        look(utils);
        choose.fIndex = 2;
        EXPECT_TRUE(ScriptedDialogUser::PerformStep(dialog, choose));
        look(utils);
        Do(dialog, DialogStep::Kind::kCancel);
    });
    ASSERT_EQ(seen.size(), 4u) << HeadlessUser::Get().Dump();
    EXPECT_EQ(seen[0], "mode 0 columns 10off(disabled) 50off(hidden)(disabled) 10off(hidden)(disabled)");
    EXPECT_TRUE(multipleOffered) << "a one-page template can hold several records per page";
    EXPECT_EQ(seen[1], "mode 1 columns 10off(hidden)(disabled) 50off(disabled) 10off(hidden)(disabled) spacing direction");
    EXPECT_EQ(seen[2], "mode 1 columns 10off(hidden)(disabled) 50on 10off(hidden)(disabled) spacing direction");
    EXPECT_EQ(seen[3], "mode 2 columns 10off(hidden)(disabled) 50on(hidden) 10off(disabled)");
}

TEST_F(TBUIMergedDocumentDialogTest, StoredDirectionZeroShowsColumnsAndOKStoresTwoInOneStepAndMakesTheDocuments)
{
    InterfacePtr<ITBMergedDocumentData> data(fDocument, IID_ITBMERGEDDOCUMENTDATA);
    ASSERT_TRUE(data);
    ASSERT_EQ(Stored().fDirection, 0);
    const int32 before = Steps();
    const int32 documents = DocumentManager::Get().GetDocumentCount();
    Run([](IDialog* dialog, ITBUIUtils* utils) {
        EXPECT_TRUE(utils->IsChecked(kTBUIMergedDocColumnsWidgetID));
        Do(dialog, DialogStep::Kind::kCheck, kTBUIMergedDocShowReportWidgetID);
        Do(dialog, DialogStep::Kind::kUncheck, kTBUIMergedDocShowReportWidgetID);
        Do(dialog, DialogStep::Kind::kCheck, kTBUIMergedDocPerPageLimitWidgetID);
        Do(dialog, DialogStep::Kind::kSet, kTBUIMergedDocPerPageLimitCountWidgetID, "7.9");
        Do(dialog, DialogStep::Kind::kOK);
    });
    EXPECT_TRUE(Alerts().empty()) << HeadlessUser::Get().Dump();
    EXPECT_EQ(Stored().fDirection, 2);
    EXPECT_EQ(Stored().fMaxRecordsPerDocument, 7) << "counts are whole numbers";
    EXPECT_EQ(Steps(), before + 1) << "the settings are one undoable command";
    EXPECT_EQ(MadePages(documents), 3) << "a copy of the template, one page per record";

    // A two-page template cannot hold several records per page.
    ASSERT_NO_FATAL_FAILURE(MakeTemplate(2));
    bool multipleOffered = true;
    Run([&](IDialog* dialog, ITBUIUtils* utils) {
        InterfacePtr<IControlView> list(utils->QueryWidget(kMode));
        InterfacePtr<IStringListControlData> items(list, IID_ISTRINGLISTCONTROLDATA);
        multipleOffered = !items || items->IsItemEnabled(1);
        Do(dialog, DialogStep::Kind::kCancel);
    });
    EXPECT_FALSE(multipleOffered);
}

TEST_F(TBUIMergedDocumentDialogTest, ThePreviewIsOneNamedStepMovedPageByPageAndCancelReturnsTheTemplate)
{
    // A step of the user's before the dialog opens stays.
    ITBMergedDocumentData::MergedDocument users;
    users.fShowReport = kTrue;
    ASSERT_EQ(Utils<ITBMergedDocumentFacade>()->SetDocumentDataCmd(fDocument, &users), kSuccess);
    const int32 baseline = Steps();
    const std::string opening = DocumentDumper::Dump(fDocument);
    std::vector<std::string> shown;
    const auto look = [&](ITBUIUtils* utils) {
        shown.push_back(StoryText() + " @" + utils->GetText(kPage).GetUTF8String() + " +" +
                        std::to_string(Steps() - baseline));
    };
    Run([&](IDialog* dialog, ITBUIUtils* utils) {
        EXPECT_FALSE(utils->IsWidgetEnabled(kTBUIMergedDocNextPageWidgetID));
        Do(dialog, DialogStep::Kind::kCheck, kPreview);
        look(utils);
        EXPECT_EQ(Newest(), "0x53500kTBMergedDocumentPreviewStepKey");
        Do(dialog, DialogStep::Kind::kClick, kTBUIMergedDocNextPageWidgetID);
        look(utils);
        for (const char* page : {"0", "-3"}) {
            Do(dialog, DialogStep::Kind::kSet, kPage, page);
            look(utils);
        }
        utils->SetText(kPage, PMString("abc", PMString::kDontTranslateDuringCall), kTrue);
        look(utils);
        Do(dialog, DialogStep::Kind::kSet, kPage, "99");
        look(utils);
        Do(dialog, DialogStep::Kind::kClick, kTBUIMergedDocNextPageWidgetID);
        look(utils);
        Do(dialog, DialogStep::Kind::kClick, kTBUIMergedDocPreviousPageWidgetID);
        look(utils);
        DialogStep multiple;
        multiple.fKind = DialogStep::Kind::kChooseIndex;
        multiple.fWidget = kMode;
        multiple.fIndex = 1;
        EXPECT_TRUE(ScriptedDialogUser::PerformStep(dialog, multiple));
        look(utils);
        Do(dialog, DialogStep::Kind::kCheck, kTBUIMergedDocRowsWidgetID);
        Do(dialog, DialogStep::Kind::kSet, kTBUIMergedDocHorizontalSpacingWidgetID, "4");
        look(utils);
        Do(dialog, DialogStep::Kind::kCancel);
    });
    const std::vector<std::string> expected = {
        "Oak Desk Lamp @1 +1",  "Linen Cushion @2 +1", "Oak Desk Lamp @0 +1", "Oak Desk Lamp @-3 +1",
        "Oak Desk Lamp @abc +1", "Walnut Shelf @3 +1", "Walnut Shelf @3 +1",  "Linen Cushion @2 +1",
        // Several records per page: the old preview goes before the new one comes.
        "Oak Desk Lamp @1 +1", "Oak Desk Lamp @1 +1",
    };
    EXPECT_EQ(shown, expected) << HeadlessUser::Get().Dump();
    EXPECT_EQ(DocumentDumper::Dump(fDocument), opening);
    EXPECT_EQ(Steps(), baseline) << "the user's own step is kept";
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(TBUIMergedDocumentDialogTest, OKTakesThePreviewAwayFirstAndAStepNotAPreviewsIsNeverUndone)
{
    // A change of the user's on top of the preview: the preview stays, and so does the change.
    const int32 opening = Steps();
    Run([&](IDialog* dialog, ITBUIUtils*) {
        Do(dialog, DialogStep::Kind::kCheck, kPreview);
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        InterfacePtr<ITextModelCmds> edit(story, IID_ITEXTMODELCMDS);
        InterfacePtr<ICommand> insert(
            edit->InsertCmd(story->TotalLength() - 1, boost::make_shared<WideString>(WideString(std::u16string_view(u" (kept)")))));
        ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
        Do(dialog, DialogStep::Kind::kCancel);
    });
    EXPECT_EQ(Alerts(), std::vector<std::string>{"The preview could not be taken away: the document was changed after "
                                                 "it was placed. Undo that change first."});
    EXPECT_EQ(Steps(), opening + 2);
    EXPECT_NE(StoryText().find(" (kept)"), std::string::npos) << StoryText();

    // OK: the preview goes first, then the settings are stored and the documents made.
    const int32 baseline = Steps();
    const int32 documents = DocumentManager::Get().GetDocumentCount();
    const std::string template_ = StoryText();
    Run([&](IDialog* dialog, ITBUIUtils*) {
        Do(dialog, DialogStep::Kind::kCheck, kPreview);
        Do(dialog, DialogStep::Kind::kClick, kTBUIMergedDocLastPageWidgetID);
        Do(dialog, DialogStep::Kind::kOK);
    });
    EXPECT_EQ(Steps(), baseline + 1) << "the preview undone, the settings stored";
    EXPECT_EQ(StoryText(), template_) << "the template as it was before the preview";
    EXPECT_EQ(MadePages(documents), 3);
}

TEST_F(TBUIMergedDocumentDialogTest, HitsOfAnotherSourceOnlyMakeNothingAndNoRecordsLeaveTheTemplate)
{
    const UIDRef other = Source("Other", "SKU,Name\nTB-900,Elsewhere\n");
    ASSERT_NO_FATAL_FAILURE(SearchShowsOnly(other));
    const int32 documents = DocumentManager::Get().GetDocumentCount();
    bool previewKept = true;
    Run([&](IDialog* dialog, ITBUIUtils* utils) {
        Preview(dialog);
        previewKept = utils->IsChecked(kPreview);
        Do(dialog, DialogStep::Kind::kOK);
    });
    EXPECT_FALSE(previewKept);
    const std::string none =
        "The record panel's search results hold no record of this data source: no merged document was made.";
    EXPECT_EQ(Alerts(), (std::vector<std::string>{none, none}));
    EXPECT_EQ(MadePages(documents), 0);

    // A data source without records: no preview, and OK says nothing was made.
    InterfacePtr<IBoolData>(
        InterfacePtr<ITBUIRecordPanelSearchResults>(
            InterfacePtr<ITBUIRecordPanelSearchResultsHolder>(
                InterfacePtr<IPanelMgr>(Utils<ITBUIPanelUtilities>()->QueryPanelManager())
                    ->GetPanelFromWidgetID(kTBUIRecordPanelWidgetID),
                IID_ITBUIRECORDPANELSEARCHRESULTSHOLDER)
                ->QuerySearchResults()),
        IID_IBOOLDATA)
        ->Set(kFalse);
    fProject = Source("Empty", "SKU,Name\n");
    HeadlessUser::Get().ClearRecord();
    const std::string before = DocumentDumper::Dump(fDocument);
    Run([&](IDialog* dialog, ITBUIUtils* utils) {
        Preview(dialog);
        previewKept = utils->IsChecked(kPreview);
        EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
        Do(dialog, DialogStep::Kind::kOK);
    });
    EXPECT_FALSE(previewKept);
    EXPECT_EQ(Alerts(), std::vector<std::string>{
                            "The merged documents could not be made: the data source has no records to place."});
    EXPECT_EQ(MadePages(documents), 0);
}

}  // namespace
