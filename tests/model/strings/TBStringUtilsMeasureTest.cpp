// Measurements through the session's and a document's units of measure.

#include "ModelHostTest.h"

#include "TBStringUtils.h"

#include "base/PMReal.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfacePtr.h"
#include "services/IUnitOfMeasureSettings.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "testing/DocumentBuilder.h"

#include <gtest/gtest.h>

namespace {

constexpr int16 kMillimetres = 1;
constexpr int16 kInches = 3;

class TBStringUtilsMeasureTest : public ModelHostTest {
protected:
    TBStringUtilsMeasureTest() : ModelHostTest("measure") {}

    static InterfacePtr<IUnitOfMeasureSettings> SessionUnits()
    {
        InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
        return InterfacePtr<IUnitOfMeasureSettings>(workspace.get(), IID_IUNITOFMEASURESETTINGS);
    }

    static InterfacePtr<IUnitOfMeasureSettings> DocumentUnits(const UIDRef& document)
    {
        InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
        return InterfacePtr<IUnitOfMeasureSettings>(doc->GetDocWorkSpace(), IID_IUNITOFMEASURESETTINGS);
    }
};

}  // namespace

TEST_F(TBStringUtilsMeasureTest, TextsInAnyUnitBecomePoints)
{
    struct Case {
        const char* text;
        double points;
    };
    const Case cases[] = {
        {"10mm", 28.346456692913385}, {"10 mm", 28.346456692913385}, {"1in", 72.0},   {"2.54 cm", 72.0},
        {"1p6", 18.0},                {"p6", 6.0},                   {"12", 12.0},    {"-3pt", -3.0},
        {"1c", 12.789921259842519},   {".5 in", 36.0},
    };
    for (const Case& c : cases) {
        PMReal points = -1;
        EXPECT_TRUE(TBStringUtils::ConvertStringToPoints(PMString(c.text), points)) << c.text;
        EXPECT_NEAR(points.GetValue(), c.points, 1e-6) << c.text;
    }
    for (const char* refused : {"", "mm", "10 parsecs", "1.2.3", "ten"}) {
        PMReal points = 7;
        EXPECT_FALSE(TBStringUtils::ConvertStringToPoints(PMString(refused), points)) << refused;
        EXPECT_EQ(points.GetValue(), 7.0) << refused;
    }
}

TEST_F(TBStringUtilsMeasureTest, ABareNumberIsReadInTheDocumentsOwnUnit)
{
    DocumentBuilder builder;
    const UIDRef document = builder.Pages(1).Build();
    ASSERT_TRUE(document.GetDataBase());
    DocumentUnits(document)->SetXUnit(kMillimetres);
    DocumentUnits(document)->SetYUnit(kInches);

    PMReal points;
    EXPECT_EQ(TBStringUtils::ConvertStringToPoints(PMString("10"), points, kTrue, document.GetDataBase()), kSuccess);
    EXPECT_NEAR(points.GetValue(), 28.3464567, 1e-6);
    EXPECT_EQ(TBStringUtils::ConvertStringToPoints(PMString("2"), points, kFalse, document.GetDataBase()), kSuccess);
    EXPECT_NEAR(points.GetValue(), 144.0, 1e-9);
    // A written unit wins over the document's.
    EXPECT_EQ(TBStringUtils::ConvertStringToPoints(PMString("3pt"), points, kTrue, document.GetDataBase()), kSuccess);
    EXPECT_NEAR(points.GetValue(), 3.0, 1e-9);
    EXPECT_EQ(TBStringUtils::ConvertStringToPoints(PMString("wide"), points, kTrue, document.GetDataBase()), kFailure);

    // A database without a document at its root has no units to read with.
    IDataBase* workspaceDB = GetExecutionContextSession()->GetWorkspaceDataBase();
    EXPECT_EQ(TBStringUtils::ConvertStringToPoints(PMString("10"), points, kTrue, workspaceDB), kFailure);
}

TEST_F(TBStringUtilsMeasureTest, PointsAreWrittenInTheSamplesUnitWithTheUsersSeparator)
{
    PMReal points = 28.3464567;
    PMString out("untouched");
    PMString comma(",");
    ASSERT_EQ(TBStringUtils::ConvertPointsToString(PMString("5 mm"), points, out, kTrue, nullptr, &comma), kSuccess);
    EXPECT_EQ(out.GetUTF8String(), "10 mm");
    points = 36.0;
    ASSERT_EQ(TBStringUtils::ConvertPointsToString(PMString("1in"), points, out, kTrue, nullptr, &comma), kSuccess);
    EXPECT_EQ(out.GetUTF8String(), "0,5 in");
    // A bare number is read by the first unit of the list (points), not the session's unit.
    SessionUnits()->SetXUnit(kMillimetres);
    ASSERT_EQ(TBStringUtils::ConvertPointsToString(PMString("4"), points, out, kTrue, nullptr, nullptr), kSuccess);
    EXPECT_EQ(out.GetUTF8String(), "36 pt");
    // A sample no unit reads: the workspace's unit for the direction.
    ASSERT_EQ(TBStringUtils::ConvertPointsToString(PMString("n/a"), points, out, kTrue, nullptr, nullptr), kSuccess);
    EXPECT_EQ(out.GetUTF8String(), "12.7 mm");
    SessionUnits()->SetYUnit(-1);
    out = PMString("kept");
    EXPECT_EQ(TBStringUtils::ConvertPointsToString(PMString("n/a"), points, out, kFalse, nullptr, nullptr), kFailure);
    EXPECT_EQ(out.GetUTF8String(), "kept");
    points = 18.0;
    ASSERT_EQ(TBStringUtils::ConvertPointsToString(PMString("2p"), points, out, kTrue, nullptr, nullptr), kSuccess);
    EXPECT_EQ(out.GetUTF8String(), "1p6");
}

TEST_F(TBStringUtilsMeasureTest, PointsConvertIntoAUnitNamedInAnyCase)
{
    PMReal value;
    PMString name("MILLIMETERS");
    EXPECT_TRUE(TBStringUtils::ConvertPointsToUnits(PMReal(72.0), value, name));
    EXPECT_NEAR(value.GetValue(), 25.4, 1e-9);
    PMString unknown("furlongs");
    EXPECT_FALSE(TBStringUtils::ConvertPointsToUnits(PMReal(72.0), value, unknown));
    EXPECT_EQ(value.GetValue(), 72.0);
}
