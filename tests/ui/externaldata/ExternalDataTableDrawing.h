#pragma once
// One row of a combined data source dialog's table drawn by the table's own renderer into a
// recording port, and what the tests read of the calls it made.

#include "ITBTableController.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUITableRenderer.h"
#include "drawing/DrawingUtils.h"
#include "drawing/IDisplayList.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IInterfaceColors.h"
#include "drawing/IViewPort.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "ui/AGMGraphicsContext.h"
#include "ui/IControlView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace externaldatadrawing {

// The calls of drawing `row` of `table` in `rect`.
inline std::vector<std::string> DrawRow(IControlView* table, ITBTableController* model, TBTableRow* row,
                                        PMRect rect)
{
    InterfacePtr<ITBUITableRenderer> renderer(table, IID_ITBUITABLERENDERER);
    EXPECT_TRUE(renderer);
    if (!renderer) return {};
    InterfacePtr<IGraphicsPort> port(DrawingUtils::NewRecordingPort());
    InterfacePtr<IViewPort> viewPort(port, IID_IVIEWPORT);
    AGMGraphicsContext context(viewPort, table, nullptr);
    renderer->DrawRow(row, model, 0, 0, 0, &rect, port, &context, nullptr);
    InterfacePtr<IDisplayList> list(port, IID_IDISPLAYLIST);
    return list->GetCalls();
}

inline std::string Rgb(const RealAGMColor& colour)
{
    return "rgb " + DisplayListNumber(ToDouble(colour.red)) + " " + DisplayListNumber(ToDouble(colour.green)) + " " +
           DisplayListNumber(ToDouble(colour.blue));
}

// The "rgb" call of the plug-in's palette entry, or of the host's interface colour.
inline std::string Palette(int32 entry)
{
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    return Rgb(palette->GetColor(entry));
}
inline std::string InterfaceColour(int32 id)
{
    InterfacePtr<IInterfaceColors> colours(GetExecutionContextSession(), IID_IINTERFACECOLORS);
    RealAGMColor colour;
    colours->GetRealAGMColor(id, colour);
    return Rgb(colour);
}

// The calls that start with `start`, in order.
inline std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& start)
{
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.rfind(start, 0) == 0) found.push_back(line);
    return found;
}
inline bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}
// The colour set last before the first call that is `line`.
inline std::string ColourBefore(const std::vector<std::string>& lines, const std::string& line)
{
    const auto at = std::find(lines.begin(), lines.end(), line);
    if (at == lines.end()) return "no " + line;
    for (auto each = at; each != lines.begin();)
        if ((--each)->rfind("rgb ", 0) == 0) return *each;
    return "no colour";
}

}  // namespace externaldatadrawing
