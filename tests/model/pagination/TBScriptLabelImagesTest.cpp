// The script-label commands that add pictures: a layout of new boxes chosen by how many
// counted fields have content, grouped with the frame, and an anchored picture repeated once
// per image file a field lists, the field keeping its content.

#include "ProductTemplateFixture.h"

#include "../../host/base/ImageFiles.h"

#include "ITBCommands.h"
#include "ITBPageItemData.h"
#include "TBError.h"
#include "TBGraphicUtils.h"
#include "TBPictureOptions.h"
#include "TBProductStyle.h"
#include "TBScriptLabelErrors.h"
#include "TBXMLClassMapper.h"

#include "base/FileUtils.h"
#include "layout/FrameUtils.h"
#include "layout/GeometryTypes.h"
#include "layout/IGeometryFacade.h"
#include "layout/IPageItemTypeUtils.h"
#include "layout/TransformTypes.h"
#include "objectmodel/Boss.h"
#include "scripting/IScriptLabel.h"
#include "text/IItemStrand.h"
#include "text/TextIDs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The spaces around chair.png are deliberate: the file must be found without them, while the
// field's content must still hold them after the import.
const char* const kFiles =
    "<images-import><image filename='desk.png'/><image filename=' chair.png '/>"
    "<image filename='lamp.png'/></images-import>";

// Works with a real folder of small pictures and one record whose fields name them. Label() runs a
// label on a single frame, and the tests then look at what has been built around the frame or in
// its story.
class TBScriptLabelImagesTest : public ProductTemplateFixture {
protected:
    TBScriptLabelImagesTest() : ProductTemplateFixture("scriptlabelimages") {}

    void HostStarted() override
    {
        // Empty is a field that exists without content, unlike a name the project does not have.
        // The offsets OX and OY are 5 and 7.
        MakeProject({"Name", "Pic", "Files", "A", "B", "Empty", "OX", "OY"},
                    {{"TB-100", "Lamp", "desk.png", kFiles, "a", "b", "", "5", "7"}});
        const std::filesystem::path images = fSandbox / "Images";
        std::filesystem::create_directories(images);
        ImageFiles::Write(images / "desk.png", ImageFiles::PNG(40, 20));
        ImageFiles::Write(images / "chair.png", ImageFiles::PNG(30, 30));
        ImageFiles::Write(images / "lamp.png", ImageFiles::PNG(20, 40));
        // The fields hold bare file names, so both picture fields need the folder they are looked
        // up in.
        TBPictureOptions options;
        options.SetLocationType(TBPictureOptions::kLocationFolder);
        options.SetImagePath(PMString(images.string().c_str()));
        for (const char* name : {"Pic", "Files"}) {
            Definition(name)->SetPictureOptions(options);
            Definition(name)->SetMissingImageContentIsError(kFalse);
        }
        Definition("Name")->GetTextOptionsPtr()->SetTagged(kTrue);
        // The current settings must be read before they are overwritten two lines below, or the
        // old values would be lost.
        fTagging = TBPreferences::fIsTagging;
        fTracking = TBPreferences::fIsTracking;
        TBPreferences::fIsTagging = kTrue;
        TBPreferences::fIsTracking = kTrue;
    }

    static void SetLabel(const UIDRef& item, const std::string& label)
    {
        CmdUtils::SequenceContext sequence;
        InterfacePtr<IScriptLabel>(item, IID_ISCRIPTLABEL)
            ->SetTag(PMString(IScriptLabel::kDefaultScriptLabelKey), PMString(label.c_str()));
    }
    std::string Label(const UIDRef& frame, const std::string& label)
    {
        SetLabel(frame, label);
        fStyle = NewStyle();
        // The style covers this one frame only, unlike a template made of several frames.
        fStyle->Initialise(UIDList(frame), Product(0), 1, 0xd, kFalse, 0);
        InterfacePtr<IHierarchy> item(frame, IID_IHIERARCHY);
        bool16 flag = kFalse;
        try {
            static_cast<TBProductStyle*>(fStyle.get())->ProcessTBScript_SCRIPTLABEL(item, Product(0), flag);
        } catch (const TBError& error) {
            return std::to_string(error.GetErrorCode()) + ": " + error.GetErrorText().GetUTF8String();
        } catch (const TBXMLClassMapper::RuleViolationException& violation) {
            return "rule: " + violation.GetMessage().GetUTF8String();
        }
        return "none";
    }
    static std::string Picture(const UIDRef& frame)
    {
        PMString path;
        // A dash stands for a frame without a picture. Otherwise only the file name is given, so
        // the result does not depend on where the sandbox lies.
        if (!TBGraphicUtils::GetGraphicPath(frame, path)) return "-";
        return FileUtils::PMStringToSysFile(path).GetPath().filename().string();
    }
    static PMRect Bounds(const UIDRef& item)
    {
        return Utils<IGeometryFacade>()->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
    }
    // Of the four names, A and B have content, Empty has none and Nope is no field, so the number
    // of filled fields is 2. `count` is the value of the second condition: "2" makes it match, and
    // another number leaves no match. The layout for 1 has a 5 x 5 box, which would show in the
    // bounds if it were chosen by mistake.
    static std::string Zorv(const char* count)
    {
        return std::string(
                   "<tbscript><zorv-images><fields><field name='A'/><field name='Empty'/>"
                   "<field name='B'/><field name='Nope'/></fields><rules><numberoffields>"
                   "<condition value='1'><imgbox field='Pic' xpos='0' ypos='0' width='5' height='5'/>"
                   "</condition><condition value='") +
               count +
               "'><txtbox field='Name' xpos='100' ypos='0' width='50' height='20'/>"
               "<imgbox field='Pic' xpos='10 pt' ypos='90' width='40' height='30'/></condition>"
               "</numberoffields></rules></zorv-images></tbscript>";
    }

    InterfacePtr<ITBProductStyle> fStyle;
};

TEST_F(TBScriptLabelImagesTest, TheLayoutForTheNumberOfFilledFieldsIsBuiltAndGroupedWithTheFrame)
{
    ASSERT_NO_FATAL_FAILURE(BuildTemplate({"card"}));
    EXPECT_EQ(Label(fFrames[0], Zorv("2")), "none");
    InterfacePtr<IHierarchy> frame(fFrames[0], IID_IHIERARCHY);
    InterfacePtr<IHierarchy> group(frame->QueryParent());
    ASSERT_TRUE(Utils<IPageItemTypeUtils>()->IsGroup(::GetUIDRef(group.get())));
    // The original frame, the text box and the picture box.
    ASSERT_EQ(group->GetChildCount(), 3);
    UIDRef picture, text;
    // The children are told apart by type and not by index, so the test does not depend on their
    // order in the group.
    for (int32 i = 0; i < 3; ++i) {
        const UIDRef child(DB(), group->GetChildUID(i));
        if (Utils<IPageItemTypeUtils>()->IsTextFrame(child) && child != fFrames[0]) text = child;
        if (!Utils<IPageItemTypeUtils>()->IsTextFrame(child)) picture = child;
    }
    // A reference that was never set has no database, so this checks that the loop found the box.
    ASSERT_TRUE(picture.GetDataBase());
    ASSERT_TRUE(text.GetDataBase());
    // Positions count from the frame's corner at (36, 36): adding 10 and 90 gives (46, 126), and a
    // size of 40 x 30 ends at (86, 156). A position with a unit and one without are both taken in
    // points here.
    EXPECT_EQ(Bounds(picture), PMRect(46, 126, 86, 156));
    // In the same way 36 + 100 = 136 across and 36 + 0 down, with a size of 50 x 20.
    EXPECT_EQ(Bounds(text), PMRect(136, 36, 186, 56));
    InterfacePtr<ITBPageItemData> tag(picture, IID_ITBPAGEITEMDATA);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->GetFieldName().GetUTF8String(), "Pic");
    EXPECT_EQ(Picture(picture), "desk.png");
    InterfacePtr<IGraphicFrameData> textFrame(text, IID_IGRAPHICFRAMEDATA);
    InterfacePtr<IMultiColumnTextFrame> columns(DB(), textFrame->GetTextContentUID(), IID_IMULTICOLUMNTEXTFRAME);
    EXPECT_EQ(Drawn(columns->GetTextModelRef()), "[Lamp]");
}

TEST_F(TBScriptLabelImagesTest, NoLayoutForTheCountBuildsNothingAndAMissingPartIsNamed)
{
    ASSERT_NO_FATAL_FAILURE(BuildTemplate({"card"}));
    const std::string before = Dump();
    // Two fields are filled and the conditions are for 1 and 3. The nearest one is not used
    // instead, and the lack of a match is no error.
    EXPECT_EQ(Label(fFrames[0], Zorv("3")), "none");
    EXPECT_EQ(Dump(), before);
    const std::string raised = Label(fFrames[0], "<tbscript><zorv-images><fields/></zorv-images></tbscript>");
    EXPECT_EQ(raised, "rule: Mandatory node <rules> not found");
}

TEST_F(TBScriptLabelImagesTest, AnAnchoredPictureIsRepeatedOncePerFileEachInItsParagraphAndTheTemplateGoes)
{
    // The text is U+FFFC in UTF-8, the character that stands for an anchored object.
    ASSERT_NO_FATAL_FAILURE(BuildTemplate({"\xEF\xBF\xBC"}));
    const UIDRef picture = FrameUtils::CreateSpline(
        UIDRef(DB(), InterfacePtr<IHierarchy>(fFrames[0], IID_IHIERARCHY)->GetParentUID()), PMRect(360, 36, 400, 76));
    {
        CmdUtils::SequenceContext sequence;
        InterfacePtr<ITBPageItemData> tag(picture, IID_ITBPAGEITEMDATA);
        ASSERT_TRUE(tag);
        // The field is set on the picture before it is anchored; this tag is what ties it to the
        // field named in the label.
        tag->SetFieldName(PMString("Files"));
        tag->SetType(ITBPageItemData::kFieldSpecifierFrame);
    }
    InterfacePtr<ICommand> anchor(Utils<ITBCommands>()->QueryChangeToILGCommand(picture, fStory, 0));
    ASSERT_TRUE(anchor);
    // From here the picture belongs to the story and no longer lies on the page beside the frame.
    ASSERT_EQ(CmdUtils::ProcessCommand(anchor), kSuccess);

    // The refused alignment comes first and must leave the anchored picture in place, because the
    // next label needs it as its template.
    const std::string raised =
        Label(fFrames[0], "<tbscript><images-import field='Files' alignment='diagonal'/></tbscript>");
    EXPECT_EQ(raised.rfind(std::to_string(kTBScriptLabelCommandErr) + ": ", 0), 0u) << raised;
    EXPECT_NE(raised.find("\"diagonal\""), std::string::npos) << raised;

    EXPECT_EQ(Label(fFrames[0], "<tbscript><images-import field='Files' alignment='vertical'/></tbscript>"), "none");
    const std::u16string text = fStory->GetText(0, fStory->TotalLength()).Units();
    // Three files give three anchors, each followed by a return. The last character is taken from
    // the text itself, so the test does not fix what the story ends with.
    EXPECT_EQ(text, std::u16string(u"\uFFFC\r\uFFFC\r\uFFFC\r") + text.back());
    InterfacePtr<IItemStrand> strand(
        static_cast<IItemStrand*>(fStory->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    std::vector<std::string> shown;
    // An anchor and its return take two characters, so the pictures sit at 0, 2 and 4.
    for (const int32 at : {0, 2, 4}) {
        InterfacePtr<IHierarchy> owned(DB(), strand->GetOwnedUID(at), IID_IHIERARCHY);
        ASSERT_TRUE(owned);
        // The strand owns the anchoring item, and the picture frame is its first child.
        shown.push_back(Picture(UIDRef(DB(), owned->GetChildUID(0))));
    }
    // The order is that of the files in the field.
    EXPECT_EQ(shown, (std::vector<std::string>{"desk.png", "chair.png", "lamp.png"}));
    EXPECT_FALSE(Exists(picture));
    // The files are shown one at a time, yet the field must end with the full list, spaces
    // included.
    EXPECT_EQ(Record(0)->GetFieldByName(PMString("Files"))->GetContent().GetUTF8String(), kFiles);
}

TEST_F(TBScriptLabelImagesTest, OffsetPlacesThePictureFromTheFramesCornerAndLeavesTextFramesAlone)
{
    ASSERT_NO_FATAL_FAILURE(BuildTemplate({"card"}));
    const std::string before = Dump();
    // A text frame has no picture to move, so the command passes over it without an error.
    EXPECT_EQ(Label(fFrames[0], "<tbscript><offset xoffset='OX' yoffset='OY'/></tbscript>"), "none");
    EXPECT_EQ(Dump(), before);

    // This frame is 100 x 100 with its corner at (360, 36), and the picture placed in it is 40 x
    // 20.
    const UIDRef frame = FrameUtils::CreateSpline(
        UIDRef(DB(), InterfacePtr<IHierarchy>(fFrames[0], IID_IHIERARCHY)->GetParentUID()), PMRect(360, 36, 460, 136));
    const UIDRef image = FrameUtils::CreateImageItem(DB(), 40, 20);
    InterfacePtr<ICommand> place(FrameUtils::CreatePlaceItemInFrameCmd(image, frame));
    ASSERT_EQ(CmdUtils::ProcessCommand(place), kSuccess);
    EXPECT_EQ(Label(frame, "<tbscript><offset xoffset='OX' yoffset='OY'/></tbscript>"), "none");
    // 360 + 5 = 365 and 36 + 7 = 43. Only the picture moves; the frame keeps its bounds.
    EXPECT_EQ(Bounds(image).LeftTop(), PMPoint(365, 43));
    EXPECT_EQ(Bounds(frame), PMRect(360, 36, 460, 136));
}

}  // namespace
