// The selection suite as the panels reach it, through the active selection's abstract suite:
// what a document with nothing selected offers, marking up text and table cells, inserting
// a field at a caret, and tagging selected frames as field specifiers.

#include "SelectionSuiteFixture.h"

namespace {

// With no document there is no concrete suite: every action fails and every test is false.
// With a document and nothing selected, the default suite offers only auto pickup, which
// is not in this build: it fails visibly and changes nothing.
TEST_F(TBSelectionSuiteTest, NothingSelectedOffersOnlyAutoPickup)
{
    ASSERT_TRUE(Suite());
    PMString errorText;
    EXPECT_EQ(fSuite->InsertProduct(fProject, Record("TB-100"), Field("TB-100", "Name"), PMString(), errorText), 1);
    EXPECT_EQ(fSuite->CreateVersion(PMString("v")), 1) << "no document: no suite to succeed";
    EXPECT_FALSE(fSuite->CanAutoPickup());
    EXPECT_FALSE(fSuite->CanInsertProduct());

    BuildDocument(u"Plain text");
    Utils<ISelectionUtils>()->DeselectAll();
    ASSERT_TRUE(Suite());
    EXPECT_TRUE(fSuite->CanAutoPickup());
    InterfacePtr<ITBSelectionSuite> viaText(Utils<ITBTextUtils>()->QueryOvtarSelectionSuite());
    EXPECT_EQ(viaText.get(), fSuite.get()) << "the text utilities hand out the active selection's suite";
    const std::pair<const char*, bool16 (ITBSelectionSuite::*)() const> tests[] = {
        {"CanInsertProduct", &ITBSelectionSuite::CanInsertProduct},
        {"CanInsertIntoTable", &ITBSelectionSuite::CanInsertIntoTable},
        {"CanInsertTable", &ITBSelectionSuite::CanInsertTable},
        {"CanInsertFieldSpecifier", &ITBSelectionSuite::CanInsertFieldSpecifier},
        {"CanPopulatePageItems", &ITBSelectionSuite::CanPopulatePageItems},
        {"CanCopyAndRepeat", &ITBSelectionSuite::CanCopyAndRepeat},
        {"CanGetSelectedFields", &ITBSelectionSuite::CanGetSelectedFields},
        {"CanSelectTextBetweenMarkers", &ITBSelectionSuite::CanSelectTextBetweenMarkers},
        {"HasRuleOrRuleSetBoxes", &ITBSelectionSuite::HasRuleOrRuleSetBoxes},
        {"CanGetFieldData", &ITBSelectionSuite::CanGetFieldData},
        {"CanSetFieldData", &ITBSelectionSuite::CanSetFieldData},
        {"CanGetVersions", &ITBSelectionSuite::CanGetVersions},
        {"CanSelectRelatedVersion", &ITBSelectionSuite::CanSelectRelatedVersion},
        {"CanGetSelectedFrames", &ITBSelectionSuite::CanGetSelectedFrames},
    };
    for (const auto& [name, test] : tests) EXPECT_FALSE((fSuite.get()->*test)()) << name;

    ITBSelectionSuite::eSpecifierType type = ITBSelectionSuite::kFrameSpecifier;
    UIDList frames;
    TBRuleFieldData data;
    InDesign::TextRange range;
    PMString a, b, c;
    int16 markerType = 0;
    K2Vector<TBProjectProductFieldString> strings;
    const auto wrapper = Wrapper({"TB-100"}, {kNameIndex});
    const std::pair<const char*, ErrorCode> actions[] = {
        {"InsertProduct", fSuite->InsertProduct(fProject, Record("TB-100"), Field("TB-100", "Name"), a, errorText)},
        {"InsertFieldSpecifier", fSuite->InsertFieldSpecifier(Field("TB-100", "Name")->GetFieldDefinition())},
        {"NewPopulatePageItems", fSuite->NewPopulatePageItems(fDocument, wrapper.get())},
        {"GetFieldSpecifierType", fSuite->GetFieldSpecifierType(type)},
        {"MarkupAsField", fSuite->MarkupAsField(wrapper.get(), 0)},
        {"GetSelectedText", fSuite->GetSelectedText(a, nullptr)},
        {"GetMarkerAttribute", fSuite->GetMarkerAttribute(markerType, a, b, c)},
        {"GetSelectedFields", fSuite->GetSelectedFields(strings)},
        {"GetFieldData", fSuite->GetFieldData(data, a, b, c, range)},
        {"SelectRelated", fSuite->SelectRelated()},
        {"CreateVersion 0", fSuite->CreateVersion(PMString("v")) == 0 ? 1 : 0},
        {"AddRemoveVersion 0", fSuite->AddRemoveVersion(PMString("v"), 1) == 0 ? 1 : 0},
        {"SelectRelatedVersion 0", fSuite->SelectRelatedVersion() == 0 ? 1 : 0},
        {"GetSelectedFrames 0", fSuite->GetSelectedFrames(frames) == 0 ? 1 : 0},
    };
    for (const auto& [name, result] : actions) EXPECT_EQ(result, 1) << name;
    EXPECT_EQ(type, ITBSelectionSuite::kFrameSpecifier) << "left as it was";

    const std::string before = DocumentDumper::Dump(fDocument);
    HeadlessUser::Get().ClearRecord();
    EXPECT_EQ(fSuite->AutoPickup(fProject, PMString("REGEX"), PMString(), 0), 1);
    const std::vector<std::string> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("names no field"), std::string::npos) << alerts[0];
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

// Selected text becomes the content of the first selected field of the panel's product:
// enclosed in markers, written into the field, counted, as one undo step. Undo takes the
// markers and the count back; the data written stays.
TEST_F(TBSelectionSuiteTest, MarkingUpTextEnclosesItAndWritesItIntoTheField)
{
    BuildDocument(u"Price 12.50 each");
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, 6, 5));
    const std::string before = DocumentDumper::Dump(fDocument);
    const auto wrapper = Wrapper({"TB-300"}, {kPriceIndex, kNameIndex});
    ASSERT_TRUE(Suite());
    ASSERT_EQ(fSuite->MarkupAsField(wrapper.get(), 0), kSuccess);
    EXPECT_EQ(Shown(fStory), "Price |12.50| each");
    EXPECT_EQ(MarkerAt(fStory, 6), "2 TB-300 Price");
    EXPECT_EQ(MarkerAt(fStory, 12), "3 TB-300 Price");
    EXPECT_EQ(Field("TB-300", "Price")->GetContent().GetUTF8String(), "12.50");
    EXPECT_EQ(Field("TB-300", "Price")->GetPlacedCount(), 1);
    EXPECT_EQ(StepName(), "0x53500kTBMarkupFieldTextKey");

    Undo();
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    EXPECT_EQ(Field("TB-300", "Price")->GetPlacedCount(), 0);
    EXPECT_EQ(Field("TB-300", "Price")->GetContent().GetUTF8String(), "12.50") << "records are not undone";
}

// Zero-width characters of the selection do not survive into the field; text that holds a
// field, or a selection that starts inside one, is refused without a change.
TEST_F(TBSelectionSuiteTest, MarkUpDropsZeroWidthCharactersAndRefusesTextWithFields)
{
    BuildDocument(u"Price 12\u200B.5\uFEFF0 each");
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, 6, 7));
    const auto wrapper = Wrapper({"TB-300"}, {kPriceIndex});
    ASSERT_TRUE(Suite());
    ASSERT_EQ(fSuite->MarkupAsField(wrapper.get(), 0), kSuccess);
    EXPECT_EQ(Shown(fStory), "Price |12.50| each");
    EXPECT_EQ(Field("TB-300", "Price")->GetContent().GetUTF8String(), "12.50");

    const auto other = Wrapper({"TB-100"}, {kNameIndex});
    const std::pair<int32, int32> refused[] = {{0, 10}, {8, 0}, {8, 6}};
    for (const auto& [start, length] : refused) {
        SCOPED_TRACE(std::to_string(start) + "+" + std::to_string(length));
        ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, start, length));
        ASSERT_TRUE(Suite());
        const std::string marked = DocumentDumper::Dump(fDocument);
        EXPECT_EQ(fSuite->MarkupAsField(other.get(), 0), 1);
        EXPECT_EQ(DocumentDumper::Dump(fDocument), marked);
    }
    EXPECT_EQ(Field("TB-100", "Name")->GetPlacedCount(), 0);
}

// Selected cells: the first selected row takes the first product, the next row the next;
// within a row the n-th cell takes the n-th selected field. A cell holding a field keeps
// its place in the count.
TEST_F(TBSelectionSuiteTest, MarkingUpCellsGivesEachRowTheNextProduct)
{
    BuildDocument(u"Text");
    const UIDRef table = TableUtils::CreateTable(fCellStory, 3, 2);
    ASSERT_NE(table, UIDRef::gNull);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    ASSERT_NO_FATAL_FAILURE(Fill(model, {{"a", "b"}, {"Lamp", "9.50"}, {"Sofa", "99"}}));
    const auto cellText = [&](int32 r, int32 c) { return CellText(model, r, c); };
    const auto wrapper = Wrapper({"TB-100", "TB-200", "TB-300"}, {kNameIndex, kPriceIndex});

    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectCells(table, GridArea(1, 0, 3, 2)));
    ASSERT_TRUE(Suite());
    ASSERT_EQ(fSuite->MarkupAsField(wrapper.get(), 1), kSuccess);
    EXPECT_EQ(cellText(1, 0), "|Lamp|");
    EXPECT_EQ(cellText(1, 1), "9.50") << "first cell only";
    Undo();

    // Row 1's first cell already holds a field: it keeps its slot, so Price still goes to
    // the second cell.
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectCells(table, GridArea(1, 0, 2, 1)));
    ASSERT_TRUE(Suite());
    ASSERT_EQ(fSuite->MarkupAsField(Wrapper({"TB-300"}, {kCategoryIndex}).get(), 0), kSuccess);
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectCells(table, GridArea(1, 0, 3, 2)));
    ASSERT_TRUE(Suite());
    ASSERT_EQ(fSuite->MarkupAsField(wrapper.get(), 0), kSuccess);
    EXPECT_EQ(cellText(0, 0), "a") << "not selected";
    EXPECT_EQ(cellText(1, 0), "|Lamp|");
    EXPECT_EQ(cellText(1, 1), "|9.50|");
    EXPECT_EQ(cellText(2, 0), "|Sofa|");
    EXPECT_EQ(cellText(2, 1), "|99|");
    EXPECT_EQ(Field("TB-100", "Name")->GetPlacedCount(), 0) << "its cell already held a field";
    EXPECT_EQ(Field("TB-100", "Price")->GetContent().GetUTF8String(), "9.50");
    EXPECT_EQ(Field("TB-200", "Name")->GetContent().GetUTF8String(), "Sofa");
    EXPECT_EQ(Field("TB-200", "Price")->GetPlacedCount(), 1);
    EXPECT_EQ(Field("TB-300", "Price")->GetPlacedCount(), 0) << "the third product has no row";
}

// A field inserted at a caret is its formatted content between markers, counted, as one
// undo step; a caret inside a field takes no field. A missing character style is asked
// about, and "No" leaves the document as it was.
TEST_F(TBSelectionSuiteTest, InsertingAtACaretPlacesTheFormattedField)
{
    BuildDocument(u"Price  each");
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, 6, 0));
    ASSERT_TRUE(Suite());
    ASSERT_TRUE(fSuite->CanInsertProduct());
    PMString errorText;
    ASSERT_EQ(fSuite->InsertProduct(fProject, Record("TB-200"), Field("TB-200", "Price"), PMString(), errorText),
              kSuccess)
        << errorText.GetUTF8String();
    EXPECT_EQ(Shown(fStory), "Price |26.00| each");
    EXPECT_EQ(Field("TB-200", "Price")->GetPlacedCount(), 1);
    EXPECT_EQ(StepName(), "0x53500kTBInsertFieldStringKey");

    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, 9, 0));
    ASSERT_TRUE(Suite());
    EXPECT_FALSE(fSuite->CanInsertProduct()) << "inside the field";
    EXPECT_FALSE(fSuite->CanInsertFieldSpecifier());

    Field("TB-200", "Name")->GetFieldDefinition()->GetTextOptionsPtr()->SetCharacterStyle(PMString("Red"));
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, 0, 0));
    ASSERT_TRUE(Suite());
    const std::string before = DocumentDumper::Dump(fDocument);
    HeadlessUser::Get().ClearRecord();
    HeadlessUser::Get().QueueAlertAnswer(2);
    EXPECT_EQ(fSuite->InsertProduct(fProject, Record("TB-200"), Field("TB-200", "Name"), PMString(), errorText), 1);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    const std::vector<std::string> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("\"Red\""), std::string::npos) << alerts[0];
}

// The specifier type a menu asks for as it is built, with nothing selected, is a failure
// answered, not one left behind: the user's next command still runs.
TEST_F(TBSelectionSuiteTest, AskingForTheSpecifierTypeLeavesTheNextCommandToRun)
{
    BuildDocument(u"Price each");
    Utils<ISelectionUtils>()->DeselectAll();
    ASSERT_TRUE(Suite());
    ITBSelectionSuite::eSpecifierType type = ITBSelectionSuite::kFrameSpecifier;
    EXPECT_NE(fSuite->GetFieldSpecifierType(type), kSuccess);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    InterfacePtr<ITextModelCmds> edit(fStory, IID_ITEXTMODELCMDS);
    ASSERT_TRUE(edit);
    InterfacePtr<ICommand> insert(edit->InsertCmd(0, boost::make_shared<WideString>(std::u16string_view(u"Our "))));
    ASSERT_TRUE(insert);
    EXPECT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
    EXPECT_EQ(Shown(fStory), "Our Price each");
}

// Three selected graphic frames become field specifiers of one field in one undo step,
// named for several frames.
TEST_F(TBSelectionSuiteTest, SelectedGraphicFramesAreTaggedAsSpecifiers)
{
    BuildDocument(u"Text");
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    const UIDRef layer = PageItemUtils::GetPageItemParent(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(0)));
    UIDList frames(fDocument.GetDataBase());
    for (int32 i = 0; i < 3; ++i)
        frames.Append(FrameUtils::CreateSpline(layer, PMRect(36 + 100 * i, 520, 126 + 100 * i, 600)).GetUID());
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectItems(frames));
    ASSERT_TRUE(Suite());
    ASSERT_TRUE(fSuite->CanInsertFieldSpecifier());
    ITBSelectionSuite::eSpecifierType type = ITBSelectionSuite::kTextSpecifier;
    EXPECT_EQ(fSuite->GetFieldSpecifierType(type), kSuccess);
    EXPECT_EQ(type, ITBSelectionSuite::kFrameSpecifier);
    ASSERT_EQ(fSuite->InsertFieldSpecifier(Field("TB-100", "Category")->GetFieldDefinition()), kSuccess);
    for (int32 i = 0; i < 3; ++i) {
        InterfacePtr<ITBPageItemData> tag(frames.GetRef(i), IID_ITBPAGEITEMDATA);
        ASSERT_TRUE(tag);
        EXPECT_EQ(tag->GetType(), ITBPageItemData::kFieldSpecifierFrame);
        EXPECT_EQ(tag->GetFieldName().GetUTF8String(), "Category");
    }
    EXPECT_EQ(StepName(), "0x53500kTBTagFramesAsSpecifierKey");
    Undo();
    for (int32 i = 0; i < 3; ++i)
        EXPECT_EQ(InterfacePtr<ITBPageItemData>(frames.GetRef(i), IID_ITBPAGEITEMDATA)->GetType(),
                  ITBPageItemData::kUntagged);

    // A text frame among them: no frame takes a specifier.
    UIDList mixed(frames);
    mixed.Append(fTextFrame.GetUID());
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectItems(mixed));
    ASSERT_TRUE(Suite());
    EXPECT_FALSE(fSuite->CanInsertFieldSpecifier());
    EXPECT_FALSE(fSuite->CanInsertProduct());
    EXPECT_EQ(fSuite->InsertFieldSpecifier(Field("TB-100", "Category")->GetFieldDefinition()), 1);
}

}  // namespace

namespace {

// Several cells selected: the field goes into the top-left one, replacing its text.
TEST_F(TBSelectionSuiteTest, InsertingIntoCellsFillsTheTopLeftOneOnly)
{
    BuildDocument(u"Text");
    const UIDRef table = TableUtils::CreateTable(fCellStory, 2, 2);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    ASSERT_NO_FATAL_FAILURE(Fill(model, {{"a", "b"}, {"c", "d"}}));
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectCells(table, GridArea(0, 0, 2, 2)));
    ASSERT_TRUE(Suite());
    ASSERT_TRUE(fSuite->CanInsertProduct());
    PMString errorText;
    ASSERT_EQ(fSuite->InsertProduct(fProject, Record("TB-100"), Field("TB-100", "Name"), PMString(), errorText),
              kSuccess);
    EXPECT_EQ(CellText(model, 0, 0), "|Lamp|");
    EXPECT_EQ(CellText(model, 0, 1) + CellText(model, 1, 0) + CellText(model, 1, 1), "bcd");
    EXPECT_EQ(Field("TB-100", "Name")->GetPlacedCount(), 1);
}

// An image field goes into the selected graphic frame, which is tagged with it; an image
// that cannot be placed fails and leaves the document as it was.
TEST_F(TBSelectionSuiteTest, InsertingAnImageFieldPlacesAndTagsTheFrame)
{
    ITBRecord* lamp = Record("TB-100");
    TBField* image = AddImageField("TB-100", "a.png", true);

    BuildDocument(u"Text");
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    const UIDRef layer = PageItemUtils::GetPageItemParent(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(0)));
    const UIDRef frame = FrameUtils::CreateSpline(layer, PMRect(36, 520, 236, 720));
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectItems(UIDList(frame)));
    ASSERT_TRUE(Suite());
    ASSERT_TRUE(fSuite->CanInsertProduct());
    PMString errorText;

    image->SetContent(PMString("gone.png"), ITBField::kContentSourceDefault, nullptr);
    const std::string before = DocumentDumper::Dump(fDocument);
    HeadlessUser::Get().QueueAlertAnswer(1);
    EXPECT_EQ(fSuite->InsertProduct(fProject, lamp, image, PMString(), errorText), 1);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    // The host clears the error of a failed action before the user's next one.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);

    image->SetContent(PMString("a.png"), ITBField::kContentSourceDefault, nullptr);
    ASSERT_EQ(fSuite->InsertProduct(fProject, lamp, image, PMString(), errorText), kSuccess);
    InterfacePtr<ITBPageItemData> tag(frame, IID_ITBPAGEITEMDATA);
    EXPECT_EQ(tag->GetType(), ITBPageItemData::kFieldFrame);
    EXPECT_EQ(tag->GetUniqueIdentifier().GetUTF8String(), "TB-100");
    EXPECT_EQ(tag->GetFieldName().GetUTF8String(), "Image");
    PMString placed;
    ASSERT_TRUE(Utils<ITBUtils>()->GetGraphicPath(frame, placed));
    EXPECT_EQ(FileUtils::PMStringToSysFile(placed).GetPath().filename(), "a.png");
    EXPECT_EQ(StepName(), "0x53500kTBInsertFieldStringKey");
}

}  // namespace

namespace {

// Items dropped from a library are filled from the panel's products at idle time, once;
// without products the drop is left as it came.
TEST_F(TBSelectionSuiteTest, DroppedItemsAreFilledOnceAtIdleTime)
{
    BuildDocument(u"Name: \uFEFFold\uFEFF");
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    for (const auto& [at, type] :
         {std::pair{6, ITBTagBoundsAttrData::eFieldStart}, {10, ITBTagBoundsAttrData::eFieldEnd}})
        ASSERT_TRUE(Utils<ITBTextMarkers>()->ApplyCharAttribute(story, at, type, PMString("Products"),
                                                                PMString("TB-100"), PMString("Name"), 0, 0));
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectItems(UIDList(fTextFrame)));
    ASSERT_TRUE(Suite());
    ASSERT_TRUE(fSuite->CanPopulatePageItems());

    EXPECT_EQ(fSuite->NewPopulatePageItems(fDocument, nullptr), kSuccess);
    fHost->RunIdle();
    EXPECT_EQ(Shown(fStory), "Name: |old|") << "no products: nothing to fill";

    const auto wrapper = Wrapper({"TB-100"}, {kNameIndex});
    EXPECT_EQ(fSuite->NewPopulatePageItems(fDocument, wrapper.get()), kSuccess);
    EXPECT_EQ(Shown(fStory), "Name: |old|") << "filled later, at idle time";
    fHost->RunIdle();
    EXPECT_EQ(Shown(fStory), "Name: |Lamp|");
    Field("TB-100", "Name")->SetContent(PMString("Desk"), ITBField::kContentSourceDefault, Record("TB-100"));
    fHost->RunIdle();
    EXPECT_EQ(Shown(fStory), "Name: |Lamp|") << "run once";
}

}  // namespace

namespace {

// The styles of several fields are checked together: the missing ones named once each
// (case ignored), in one question; "No" stops.
TEST_F(TBSelectionSuiteTest, MissingStylesOfSeveralFieldsAreAskedAboutOnce)
{
    BuildDocument(u"Text");
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, 0, 0));
    ASSERT_TRUE(Suite());
    InterfacePtr<IIntegratorTarget> integrator(fSuite, IID_IINTEGRATORTARGET);
    ASSERT_TRUE(integrator);
    const auto suites = integrator->GetConcreteSuites(IID_ITBSELECTIONSUITE);
    ASSERT_EQ(suites.size(), 1u);
    auto* text = dynamic_cast<TBTextSelectionSuiteCSB*>(static_cast<ITBSelectionSuite*>(suites[0].get()));
    ASSERT_TRUE(text);

    const char* const styles[] = {"Red", "red", "Blue"};
    const char* const fields[] = {"Name", "Price", "Category"};
    for (int i = 0; i < 3; ++i)
        Field("TB-100", fields[i])->GetFieldDefinition()->GetTextOptionsPtr()->SetCharacterStyle(PMString(styles[i]));
    HeadlessUser::Get().ClearRecord();
    HeadlessUser::Get().QueueAlertAnswer(2);
    EXPECT_FALSE(text->PreflightCharStyleSheets(Wrapper({"TB-100"}, {kNameIndex, kPriceIndex, kCategoryIndex}).get()));
    const std::vector<std::string> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0],
              "The character styles Red, Blue of the selected fields are not in the document. Go on anyway?");

    for (const char* field : fields)
        Field("TB-100", field)->GetFieldDefinition()->GetTextOptionsPtr()->SetCharacterStyle(PMString());
    HeadlessUser::Get().ClearRecord();
    EXPECT_TRUE(text->PreflightCharStyleSheets(Wrapper({"TB-100"}, {kNameIndex, kPriceIndex}).get()));
    EXPECT_TRUE(Alerts().empty()) << "no style named: nothing to ask";
}

}  // namespace
