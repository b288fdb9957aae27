/*
 * Resizes a text frame so that its height, and for a single line also its width, follows the
 * composed text. Fit runs in an abortable command sequence: it sets top justification, turns
 * automatic sizing off, enlarges an overset frame, lets FitByDepth shrink it to the text and
 * restores the justification. The resize helpers share the insets, stroke intrusion and height
 * limits kept in members, so those must be read before the first shrink. Failures travel as
 * TBError and become a code and a message in CanFit and Fit, which also undoes the sequence.
 */
#include "TBFitBoxToText.h"

#include "ITBCommands.h"
#include "ITBGeometryFacade.h"
#include "ITBTransformFacade.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBID.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IGeometry.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicAttributeUtils.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IMargins.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/ITextColumns.h"
#include "layout/ITextInset.h"
#include "layout/TransformUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/IOwnedItem.h"
#include "text/IParcel.h"
#include "text/IParcelList.h"
#include "text/IParcelListComposer.h"
#include "text/ITextFrameAutoSizing.h"
#include "text/ITextFrameVerticalJustification.h"
#include "text/ITextModel.h"
#include "text/ITextParcelList.h"
#include "text/IWaxStrand.h"

#include <cmath>
#include <memory>

namespace {

// A shrinking loop over multi-column candidates ends at the latest after this many steps: each
// step moves at least one line, so a frame needing more has more lines than any page holds.
constexpr int32 kMostShrinkSteps = 10000;

// Processes and releases `command` without an alert; a failure is raised with its code.
void Process(ICommand* made)
{
    // The pointer takes over the caller's reference, so the command is released on every way out,
    // exceptions included. A null command from IntCommand ends in the throw below.
    InterfacePtr<ICommand> command(made);
    if (!command) throw TBError(__FILE__, __LINE__);
    Utils<ITBCommands> commands;
    if (!commands) throw TBError(__FILE__, __LINE__);
    const ErrorCode result = commands->ProcessCommand(command, kFalse, nullptr);
    if (result != kSuccess) throw TBError(result);
}

// Returns a command with one reference that the receiver must release, as Process does, or null
// when the class cannot be created or takes no integer.
ICommand* IntCommand(ClassID cls, const UIDRef& item, int32 value)
{
    ICommand* command = CmdUtils::CreateCommand(cls);
    InterfacePtr<IIntData> data(command, IID_IINTDATA);
    if (!data) {
        // Nobody else holds the command yet, so it is released here before null is returned.
        if (command) command->Release();
        return nullptr;
    }
    data->Set(value);
    command->SetItemList(UIDList(item));
    return command;
}

}  // namespace

// The largest power of two a double can hold. It doubles as the mark for "no limit" and is
// compared with ==, so it must be used as it is and not computed anew.
const PMReal TBFitBoxToText::kNoMaximumHeight = std::ldexp(1.0, 1023);

// Can throw, because IsInlineBox raises an error for a frame without a hierarchy; construct it
// inside a try block. IsInlineBox runs while members are still being set and therefore has to work
// from its argument.
TBFitBoxToText::TBFitBoxToText(const UIDRef& frame, int32 options, const Transform::TransformOrigin& referencePoint)
    : fFrame(frame),
      fOptions(options),
      fInline(IsInlineBox(frame)),
      fReferencePoint(referencePoint),
      fMinHeight(0.0),
      fMaxHeight(kNoMaximumHeight),
      fFittingMultiple(0.0)
{
}

// A frame counts as inline when its parent in the hierarchy carries IOwnedItem. A frame without a
// parent is not inline.
bool16 TBFitBoxToText::IsInlineBox(const UIDRef& frame) const
{
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    if (!hierarchy) throw TBError(__FILE__, __LINE__);
    InterfacePtr<IHierarchy> parent(hierarchy->QueryParent());
    InterfacePtr<IOwnedItem> owned(parent, IID_IOWNEDITEM);
    return owned ? kTrue : kFalse;
}

ErrorCode TBFitBoxToText::CanFit(int16& canFit, PMString& message) const
{
    canFit = 0;
    try {
        InterfacePtr<IMultiColumnTextFrame> text(GetMultiColItem(), IID_IMULTICOLUMNTEXTFRAME);
        if (!text) throw TBError(__FILE__, __LINE__);
        // Only the last frame of a thread can be fitted: text that does not fit an earlier frame
        // flows on into the next one. Such a frame yields 0 together with kSuccess.
        if (text->IsLastFrame()) canFit = 1;
        return kSuccess;
    } catch (const TBError& error) {
        message = error.GetErrorText();
        return error.GetErrorCode();
    }
}

ErrorCode TBFitBoxToText::Fit(PMString& message, int16* fits)
{
    try {
        // Tested before the sequence is opened, so a frame that needs no fitting sees no command
        // at all. fits keeps the caller's value on this path.
        if ((fOptions & kFitOnlyWhenOverset) && !IsOverset()) return kSuccess;
    } catch (const TBError& error) {
        message = error.GetErrorText();
        return error.GetErrorCode();
    }

    // From here on the sequence must be either ended or aborted, which is why the catch blocks
    // below let no exception out.
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    ErrorCode result = kSuccess;
    try {
        if (fits) *fits = 0;
        const PMReal initialHeight = GetHeight();
        fSavedJustification = GetVerticalJustification();
        // Text depth is measured from the top of the parcel to the last line. With bottom or
        // centered text that distance would include empty space above the lines: 20 points of text
        // at the foot of a 100 point frame would measure close to 100.
        if (fSavedJustification != Text::kVJTop) SetVerticalJustification(Text::kVJTop);
        // With automatic sizing on, the host could change the height between the steps and undo
        // what the resize helpers set.
        TurnOffAutomaticFrameSizing(fFrame);
        GetTextInsetsForSpline(fFrame, fTopInset, fBottomInset, fLeftInset, fRightInset);

        bool goOn = true;
        // An overset frame is enlarged first, so that all its text gets composed and can be
        // measured; the shrinking starts from there.
        if (IsOverset()) {
            if (fOptions & kFitGrowToPageBottom) {
                ResizeBoxToPageBottom();
                if (IsOverset() && fMaxHeight == kNoMaximumHeight) goOn = false;
            } else {
                ResizeBoxToPasteboardDepth();
                if (IsOverset()) {
                    // With no limit set, text that overflows even at pasteboard depth cannot be
                    // fitted, and that is an error. With a limit the frame stays at its largest
                    // allowed size and shrinking is skipped.
                    if (fMaxHeight == kNoMaximumHeight) throw TBError(kTBFitOversetErr);
                    goOn = false;  // as large as it may be, and still overset
                }
            }
        }
        // The current height is handed on as the one to fall back to if shrinking goes too far.
        if (goOn) FitByDepth(sequence, GetHeight());

        // Done after the last measurement, as those rely on top justification. After a failure the
        // abort restores it instead.
        if (fSavedJustification != Text::kVJTop) SetVerticalJustification(fSavedJustification);
        // An inline frame's anchor line is set again by a move, even one of no distance.
        if (fInline && GetHeight() != initialHeight) MoveBoxVertically(0.0);
    } catch (const TBError& error) {
        message = error.GetErrorText();
        result = error.GetErrorCode();
    } catch (...) {
        message = PMString("0x53500kTBUnknownExceptionErrorStringKey");
        message.Translate();
        result = kFailure;
    }
    if (result != kSuccess) {
        // Takes back every change since the sequence began, including the justification and the
        // sizing type. The global code is then cleared, as the failure is reported by the return
        // value.
        CmdUtils::AbortCommandSequence(sequence);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }
    CmdUtils::EndCommandSequence(sequence);
    // Asked again after the sequence has ended, because restoring the justification may have
    // changed the composition. A frame that cannot be examined is reported as not fitting.
    if (fits) {
        try {
            *fits = IsOverset() ? 0 : 1;
        } catch (const TBError&) {
            *fits = 0;
        }
    }
    return kSuccess;
}

void TBFitBoxToText::FitByDepth(IAbortableCmdSeq* sequence, PMReal lastGood)
{
    const bool16 singleColumn = IsSingleColumn();
    const bool16 singleLine = IsSingleLine();
    // Read once before any shrinking: all the depth based resizes below add it to the text depth.
    fStrokeIntrusion = GetStrokeIntrusion();

    // Width is fitted only here, and needs one column, the option and a single composed line
    // together.
    if (singleColumn && (fOptions & kFitSingleLine) && singleLine) {
        SingleLineResizeBox();
        return;
    }
    if (singleColumn) {
        // One resize to the measured depth is normally enough. The halving below is needed when
        // the text overflows at that height.
        ResizeSplineToMaximumParcelDepth();
        if (!IsOverset()) return;
        // Halve the gap between an overset height and one that holds the text; the requested
        // heights converge even where the multiple rounds them up.
        PMReal low = GetHeight();
        PMReal high = lastGood;
        // Starting from 100 and 180 the gap of 80 falls below 1 after seven halvings. If low is
        // not below high by more than 1, no step is made and the check after the loop settles the
        // height.
        while (high - low > 1.0) {
            const PMReal middle = (low + high) / 2.0;
            ResizeTextBoxVertically(middle);
            if (IsOverset())
                low = middle;
            else
                high = middle;
        }
        // The last height tried may have been an overset one; high is the smallest height known to
        // be better.
        if (IsOverset()) ResizeTextBoxVertically(high);
        // With a limit set, text that still overflows is accepted, and Fit reports it through
        // fits.
        if (IsOverset() && fMaxHeight == kNoMaximumHeight) throw TBError(kTBFitOversetErr);
        return;
    }

    // Several columns: shrink a little below the deepest column until the text would
    // overflow, then take back the last shrink and settle on the deepest column's depth.
    CmdUtils::SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
    ResizeSplineSmallerToNextCandidate();
    for (int32 step = 0;; ++step) {
        const PMReal height = GetHeight();
        // Three outcomes end the search: a frame without height, text that overflows, and a frame
        // that grew past the last good height. The mark was set just before the latest shrink, so
        // the rollback undoes that one step.
        if (height <= 0.0 || IsOverset() || height > lastGood) {
            CmdUtils::RollBackCommandSequence(sequence, mark);
            ResizeSplineToMaximumParcelDepth();
            return;
        }
        // ResizeTextBox goes no lower than the minimum, so further steps would change nothing.
        if (height <= fMinHeight) return;
        // A candidate that the multiple or the limits round back to the same height would
        // be tried for ever: this height is as small as the frame gets.
        if (height == lastGood && step > 0) return;
        if (step >= kMostShrinkSteps) throw TBError(__FILE__, __LINE__);
        // The mark and lastGood move on together, and only after the height has passed the tests
        // above. If one lagged behind, the rollback and the comparison would refer to different
        // states.
        mark = CmdUtils::SetSequenceMark(sequence);
        lastGood = GetHeight();
        ResizeSplineSmallerToNextCandidate();
    }
}

// Compares the last position the frame shows with the end of the primary thread. With 100
// characters and a frame starting at 60, a span of 40 ends at 99 and fits; a span of 30 ends at
// 89, leaves 10 unshown and is overset.
bool16 TBFitBoxToText::IsOverset(int32* notShown) const
{
    InterfacePtr<IMultiColumnTextFrame> text(GetMultiColItem(), IID_IMULTICOLUMNTEXTFRAME);
    InterfacePtr<ITextModel> story(text ? text->GetTextModelRef() : UIDRef::gNull, IID_ITEXTMODEL);
    if (!story) throw TBError(__FILE__, __LINE__);
    // Frames show the primary thread only: the text of table cells and notes that follows it
    // in the story is never shown by a frame, and so is not overset.
    const int32 total = story->GetPrimaryStoryThreadSpan();
    const int32 last = text->GetTextStart() + text->GetTextSpan() - 1;
    if (notShown) *notShown = (total - 1) - last;
    if (last == total - 1) return kFalse;
    // One missing character at the very end is tolerated: position 98 of 100 still fits. The test
    // for last >= 0 keeps an empty frame over a one character story, where last is -1, from
    // passing as fitted.
    if (last >= 0 && last == total - 2) return kFalse;
    return kTrue;
}

// Text interfaces are queried on the frame's text content, not on the frame itself. A frame
// without text content raises an error, so the methods using this need no test for it.
UIDRef TBFitBoxToText::GetMultiColItem() const
{
    InterfacePtr<IGraphicFrameData> frame(fFrame, IID_IGRAPHICFRAMEDATA);
    if (!frame || !frame->GetTextContentUID().IsValid()) throw TBError(__FILE__, __LINE__);
    return UIDRef(fFrame.GetDataBase(), frame->GetTextContentUID());
}

Text::VerticalJustification TBFitBoxToText::GetVerticalJustification() const
{
    InterfacePtr<ITextFrameVerticalJustification> justification(GetMultiColItem(), IID_ITEXTFRAMEVERTICALJUSTIFICATION);
    if (!justification) throw TBError(__FILE__, __LINE__);
    return justification->GetVerticalJustification();
}

void TBFitBoxToText::SetVerticalJustification(Text::VerticalJustification justification) const
{
    Process(IntCommand(kSetFrameVertJustifyCmdBoss, GetMultiColItem(), justification));
}

// The argument is not used; the method works on fFrame. A frame without sizing data, or with
// sizing already off, gets no command.
void TBFitBoxToText::TurnOffAutomaticFrameSizing(const UIDRef&) const
{
    InterfacePtr<ITextFrameAutoSizing> sizing(GetMultiColItem(), IID_ITEXTFRAMEAUTOSIZING);
    if (!sizing || sizing->GetType() == ITextFrameAutoSizing::kOff) return;
    Process(IntCommand(kSetAutoSizingTypeCmdBoss, GetMultiColItem(), ITextFrameAutoSizing::kOff));
}

void TBFitBoxToText::GetTextInsetsForSpline(const UIDRef& frame, PMReal& top, PMReal& bottom, PMReal& left,
                                            PMReal& right) const
{
    InterfacePtr<ITextInset> inset(frame, IID_ITEXTINSET);
    if (!inset) throw TBError(__FILE__, __LINE__);
    // The rectangle holds four distances from the frame's edges, not a box, so its sides are read
    // one by one and never as width or height.
    const PMRect insets = inset->GetInset();
    left = insets.Left();
    top = insets.Top();
    right = insets.Right();
    bottom = insets.Bottom();
}

// The space the stroke takes from the inside, both sides together. A weight of 4 gives 0 for an
// outside stroke, 4 for a centered one with 2 on each side, and 8 for an inside one.
PMReal TBFitBoxToText::GetStrokeIntrusion() const
{
    Utils<IGraphicAttributeUtils> attributes;
    if (!attributes) throw TBError(__FILE__, __LINE__);
    IGraphicStyle::StrokeAlignment alignment = IGraphicStyle::kStrokeCentered;
    if (const ErrorCode e = attributes->GetStrokeAlignment(fFrame, &alignment); e != kSuccess) throw TBError(e);
    if (alignment == IGraphicStyle::kStrokeOutside) return 0.0;
    PMReal weight = 0.0;
    if (const ErrorCode e = attributes->GetStrokeWeight(fFrame, &weight); e != kSuccess) throw TBError(e);
    return alignment == IGraphicStyle::kStrokeInside ? weight * 2.0 : weight;
}

bool16 TBFitBoxToText::IsSingleColumn() const
{
    InterfacePtr<ITextColumns> columns(GetMultiColItem(), IID_ITEXTCOLUMNS);
    if (!columns) throw TBError(__FILE__, __LINE__);
    return columns->GetNumberOfColumns() == 1 ? kTrue : kFalse;
}

bool16 TBFitBoxToText::IsSingleLine() const
{
    InterfacePtr<IMultiColumnTextFrame> text(GetMultiColItem(), IID_IMULTICOLUMNTEXTFRAME);
    InterfacePtr<ITextModel> story(text ? text->GetTextModelRef() : UIDRef::gNull, IID_ITEXTMODEL);
    InterfacePtr<IWaxStrand> wax(story ? static_cast<IWaxStrand*>(story->QueryStrand(kWaxStrandBoss, IID_IWAXSTRAND))
                                       : nullptr);
    if (!wax) throw TBError(__FILE__, __LINE__);
    std::unique_ptr<IWaxIterator> lines(wax->NewWaxIterator());
    if (!lines) throw TBError(__FILE__, __LINE__);
    // The first call places the iterator at the frame's text and must come before the second. No
    // line at all gives kFalse, as does a second line.
    return lines->GetFirstWaxLine(text->GetTextStart()) && !lines->GetNextWaxLine() ? kTrue : kFalse;
}

PMRect TBFitBoxToText::GetPathBoundingBox() const
{
    InterfacePtr<IGeometry> geometry(fFrame, IID_IGEOMETRY);
    if (!geometry) throw TBError(__FILE__, __LINE__);
    return geometry->GetPathBoundingBox();
}

UIDRef TBFitBoxToText::GetDocumentUIDRef() const
{
    IDataBase* db = fFrame.GetDataBase();
    return db ? UIDRef(db, db->GetRootUID()) : UIDRef::gNull;
}

// The caller must release the spread returned. A frame that leads to no spread of its own gets the
// document's first one, and a document without spreads gives null.
ISpread* TBFitBoxToText::QuerySpread() const
{
    InterfacePtr<IHierarchy> hierarchy(fFrame, IID_IHIERARCHY);
    if (hierarchy && hierarchy->GetSpreadUID().IsValid()) {
        if (auto* spread =
                static_cast<ISpread*>(fFrame.GetDataBase()->Instantiate(hierarchy->GetSpreadUID(), IID_ISPREAD)))
            return spread;
    }
    InterfacePtr<ISpreadList> spreads(GetDocumentUIDRef(), IID_ISPREADLIST);
    if (!spreads || spreads->GetSpreadCount() == 0) return nullptr;
    return static_cast<ISpread*>(fFrame.GetDataBase()->Instantiate(spreads->GetNthSpreadUID(0), IID_ISPREAD));
}

// The caller must release the list; a null parcel gives null.
ITextParcelList* TBFitBoxToText::QueryTextParcelListForParcel(IParcel* parcel) const
{
    InterfacePtr<IParcelList> list(parcel ? parcel->QueryParcelList() : nullptr);
    return list ? static_cast<ITextParcelList*>(list->QueryInterface(IID_ITEXTPARCELLIST)) : nullptr;
}

void TBFitBoxToText::RecomposeParcelIfNecessary(ITextParcelList* list, const ParcelKey& key) const
{
    InterfacePtr<IParcelList> parcels(list, IID_IPARCELLIST);
    InterfacePtr<IParcelListComposer> composer(list, IID_IPARCELLISTCOMPOSER);
    if (!parcels || !composer) throw TBError(__FILE__, __LINE__);
    const ParcelKey damaged = list->GetFirstDamagedParcel();
    if (!damaged.IsValid()) return;
    const int32 at = parcels->GetParcelIndex(damaged);
    // Composing runs forward, so damage matters only at or before the wanted parcel. With damage
    // at index 2 and the key at 5, everything through 5 is composed again; with damage at 6
    // nothing is done.
    if (at != -1 && at <= parcels->GetParcelIndex(key)) composer->RecomposeThru(key);
}

PMReal TBFitBoxToText::GetParcelTextDepth(IParcel* parcel) const
{
    InterfacePtr<ITextParcelList> list(QueryTextParcelListForParcel(parcel));
    if (!list) throw TBError(__FILE__, __LINE__);
    const ParcelKey key = parcel->GetParcelKey();
    // A resize can leave the parcel damaged, and its old lines would give the depth of the
    // previous size. This has to come before the lines are read.
    RecomposeParcelIfNecessary(list, key);
    InterfacePtr<IWaxStrand> wax(list->QueryWaxStrand());
    if (!wax) throw TBError(__FILE__, __LINE__);
    std::unique_ptr<IWaxIterator> lines(wax->NewWaxIterator());
    if (!lines) throw TBError(__FILE__, __LINE__);

    const int32 first = list->GetTextStart(key);
    const int32 span = list->GetTextSpan(key);
    // The last character's position leads to the last line: a start of 40 and a span of 10 give
    // 49. An empty parcel uses its start.
    const int32 last = span < 1 ? first : first + span - 1;
    // An empty parcel behind the end of the list's text has no line to look up, so its depth is 0.
    if (last >= list->GetTextStart() + list->GetTextSpan()) return 0.0;
    const WaxLine* line = lines->GetFirstWaxLine(last);
    if (!line) {
        // A missing line is normal for an empty parcel, but an error for one that holds text.
        if (span < 1) return 0.0;
        throw TBError(__FILE__, __LINE__);
    }
    // Distance from the parcel's top to its last line: a line at 130 in a parcel starting at 20
    // gives 110.
    return line->GetYPosition() - parcel->GetBounds().Top();
}

// The deepest column decides the height of the whole frame. A missing hierarchy or parcel gives
// 1.0, and a frame without parcels gives 0.
PMReal TBFitBoxToText::GetMaximumParcelDepth() const
{
    InterfacePtr<IHierarchy> hierarchy(fFrame, IID_IHIERARCHY);
    if (!hierarchy) return 1.0;
    UIDList parcels(fFrame.GetDataBase());
    hierarchy->GetDescendents(&parcels, IID_IPARCEL);
    PMReal deepest = 0.0;
    for (int32 i = parcels.Length() - 1; i >= 0; --i) {
        InterfacePtr<IParcel> parcel(parcels.GetRef(i), IID_IPARCEL);
        if (!parcel) return 1.0;
        const PMReal depth = GetParcelTextDepth(parcel);
        // The first parcel visited sets the value, so the result is a depth that was really
        // measured and not the initial 0.
        if (i == parcels.Length() - 1 || depth > deepest) deepest = depth;
    }
    return deepest;
}

void TBFitBoxToText::ResizeTextBox(const PMReal& width, const PMReal& height) const
{
    Utils<IGeometryFacade> geometry;
    Utils<ITBUtils> utils;
    Utils<ITBGeometryFacade> resize;
    if (!geometry || !utils || !resize) throw TBError(__FILE__, __LINE__);
    const PMRect bounds = geometry->GetItemBounds(fFrame, Transform::InnerCoordinates(), Geometry::kPathBounds);

    // Rounding to the multiple comes before the limits, so the limits win: with a maximum of 100,
    // a height rounded to 108 ends as 100.
    PMReal h = utils->RoundHeightForFittingUsingMultiple(height, fFittingMultiple);
    if (h < fMinHeight)
        h = fMinHeight;
    else if (h > fMaxHeight)
        h = fMaxHeight;
    // No command is issued for an unchanged size. FitByDepth may therefore see the same height
    // twice and has its own test for that.
    if (width == bounds.Width() && h == bounds.Height()) return;

    // The new size itself rather than factors of the old: a frame of no height has no factor.
    const ErrorCode result = resize->ResizeItems(UIDList(fFrame), Transform::InnerCoordinates(), Geometry::kPathBounds,
                                                 fReferencePoint, Geometry::ResizeValue::To(width, h), kFalse);
    if (result != kSuccess) {
        // The code travels on in the exception, so the global one is cleared before the throw.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        throw TBError(result);
    }
}

void TBFitBoxToText::ResizeSplineToMaximumParcelDepth() const
{
    // Parcel depth covers the text alone, so what lies between text and frame edge is added: 100
    // of text, insets of 4 and 4 and a stroke of 1 give 109. A sum of 0 or less leaves the frame
    // as it is.
    const PMReal target = GetMaximumParcelDepth() + fTopInset + fBottomInset + fStrokeIntrusion;
    if (target > 0.0) ResizeTextBoxVertically(target);
}

void TBFitBoxToText::ResizeSplineSmallerToNextCandidate() const
{
    PMReal depth = GetMaximumParcelDepth();
    // Slightly less than the deepest column needs, so its last line no longer fits and has to move
    // on. A depth of 120 with insets of 5 and 5 and a stroke of 1 asks for 130.9. A depth of 0 is
    // not reduced further.
    if (depth > 0.0) depth -= 0.1;
    ResizeTextBoxVertically(depth + fTopInset + fBottomInset + fStrokeIntrusion);
}

void TBFitBoxToText::SingleLineResizeBox() const
{
    InterfacePtr<IHierarchy> hierarchy(fFrame, IID_IHIERARCHY);
    if (!hierarchy) throw TBError(__FILE__, __LINE__);
    UIDList parcels(fFrame.GetDataBase());
    hierarchy->GetDescendents(&parcels, IID_IPARCEL);
    InterfacePtr<IParcel> parcel(parcels.Length() > 0 ? parcels.GetRef(0) : UIDRef::gNull, IID_IPARCEL);
    InterfacePtr<ITextParcelList> list(QueryTextParcelListForParcel(parcel));
    InterfacePtr<IWaxStrand> wax(list ? list->QueryWaxStrand() : nullptr);
    if (!wax) throw TBError(__FILE__, __LINE__);
    std::unique_ptr<IWaxIterator> lines(wax->NewWaxIterator());
    if (!lines) throw TBError(__FILE__, __LINE__);
    // Measured before the line is fetched, because GetParcelTextDepth may recompose the parcel and
    // replace its lines.
    const PMReal depth = GetParcelTextDepth(parcel);
    const WaxLine* line = lines->GetFirstWaxLine(list->GetTextStart(parcel->GetParcelKey()));
    if (!line) throw TBError(__FILE__, __LINE__);
    PMReal widths = 0.0;
    for (int32 r = 0; r < line->GetRunCount(); ++r) {
        const WaxRun* run = line->GetNthRun(r);
        if (!run) throw TBError(__FILE__, __LINE__);
        widths += run->GetWidth();
    }
    // The resize below recomposes the text, so the iterator is given up first; line must not be
    // used after this point.
    lines.reset();

    // Rounded up, since a frame even a fraction too small would push its line out.
    const PMReal height = RoundUp(depth + fTopInset + fBottomInset + fStrokeIntrusion);
    // A line without width would shrink the frame to its insets and stroke, so the width is left
    // alone and the height alone is set.
    if (widths == 0.0) {
        ResizeTextBoxVertically(height);
        return;
    }
    ResizeTextBox(RoundUp(widths + fLeftInset + fRightInset + fStrokeIntrusion), height);
}

void TBFitBoxToText::ResizeBoxToPageBottom()
{
    InterfacePtr<IPageList> pages(GetDocumentUIDRef(), IID_IPAGELIST);
    InterfacePtr<IHierarchy> hierarchy(fFrame, IID_IHIERARCHY);
    Utils<ILayoutUtils> layout;
    if (!pages || !hierarchy || !layout) throw TBError(__FILE__, __LINE__);
    const UID pageUID = layout->GetOwnerPageUID(hierarchy);
    if (!pageUID.IsValid()) throw TBError(__FILE__, __LINE__);
    const UIDRef page(fFrame.GetDataBase(), pageUID);
    InterfacePtr<IMargins> margins(page, IID_IMARGINS);
    InterfacePtr<IGeometry> pageGeometry(page, IID_IGEOMETRY);
    InterfacePtr<IGeometry> frameGeometry(fFrame, IID_IGEOMETRY);
    if (!margins || !pageGeometry || !frameGeometry) throw TBError(__FILE__, __LINE__);

    // Page and frame are both brought into pasteboard coordinates, as their inner coordinates
    // cannot be subtracted from each other.
    const PMRect pageBounds = pageGeometry->GetPathBoundingBox(InnerToPasteboardMatrix(pageGeometry));
    const PMRect frameBounds = frameGeometry->GetPathBoundingBox(InnerToPasteboardMatrix(frameGeometry));
    PMReal left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    margins->GetMargins(&left, &top, &right, &bottom);
    // From the frame's top to the bottom margin: a page ending at 792 with a margin of 36 and a
    // frame top at 500 leaves 256.
    const PMReal depth = pageBounds.Bottom() - bottom - frameBounds.Top();
    // The lowered limit stays for the later steps, so no resize takes the frame past the margin. A
    // frame that stays overset is then accepted in FitByDepth and not raised as an error.
    if (depth < fMaxHeight) fMaxHeight = depth;
    // A frame that starts at or below the bottom margin has no room to grow.
    if (depth <= 0.0) throw TBError(kTBFitPageDepthErr);
    ResizeTextBoxVertically(depth);
}

void TBFitBoxToText::ResizeBoxToPasteboardDepth() const
{
    InterfacePtr<ISpread> spread(QuerySpread());
    Utils<IGeometryFacade> geometry;
    InterfacePtr<IGeometry> frameGeometry(fFrame, IID_IGEOMETRY);
    if (!spread || !geometry || !frameGeometry) throw TBError(__FILE__, __LINE__);
    PMRect bounds =
        geometry->GetItemBounds(::GetUIDRef(spread), Transform::PasteboardCoordinates(), Geometry::kOuterStrokeBounds);
    // ResizeTextBox takes sizes in the frame's inner coordinates, so the spread's bounds are
    // converted: for a frame scaled to 200 percent, a spread height of 1000 becomes 500. A matrix
    // without an inverse, such as a scale of 0, is an error.
    PMMatrix toInner = InnerToPasteboardMatrix(frameGeometry);
    if (!toInner.Invert()) throw TBError(__FILE__, __LINE__);
    toInner.Transform(&bounds);
    ResizeTextBoxVertically(bounds.Height());
}

// Shifts the frame along the vertical axis only. Unlike the resize helpers it issues its transform
// even for a distance of 0, which Fit relies on for inline frames.
void TBFitBoxToText::MoveBoxVertically(const PMReal& distance) const
{
    Utils<IGeometryFacade> geometry;
    Utils<ITBTransformFacade> transform;
    if (!geometry || !transform) throw TBError(__FILE__, __LINE__);
    const PMRect bounds = geometry->GetItemBounds(fFrame, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
    const ErrorCode result = transform->TransformItems(
        UIDList(fFrame), Transform::PasteboardCoordinates(), Transform::TransformOrigin::At(bounds.LeftTop()),
        Transform::TransformValue::Matrix(PMMatrix(1.0, 0.0, 0.0, 1.0, 0.0, distance)), 0, kFalse);
    if (result != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        throw TBError(result);
    }
}
