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
