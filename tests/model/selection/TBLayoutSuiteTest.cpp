// What a layout selection does with its frames: marks one up as a field, picks up and
// copies their text, lists the fields they show, keeps a picture frame's rule field data,
// exports snippets, selects related items and works on the versions of frames.

#include "SelectionSuiteFixture.h"

#include "ITBCommands.h"
#include "ITBImageFieldImport.h"
#include "ITBPreferenceManager.h"
#include "ITBLayoutUtils.h"
#include "ITBVersionData.h"
#include "TBProjectProductField.h"
#include "TBRefCountedPtr.h"
#include "TBTabularData.h"

#include "layout/IHierarchy.h"
#include "layout/IPageItemVisibilityFacade.h"
#include "layout/PageItemCommandUtils.h"
#include "layout/MultiStateIDs.h"
#include "scripting/IScriptLabel.h"
#include "selection/ISelectionManager.h"
#include "layout/DocumentManager.h"

#include <cstdlib>
#include <set>

namespace {

class TBLayoutSuiteTest : public TBSelectionSuiteTest {
protected:
    UIDRef Layer() const
    {
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        return PageItemUtils::GetPageItemParent(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(0)));
    }

    UIDRef GraphicFrame(int32 n, const char* key = nullptr, const char* field = nullptr)
    {
        const UIDRef frame = FrameUtils::CreateSpline(Layer(), PMRect(36 + 110 * n, 520, 136 + 110 * n, 620));
        if (key) {
            Utils<ITBCommands> commands;
            InterfacePtr<ICommand> tag(commands->QueryTBSetPageItemDataCmd(frame, PMString("Products"), PMString(key),
                                                                           PMString(field), 0));
            EXPECT_EQ(commands->ProcessCommand(tag), kSuccess);
        }
        return frame;
    }

    void Select(const UIDList& items)
    {
        ASSERT_TRUE(Utils<ISelectionUtils>()->SelectItems(items));
        ASSERT_TRUE(Suite());
    }

    static UIDList List(std::initializer_list<UIDRef> items)
    {
        UIDList list(items.begin()->GetDataBase());
        for (const UIDRef& item : items) list.Append(item.GetUID());
        return list;
    }

    std::set<UID> Selected() const
    {
        InterfacePtr<ISelectionManager> selection(Utils<ISelectionUtils>()->QueryActiveSelection());
        const UIDList items = selection->GetSelectedItems();
        std::set<UID> uids;
        for (int32 i = 0; i < items.Length(); ++i) uids.insert(items[i]);
        return uids;
    }

    std::string Alert()
    {
        const std::vector<std::string> alerts = Alerts();
        HeadlessUser::Get().ClearRecord();
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return alerts.empty() ? std::string() : alerts[0];
    }
};

// Mark-up takes the first item of the selection only: tagged with the panel's first
// selected field, counted and its picture's path written into the field, as one undo step.
TEST_F(TBLayoutSuiteTest, MarkingUpFramesTagsTheFirstAndWritesItsPictureBack)
{
    TBField* image = AddImageField("TB-100", "lamp.png");

    BuildDocument(u"Text");
    const UIDRef first = GraphicFrame(0);
    const UIDRef second = GraphicFrame(1);
    const PMString content;
    // Placed untagged: the mark-up is what tags it.
    ASSERT_TRUE(Utils<ITBImageFieldImport>()->ImportPicture(first, fProject, Record("TB-100"), image, nullptr, &content,
                                                            nullptr, nullptr, 1, nullptr));
    image->SetContent(PMString("old.png"), ITBField::kContentSourceDefault, nullptr);
    Select(List({first, second}));
    ASSERT_EQ(fSuite->MarkupAsField(Wrapper({"TB-100"}, {3}).get(), 1), kSuccess);
    InterfacePtr<ITBPageItemData> tag(first, IID_ITBPAGEITEMDATA);
    EXPECT_EQ(tag->GetType(), ITBPageItemData::kFieldFrame);
    EXPECT_EQ(tag->GetUniqueIdentifier().GetUTF8String() + " " + tag->GetFieldName().GetUTF8String(),
              "TB-100 Image");
    EXPECT_EQ(InterfacePtr<ITBPageItemData>(second, IID_ITBPAGEITEMDATA)->GetType(), ITBPageItemData::kUntagged);
    EXPECT_EQ(image->GetPlacedCount(), 1);
    EXPECT_EQ(image->GetContent().GetUTF8String(), "lamp.png");
    EXPECT_EQ(StepName(), "0x53500kTBMarkupFieldTextKey");
    Undo();
    EXPECT_EQ(tag->GetType(), ITBPageItemData::kUntagged);
    EXPECT_EQ(image->GetPlacedCount(), 0);

    EXPECT_EQ(fSuite->MarkupAsField(Wrapper({"TB-100"}, {}).get(), 0), 1) << "no field selected";
}

// Copy and repeat needs text frames of one story; of a graphic frame nothing is copied.
TEST_F(TBLayoutSuiteTest, CopyAndRepeatNeedsFramesOfOneStory)
{
    DocumentBuilder builder;
    fDocument = builder.Pages(1)
                    .TextFrame(0, PMRect(36, 36, 300, 60), "One two three four five six seven eight")
                    .ThreadedFrame(0, PMRect(36, 80, 300, 104))
                    .TextFrame(0, PMRect(36, 200, 300, 300), "Other")
                    .Build();
    const UIDRef graphic = GraphicFrame(0);
    const struct {
        const char* name;
        UIDList items;
        bool16 can;
    } cases[] = {
        {"two frames of one story", List({builder.GetFrame(0), builder.GetFrame(1)}), kTrue},
        {"frames of two stories", List({builder.GetFrame(0), builder.GetFrame(2)}), kFalse},
        {"a graphic frame among them", List({builder.GetFrame(0), graphic}), kFalse},
    };
    for (const auto& c : cases) {
        Select(c.items);
        EXPECT_EQ(fSuite->CanCopyAndRepeat(), c.can) << c.name;
    }
    const std::string before = DocumentDumper::Dump(fDocument);
    EXPECT_EQ(fSuite->CopyAndRepeat(Wrapper({"TB-100"}, {kNameIndex}).get()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before) << "the last item is no text frame";
}

// Auto pickup makes the pickup the setting names; buttons alone take no pickup.
TEST_F(TBLayoutSuiteTest, AutoPickupOfFramesUsesTheChosenPickup)
{
    BuildDocument(u"Lamp 9.00");
    Select(List({fTextFrame}));
    ASSERT_TRUE(fSuite->CanAutoPickup());
    EXPECT_EQ(fSuite->AutoPickup(fProject, PMString("REGEX"), PMString(), 0), 1);
    EXPECT_EQ(Alert(), "The regular expression names no field: give each field a named group, as in (?<Code>...).");
    InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
    settings->SetKeyValue(PMString("UseKestrelbyAutoPickup"), PMString("true"), PMString("Tabrova"), kFalse);
    EXPECT_EQ(fSuite->AutoPickup(fProject, PMString("REGEX"), PMString(), 0), 0);
    EXPECT_EQ(Alert(), "The name of the document does not contain a campaign number")
        << "the price-list pickup reads the campaign from the name";

    IDataBase* db = fDocument.GetDataBase();
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    const UID button = db->NewUID(kMultiStateObjectItemBoss);
    InterfacePtr<IHierarchy>(Layer(), IID_IHIERARCHY)->AddChild(button);
    CmdUtils::EndCommandSequence(sequence);
    Select(UIDList(UIDRef(db, button)));
    ASSERT_TRUE(fSuite->CanAutoPickup());
    EXPECT_EQ(fSuite->AutoPickup(fProject, PMString("REGEX"), PMString(), 0), 1);
    EXPECT_EQ(Alert(), "") << "no pickup was made";
}

// Two threaded frames each report the fields of the text they show; a field placed twice
// is one entry by reference and two by name; a data source nobody uses gives nothing.
TEST_F(TBLayoutSuiteTest, EachFrameReportsTheFieldsItShows)
{
    DocumentBuilder builder;
    fDocument =
        builder.Pages(1).TextFrame(0, PMRect(36, 36, 300, 56), WideString(std::u16string(u"A:  B: \rC: "))).ThreadedFrame(0, PMRect(36, 80, 300, 100)).Build();
    fStory = builder.GetStory(0);
    Place(fStory, 11, "TB-200", "Price");
    Place(fStory, 7, "TB-100", "Name");
    Place(fStory, 3, "TB-100", "Name");
    ASSERT_EQ(Shown(fStory), "A: |Lamp| B: |Lamp|\rC: |26.00|");
    const auto strings = [&]() {
        K2Vector<TBProjectProductFieldString> fields;
        EXPECT_EQ(fSuite->GetSelectedFields(fields), kSuccess);
        std::vector<std::string> names;
        for (const auto& field : fields)
            names.push_back(field.GetRecordKey().GetUTF8String() + " " + field.GetFieldName().GetUTF8String());
        return names;
    };
    Select(List({builder.GetFrame(0)}));
    EXPECT_EQ(strings(), (std::vector<std::string>{"TB-100 Name", "TB-100 Name"}));
    K2Vector<TBProjectProductField> fields;
    ASSERT_EQ(fSuite->GetSelectedFields(PMString(), fields), kSuccess);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].GetField(), Field("TB-100", "Name"));
    EXPECT_EQ(fSuite->GetSelectedFields(PMString("Elsewhere"), fields), kSuccess);
    EXPECT_TRUE(fields.empty());
    Select(List({builder.GetFrame(1)}));
    EXPECT_EQ(strings(), (std::vector<std::string>{"TB-200 Price"}));
}

// A picture frame keeps its rule field data in its script label; a text frame has none
// to give; tabular data of more than one cell is refused.
TEST_F(TBLayoutSuiteTest, APictureFramesRuleFieldDataAndTabularCells)
{
    BuildDocument(u"Text");
    // Tagged without a label: nothing stored, the data stays as it came, the names are the frame's.
    {
        const UIDRef bare = GraphicFrame(1);
        InterfacePtr<ITBPageItemData> tag(bare, IID_ITBPAGEITEMDATA);
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        tag->SetProjectName(PMString("Products"));
        tag->SetUniqueIdentifier(PMString("TB-100"));
        tag->SetFieldName(PMString("Name"));
        tag->SetType(ITBPageItemData::kFieldFrame);
        CmdUtils::EndCommandSequence(sequence);
        Select(List({bare}));
        TBRuleFieldData untouched = SaleData();
        PMString project, key, field;
        InDesign::TextRange range;
        ASSERT_EQ(fSuite->GetFieldData(untouched, project, key, field, range), kSuccess);
        EXPECT_TRUE(IsSaleData(untouched));
        EXPECT_EQ(project.GetUTF8String() + " " + key.GetUTF8String(), "Products TB-100");
    }
    const UIDRef frame = GraphicFrame(0, "TB-100", "Name");
    Select(List({frame}));
    ASSERT_TRUE(fSuite->CanSetFieldData());
    ASSERT_EQ(fSuite->SetFieldData(SaleData()), kSuccess);
    TBRuleFieldData read;
    PMString project, key, field;
    InDesign::TextRange range;
    ASSERT_EQ(fSuite->GetFieldData(read, project, key, field, range), kSuccess);
    EXPECT_TRUE(IsSaleData(read));
    EXPECT_EQ(key.GetUTF8String() + " " + field.GetUTF8String(), "TB-100 Name");
    PMString command;
    EXPECT_TRUE(Utils<ITBUtils>()->GetComputedFieldCommand(frame, command));
    EXPECT_EQ(command.GetUTF8String(), "UPPER('x')");

    TBRefCountedPtr<TBTabularData> table(new TBTabularData, kTrue);
    table->GetCell(0, 0, ITBTabularData::ICell::kDynamic)->SetData(PMString("S"));
    table->GetCell(0, 1, ITBTabularData::ICell::kDynamic)->SetData(PMString("M"));
    const std::string before = DocumentDumper::Dump(fDocument);
    EXPECT_EQ(fSuite->InsertTabularData(table.get()), 1);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);

    Select(List({fTextFrame}));
    EXPECT_FALSE(fSuite->CanGetFieldData()) << "no picture frame";
}

// Snippets of the selection: per frame into a chosen folder, named from page and keys,
// each with a size file that is well-formed XML; or all into one chosen file.
TEST_F(TBLayoutSuiteTest, SelectedItemsAreExportedAsSnippets)
{
    BuildDocument(u"Text");
    const UIDRef frame = GraphicFrame(0, "TB-200", "Name");
    Select(List({frame}));
    const std::filesystem::path folder = fSandbox / "out";
    std::filesystem::create_directories(folder);
    HeadlessUser::Get().QueueChooserAnswer(FileUtils::SysFileToPMString(IDFile(folder)));
    EXPECT_EQ(fSuite->ExportToIDMS(1), kSuccess);
    for (const char* name : {"1-TB-200.tzsnip", "1-TB-200.png", "1-TB-200.xml"})
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    const std::string lint = "xmllint --noout '" + (folder / "1-TB-200.xml").string() + "'";
    EXPECT_EQ(std::system(lint.c_str()), 0);

    HeadlessUser::Get().QueueChooserAnswer(FileUtils::SysFileToPMString(IDFile(fSandbox / "all.tzsnip")));
    EXPECT_EQ(fSuite->ExportToIDMS(0), kSuccess);
    EXPECT_TRUE(std::filesystem::exists(fSandbox / "all.tzsnip"));
    HeadlessUser::Get().QueueChooserCancel();
    EXPECT_EQ(fSuite->ExportToIDMS(0), kSuccess) << "a cancelled dialog is no failure";
}

// Related items: every item on the spread carrying a field of a record the selection
// carries, grouped ones as their group; from a frame or from text in one.
TEST_F(TBLayoutSuiteTest, RelatedItemsCarryFieldsOfTheSelectedRecords)
{
    BuildDocument(u"Price: ");
    Place(fStory, 7, "TB-100", "Price");
    const UIDRef tagged = GraphicFrame(0, "TB-100", "Name");
    const UIDRef other = GraphicFrame(1, "TB-200", "Name");
    const UIDRef member = GraphicFrame(2, "TB-100", "Category");
    const UIDRef loose = GraphicFrame(3);
    InterfacePtr<ICommand> group(PageItemCommandUtils::CreateGroupCmd(List({member, loose})));
    ASSERT_EQ(CmdUtils::ProcessCommand(group), kSuccess);
    const UID groupUID = group->GetItemList()->GetRef(0).GetUID();

    Select(List({tagged}));
    ASSERT_EQ(fSuite->SelectRelated(), kSuccess);
    EXPECT_EQ(Selected(), (std::set<UID>{tagged.GetUID(), fTextFrame.GetUID(), groupUID}));

    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, 9, 0));
    ASSERT_TRUE(Suite());
    ASSERT_EQ(fSuite->SelectRelated(), kSuccess);
    EXPECT_EQ(Selected(), (std::set<UID>{tagged.GetUID(), fTextFrame.GetUID(), groupUID}));
    (void)other;
}

// Versions of the selected frames: a frame's version is its layer, listed once with a state
// (0 all frames, 1 some); joining or leaving a version edits the frames' version labels, and
// a frame is hidden only when its own version layer is hidden (undone with the step); an
// empty name clears every selected frame's label.
TEST_F(TBLayoutSuiteTest, VersionsOfTheSelectedFrames)
{
    BuildDocument(u"Text");
    Utils<ITBLayoutUtils> layout;
    InterfacePtr<ITBVersionData> versions(fDocument, IID_ITBVERSIONDATA);
    const UIDRef a = GraphicFrame(0), b = GraphicFrame(1), c = GraphicFrame(2);
    for (const char* name : {"DE", "FR"}) {
        ASSERT_TRUE(layout->CreateNewLayer(fDocument, PMString(name), nullptr));
        versions->AppendVersion(ITBVersionData::Version(PMString(name), kTrue, kTrue, kFalse));
    }
    ASSERT_EQ(layout->MoveToLayer(a, PMString("DE"), nullptr), kSuccess);
    ASSERT_EQ(layout->MoveToLayer(b, PMString("FR"), nullptr), kSuccess);
    const PMString ordinary = layout->GetLayerName(c);
    ASSERT_TRUE(ordinary != PMString("DE") && ordinary != PMString("FR"));

    Select(List({a, b, c}));
    ASSERT_TRUE(fSuite->CanGetVersions());
    K2Vector<PMString> names;
    K2Vector<int16> states;
    int16 unversioned = 1;
    fSuite->GetVersions(names, &states, unversioned);
    std::set<std::string> listed;
    for (const PMString& name : names) listed.insert(name.GetUTF8String());
    EXPECT_EQ(listed, (std::set<std::string>{"DE", "FR", ordinary.GetUTF8String()}));
    EXPECT_EQ(states, (K2Vector<int16>{1, 1, 1}));
    EXPECT_EQ(unversioned, 0);
    EXPECT_FALSE(fSuite->CanSelectRelatedVersion()) << "three frames";

    ASSERT_EQ(versions->Process_VersionVisibleState(
                  {ITBVersionData::Version(PMString("FR"), kFalse, kTrue, kFalse)}),
              kSuccess);
    versions->SynchronizeWithLayers();
    Utils<IPageItemVisibilityFacade> visibility;
    Select(List({a, b, c}));
    ASSERT_EQ(fSuite->AddRemoveVersion(PMString("DE"), 1), kSuccess);
    EXPECT_TRUE(visibility->IsHidden(b)) << "its version layer FR is hidden";
    EXPECT_FALSE(visibility->IsHidden(a));
    EXPECT_FALSE(visibility->IsHidden(c)) << "an ordinary layer hides nothing";
    auto label = [](const UIDRef& item) {
        InterfacePtr<IScriptLabel> labels(item, IID_ISCRIPTLABEL);
        return labels ? labels->GetTag(PMString("TBVersionData")).GetUTF8String() : std::string("?");
    };
    EXPECT_EQ(label(a) + label(b) + label(c), "DE,DE,DE,");
    Undo();
    EXPECT_FALSE(visibility->IsHidden(b));
    EXPECT_EQ(label(a), "");

    Select(List({a}));
    ASSERT_TRUE(fSuite->CanSelectRelatedVersion());
    ASSERT_EQ(fSuite->AddRemoveVersion(PMString("FR"), 1), kSuccess);

    // Kept with the document.
    const IDFile file(fSandbox / "versions.tzd");
    DocumentManager& manager = DocumentManager::Get();
    fSuite = InterfacePtr<ITBSelectionSuite>();
    versions = InterfacePtr<ITBVersionData>();
    ASSERT_EQ(manager.SaveDocumentAs(fDocument, file), kSuccess);
    ASSERT_EQ(manager.CloseDocument(fDocument), kSuccess);
    ASSERT_EQ(manager.OpenDocument(file, &fDocument), kSuccess);
    versions = InterfacePtr<ITBVersionData>(fDocument, IID_ITBVERSIONDATA);
    IDataBase* db = fDocument.GetDataBase();
    const UIDRef a2(db, a.GetUID()), b2(db, b.GetUID());
    EXPECT_EQ(label(a2), "FR,");
    K2Vector<PMString> kept;
    ASSERT_TRUE(versions->GetVersions(b2, kept));
    EXPECT_EQ(kept, (K2Vector<PMString>{PMString("FR")}));

    Select(List({a2, b2}));
    ASSERT_EQ(fSuite->AddRemoveVersion(PMString(), 0), kSuccess);
    EXPECT_EQ(label(a2) + label(b2), "");
}

}  // namespace
