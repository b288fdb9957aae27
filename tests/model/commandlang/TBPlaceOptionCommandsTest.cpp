// The commands that set how the host places PDF files and documents: each changes the place
// preferences of the session's workspace through the host's command, in an undoable step that
// the workspace keeps across a restart, and answers the empty text; what they cannot set
// leaves the command showing its parameter.

#include "CatalogueFixture.h"

#include "commands/ICommandMgr.h"
#include "database/IDataBase.h"
#include "links/IDocumentPlacePrefs.h"
#include "links/IPDFPlacePrefs.h"

#include <string>

namespace {

class PlaceOptionCommandsTest : public CatalogueFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CatalogueFixture::SetUp());
        MakeCatalogue({"Name"}, {{"Bolt"}});
    }

    static UIDRef Workspace()
    {
        IDataBase* db = GetExecutionContextSession()->GetWorkspaceDataBase();
        return UIDRef(db, db->GetRootUID());
    }

    // "page crop transparent | document page index", as the workspace holds them.
    static std::string Preferences()
    {
        InterfacePtr<IPDFPlacePrefs> pdf(Workspace(), IID_IPDFPLACEPREFS);
        InterfacePtr<IDocumentPlacePrefs> document(Workspace(), IID_IDOCUMENTPLACEPREFS);
        if (!pdf || !document) return "no place preferences";
        return std::to_string(pdf->GetPageNumber()) + " " + std::to_string(pdf->GetCrop()) + " " +
               (pdf->GetTransparentBackground() ? "transparent" : "opaque") + " | " +
               std::to_string(document->GetPageIndex());
    }

    static InterfacePtr<ICommandMgr> History() { return InterfacePtr<ICommandMgr>(Workspace(), IID_ICOMMANDMGR); }

    std::string Run(const std::string& text) { return RunFor(0, text.c_str()); }
};

TEST_F(PlaceOptionCommandsTest, AnImportPageAlreadySetProcessesNoCommand)
{
    ASSERT_EQ(Preferences(), "1 1 transparent | 0");
    ASSERT_EQ(Run("[PDFIMPORTPAGE(2)]"), "[]");
    History()->DiscardHistory();

    EXPECT_EQ(Run("[PDFIMPORTPAGE(2)]"), "[]");
    EXPECT_FALSE(History()->CanUndo()) << "the page was 2 already";

    EXPECT_EQ(Run("[PDFIMPORTPAGE(3)]"), "[]");
    EXPECT_EQ(Preferences(), "3 1 transparent | 0");
    ASSERT_TRUE(History()->CanUndo());
    EXPECT_EQ(History()->GetUndoStepName().GetUTF8String(), "Set PDF Place Preferences");
    ASSERT_EQ(History()->Undo(), kSuccess);
    EXPECT_EQ(Preferences(), "2 1 transparent | 0");
    EXPECT_FALSE(History()->CanUndo()) << "one step";
}

TEST_F(PlaceOptionCommandsTest, EachCommandSetsItsPreferenceOrShowsItsParameter)
{
    const struct {
        const char* fText;
        const char* fRendered;
        const char* fPreferences;
    } cases[] = {
        {"[PDFCROPTO(' art ')]", "[]", "1 2 transparent | 0"},
        {"[PDFCROPTO('Crop')]", "[Crop]", "1 2 transparent | 0"},
        {"[PDFCROPTO('media')]", "[]", "1 6 transparent | 0"},
        {"[PDFTRANSPARENTBACKGROUND('yes')]", "[]", "1 6 opaque | 0"},
        {"[PDFTRANSPARENTBACKGROUND('true')]", "[]", "1 6 transparent | 0"},
        {"[DOCUMENTIMPORTPAGE(0)]", "[0]", "1 6 transparent | 0"},
        {"[DOCUMENTIMPORTPAGE(4)]", "[]", "1 6 transparent | 3"},
        {"[DOCUMENTIMPORTPAGE(1)]", "[]", "1 6 transparent | 0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.fText), c.fRendered) << c.fText;
        EXPECT_EQ(Preferences(), c.fPreferences) << c.fText;
    }
}

TEST_F(PlaceOptionCommandsTest, TheWorkspaceKeepsThePreferencesAcrossARestartAndTheSummaryShowsThem)
{
    ASSERT_EQ(Run("PDFIMPORTPAGE(5)PDFCROPTO('trim')PDFTRANSPARENTBACKGROUND('false')DOCUMENTIMPORTPAGE(2)"), "");
    fProject = InterfacePtr<ITBProject>();
    Restart();
    EXPECT_EQ(Preferences(), "5 4 opaque | 1");
    EXPECT_NE(
        fHost->Summary().find("Place preferences: PDF page 5, crop 4, opaque background; document page index 1\n"),
        std::string::npos)
        << fHost->Summary();
}

}  // namespace
