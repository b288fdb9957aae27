#pragma once
// A data source panel over a File data source of ten records and the five columns A to E,
// each column 100 wide, with the drag-watching test plug-in loaded and helpers to press on
// the table and move the mouse, to read paints of a sprite and the column order.

#include "DndTestPlugIn.h"
#include "FileSource.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBPanelUtils.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBTableSprite.h"
#include "ITBUITableController.h"
#include "OpenPanel.h"
#include "UIHostTest.h"
#include "drawing/DrawingUtils.h"
#include "drawing/IDisplayList.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IViewPort.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/AGMGraphicsContext.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IEvent.h"

#include <string>
#include <vector>

class DndPanelTest : public UIHostTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {DndTestPlugIn()}; }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        std::string csv = "A,B,C,D,E\n";
        for (int r = 0; r < 10; ++r)
            csv += "a" + std::to_string(r) + ",b" + std::to_string(r) + ",c" + std::to_string(r) + ",d" +
                   std::to_string(r) + ",e" + std::to_string(r) + "\n";
        fProject = MakeFileSource(fSandbox, "Items", csv);
        fView = MakeView(fProject, "Items", true);
        fTable = StartPanelTable(fView, fPanel);
        ASSERT_TRUE(fTable);
        InterfacePtr<ITBTableControllerAccess> access(fTable, IID_ITBTABLECONTROLLERACCESS);
        fModel.reset(access ? access->QueryTableController() : nullptr);
        fController = InterfacePtr<ITBUITableController>(fTable, IID_ITBUITABLECONTROLLER);
        ASSERT_TRUE(fModel && fController);
        ASSERT_EQ(fModel->GetNumberOfColumns(), 5);
        for (int32 c = 0; c < 5; ++c) fModel->ResizeColumn(c, 100);
        fTable->ForceRedraw(nullptr, kTrue);
        fController->FitToFrame();
        ASSERT_GE(fModel->GetNumberOfRows(), 10);
    }
    void TearDown() override
    {
        if (fPanel) fPanel.Close();
        fPanel.reset();
        fModel.reset();
        fController.reset();
        UIHostTest::TearDown();
    }

    InterfacePtr<ITBDSVFieldViewList> Columns() const
    {
        InterfacePtr<ITBPanelUtils> panel(fTable, IID_ITBPANELUTILS);
        return InterfacePtr<ITBDSVFieldViewList>(panel ? panel->QueryDSVFieldViewList() : nullptr);
    }
    // "A B C D E": the visible columns in order.
    std::string Order() const
    {
        auto columns = Columns();
        std::string out;
        for (int32 i = 0; columns && i < columns->CountVisible(); ++i)
            out += (out.empty() ? "" : " ") + std::string(columns->GetNthVisible(i)->GetName().GetUTF8String());
        return out;
    }
    // Model x of a column's left edge, in the table's view.
    double Left(int32 column) const
    {
        int32 x = 0;
        int32 width = 0;
        fController->ColumnInfoFromColumnNumber(column, &x, &width);
        return x;
    }
    double Right(int32 column) const
    {
        int32 x = 0;
        int32 width = 0;
        fController->ColumnInfoFromColumnNumber(column, &x, &width);
        return x + width;
    }
    double HeaderY() const { return fModel->GetHeaderHeight() - 10; }
    double RowY(int32 row) const
    {
        return fModel->GetHeaderHeight() + (row - fModel->GetViewTopRow()) * fModel->GetCellHeight() +
               fModel->GetCellHeight() / 2.0;
    }
    PMPoint Global(double x, double y) const { return fTable->ViewToGlobal(PMPoint(x, y)); }
    // Queues the mouse's path (view points of the table, the button down) for the loops.
    void QueuePath(const std::vector<PMPoint>& path) const
    {
        std::vector<HeadlessUser::MouseSample> samples;
        for (const PMPoint& at : path) samples.push_back({Global(ToDouble(at.X()), ToDouble(at.Y())), true});
        HeadlessUser::Get().QueueMouseSamples(samples);
    }
    HostEvent Press(double x, double y, uint32 modifiers = 0) const
    {
        return HostEvent::Mouse(IEvent::kLButtonDn, Global(x, y), modifiers, 1);
    }
    // What `sprite` paints on a recording port of the table's window.
    std::vector<IDisplayList::Paint> PaintsOf(ITBTableSprite* sprite) const
    {
        InterfacePtr<IGraphicsPort> port(DrawingUtils::NewRecordingPort());
        InterfacePtr<IViewPort> viewPort(port, IID_IVIEWPORT);
        AGMGraphicsContext context(viewPort, fTable, nullptr);
        sprite->Draw(port, &context);
        InterfacePtr<IDisplayList> list(port, IID_IDISPLAYLIST);
        return list->GetPaints();
    }
    ITBTableSprite* SpriteOfKind(int32 kind) const
    {
        const auto& sprites = fModel->GetOverlaySprites();
        for (int32 i = 0; i < sprites.Length(); ++i)
            if (sprites.GetAt(i) && (sprites.GetAt(i)->GetTypeMask() & kind)) return sprites.GetAt(i);
        return nullptr;
    }

    UIDRef fProject;
    UIDRef fView;
    ViewPanel fPanel;
    IControlView* fTable = nullptr;
    InterfacePtr<ITBTableController> fModel;
    InterfacePtr<ITBUITableController> fController;
};
