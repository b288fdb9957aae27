// The versions table's rows drawn by its renderer into a recording port: the header rows with
// equal neighbouring parts of the slot names in one cell, the marks and name of a version row,
// and the cells of its slots by their state.

#include "FileSource.h"
#include "ITBLayoutUtils.h"
#include "ITBPreferenceManager.h"
#include "ITBTableController.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUIInterfaceFonts.h"
#include "ITBUITableRenderer.h"
#include "ITBVersionData.h"
#include "TBUIID.h"
#include "TBUIVersionsPanelTableRow.h"
#include "TBUIVersionsPanelTableRowRenderer.h"
#include "UIHostTest.h"
#include "VersionsPanelFixture.h"
#include "drawing/DrawingUtils.h"
#include "drawing/IDisplayList.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IViewPort.h"
#include "drawing/StringUtils.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "testing/DocumentBuilder.h"
#include "ui/AGMGraphicsContext.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

PMString VersionsRendererText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

}  // namespace

class TBUIVersionsRowRendererTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
        InterfacePtr<ITBPreferenceManager> settings(workspace, IID_ITBPREFERENCEMANAGER);
        settings->SetKeyValue(VersionsRendererText("KeyFields"), VersionsRendererText("SKU"),
                              VersionsRendererText("File"), kFalse);
        // FR has nothing in slot 2::::1; IT has no layer of its own.
        MakeFileSource(fSandbox, "Markets",
                       "SKU,Name,Version,Page,Position\n"
                       "DE-100,Lampe,DE,1,1\nFR-100,Lampe,FR,1,1\nDE-200,Kissen,DE,1,2\nFR-200,Coussin,FR,1,2\n"
                       "DE-300,Becher,DE,2,1\nIT-100,Lampada,IT,1,1\n");
        fDocument = DocumentBuilder().Pages(2).Build();
        DocumentManager::Get().SetFrontDocument(fDocument);
        for (const char* layer : {"DE", "FR"})
            ::Utils<ITBLayoutUtils>()->CreateNewLayer(fDocument, VersionsRendererText(layer), nullptr);
        InterfacePtr<ITBVersionData> versions(fDocument, IID_ITBVERSIONDATA);
        versions->SetDataSourceName(VersionsRendererText("Markets"));
        versions->SetVersionField(VersionsRendererText("Version"));
        versions->SetVersioningMethod(ITBVersionData::kFrameBased);
        versions->SetPageField(VersionsRendererText("Page"));
        versions->SetPositionField(VersionsRendererText("Position"));
        versions->Process_RefreshInternalData();
        fHost->RunIdle();
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
        ASSERT_EQ(panels->ShowPanelByWidgetID(kTBUIVersionsPanelWidgetID, kFalse), kSuccess);
        InterfacePtr<IPanelControlData> widgets(panels->GetPanelFromWidgetID(kTBUIVersionsPanelWidgetID),
                                                IID_IPANELCONTROLDATA);
        fTable = widgets->FindWidget(kTBUIVersionsTableWidgetID, 9999);
        ASSERT_TRUE(fTable);
    }

    ITBTableController* Model() const
    {
        InterfacePtr<ITBTableController> model(fTable, IID_ITBTABLECONTROLLER);
        return model.get();
    }
    // The row of that name, or of that header level.
    TBUIVersionsPanelTableRow* Row(const char* name) const
    {
        for (TBTableRow* tableRow : Model()->GetRows())
            if (auto* row = TBUIVersionsPanelTableRow::From(tableRow);
                row && !row->IsHeaderRow() && row->GetName().GetUTF8String() == name)
                return row;
        return nullptr;
    }
    TBUIVersionsPanelTableRow* Header(int32 level) const
    {
        for (TBTableRow* tableRow : Model()->GetRows())
            if (auto* row = TBUIVersionsPanelTableRow::From(tableRow); row && row->GetHeaderLevel() == level)
                return row;
        return nullptr;
    }
    Calls Draw(TBUIVersionsPanelTableRow* row, double top = 0) const
    {
        EXPECT_TRUE(row);
        if (!row) return {};
        InterfacePtr<ITBUITableRenderer> renderer(fTable, IID_ITBUITABLERENDERER);
        InterfacePtr<IGraphicsPort> port(DrawingUtils::NewRecordingPort());
        InterfacePtr<IViewPort> viewPort(port, IID_IVIEWPORT);
        AGMGraphicsContext context(viewPort, fTable, nullptr);
        PMRect rect(0, top, 300, top + 20);
        renderer->DrawRow(row, Model(), 0, 0, 0, &rect, port, &context, nullptr);
        InterfacePtr<IDisplayList> list(port, IID_IDISPLAYLIST);
        return list->GetCalls();
    }
    static Calls Matching(const Calls& calls, const std::string& start)
    {
        Calls found;
        for (const std::string& call : calls)
            if (call.rfind(start, 0) == 0) found.push_back(call);
        return found;
    }

    UIDRef fDocument;
    IControlView* fTable = nullptr;
};

TEST_F(TBUIVersionsRowRendererTest, HeaderRowsJoinEqualNeighboursInOneCell)
{
    // Slots 1::::1, 1::::2, 2::::1: "1" spans two cells on the first level.
    const Calls first = Draw(Header(0));
    EXPECT_EQ(Matching(first, "text "), (Calls{"text 217.25 14 \"1\"", "text 247.25 14 \"2\""}));
    const Calls second = Draw(Header(1));
    EXPECT_EQ(Matching(second, "text "),
              (Calls{"text 207.25 14 \"1\"", "text 227.25 14 \"2\"", "text 247.25 14 \"1\""}));
    // The name column of a header row stays empty.
    EXPECT_EQ(Matching(first, "fillrect ").back(), "fillrect 0 0 202 20");
}

// The marks of a shown version and of the active layer's are the plug-in's own icons, which
// a picture of the panel shows, not blank squares.
TEST_F(TBUIVersionsRowRendererTest, AShownVersionAndTheActiveLayerHaveIconsThatDraw)
{
    const Calls de = Draw(Row("DE"), 60);
    const Calls fr = Draw(Row("FR"), 80);
    Calls icons = Matching(de, "icon ");
    for (const std::string& call : Matching(fr, "icon ")) icons.push_back(call);
    ASSERT_FALSE(icons.empty());
    bool shown = false, active = false;
    for (const std::string& call : icons) {
        EXPECT_EQ(call.rfind("icon 0x8cc00 ", 0), 0u) << call;
        shown = shown || call.rfind("icon 0x8cc00 20173 16x16 at 2 ", 0) == 0;
        active = active || call.rfind("icon 0x8cc00 20174 16x16 at 22 ", 0) == 0;
    }
    EXPECT_TRUE(shown) << ::testing::PrintToString(icons);
    EXPECT_TRUE(active) << ::testing::PrintToString(icons);
    EXPECT_TRUE(Matching(de, "missing icon").empty() && Matching(fr, "missing icon").empty());
}

TEST_F(TBUIVersionsRowRendererTest, SlotCellsShowEmptySlotsBlackAndAMissingLayerAsTheAddButton)
{
    EXPECT_TRUE(Matching(Draw(Row("DE"), 60), "fillrect 2").empty()) << "every slot of DE holds records";
    const Calls fr = Draw(Row("FR"), 80);
    EXPECT_EQ(Matching(fr, "fillrect 2"), Calls{"fillrect 241 80 19 19"});
    EXPECT_TRUE(std::find(fr.begin(), fr.end(), "fillrect 46 84 10 10") != fr.end()) << "its layer's swatch";
    const Calls it = Draw(Row("IT"), 100);
    EXPECT_EQ(Matching(it, "fillrect 2"), (Calls{"fillrect 221 100 19 19", "fillrect 241 100 19 19"}));
    EXPECT_TRUE(std::find(it.begin(), it.end(), "fillrect 46 104 10 10") == it.end());
    EXPECT_TRUE(std::find(it.begin(), it.end(), "rgb 0.349 0.624 0.231") != it.end()) << "the add-layer button";
    EXPECT_EQ(Matching(it, "Q ").size(), 4u);

    // Scrolled by one slot, the cells move left by 20 and the first goes under the names.
    InterfacePtr<ITBVersionData>(fDocument, IID_ITBVERSIONDATA)->SetFirstVisibleSlot(1);
    EXPECT_EQ(Matching(Draw(Row("FR"), 80), "fillrect 2"), Calls{"fillrect 221 80 19 19"});
    EXPECT_EQ(Matching(Draw(Header(0)), "text "), (Calls{"text 197.25 14 \"1\"", "text 227.25 14 \"2\""}));
}

TEST_F(TBUIVersionsRowRendererTest, LongNamesEndBeforeTheSlotsAndErrorOnlyRowsAreVeiled)
{
    TBUIVersionsPanelTableRow* row = new TBUIVersionsPanelTableRow(
        VersionsRendererText("A version whose name runs far past the name column"), 1, RealAGMColor(), 1, 1);
    row->AddRef();
    const Calls calls = Draw(row);
    const Calls texts = Matching(calls, "text ");
    ASSERT_EQ(texts.size(), 1u);
    const std::string shown = texts[0].substr(texts[0].find('"') + 1, texts[0].rfind('"') - texts[0].find('"') - 1);
    EXPECT_NE(shown.find("\u2026"), std::string::npos) << shown;
    InterfacePtr<IGraphicsPort> port(DrawingUtils::NewRecordingPort());
    InterfacePtr<IViewPort> viewPort(port, IID_IVIEWPORT);
    AGMGraphicsContext context(viewPort, fTable, nullptr);
    InterfacePtr<ITBUIInterfaceFonts> fonts(GetExecutionContextSession(), IID_ITBUIINTERFACEFONTS);
    const PMPoint size =
        StringUtils::PMMeasureString(&context, PMString(shown.c_str(), PMString::kDontTranslateDuringCall),
                                     fonts->GetFont());
    EXPECT_LE(68 + ToDouble(size.X()), 190.0);
    // The slot cells veiled at 60 % in the row's ground, after they were drawn.
    const auto veil = std::find(calls.begin(), calls.end(), "opacity 0.6");
    ASSERT_NE(veil, calls.end());
    EXPECT_EQ(*(veil + 2), "fillrect 0 0.5 300 19.5");
    row->Release();
}

// Each state of a slot cell made with frames on the document and read back from the row's
// drawing, as the versions job letters them: "P" placed (a full green cell), "B" some of the
// slot's members placed (green bands), "C" conflicted (red with its icon), "E" an instance in
// error (red); a version only in error is veiled.
class TBUIVersionsCellStatesTest : public TBUIVersionsPanelTest {
protected:
    // The slot cells of a row drawn at the top of the table, a letter each, then " veiled".
    std::string Letters(const char* name)
    {
        InterfacePtr<ITBTableController> model(Model(kTBUIVersionsTableWidgetID));
        TBUIVersionsPanelTableRow* row = nullptr;
        for (TBTableRow* tableRow : model->GetRows())
            if (auto* each = TBUIVersionsPanelTableRow::From(tableRow);
                each && !each->IsHeaderRow() && each->GetName().GetUTF8String() == name)
                row = each;
        if (!row) return "no row";
        IControlView* table = Widget(kTBUIVersionsTableWidgetID);
        InterfacePtr<ITBUITableRenderer> renderer(table, IID_ITBUITABLERENDERER);
        InterfacePtr<IGraphicsPort> port(DrawingUtils::NewRecordingPort());
        InterfacePtr<IViewPort> viewPort(port, IID_IVIEWPORT);
        AGMGraphicsContext context(viewPort, table, nullptr);
        PMRect rect(0, 0, 320, 20);
        renderer->DrawRow(row, model, 0, 0, 0, &rect, port, &context, nullptr);
        InterfacePtr<IDisplayList> list(port, IID_IDISPLAYLIST);
        std::string cells[5] = {"-", "-", "-", "-", "-"};
        std::string colour;
        bool veiled = false;
        for (const std::string& call : list->GetCalls()) {
            double x = 0, y = 0, w = 0, h = 0;
            if (call.rfind("rgb ", 0) == 0) colour = call.substr(4);
            if (call == "opacity 0.6") veiled = true;
            const bool fill = std::sscanf(call.c_str(), "fillrect %lf %lf %lf %lf", &x, &y, &w, &h) == 4;
            const bool icon = call.rfind("icon 0x8c01 506 ", 0) == 0;
            if (icon) std::sscanf(call.c_str(), "icon 0x8c01 506 %*s at %lf", &x);
            const int column = static_cast<int>((x - 200) / 20);
            if (x < 200 || column > 4 || (!fill && !icon)) continue;
            if (icon) cells[column] = "C";
            else if (colour == "0 0 0") cells[column] = ".";
            else if (colour == "0 0.5 0") cells[column] = h >= 15 ? "P" : "B";
            else if (colour == "0.5 0 0" && cells[column] != "C") cells[column] = "E";
            else if (colour == "0.5 0.25 0") cells[column] = "A";
        }
        return cells[0] + cells[1] + cells[2] + cells[3] + cells[4] + (veiled ? " veiled" : "");
    }
};

TEST_F(TBUIVersionsCellStatesTest, EachCellStateMadeOnTheDocumentIsDrawnAsTheJobReadsIt)
{
    // Slot 1::::1 has three members in each version (no name alike: nothing goes to the base),
    // 1::::2 one; the sofa is DE's alone, the canape FR's alone.
    const UIDRef document = VersionedDocument(true,
                                              "SKU,Name,Version,Page,Position\n"
                                              "DE-100,Lampe,DE,1,1\nDE-101,Leuchte,DE,1,1\nDE-102,Licht,DE,1,1\n"
                                              "FR-100,Lampe de bureau,FR,1,1\nFR-101,Lampadaire,FR,1,1\nFR-102,Lumiere,FR,1,1\n"
                                              "DE-200,Kissen,DE,1,2\nFR-200,Coussin,FR,1,2\n"
                                              "DE-300,Becher,DE,2,1\nFR-300,Tasse,FR,2,1\n"
                                              "DE-400,Sofa,DE,3,1\nFR-500,Canape,FR,4,1\n");
    ASSERT_TRUE(::Utils<ITBLayoutUtils>()->CreateNewLayer(document, VersionsTestText("XX"), nullptr));
    int32 n = 0;
    for (const char* version : {"DE", "FR"})
        for (const char* number : {"100", "102", "200"})
            PlaceMarker(document, version, (std::string(version) + "-" + number).c_str(), n++);
    // One frame holding records that no one version wants together.
    ASSERT_NO_FATAL_FAILURE(AddMarker(PlaceMarker(document, "DE", "DE-400", n++), "FR-500", 3));
    // A frame on a layer no version of its record belongs to.
    PlaceMarker(document, "XX", "DE-300", n++);
    RefreshVersions(document);
    ASSERT_NO_FATAL_FAILURE(Show());
    fHost->RunIdle();
    EXPECT_EQ(Letters("DE"), "BP-CC") << "the two-slot frame is conflicted in both its slots";
    EXPECT_EQ(Letters("FR"), "BP-.-");
    EXPECT_EQ(Letters("XX"), "..E.. veiled");
}
