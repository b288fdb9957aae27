// Styles: the built-in root styles, groups and path names, based-on inheritance, applying
// styles to text and clearing overrides, all through commands the user can undo.

#include "StyleFixture.h"

#include "layout/PageItemCommandUtils.h"
#include "text/ItemCopyUtils.h"

using Kind = IStyleInfo::StyleKind;
constexpr Kind kPara = IStyleInfo::kParagraphStyle;
constexpr Kind kChar = IStyleInfo::kCharacterStyle;

// Runs on a document that nothing has touched since MakeStory, so whatever it finds was put there
// when the document was made. Both kinds go through the same checks, and only the expected name
// differs.
TEST_F(StyleTest, EveryDocumentHasItsRootStylesWithoutAnUndoStep)
{
    MakeStory("Hello");
    for (Kind kind : {kPara, kChar}) {
        InterfacePtr<IStyleGroupManager> manager = Manager(kind);
        ASSERT_TRUE(manager);
        EXPECT_EQ(manager->GetStyleKind(), kind);
        // The root style counts as a style and sits at index 0. Each later count in these tests
        // therefore includes it: a document with three styles of its own reports 4.
        ASSERT_EQ(manager->GetStyleCount(), 1);
        EXPECT_EQ(manager->GetNthStyleUID(0), manager->GetRootStyleUID());
        EXPECT_EQ(manager->GetDefaultStyleUID(), manager->GetRootStyleUID());
        InterfacePtr<IStyleInfo> info(DB(), manager->GetRootStyleUID(), IID_ISTYLEINFO);
        EXPECT_EQ(info->GetName().GetUTF8String(), kind == kPara ? "[No paragraph style]" : "[No character style]");
        EXPECT_FALSE(info->GetBasedOn().IsValid());
        EXPECT_EQ(manager->FindByName(info->GetName()), manager->GetRootStyleUID());
        // The root of the hierarchy is a node of its own and not the root style, which is the
        // first node below it, as the order checked in StylesAreFoundByTheirPathInHostOrder shows.
        InterfacePtr<IStyleGroupHierarchy> root(manager->QueryRootHierarchy());
        ASSERT_TRUE(root);
        EXPECT_EQ(root->GetNodeKind(), IStyleGroupHierarchy::kRootNode);
    }
    EXPECT_NE(RootStyle(kPara), RootStyle(kChar));
    // Holds only while the test has processed no command, so a step that edits the document must
    // not be added above this line.
    EXPECT_FALSE(CmdUtils::CanUndo(DB())) << "the built-in styles are no step of anyone's";
    EXPECT_EQ(SizeAt(0), 12.0) << "the paragraph root style carries the defaults";
    EXPECT_EQ(FontStyleAt(0), "Regular");
}

// Deletes the root style with the general page item command, which goes round the style commands,
// and then checks that undo restores the same UID and not merely a style that looks the same.
TEST_F(StyleTest, UndoingTheDeletionOfARootStyleGivesItBackToItsManager)
{
    MakeStory("Hello");
    const UID root = RootStyle(kChar);
    // The full list of UIDs is kept so that the comparison after the undo also catches an extra
    // object, such as a second root style made in the meantime.
    const std::vector<UID> objects = DB()->GetUIDs();
    ASSERT_EQ(Run(PageItemCommandUtils::CreateDeleteUIDsCmd(UIDList(UIDRef(DB(), root)))), kSuccess);
    // The result is dropped on purpose; what matters is that the manager is queried at this
    // moment. If it made a replacement root or remembered that there was none, one of the two
    // comparisons after the undo would fail.
    Manager(kChar)->GetStyleCount();  // asked while the root style is gone
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(RootStyle(kChar), root);
    EXPECT_EQ(DB()->GetUIDs(), objects);
}

// Builds a small tree with the same name at two levels, then checks lookup by path, lookup within
// a group and the order of enumeration against it.
TEST_F(StyleTest, StylesAreFoundByTheirPathInHostOrder)
{
    MakeStory("Hello");
    const UID headings = StyleUtils::CreateStyleGroup(DB(), kPara, Str("Headings"));
    const UID nested = StyleUtils::CreateStyleGroup(DB(), kPara, Str("Small"), headings);
    ASSERT_TRUE(headings.IsValid() && nested.IsValid());
    // Creation order matters for the end of this test. Headings receives Small first and Title
    // second, and Caption is made last of all although it comes out fourth in the walk, because it
    // lies inside Small.
    const UID groupedTitle = MakeStyle(kPara, "Title", {}, kInvalidUID, headings);
    const UID topTitle = MakeStyle(kPara, "Title", {});
    const UID deep = MakeStyle(kPara, "Caption", {}, kInvalidUID, nested);
    ASSERT_TRUE(groupedTitle.IsValid() && topTitle.IsValid() && deep.IsValid());

    InterfacePtr<IStyleGroupManager> manager = Manager(kPara);
    EXPECT_EQ(manager->FindByName(Path("Headings:Title")), groupedTitle);
    EXPECT_EQ(manager->FindByName(Str("Title")), topTitle);
    // The second argument makes the group the starting point, so the plain name Title finds the
    // grouped style here and the top-level one in the call above.
    EXPECT_EQ(manager->FindByName(Str("Title"), headings), groupedTitle);
    EXPECT_EQ(manager->FindByName(Path("Headings:Small:Caption")), deep);
    EXPECT_EQ(manager->FindByName(Str("Caption")), kInvalidUID) << "a plain name looks at the top level only";
    EXPECT_EQ(manager->FindByName(Str("Headings")), kInvalidUID) << "groups are not styles";
    EXPECT_EQ(manager->FindByName(Path("Headings:title")), kInvalidUID) << "names compare exactly";
    EXPECT_EQ(Manager(kChar)->FindByName(Str("Title")), kInvalidUID) << "each manager has its own styles";

    InterfacePtr<IStyleGroupHierarchy> node(DB(), deep, IID_ISTYLEGROUPHIERARCHY);
    // GetFullPath uses the internal separator; ToUIPath turns it into the colon form for display,
    // the reverse of what Path does for the lookups above.
    EXPECT_EQ(StyleUtils::ToUIPath(node->GetFullPath()).GetUTF8String(), "Headings:Small:Caption");
    EXPECT_EQ(node->GetParentUID(), nested);

    // Host order: depth first, each node before its children, in the order made.
    UIDList nodes(DB());
    InterfacePtr<IStyleGroupHierarchy> root(manager->QueryRootHierarchy());
    root->GetDescendents(&nodes);
    // The walk leaves out the hierarchy's root node itself and starts with the root style. Small
    // comes before Headings' Title because it was added first, and its child Caption follows it
    // directly.
    const UID expected[] = {RootStyle(kPara), headings, nested, deep, groupedTitle, topTitle};
    ASSERT_EQ(nodes.Length(), 6);
    for (int32 i = 0; i < 6; ++i) EXPECT_EQ(nodes[i], expected[i]) << i;
    // Groups are skipped when styles are counted, so the six nodes leave four styles: the root
    // style at 0, Caption at 1, the grouped Title at 2 and the top-level Title at 3.
    ASSERT_EQ(manager->GetStyleCount(), 4);
    EXPECT_EQ(manager->GetNthStyleUID(1), deep);
    EXPECT_EQ(manager->GetNthStyleUID(3), topTitle);
}

// Sets up one style and one group at the top level, then tries names, parents and based-on styles
// that must be refused, each without adding a style or leaving an error behind.
TEST_F(StyleTest, NamesMustBeUsableAndUniqueAmongSiblings)
{
    MakeStory("Hello");
    const UID group = StyleUtils::CreateStyleGroup(DB(), kPara, Str("Group"));
    ASSERT_TRUE(MakeStyle(kPara, "Body", {}).IsValid());
    ASSERT_TRUE(MakeStyle(kPara, "Body", {}, kInvalidUID, group).IsValid()) << "another group, another sibling set";
    const UID charStyle = MakeStyle(kChar, "Emphasis", {});
    struct Case {
        const char* what;
        const char* name;
        UID parent;
        UID basedOn;
    };
    // Each row has a single reason to be refused; the rest of its values would do. The separator's
    // literal is split in two because B is a hex digit and would otherwise be read as part of the
    // escape before it.
    const Case refused[] = {
        {"empty name", "", kInvalidUID, kInvalidUID},
        {"taken by a style", "Body", kInvalidUID, kInvalidUID},
        {"taken by a group", "Group", kInvalidUID, kInvalidUID},
        {"separator in the name",
         "A\xEE\x80\x8B"
         "B",
         kInvalidUID, kInvalidUID},
        {"based on a character style", "Other", kInvalidUID, charStyle},
        {"inside a style", "Other", RootStyle(kPara), kInvalidUID},
        {"inside the other manager's root", "Other", Manager(kChar)->GetRootHierarchyUID(), kInvalidUID},
    };
    // Taken after the valid styles exist: the root style and the two named Body make 3, and the
    // group adds nothing. The count must still be the same after all the refusals.
    const int32 count = Manager(kPara)->GetStyleCount();
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        // MakeStyle takes the based-on style before the parent, the reverse of the field order in
        // Case. Both are UIDs, so the compiler would not notice if they were swapped.
        EXPECT_FALSE(MakeStyle(kPara, c.name, {}, c.basedOn, c.parent).IsValid());
    }
    EXPECT_EQ(Manager(kPara)->GetStyleCount(), count);
    // A refused style must not leave the global error code set, or commands processed later could
    // be affected by a failure that has already been reported.
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
}

// Follows one chain, Derived to Base to the root style, through lookup, edits and refused edits.
// The text carries only Derived, so each change seen at index 0 has come down the chain.
TEST_F(StyleTest, StylesShowTheirBasedOnChainAndRefuseCycles)
{
    MakeStory("Hello");
    const UID base = MakeStyle(kPara, "Base", {TestAttributes::PointSize(14)});
    const UID derived = MakeStyle(kPara, "Derived", {TestAttributes::FontStyle(Str("Bold"))}, base);
    ASSERT_TRUE(derived.IsValid());
    InterfacePtr<IStyleInfo> info(DB(), base, IID_ISTYLEINFO);
    EXPECT_EQ(info->GetBasedOn(), RootStyle(kPara)) << "a new style is based on the root style";

    const UIDList chain = StyleUtils::GetBasedOnChain(UIDRef(DB(), derived));
    // The chain begins with the style asked about, which is why Base is at 1 and the root style,
    // based on nothing, closes it at 2.
    ASSERT_EQ(chain.Length(), 3);
    EXPECT_EQ(chain[1], base);
    EXPECT_EQ(chain[2], RootStyle(kPara));

    ASSERT_EQ(ApplyStyle(0, 0, derived, kParaAttrStrandBoss), kSuccess);
    // The size comes from Base and the font style from Derived itself: each attribute is taken
    // from the nearest style in the chain that sets it.
    EXPECT_EQ(SizeAt(0), 14.0);
    EXPECT_EQ(FontStyleAt(0), "Bold");

    // Changing the style a chain passes through changes what the text shows.
    const AttributeBossList bigger = List({TestAttributes::PointSize(16)});
    // Only attributes are meant to change here. The default PMString and kInvalidUID fill the
    // places of the new name and the new based-on style, and the text still reaches Base through
    // Derived afterwards.
    ASSERT_EQ(Run(StyleUtils::CreateEditStyleCmd(UIDRef(DB(), base), PMString(), kInvalidUID, &bigger)), kSuccess);
    EXPECT_EQ(SizeAt(0), 16.0);
    // A list of attributes to clear works by class, so the value is irrelevant: "x" removes the
    // "Bold" that Derived holds. Base sets no font style either, so the search goes on to the root
    // style.
    const AttributeBossList cleared = List({TestAttributes::FontStyle(Str("x"))});
    ASSERT_EQ(Run(StyleUtils::CreateEditStyleCmd(UIDRef(DB(), derived), PMString(), kInvalidUID, nullptr, &cleared)),
              kSuccess);
    EXPECT_EQ(FontStyleAt(0), "Regular") << "without its own font style it shows the root's";

    // Derived is already based on Base, so this edit would give Base to Derived to Base, a chain
    // that never reaches the root style.
    EXPECT_EQ(Run(StyleUtils::CreateEditStyleCmd(UIDRef(DB(), base), PMString(), derived)), kFailure) << "a cycle";
    EXPECT_EQ(Run(StyleUtils::CreateEditStyleCmd(UIDRef(DB(), base), PMString(), base)), kFailure) << "itself";
    EXPECT_EQ(Run(StyleUtils::CreateEditStyleCmd(UIDRef(DB(), RootStyle(kPara)), Str("Renamed"))), kFailure)
        << "the built-in style keeps its name";
    EXPECT_EQ(Run(StyleUtils::CreateEditStyleCmd(UIDRef(DB(), base), Str("Derived"))), kFailure) << "name taken";
    ASSERT_EQ(Run(StyleUtils::CreateEditStyleCmd(UIDRef(DB(), derived), Str("Child"))), kSuccess);
    EXPECT_EQ(Manager(kPara)->FindByName(Str("Child")), derived);
    // The text refers to the style by UID and not by name, so a rename needs no change in the
    // story.
    EXPECT_EQ(StyleUtils::GetParagraphStyle(fStory, 0), derived) << "text keeps its style through a rename";
}

// With the final mark the story is 14 long: One is 0 to 3, Two 4 to 7 and Three 8 to 13, each
// paragraph including its mark. The runs below always begin and end on such bounds.
TEST_F(StyleTest, ParagraphStylesCoverWholeParagraphsThroughEdits)
{
    MakeStory("One\rTwo\rThree");
    const UID heading = MakeStyle(kPara, "Heading", {TestAttributes::PointSize(20)});
    ASSERT_EQ(ApplyStyle(5, 0, heading, kParaAttrStrandBoss), kSuccess) << "length 0: the paragraph at the index";
    EXPECT_EQ(ParaRuns(), "run 0 4: none\nrun 4 4: 0xF08052 paragraph style Heading\nrun 8 6: none\n");
    EXPECT_EQ(SizeAt(4), 20.0);
    EXPECT_EQ(SizeAt(3), 12.0);
    // A paragraph whose run holds no reference still reports a style, namely the root style, so
    // callers get a usable UID either way.
    EXPECT_EQ(StyleUtils::GetParagraphStyle(fStory, 0), RootStyle(kPara));

    ASSERT_EQ(Insert(4, "New "), kSuccess);
    EXPECT_EQ(StyleUtils::GetParagraphStyle(fStory, 4), heading) << "text typed at a paragraph's start joins it";
    ASSERT_EQ(Insert(8, "\r"), kSuccess);
    // The four inserted characters made the paragraph 8 long and the new mark makes it 9. Both
    // halves carry Heading, so they show as one run from 4 to 12, and Three now starts at 13.
    EXPECT_EQ(ParaRuns(), "run 0 4: none\nrun 4 9: 0xF08052 paragraph style Heading\nrun 13 6: none\n")
        << "a split paragraph keeps its style in both halves";
    // Deleting a paragraph mark joins two paragraphs: the first one's attributes win.
    ASSERT_EQ(Delete(3, 1), kSuccess);
    EXPECT_EQ(Text(), "OneNew <000D>Two<000D>Three<000D>");
    EXPECT_EQ(ParaRuns(), "run 0 8: none\nrun 8 4: 0xF08052 paragraph style Heading\nrun 12 6: none\n");
    // The range 2 to 9 starts inside the first paragraph and ends inside the second, yet both are
    // styled from end to end, giving one run of 12.
    ASSERT_EQ(ApplyStyle(2, 8, heading, kParaAttrStrandBoss), kSuccess) << "every paragraph the range touches";
    EXPECT_EQ(ParaRuns(), "run 0 12: 0xF08052 paragraph style Heading\nrun 12 6: none\n");
    // Applying the root style stores no reference to it. The run reads as none again, just like
    // text that was never styled.
    ASSERT_EQ(ApplyStyle(0, 0, RootStyle(kPara), kParaAttrStrandBoss), kSuccess);
    EXPECT_EQ(ParaRuns(), "run 0 8: none\nrun 8 4: 0xF08052 paragraph style Heading\nrun 12 6: none\n")
        << "the root style takes the reference away";
}

// Puts a size of 9 and an italic font style over text, then applies a style that sets only the
// size, to 20. The size is thus the conflicting override and the font style an unrelated one.
TEST_F(StyleTest, ApplyingAStyleClearsTheOverridesItIsAskedTo)
{
    struct Case {
        bool clearConflicting;
        bool clearAll;
        double size;
        const char* fontStyle;
    };
    // Clearing conflicts lets the style's 20 through but leaves Italic, since the style says
    // nothing about it. Clearing all removes both, whatever the first flag says.
    const Case cases[] = {
        {false, false, 9.0, "Italic"},
        {true, false, 20.0, "Italic"},
        {false, true, 20.0, "Regular"},
        {true, true, 20.0, "Regular"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.clearConflicting) + std::to_string(c.clearAll));
        // A new story for each case keeps overrides from carrying over and leaves the name
        // Emphasis free to be used again.
        MakeStory("Hello world");
        const UID style = MakeStyle(kChar, "Emphasis", {TestAttributes::PointSize(20)});
        ASSERT_EQ(Apply(0, 5, {TestAttributes::PointSize(9), TestAttributes::FontStyle(Str("Italic"))}), kSuccess);
        // The marker covers index 2 alone, so the checks at index 1 look at text that has just the
        // two formatting overrides.
        ASSERT_EQ(Apply(2, 1, {MakeTestAttr(kTestAttrBoss, 7)}), kSuccess);
        ASSERT_EQ(ApplyStyle(0, 5, style, kCharAttrStrandBoss, c.clearConflicting, c.clearAll), kSuccess);
        EXPECT_EQ(StyleUtils::GetCharacterStyle(fStory, 1), style);
        EXPECT_EQ(SizeAt(1), c.size);
        EXPECT_EQ(FontStyleAt(1), c.fontStyle);
        InterfacePtr<IAttributeStrand> strand(
            static_cast<IAttributeStrand*>(fStory->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        InterfacePtr<IPMUnknown> marker(strand->QueryAttributeByClass(2, 1, kTestAttrBoss, IID_IBOSS));
        EXPECT_TRUE(marker) << "a plug-in's marker is no formatting override";
        EXPECT_EQ(SizeAt(6), 12.0) << "outside the range";
    }
}

// Each call has one thing wrong with it, and the last check confirms that no refused call left a
// character style on the text.
TEST_F(StyleTest, ApplyStyleRefusesWhatIsNotAStyleOfTheRightKind)
{
    MakeStory("Hello");
    const UID para = MakeStyle(kPara, "Body", {});
    const UID group = StyleUtils::CreateStyleGroup(DB(), kChar, Str("Group"));
    EXPECT_EQ(ApplyStyle(0, 2, para, kCharAttrStrandBoss), kFailure);
    EXPECT_EQ(ApplyStyle(0, 2, group, kCharAttrStrandBoss), kFailure);
    EXPECT_EQ(ApplyStyle(0, 2, UID(99999), kCharAttrStrandBoss), kFailure);
    // The style is of the right kind, so the empty range is the only reason to refuse. For
    // paragraph styles a length of 0 is allowed, because it still names the paragraph at the
    // index.
    EXPECT_EQ(ApplyStyle(0, 0, RootStyle(kChar), kCharAttrStrandBoss), kFailure) << "an empty character range";
    // Hello and its final mark fill indexes 0 to 5, so 6 is the first one outside.
    EXPECT_EQ(ApplyStyle(6, 0, para, kParaAttrStrandBoss), kFailure) << "outside the story";
    EXPECT_EQ(ApplyStyle(0, 1, para, kTextAttrPointSizeBoss), kFailure) << "no such strand";
    EXPECT_EQ(StyleUtils::GetCharacterStyle(fStory, 0), RootStyle(kChar));
}

// Layers a character style, character overrides, a marker and a paragraph override, then clears in
// two steps, first one class over two characters, then all classes over eight.
TEST_F(StyleTest, ClearOverridesKeepsStylesAndStructure)
{
    MakeStory("Hello\rworld");
    const UID strong = MakeStyle(kChar, "Strong", {TestAttributes::FontStyle(Str("Bold"))});
    ASSERT_EQ(ApplyStyle(0, 5, strong, kCharAttrStrandBoss), kSuccess);
    ASSERT_EQ(
        Apply(0, 8,
              {TestAttributes::PointSize(9), TestAttributes::FontStyle(Str("Italic")), MakeTestAttr(kTestAttrBoss, 3)}),
        kSuccess);
    auto paraList = boost::make_shared<AttributeBossList>(List({TestAttributes::PointSize(30)}));
    // Index 7 lies in the second paragraph, 6 to 11, so the override covers all of it. Index 10
    // shows it because the character overrides end at 7.
    ASSERT_EQ(Run(Commands()->ApplyCmd(7, 1, paraList, kParaAttrStrandBoss)), kSuccess);
    EXPECT_EQ(SizeAt(10), 30.0) << "a paragraph override shows where no character one is";

    // As with clearing in a style edit, only the class of the listed attribute counts:
    // PointSize(1) takes away the 9. Strong sets no size, so the default of 12 shows.
    auto sizes = boost::make_shared<AttributeBossList>(List({TestAttributes::PointSize(1)}));
    ASSERT_EQ(Run(Commands()->ClearOverridesCmd(0, 2, sizes)), kSuccess);
    EXPECT_EQ(SizeAt(0), 12.0);
    EXPECT_EQ(FontStyleAt(0), "Italic") << "only the classes asked for";
    EXPECT_EQ(SizeAt(2), 9.0) << "only the range asked for";

    ASSERT_EQ(Run(Commands()->ClearOverridesCmd(0, 8)), kSuccess);
    EXPECT_EQ(FontStyleAt(0), "Bold") << "the character style shows again";
    EXPECT_EQ(StyleUtils::GetCharacterStyle(fStory, 0), strong);
    // The range reaches only two of the second paragraph's six characters, but its paragraph
    // override is removed for the whole paragraph, so neither the 9 nor the 30 is left.
    EXPECT_EQ(SizeAt(7), 12.0) << "the paragraph's overrides went too";
    // The marker runs unbroken from 0 to 7, but a run ends wherever any attribute changes, so the
    // end of Strong at 5 splits it in two.
    EXPECT_EQ(RunsOf(kCharAttrStrandBoss),
              "run 0 5: 0x7E01 value 3 note ; 0xF08053 character style Strong\n"
              "run 5 3: 0x7E01 value 3 note \n"
              "run 8 4: none\n");
    EXPECT_EQ(Run(Commands()->ClearOverridesCmd(0, 0)), kFailure);
}

// Makes three steps, creating, applying and editing a style, and then walks back and forth through
// them. Each undo must take back exactly one step.
TEST_F(StyleTest, StyleStepsUndoAndRedo)
{
    MakeStory("Hello");
    const UID style = MakeStyle(kPara, "Body", {TestAttributes::PointSize(10)});
    ASSERT_EQ(CmdUtils::GetUndoStepName(DB()).GetUTF8String(), "New Style");
    ASSERT_EQ(ApplyStyle(0, 0, style, kParaAttrStrandBoss), kSuccess);
    const AttributeBossList bigger = List({TestAttributes::PointSize(11)});
    // The new name and the new size belong to one command, so the first undo below must bring back
    // both the 10 points and the name Body.
    ASSERT_EQ(Run(StyleUtils::CreateEditStyleCmd(UIDRef(DB(), style), Str("Text"), kInvalidUID, &bigger)), kSuccess);
    EXPECT_EQ(SizeAt(0), 11.0);

    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(SizeAt(0), 10.0);
    EXPECT_EQ(Manager(kPara)->FindByName(Str("Body")), style);
    // This takes back the applying, so the paragraph loses its reference before the next undo
    // removes the style it referred to.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(ParaRuns(), "run 0 6: none\n");
    EXPECT_EQ(SizeAt(0), 12.0);
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Manager(kPara)->FindByName(Str("Body")), kInvalidUID);
    EXPECT_EQ(Manager(kPara)->GetStyleCount(), 1);

    for (int i = 0; i < 3; ++i) ASSERT_EQ(CmdUtils::Redo(DB()), kSuccess);
    // Redo brings the style back under its old UID. Otherwise the paragraph's reference, redone
    // after it, would point at nothing.
    EXPECT_EQ(Manager(kPara)->FindByName(Str("Text")), style);
    EXPECT_EQ(SizeAt(0), 11.0);
    EXPECT_EQ(StyleUtils::GetParagraphStyle(fStory, 0), style);
}

// Both documents have a style at Heads, Big, but with sizes 30 and 40, so the size shown by the
// copy tells which definition was used.
TEST_F(StyleTest, CopiedTextFindsItsStylesByPathInTheOtherDocument)
{
    MakeStory("Title");
    const UID group = StyleUtils::CreateStyleGroup(DB(), kPara, Str("Heads"));
    const UID source = MakeStyle(kPara, "Big", {TestAttributes::PointSize(30)}, kInvalidUID, group);
    ASSERT_EQ(ApplyStyle(0, 0, source, kParaAttrStrandBoss), kSuccess);
    const UIDRef sourceStory = fStory->GetUIDRef();

    DocumentBuilder other;
    const UIDRef otherDoc = other.TextFrame(0, PMRect(36, 36, 300, 300), "x").Build();
    IDataBase* otherDB = otherDoc.GetDataBase();
    const UID otherGroup = StyleUtils::CreateStyleGroup(otherDB, kPara, Str("Heads"));
    const AttributeBossList size = List({TestAttributes::PointSize(40)});
    const UID target = StyleUtils::CreateStyle(otherDB, kPara, Str("Big"), otherGroup, kInvalidUID, &size);
    ASSERT_TRUE(target.IsValid());
    // A UID means something only within its own database, so the copied reference has to be
    // matched by path to the style the target document already has.
    ASSERT_EQ(Run(ItemCopyUtils::CreateStoryCopyCmd(sourceStory, other.GetStory(0))), kSuccess);

    InterfacePtr<ITextModel> copy(other.GetStory(0), IID_ITEXTMODEL);
    EXPECT_EQ(StyleUtils::GetParagraphStyle(copy, 0), target);
    InterfacePtr<ITextAttrRealNumber> shown(static_cast<ITextAttrRealNumber*>(
        StyleUtils::QueryEffectiveAttribute(copy, 0, kTextAttrPointSizeBoss, IID_ITEXTATTRREALNUMBER)));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Get(), 40.0);
}

// Paragraph bounds follow every edit and every undo: a style applied at one index covers
// exactly the paragraph holding it.
TEST_F(StyleTest, ParagraphBoundsFollowEditsAndTheirUndo)
{
    // One fills 0 to 3, Two halves 4 to 14 and Three 15 to 20, marks included.
    MakeStory("One\rTwo halves\rThree");
    const UID heading = MakeStyle(kPara, "Heading", {TestAttributes::PointSize(20)});
    const UID body = MakeStyle(kPara, "Body", {TestAttributes::PointSize(9)});
    ASSERT_EQ(ApplyStyle(4, 0, heading, kParaAttrStrandBoss), kSuccess);

    // The mark cuts 4 to 14 into 4 to 7 and 8 to 15, so the style applied at 9 must leave the
    // first half with Heading.
    ASSERT_EQ(Insert(7, "\r"), kSuccess) << "a mark inserted into the middle of a paragraph";
    ASSERT_EQ(ApplyStyle(9, 0, body, kParaAttrStrandBoss), kSuccess);
    EXPECT_EQ(ParaRuns(), "run 0 4: none\n"
                          "run 4 4: 0xF08052 paragraph style Heading\n"
                          "run 8 8: 0xF08052 paragraph style Body\n"
                          "run 16 6: none\n");

    // Two undos are needed, the first for the applied style and the second for the inserted mark.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Text(), "One<000D>Two halves<000D>Three<000D>");
    // Index 12 would lie in the second half if the split were still remembered, and the run would
    // start at 8. It starts at 4 and is 11 long, so the bounds went back as well.
    ASSERT_EQ(ApplyStyle(12, 0, body, kParaAttrStrandBoss), kSuccess) << "the paragraph is whole again";
    EXPECT_EQ(ParaRuns(), "run 0 4: none\nrun 4 11: 0xF08052 paragraph style Body\nrun 15 6: none\n");

    // Index 14 is the mark that ends Two halves. The ten characters before it and the six of Three
    // then make one paragraph of 16.
    ASSERT_EQ(Delete(14, 1), kSuccess) << "a deleted mark joins two paragraphs; the first one's attributes win";
    EXPECT_EQ(ParaRuns(), "run 0 4: none\nrun 4 16: 0xF08052 paragraph style Body\n");
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    // Index 16 belonged to the joined paragraph a moment ago. Only with the bounds restored does
    // Heading begin at 15 and leave Body alone.
    ASSERT_EQ(ApplyStyle(16, 0, heading, kParaAttrStrandBoss), kSuccess) << "the mark is back";
    EXPECT_EQ(ParaRuns(), "run 0 4: none\n"
                          "run 4 11: 0xF08052 paragraph style Body\n"
                          "run 15 6: 0xF08052 paragraph style Heading\n");
}
