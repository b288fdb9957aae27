/*
 * Fits the text of a threaded or single frame by scaling first its point size and, if that does
 * not settle it, its horizontal scale. FitTextToBoxWithConstraints runs one FitLoop for each
 * quantity; the loop recomposes, checks for overset and picks a factor, and the Adjust methods
 * write it as local overrides. Those methods go run by run, so mixed sizes keep their proportions.
 * Factors build on the values now in the text, so each pass adds to the one before.
 */
#include "TBTextFitting.h"

#include "TBError.h"
#include "TBTextUtils.h"

#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "text/AttributeBossList.h"
#include "text/FormattingAttrIDs.h"
#include "text/IAttributeStrand.h"
#include "text/ITextAttrRealNumber.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/StyleUtils.h"
#include "text/TextIDs.h"

#include <boost/shared_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Limits are met by multiplying and dividing doubles, which rarely lands on them exactly; the
// comparisons below allow this much either way.
constexpr double kTolerance = 1e-8;
constexpr double kAutoLeading = -1.0;

bool Equal(double a, double b)
{
    return std::fabs(a - b) < kTolerance;
}
bool AtMost(double a, double b)
{
    return a <= b + kTolerance;
}
bool AtLeast(double a, double b)
{
    return a >= b - kTolerance;
}

// The value of `cls` in effect at `at`: the local override, else the style's; `fallback`
// when neither gives one.
double EffectiveReal(ITextModel* story, int32 at, ClassID cls, double fallback)
{
    // Read at one character, so it holds for a stretch only if the stretch comes from RunsOf.
    InterfacePtr<ITextAttrRealNumber> value(static_cast<ITextAttrRealNumber*>(
        StyleUtils::QueryEffectiveAttribute(story, at, cls, IID_ITEXTATTRREALNUMBER)));
    return value ? ToDouble(value->Get()) : fallback;
}

// Stretches of the range over which none of `classes` changes, cut at every run of each.
std::vector<std::pair<int32, int32>> RunsOf(ITextModel* story, int32 start, int32 length)
{
    // Character runs ending at 4 and 10 and a paragraph run ending at 6 cut the range 0 to 10 into
    // (0,4), (4,2) and (6,4), as start and length.
    std::vector<std::pair<int32, int32>> runs;
    InterfacePtr<IAttributeStrand> chars(
        static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    InterfacePtr<IAttributeStrand> paras(
        static_cast<IAttributeStrand*>(story->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    const int32 stop = start + length;
    for (int32 at = start; at < stop;) {
        int32 end = stop;
        // A length of 0 is ignored; otherwise `end` could equal `at` and the loop would never
        // advance. A missing strand simply makes no cuts.
        if (chars && chars->GetRunLength(at) > 0) end = std::min(end, at + chars->GetRunLength(at));
        if (paras && paras->GetRunLength(at) > 0) end = std::min(end, at + paras->GetRunLength(at));
        runs.emplace_back(at, end - at);
        at = end;
    }
    return runs;
}

InterfacePtr<IPMUnknown> NewReal(ClassID cls, double value)
{
    InterfacePtr<ITextAttrRealNumber> attribute(
        static_cast<ITextAttrRealNumber*>(CreateObject(cls, IID_ITEXTATTRREALNUMBER)));
    if (!attribute) throw TBError(__FILE__, __LINE__);
    attribute->Set(PMReal(value));
    return InterfacePtr<IPMUnknown>(attribute, IID_IBOSS);
}

void Apply(ITextModel* story, int32 start, int32 length, const boost::shared_ptr<AttributeBossList>& list)
{
    // Happens when a run gives neither a size nor a fixed leading to scale; no command is needed
    // then.
    if (list->CountBosses() <= 0) return;
    if (TBTextUtils::ApplyOverrides(story, start, length, list, kCharAttrStrandBoss) != kSuccess)
        throw TBError(__FILE__, __LINE__);
}

// One quantity's loop: its limits as fractions of the start and the product of the factors
// applied so far, all local to one fit.
class FitLoop {
public:
    enum class Quantity { kPointSize, kHorizontalScale };

    // Limits arrive as percentages of the starting value: 80 and 120 become 0.8 and 1.2, to be
    // compared with fProduct, which starts at 1.
    FitLoop(const UIDRef& frame, Quantity quantity, const PMReal& minPercent, const PMReal& maxPercent)
        : fFrame(frame),
          fQuantity(quantity),
          fMinimum(ToDouble(minPercent) / 100.0),
          fMaximum(ToDouble(maxPercent) / 100.0)
    {
    }

    // True when the loop ended with the frame not overset and no limit reached.
    bool Run()
    {
        // Limits of 100 and 100 switch this quantity off. The false result sends the caller on to
        // the next quantity.
        if (Equal(fMinimum, 1.0) && Equal(fMaximum, 1.0)) return false;
        InterfacePtr<IMultiColumnTextFrame> frame(fFrame, IID_IMULTICOLUMNTEXTFRAME);
        if (!frame) throw TBError(__FILE__, __LINE__);
        InterfacePtr<ITextModel> story(frame->GetTextModelRef(), IID_ITEXTMODEL);
        if (!story) throw TBError(__FILE__, __LINE__);

        bool overset = Overset();
        // With wide limits and text that fits, the factor is 1.5; if that oversets, the step
        // becomes 0.25 and the factor 0.75, giving a product of 1.125. After six halvings the step
        // is 0.0078125, and the loop ends as soon as the text fits.
        double step = 0.5;
        bool changed = true, done = false;
        // Every pass reaches a limit, changes the overset state (halving the step) or moves
        // the quantity by the step; once the step is small only an overset frame goes on.
        while (!done && changed && (step > 0.01 || overset)) {
            // Leaves out the story's final character.
            const int32 length = story->TotalLength() - 1;
            changed = Step(story, length, overset ? 1.0 - step : 1.0 + step);
            if (!changed) break;
            const bool now = Overset();
            if (now != overset) {
                step /= 2.0;
                overset = now;
            }
            // Only the limit in the present direction counts. Text that fits at once with a
            // maximum of 100 gets a capped factor of 1 and is done in the first pass, so Run
            // returns false and the horizontal scale loop runs as well.
            done = overset ? AtMost(fProduct, fMinimum) : AtLeast(fProduct, fMaximum);
        }
        return !done && !overset;
    }

private:
    bool Overset() const
    {
        // The overrides just applied change the line breaks, so the overset state is valid only
        // after composing again.
        TBTextUtils::RecomposeFrameIfNecessary(fFrame);
        return TBTextUtils::IsTextFrameOverset(fFrame) != kFalse;
    }

    // The factor capped at the limits; true when applied or not needed.
    bool Step(ITextModel* story, int32 length, double factor)
    {
        // With a product of 0.9, a minimum of 0.8 and a factor of 0.5, the result would be 0.45,
        // so the factor becomes 0.8 / 0.9 and the product lands on 0.8.
        if (factor < 1.0 && factor * fProduct < fMinimum - kTolerance) factor = fMinimum / fProduct;
        if (factor > 1.0 && factor * fProduct > fMaximum + kTolerance) factor = fMaximum / fProduct;
        // Already at the limit: reported as success without touching the text, so that Run can see
        // the limit and stop.
        if (Equal(factor, 1.0)) return true;
        if (length <= 0) return false;
        const bool applied = fQuantity == Quantity::kPointSize
                                 ? TBTextFitting::AdjustPointSize(story, 0, length, factor)
                                 : TBTextFitting::AdjustHorizontalScale(story, 0, length, factor);
        if (!applied) return false;
        // Updated only after the text was changed, so the product always matches what was applied.
        fProduct *= factor;
        return true;
    }

    const UIDRef fFrame;
    const Quantity fQuantity;
    const double fMinimum;
    const double fMaximum;
    double fProduct = 1.0;
};

}  // namespace

bool16 TBTextFitting::FitTextToBoxWithConstraints(const UIDRef& textFrame, const PMReal& minSize, const PMReal& maxSize,
                                                  const PMReal& minHScale, const PMReal& maxHScale, PMString* error)
{
    try {
        // Size changes stay in place when the second loop starts, and that loop counts its own
        // product from 1.
        if (!FitLoop(textFrame, FitLoop::Quantity::kPointSize, minSize, maxSize).Run())
            FitLoop(textFrame, FitLoop::Quantity::kHorizontalScale, minHScale, maxHScale).Run();
        // Means that nothing failed, not that the text fits: it may still be overset with both
        // limits reached.
        return kTrue;
    } catch (const TBError& failure) {
        if (error) *error = failure.GetErrorText();
    } catch (...) {
        // Any other exception is stopped here as well and gets a general text; `error` may be
        // null.
        if (error) {
            *error = PMString("0x53500kTBUnknownExceptionErrorStringKey");
            error->Translate();
        }
    }
    return kFalse;
}

bool16 TBTextFitting::AdjustPointSize(ITextModel* story, int32 start, int32 length, const PMReal& factor)
{
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (!commands) throw TBError(__FILE__, __LINE__);
    const double f = ToDouble(factor);
    // The runs are listed before the first override is applied, and each is read once before it is
    // written, so no stretch gets the factor twice.
    for (const auto& [at, span] : RunsOf(story, start, length)) {
        auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
        const double size = EffectiveReal(story, at, kTextAttrPointSizeBoss, 0.0);
        // Fixed leading is scaled along with the size to keep the line spacing in proportion: 12
        // on 14 with a factor of 0.5 becomes 6 on 7. A run with no size keeps it unset.
        if (size > 0.0) list->ApplyAttribute(NewReal(kTextAttrPointSizeBoss, size * f));
        const double leading = EffectiveReal(story, at, kTextAttrLeadingBoss, kAutoLeading);
        // Automatic leading follows the size by itself; a factor on -1 would make it a fixed value.
        if (!Equal(leading, kAutoLeading) && leading > 0.0)
            list->ApplyAttribute(NewReal(kTextAttrLeadingBoss, leading * f));
        Apply(story, at, span, list);
    }
    return kTrue;
}

bool16 TBTextFitting::AdjustHorizontalScale(ITextModel* story, int32 start, int32 length, const PMReal& factor)
{
    if (!story) throw TBError(__FILE__, __LINE__);
    const double f = ToDouble(factor);
    for (const auto& [at, span] : RunsOf(story, start, length)) {
        auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
        // Text without a value counts as 100 percent, so a factor of 0.75 sets 75; a run already
        // at 80 goes to 60.
        const double scale = EffectiveReal(story, at, kTextAttrHorizontalScaleBoss, 100.0);
        list->ApplyAttribute(NewReal(kTextAttrHorizontalScaleBoss, scale * f));
        Apply(story, at, span, list);
    }
    return kTrue;
}
