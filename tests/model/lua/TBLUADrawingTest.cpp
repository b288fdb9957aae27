// The drawing functions of scripts that paint a cell or a row, into a recording port: what
// each records, and the errors outside a drawing run or with wrong arguments.

#include "ModelHostTest.h"
#include "TBLUACommandProcessor.h"
#include "drawing/DrawingUtils.h"
#include "drawing/IDisplayList.h"
#include "drawing/IGraphicsPort.h"
#include "objectmodel/InterfacePtr.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

namespace {

class LuaDrawingTest : public ModelHostTest {
protected:
    LuaDrawingTest() : ModelHostTest("luadrawing") {}

    // The chunk's error without its excerpt, else the port's record. The port goes in as the
    // paints hand it: the run's variable "port".
    std::string Draw(const std::string& chunk, bool withPort = true)
    {
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        InterfacePtr<IGraphicsPort> port(DrawingUtils::NewRecordingPort());
        K2Vector<TBLUACommandProcessor::Variable> variables;
        if (withPort) {
            TBLUACommandProcessor::Variable target;
            target.fName = PMString("port");
            target.fType = TBLUACommandProcessor::kVariablePointer;
            target.fPointer = port.get();
            variables.push_back(target);
        }
        PMString result;
        if (!processor.RunCommand(PMString(chunk.c_str(), PMString::kDontTranslateDuringCall), variables, &result)) {
            const std::string message = result.GetUTF8String();
            return "error: " + message.substr(0, message.find("\n\n"));
        }
        InterfacePtr<IDisplayList> list(port, IID_IDISPLAYLIST);
        return list ? list->Dump() : "no record";
    }
};

TEST_F(LuaDrawingTest, WithoutAPortEveryFunctionIsOutOfContext)
{
    for (const char* call : {"drawline(0, 0, 1, 1)", "drawrect(0, 0, 1, 1)", "drawcircle(1, 1, 1)", "setopacity(1)",
                             "setcolor(1, 2, 3)", "setlinewidth(1)", "drawstring(1, 2, 'x')"})
        EXPECT_EQ("error: 1: command called out of context", Draw(call, false)) << call;
    EXPECT_EQ("error: 1: 3 arguments expected", Draw("drawstring(1, 2)"));
    EXPECT_EQ("error: 1: bad argument #3 to 'drawstring' (invalid string)", Draw("drawstring(1, 2, {})"));
    EXPECT_EQ("error: 1: bad argument #1 to 'drawline' (number expected, got string)", Draw("drawline('a', 0, 1, 1)"));
}

// The port is the run's, not the global's: whatever a script puts there is never drawn into.
TEST_F(LuaDrawingTest, APortAScriptAssignsIsNeverDrawnInto)
{
    for (const char* call : {"port = __this__ drawline(0, 0, 1, 1)", "context = __this__ drawstring(1, 2, 'x')",
                             "port = io.stdout drawrect(0, 0, 1, 1)"})
        EXPECT_EQ("error: 1: command called out of context", Draw(call, false)) << call;
    const std::string record = Draw("port = __this__ drawline(0, 0, 5, 6)");
    EXPECT_NE(std::string::npos, record.find("L 5 6")) << record;
}

TEST_F(LuaDrawingTest, EachFunctionRecordsItsShapeInThePortsState)
{
    const std::string record = Draw(
        "setcolor(510, 0, 255) setopacity(0.5) setlinewidth(3)\n"
        "drawline(0, 0, 5, 6) drawrect(1, 2, 3, 4) drawcircle(10, 10, 5)\n"
        "drawstring(7, 8, 'hi')");
    for (const char* line :
         {"rgb 2 0 1", "opacity 0.5", "linewidth 3", "M 0 0", "L 5 6", "stroke", "fillrect 1 2 3 4", "M 5 10",
          "Q 5 5 10 5", "Q 15 5 15 10", "Q 15 15 10 15", "Q 5 15 5 10", "fill", "text 7 8 \"hi\""})
        EXPECT_NE(std::string::npos, record.find(line)) << line << "\n" << record;
    EXPECT_NE(std::string::npos, record.find("\" 10\n")) << "plain text at 10 points\n" << record;
}

}  // namespace
