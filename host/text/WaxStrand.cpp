// The composed-lines strand of a story: the frame-list companion's lines with their runs,
// measured as the composer measured them.

#include "text/IWaxStrand.h"

#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"

#include "text/IAttributeStrand.h"
#include "text/ITextModel.h"
#include "text/StoryMeasure.h"

#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <vector>

namespace {

// Walks its own copy of the lines, so a later composition does not disturb it. The line pointers
// it returns are good for as long as the iterator lives.
class WaxIterator : public IWaxIterator {
public:
    explicit WaxIterator(std::vector<WaxLine> lines) : fLines(std::move(lines)) {}

    const WaxLine* GetFirstWaxLine(int32 textIndex) override
    {
        // Lines are in text order.
        auto line = std::upper_bound(fLines.begin(), fLines.end(), textIndex,
                                     [](int32 at, const WaxLine& l) { return at < l.fStart + l.fSpan; });
        if (line == fLines.end() || textIndex < line->fStart) {
            fAt = fLines.size();
            return nullptr;
        }
        fAt = static_cast<size_t>(line - fLines.begin());
        return &*line;
    }

    const WaxLine* GetNextWaxLine() override
    {
        if (fAt + 1 >= fLines.size()) {
            fAt = fLines.size();
            return nullptr;
        }
        return &fLines[++fAt];
    }

private:
    std::vector<WaxLine> fLines;
    // Before the first line. Adding one wraps to 0, so GetNextWaxLine called without
    // GetFirstWaxLine starts at the first line.
    size_t fAt = static_cast<size_t>(-1);
};

class WaxStrand : public CPMUnknown<IWaxStrand> {
public:
    explicit WaxStrand(IPMUnknown* boss) : CPMUnknown<IWaxStrand>(boss) {}

    // Builds all the lines anew on each call; the caller owns the iterator. GetLineCount is
    // cheaper, as it measures nothing.
    IWaxIterator* NewWaxIterator() const override { return new WaxIterator(Lines()); }

    int32 GetLineCount() const override
    {
        InterfacePtr<IFrameListCompanion> companion(this, IID_IFRAMELISTCOMPANION);
        return companion ? static_cast<int32>(companion->GetComposedLines(-1).size()) : 0;
    }

private:
    // Turns each composed line into a wax line, in the order the companion gives them, which the
    // iterator's search relies on. Without a companion, frame list or story the result is empty.
    std::vector<WaxLine> Lines() const
    {
        std::vector<WaxLine> lines;
        InterfacePtr<IFrameListCompanion> companion(this, IID_IFRAMELISTCOMPANION);
        InterfacePtr<IFrameList> frames(this, IID_IFRAMELIST);
        InterfacePtr<ITextModel> story(this, IID_ITEXTMODEL);
        if (!companion || !frames || !story) return lines;
        InterfacePtr<IAttributeStrand> chars(
            static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        InterfacePtr<IAttributeStrand> paras(
            static_cast<IAttributeStrand*>(story->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        for (const IFrameListCompanion::ComposedLine& composed : companion->GetComposedLines(-1)) {
            WaxLine line;
            line.fStart = composed.fStart;
            line.fSpan = composed.fSpan;
            line.fBottom = composed.fInnerBounds.Bottom();
            line.fHeight = composed.fInnerBounds.Height();
            line.fFrame = frames->GetNthFrameUID(composed.fFrameIndex);
            line.fColumn = composed.fColumn;
            line.fRuns = Runs(story, chars, paras, composed.fStart, composed.fSpan);
            lines.push_back(std::move(line));
        }
        return lines;
    }

    // Cuts a line into runs of unchanged attributes and adds up the widths in each. There is one
    // unit for each text position, so position i is unit i - start.
    static std::vector<WaxRun> Runs(const ITextModel* story, const IAttributeStrand* chars,
                                    const IAttributeStrand* paras, int32 start, int32 span)
    {
        std::vector<LineComposer::Unit> units = MeasureStoryRange(story, start, span);
        // Spaces and breaks that end the line hang past the edge, as the composer lets them.
        for (size_t end = units.size(); end > 0; --end) {
            LineComposer::Unit& unit = units[end - 1];
            if (!unit.fBreakAfter && unit.fBreak == LineComposer::kNoBreak) break;
            unit.fWidth = 0.0;
        }
        std::vector<WaxRun> runs;
        const int32 stop = start + static_cast<int32>(units.size());
        for (int32 at = start; at < stop;) {
            // A run ends where either strand changes. For 12 units from 0, with a character run of
            // 5 and then 7, and a paragraph run of 8 and then 4, the runs are 0 to 5, 5 to 8 and 8
            // to 12. A missing strand or a length of 0 cuts nothing, so the run still moves
            // forward.
            int32 end = stop;
            if (chars && chars->GetRunLength(at) > 0) end = std::min(end, at + chars->GetRunLength(at));
            if (paras && paras->GetRunLength(at) > 0) end = std::min(end, at + paras->GetRunLength(at));
            double width = 0.0;
            for (int32 i = at; i < end; ++i) width += units[static_cast<size_t>(i - start)].fWidth;
            runs.emplace_back(at, end - at, PMReal(width));
            at = end;
        }
        return runs;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(WaxStrand, kWaxStrandImpl)
