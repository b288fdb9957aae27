// The utility service itself: how it is reached, and the operations too small for a
// family of their own (undo support, command history, aspect ratio).

#include "ModelHostTest.h"
#include "../../host/base/PaintedPNG.h"

#include "ITBPreferences.h"
#include "ITBUtils.h"
#include "TBID.h"

#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"

#include <boost/make_shared.hpp>

#include <fstream>
#include <vector>

namespace {

class TBUtilsTest : public ModelHostTest {
protected:
    // The preference sits on the session's workspace, so this needs an open one. ASSERT_TRUE
    // leaves this helper alone and not the test that called it.
    void SetPaginationUndo(bool16 on)
    {
        InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
        InterfacePtr<ITBPreferences> preferences(workspace, IID_ITBPREFERENCES);
        ASSERT_TRUE(preferences);
        preferences->SetPaginationUndoSupport(on);
    }

    IDFile WriteFile(const std::string& name, const std::vector<uint8>& bytes) const
    {
        const std::filesystem::path path = fSandbox / name;
        std::filesystem::create_directories(fSandbox);
        // The stream closes when the function returns, so the file is complete before the caller
        // uses it.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return IDFile(path);
    }
};

TEST_F(TBUtilsTest, ReachedThroughTheUtilityBoss)
{
    Utils<ITBUtils> utils;
    ASSERT_TRUE(utils);
    // Asking the interface for itself has to lead back to the same object, not to a second
    // instance.
    InterfacePtr<ITBUtils> again(utils.get(), IID_ITBUTILS);
    EXPECT_EQ(again.get(), utils.get());
}

TEST_F(TBUtilsTest, WantUndoSupportFollowsThePaginationUndoPreference)
{
    Utils<ITBUtils> utils;
    SetPaginationUndo(kFalse);
    EXPECT_FALSE(utils->WantUndoSupport());
    SetPaginationUndo(kTrue);
    EXPECT_TRUE(utils->WantUndoSupport());

    // The preference was switched on just before, so kFalse here comes from the missing workspace
    // and not from a stored value. This has to stay the last step, as SetPaginationUndo needs the
    // workspace.
    GetExecutionContextSession()->CloseWorkspace();
    EXPECT_FALSE(utils->WantUndoSupport()) << "no workspace, no preferences";
}

TEST_F(TBUtilsTest, DiscardCommandHistoryEmptiesTheHistoryAndKeepsTheContent)
{
    DocumentBuilder builder;
    const UIDRef document = builder.TextFrame(0, PMRect(36, 36, 300, 300), "Hello").Build();
    ASSERT_NE(document, UIDRef::gNull);
    IDataBase* db = document.GetDataBase();
    InterfacePtr<ITextModelCmds> commands(builder.GetStory(0), IID_ITEXTMODELCMDS);
    for (const char* text : {"one ", "two "}) {
        InterfacePtr<ICommand> insert(commands->InsertCmd(0, boost::make_shared<WideString>(text)));
        ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
    }
    // Exactly the two insertions: building the document leaves no step behind, and the 0 expected
    // later is then the work of the discard.
    ASSERT_EQ(CmdUtils::GetUndoStepCount(db), 2);
    // Taken after the insertions, so a discard that undid them would change the dump.
    const std::string content = DocumentDumper::Dump(document);

    Utils<ITBUtils>()->DiscardCommandHistory(document);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), 0);
    EXPECT_FALSE(CmdUtils::CanUndo(db));
    EXPECT_EQ(DocumentDumper::Dump(document), content);
}

// Image headers as the formats lay them out, without pixel data.
std::vector<uint8> PNG(uint32 width, uint32 height)
{
    std::vector<uint8> bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // Both numbers are written with the high byte first: 200 becomes 0, 0, 0, 200.
    for (uint32 value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8>(value >> shift));
    bytes.insert(bytes.end(), {8, 2, 0, 0, 0, 0, 0, 0, 0});
    return bytes;
}

// A JFIF segment and a quantisation table before the frame, and fill bytes before its marker.
std::vector<uint8> JPEG(uint16 width, uint16 height, uint8 frameMarker = 0xC0)
{
    std::vector<uint8> bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    bytes.insert(bytes.end(), {0xFF, 0xDB, 0, 4, 0, 1});
    // The height comes before the width, each with its high byte first, so a width of 1024 is
    // written as 4, 0. Mixing the two up would turn 30 by 60 into a ratio of 2 instead of 0.5.
    bytes.insert(bytes.end(), {0xFF, 0xFF, 0xFF, frameMarker, 0, 11, 8, uint8(height >> 8), uint8(height),
                               uint8(width >> 8), uint8(width), 1, 1, 0x11, 0});
    bytes.insert(bytes.end(), {0xFF, 0xD9});
    return bytes;
}

std::vector<uint8> GIF(uint16 width, uint16 height)
{
    // Here the width comes first and the low byte leads: 10 by 4 is written as 10, 0, 4, 0.
    return {'G', 'I', 'F', '8', '9', 'a', uint8(width), uint8(width >> 8), uint8(height), uint8(height >> 8), 0, 0, 0};
}

TEST_F(TBUtilsTest, GetAspectRatioMeasuresWhatTheImportPreviewDraws)
{
    struct Case {
        const char* fName;
        std::vector<uint8> fBytes;
        bool fFound;
        double fRatio;
    };
    std::vector<uint8> truncated = PNG(10, 10);
    // Twenty bytes end just after the width, so the height is missing.
    truncated.resize(20);
    // A JPEG or GIF is measured from its header alone, while a PNG that has a header and no pixels
    // counts as not measured. For large.png the height goes from 900 to 200 and the width from 300
    // to 66.67, cut to 66; 66 / 200 is 0.33.
    const Case cases[] = {
        {"wide.png", PaintedPNG::Red(40, 20), true, 2.0},
        {"tall.png", PaintedPNG::Red(10, 30), true, 1.0 / 3.0},
        // 300 by 900 previews as 66 by 200: whole preview pixels, not the header's third.
        {"large.png", PaintedPNG::Red(300, 900), true, 0.33},
        {"photo.jpg", JPEG(30, 60), true, 0.5},
        {"progressive.jpg", JPEG(1024, 768, 0xC2), true, 4.0 / 3.0},
        {"anim.gif", GIF(10, 4), true, 2.5},
        {"header-only.png", PNG(200, 100), false, 0.0},
        {"empty.png", PNG(100, 0), false, 0.0},
        {"cut.png", truncated, false, 0.0},
        {"noframe.jpg", {0xFF, 0xD8, 0xFF, 0xD9}, false, 0.0},
        {"notes.txt", {'h', 'e', 'l', 'l', 'o'}, false, 0.0},
    };
    Utils<ITBUtils> utils;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        IDFile file = WriteFile(c.fName, c.fBytes);
        // No picture has a negative ratio, so finding -1 again proves that a failed call did not
        // write to it.
        PMReal ratio(-1.0);
        EXPECT_EQ(utils->GetAspectRatio(file, ratio) != 0, c.fFound);
        EXPECT_EQ(ratio, PMReal(c.fFound ? c.fRatio : -1.0)) << "left alone when not measured";
    }
    // A path where no file was written: the call has to report failure in the same way as for
    // unreadable content.
    IDFile missing(fSandbox / "missing.png");
    PMReal ratio(-1.0);
    EXPECT_FALSE(utils->GetAspectRatio(missing, ratio));
    EXPECT_EQ(ratio, PMReal(-1.0));
}

}  // namespace
