// The versions panel's errors table: one row per frame of the selected cells with its action
// buttons, laid out from the row's right edge, and a click on a button carrying the action out.

#include "TBUIActionButtonVersion.h"
#include "TBUIVersionsErrorPanelTableRow.h"
#include "TBUIVersionsErrorsPanelTableRowRenderer.h"
#include "VersionsPanelFixture.h"

#include "ContainerData.h"
#include "ITBUITableRenderer.h"

#include <map>

namespace {

// Button widths of the tests: 10 a letter (the renderer adds 20 of padding).
PMReal ErrorsViewMeasure(const PMString& text)
{
    return 10.0 * static_cast<double>(text.GetUTF8String().size());
}

std::string ErrorsViewButtons(const TBUIActionButtonVersionList& buttons)
{
    std::string text;
    for (int32 i = 0; i < buttons.CountButtons(); ++i) {
        const TBUIActionButtonVersion* button = buttons.GetButton(i);
        text += (text.empty() ? "" : " ") + button->GetLabel().GetUTF8String() + (button->IsDefault() ? "*" : "") +
                " " + std::to_string(static_cast<int>(ToDouble(button->GetBounds().Left()))) + "-" +
                std::to_string(static_cast<int>(ToDouble(button->GetBounds().Right())));
    }
    return text;
}

std::vector<PMString> ErrorsViewLabels(std::initializer_list<const char*> labels)
{
    std::vector<PMString> out;
    for (const char* label : labels) out.push_back(VersionsTestText(label));
    return out;
}

}  // namespace

TEST(TBUIVersionsErrorsButtonsTest, ButtonsRunFromTheRightEdgeWithTheDefaultFirst)
{
    struct Case {
        const char* name;
        std::vector<PMString> labels;
        double right;
        std::string buttons;
        double limit;
    };
    const std::vector<Case> cases{
        // B ends 5 before the edge, C 5 left of B, A 5 left of C; sorted A, C, B.
        {"three actions in a wide row", ErrorsViewLabels({"A", "B", "C"}), 300, "A* 195-225 C 230-260 B 265-295", 195},
        {"the same description as the default", ErrorsViewLabels({"A", "A"}), 300, "A* 265-295", 265},
        // The first laid out keeps the button, with the bounds of the last.
        {"descriptions differing in case share a button", ErrorsViewLabels({"Move To DE", "move to de"}), 300,
         "move to de* 50-170", 50},
        // Too narrow: from x = 5, 5 apart.
        {"a narrow row", ErrorsViewLabels({"AAAA", "BBBB"}), 100, "AAAA* 5-65 BBBB 70-130", -30},
        {"no actions", {}, 300, "", 300},
    };
    for (const Case& c : cases) {
        TBUIActionButtonVersionList buttons;
        const PMReal limit = TBUIVersionsErrorsPanelTableRowRenderer::LayOutButtons(buttons, c.labels,
                                                                                    PMRect(0, 40, c.right, 60),
                                                                                    ErrorsViewMeasure);
        EXPECT_EQ(ErrorsViewButtons(buttons), c.buttons) << c.name;
        EXPECT_EQ(ToDouble(limit), c.limit) << c.name;
    }

    // A second drawing updates the same buttons: their bounds follow the row.
    TBUIActionButtonVersionList buttons;
    TBUIVersionsErrorsPanelTableRowRenderer::LayOutButtons(buttons, ErrorsViewLabels({"A", "B"}), PMRect(0, 0, 300, 20),
                                                           ErrorsViewMeasure);
    TBUIVersionsErrorsPanelTableRowRenderer::LayOutButtons(buttons, ErrorsViewLabels({"A", "B"}), PMRect(0, 0, 200, 20),
                                                           ErrorsViewMeasure);
    EXPECT_EQ(ErrorsViewButtons(buttons), "A* 130-160 B 165-195");
    // Either edge of a button counts; between buttons nothing is pressed.
    EXPECT_TRUE(buttons.HitTest(160));
    EXPECT_EQ(buttons.GetPressedButton()->GetLabel().GetUTF8String(), "A");
    EXPECT_TRUE(buttons.HitTest(165));
    EXPECT_EQ(buttons.GetPressedButton()->GetLabel().GetUTF8String(), "B");
    EXPECT_FALSE(buttons.HitTest(162));
    EXPECT_EQ(buttons.GetPressedButton(), nullptr);
}

class TBUIVersionsErrorsViewTest : public TBUIVersionsPanelTest {
protected:
    std::vector<TBUIVersionsErrorPanelTableRow*> ErrorRows() const
    {
        std::vector<TBUIVersionsErrorPanelTableRow*> rows;
        InterfacePtr<ITBTableController> model(Model(kTBUIVersionsErrorsTableWidgetID));
        for (TBTableRow* row : model->GetRows())
            if (auto* errorRow = TBUIVersionsErrorPanelTableRow::From(row)) rows.push_back(errorRow);
        return rows;
    }
    // Draws error row `index` 300 wide and answers the drawing's calls.
    std::vector<std::string> DrawErrorRow(size_t index, double width = 300) const
    {
        IControlView* table = Widget(kTBUIVersionsErrorsTableWidgetID);
        InterfacePtr<ITBUITableRenderer> renderer(table, IID_ITBUITABLERENDERER);
        EXPECT_TRUE(renderer);
        InterfacePtr<IGraphicsPort> port(DrawingUtils::NewRecordingPort());
        InterfacePtr<IViewPort> viewPort(port, IID_IVIEWPORT);
        AGMGraphicsContext context(viewPort, table, nullptr);
        PMRect rect(0, 20.0 * static_cast<double>(index), width, 20.0 * static_cast<double>(index) + 20);
        InterfacePtr<ITBTableController> model(Model(kTBUIVersionsErrorsTableWidgetID));
        if (renderer)
            renderer->DrawRow(ErrorRows()[index], model.get(), 0, 0, static_cast<int32>(index), &rect, port, &context,
                              nullptr);
        InterfacePtr<IDisplayList> list(port, IID_IDISPLAYLIST);
        return list->GetCalls();
    }
    void ClickErrors(double x, double y, uint32 keys = 0) const
    {
        PointerStep step;
        step.fKind = PointerStep::Kind::kClick;
        step.fWhere = PMPoint(x, y);
        step.fModifiers = keys;
        ScriptedPointerUser::Run(Widget(kTBUIVersionsErrorsTableWidgetID), {step});
        fHost->RunIdle();
    }
    static std::string Actions(ITBVersionData* versions, ContainerData* container)
    {
        std::string text;
        for (int32 i = 0; i < container->CountActions(); ++i)
            text += (text.empty() ? "" : ", ") + versions->DescribeContainerAction(container->GetAction(i)).GetUTF8String();
        return text;
    }
};

TEST_F(TBUIVersionsErrorsViewTest, ACellsFramesAreListedAndTheirButtonCarriesTheActionOut)
{
    const UIDRef document = VersionedDocument();
    // DE's record on FR, with the same name in both versions: it belongs on the common layer.
    PlaceMarker(document, "FR", "DE-100");
    RefreshVersions(document);
    ASSERT_NO_FATAL_FAILURE(Show());
    InterfacePtr<ITBVersionData> versions(Versions(document));
    const std::string common = versions->GetCommonLayerName().GetUTF8String();

    Click(210, 90);
    ASSERT_EQ(ErrorRows().size(), 1u) << "the frame of FR's slot 1::::1";
    TBUIVersionsErrorPanelTableRow* row = ErrorRows()[0];
    EXPECT_EQ(row->GetSlotName().GetUTF8String(), "1::::1");
    EXPECT_EQ(row->GetContainer()->GetLayerName().GetUTF8String(), "FR");
    EXPECT_EQ(Actions(versions.get(), row->GetContainer()), "Move To " + common);
    EXPECT_GT(ToDouble(TBUIVersionsPanelObserver::GetErrorsVersionColumnWidth()), 8);

    const std::vector<std::string> calls = DrawErrorRow(0);
    // The version swatch, the lines under and beside the row, then one button at the right.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "fillrect 7 5 10 10"), calls.end());
    ASSERT_EQ(row->GetButtons().CountButtons(), 1);
    const TBUIActionButtonVersion* button = row->GetButtons().GetButton(0);
    EXPECT_TRUE(button->IsDefault());
    EXPECT_EQ(ToDouble(button->GetBounds().Right()), 295);
    const double middle = (ToDouble(button->GetBounds().Left()) + ToDouble(button->GetBounds().Right())) / 2;

    // Away from the button: the row only selected, nothing done.
    const int32 steps = Steps(document);
    ClickErrors(30, 10);
    EXPECT_EQ(Steps(document), steps);
    ASSERT_EQ(ErrorRows().size(), 1u);
    DrawErrorRow(0);
    ClickErrors(middle, 10);
    EXPECT_EQ(Steps(document), steps + 1) << "the move is one undo step";
    K2Vector<ContainerData*> left;
    versions->GetContainersForSlot(VersionSlot(VersionsTestText("FR"), VersionsTestText("1::::1")), left, nullptr);
    EXPECT_TRUE(left.empty()) << "the frame left FR";
    EXPECT_TRUE(ErrorRows().empty()) << "the errors table rebuilt";
}
