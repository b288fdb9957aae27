/*
 * Turns spreads and page items into calls on a graphics port, and makes PNG files, PDF pages and
 * preview pixels from recorded ports. The public functions set up a Drawer, which walks the item
 * tree: Begin paints what lies under an item's children, End what lies over them, and text passes
 * through TextFrame, TextRuns and Stretch. Items are painted from pasteboard coordinates, so the
 * port must first be given the map from the pasteboard to the space wanted. DrawSession carries
 * the draw flags, the problems met and the caches of pictures and composed stories from one call
 * to the next.
 */
#include "drawing/LayoutDrawing.h"

#include "PlacedImageDecoder.h"

#include "base/IDFile.h"
#include "base/UnicodeUtils.h"
#include "base/WideString.h"
#include "compose/IComposeScanner.h"
#include "compose/LineComposer.h"
#include "compose/TextMetric.h"
#include "database/IDataBase.h"
#include "drawing/AGMImageRecord.h"
#include "drawing/DrawingUtils.h"
#include "drawing/GraphicsData.h"
#include "drawing/IDisplayList.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/ITextOrigin.h"
#include "drawing/PictureCalls.h"
#include "text/OversetFrames.h"
#include "layout/HierarchyWalk.h"
#include "layout/IDocument.h"
#include "layout/IDocumentLayer.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IGeometry.h"
#include "layout/IGraphicAttributes.h"
#include "layout/IGraphicStyle.h"
#include "layout/IHierarchy.h"
#include "layout/IMasterItemUtils.h"
#include "layout/IMasterPage.h"
#include "layout/IMasterPageTransform.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IObjectStyle.h"
#include "layout/IPageItemAdornmentList.h"
#include "layout/IPageItemVisibility.h"
#include "layout/IPageList.h"
#include "layout/IPathGeometry.h"
#include "layout/IQRCodeData.h"
#include "layout/ISpread.h"
#include "layout/ISpreadLayer.h"
#include "layout/ISpreadList.h"
#include "layout/ISwatch.h"
#include "layout/LayoutIDs.h"
#include "layout/PageItemAdornmentUtils.h"
#include "layout/PageItemUtils.h"
#include "layout/TransformUtils.h"
#include "links/ILink.h"
#include "links/ILinkResource.h"
#include "links/LinkUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ServiceRegistry.h"
#include "objectmodel/Utils.h"
#include "snippets/SnippetPreview.h"
#include "tables/ITableCellAttributes.h"
#include "tables/ITableColumnWidths.h"
#include "tables/ITableFrame.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/TablesIDs.h"
#include "text/IAttributeStrand.h"
#include "text/IGlobalTextAdornment.h"
#include "text/IItemStrand.h"
#include "text/ITextAttrUID.h"
#include "text/ITextModel.h"
#include "text/MissingFonts.h"
#include "text/StoryMeasure.h"
#include "text/StyleUtils.h"
#include "text/TextIDs.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <numeric>
#include <memory>
#include <set>
#include <tuple>

namespace LayoutDrawing {

namespace {

// Each character's embedding level in its paragraph, and its paragraph's own: a paragraph
// goes the way of its first letter (left to right without one), on every line of it.
struct BidiText {
    // Both vectors have one entry for each UTF-16 unit of the text, so they share the text's
    // indexes. An odd level reads right to left, an even one left to right.
    std::vector<UBiDiLevel> fLevels;
    std::vector<UBiDiLevel> fParagraphLevels;
};

// Has ICU resolve the whole text at once. If the text is empty or ICU fails, the zeros assigned at
// the start remain, which read as left to right, so callers need no error path.
BidiText ResolveBidi(const WideString& text)
{
    // A copy, because line breaks are replaced in it, one unit for one unit, which keeps the
    // indexes equal to the text's. ICU points at this string and does not copy it, so it must live
    // until ubidi_close.
    std::u16string units = text.Units();
    // A forced line break stays inside its paragraph.
    std::replace(units.begin(), units.end(), u'\n', u'\u2028');
    const auto length = static_cast<int32_t>(units.size());
    BidiText bidi;
    bidi.fLevels.assign(units.size(), 0);
    bidi.fParagraphLevels.assign(units.size(), 0);
    UErrorCode status = U_ZERO_ERROR;
    UBiDi* paragraphs = length > 0 ? ubidi_openSized(length, 0, &status) : nullptr;
    if (paragraphs) ubidi_setPara(paragraphs, units.data(), length, UBIDI_DEFAULT_LTR, nullptr, &status);
    const UBiDiLevel* levels = paragraphs && U_SUCCESS(status) ? ubidi_getLevels(paragraphs, &status) : nullptr;
    if (levels && U_SUCCESS(status)) {
        // The levels belong to the ICU object and go when it is closed, so they are copied out
        // first.
        std::copy(levels, levels + length, bidi.fLevels.begin());
        // Steps from one paragraph to the next by its limit: with paragraphs of 5 and 7 units, at
        // goes 0, 5, 12 and the loop ends. The test limit <= at stops a step that would not move
        // forward and so would repeat for ever.
        for (int32_t at = 0; at < length;) {
            int32_t first = 0, limit = 0;
            UBiDiLevel level = 0;
            ubidi_getParagraph(paragraphs, at, &first, &limit, &level, &status);
            if (U_FAILURE(status) || limit <= at) break;
            std::fill(bidi.fParagraphLevels.begin() + at, bidi.fParagraphLevels.begin() + limit, level);
            at = limit;
        }
    }
    if (paragraphs) ubidi_close(paragraphs);
    return bidi;
}

}  // namespace

// What a session keeps between calls. Stories and frames are keyed by database and UID together,
// since a UID means something only within its database. Composed hands back an entry once made
// without comparing it with the document again, so a session goes on showing a story as it was
// when first drawn.
struct DrawSession::Caches {
    struct Picture {
        std::shared_ptr<PlacedImageDecoder::Image> fImage;  // null: it could not be read
        // Kept with the null image, so that each later use of the same picture reports the same
        // reason without decoding again.
        std::string fError;
    };
    std::map<std::string, Picture> fPictures;
    // A story composed once for all the frames it runs through.
    struct ComposedStory {
        WideString fText;
        std::vector<LineComposer::Unit> fUnits;
        // Can be shorter than fText, because overset characters have no box. An index valid for
        // the text must be checked against this size before it is used here.
        K2Vector<PMRect> fBoxes;  // from index 0, up to the first character no column shows
        K2Vector<IFrameListCompanion::FrameTextRange> fFrames;  // what each frame of the thread shows
        // Every frame's lines in text order: only for text adornments, so made when first asked.
        bool fLinesKnown = false;
        K2Vector<IFrameListCompanion::ComposedLine> fLines;
        // The tables anchored in the story, by anchor index, with their composed rows.
        std::map<int32, std::pair<UID, K2Vector<IFrameListCompanion::ComposedRow>>> fTables;
        // The inline items anchored in the story, by anchor index.
        std::map<int32, UID> fInlines;
        BidiText fBidi;
    };
    std::map<std::pair<IDataBase*, uint32>, ComposedStory> fStories;
    // Per text frame: the characters no font has that it showed, and its problem naming them.
    struct Missing {
        std::u32string fCharacters;
        std::map<char32_t, std::vector<std::string>> fOrigins;  // the placed text each came from
        // An index into the session's fProblems. Problems must therefore keep their places once
        // added, as a later character rewrites the text found at this index.
        size_t fProblem = 0;
    };
    std::map<std::pair<IDataBase*, uint32>, Missing> fMissing;
    // Per story, once a character of it is missing: the stretches plug-ins placed in it.
    std::map<std::pair<IDataBase*, uint32>, std::vector<ITextOrigin::Stretch>> fOrigins;
};

DrawSession::DrawSession() : fCaches(std::make_unique<Caches>()) {}
// Defined after Caches, because the unique_ptr can only delete a complete type.
DrawSession::~DrawSession() = default;

void DrawSession::AddProblem(UID item, std::string text)
{
    fProblems.push_back(Problem{item, std::move(text)});
}

void DrawSession::AddMissingCharacters(const UIDRef& frame, std::u32string_view characters,
                                       const std::vector<std::string>& origins)
{
    if (characters.empty()) return;
    // One entry for each frame gives one problem for each frame, however many runs report to it.
    // `first` is true only for the call that makes the entry, and decides below between adding a
    // problem and rewriting the one already there.
    auto [known, first] = fCaches->fMissing.try_emplace(std::make_pair(frame.GetDataBase(), frame.GetUID().Get()));
    Caches::Missing& missing = known->second;
    bool changed = first;
    for (size_t i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        if (missing.fCharacters.find(c) == std::u32string::npos) {
            missing.fCharacters.push_back(c);
            changed = true;
        }
        // The origins may be fewer than the characters, and an empty name stands for the story's
        // own text; in both cases the character is listed without a source.
        if (i >= origins.size() || origins[i].empty()) continue;
        std::vector<std::string>& from = missing.fOrigins[c];
        if (std::find(from.begin(), from.end(), origins[i]) != from.end()) continue;
        from.push_back(origins[i]);
        changed = true;
    }
    // Runs of the same frame often report the same characters again. With nothing new the message
    // would come out the same, so it is not built a second time.
    if (!changed) return;
    std::string document;
    if (InterfacePtr<IDocument> named(frame.GetDataBase(), frame.GetDataBase()->GetRootUID(), IID_IDOCUMENT); named)
        document = "\"" + named->GetName().GetUTF8String() + "\", ";
    std::string named;
    std::string why;
    const PictureCalls* pictures = PictureLibrary::Get(why);
    if (!pictures) return;
    // Builds the list from everything known of the frame, not from this call alone. A character
    // with the sources X and Y reads as its description followed by " in X and Y", and characters
    // are parted by commas.
    for (char32_t c : missing.fCharacters) {
        named += (named.empty() ? "" : ", ") + pictures->fDescribe(std::u32string(1, c));
        const auto from = missing.fOrigins.find(c);
        for (size_t i = 0; from != missing.fOrigins.end() && i < from->second.size(); ++i)
            named += (i == 0 ? " in " : " and ") + from->second[i];
    }
    std::string text = document + OversetFrames::NameFrame(frame) +
                       " shows characters that no installed font has, drawn as boxes: " + named;
    if (first) {
        missing.fProblem = fProblems.size();
        AddProblem(frame.GetUID(), std::move(text));
    } else {
        // Replaced in place, so the frame keeps one problem, which names all the characters found
        // so far.
        fProblems[missing.fProblem].fText = std::move(text);
    }
}

const std::vector<ITextOrigin::Stretch>& DrawSession::GetOrigins(ITextModel* story)
{
    const UIDRef ref = story->GetUIDRef();
    // The empty entry is made before the providers are asked, so a story without any stretches is
    // remembered as well and they are asked once for each story. A map does not move its elements,
    // so the returned reference survives later insertions.
    auto [known, first] = fCaches->fOrigins.try_emplace(std::make_pair(ref.GetDataBase(), ref.GetUID().Get()));
    if (!first) return known->second;
    ServiceRegistry& registry = ServiceRegistry::Get();
    for (int32 i = 0; i < registry.GetServiceProviderCount(kTextOriginService); ++i) {
        InterfacePtr<IK2ServiceProvider> provider(registry.QueryNthServiceProvider(kTextOriginService, i));
        InterfacePtr<ITextOrigin> origin(provider, IID_ITEXTORIGIN);
        if (origin) origin->GetOrigins(story, known->second);
    }
    return known->second;
}

namespace {

// Used where a cell has no readable value of its own. A written 0 is a value and replaces the
// default, as CellValue shows.
constexpr double kDefaultCellInset = 4.0;
constexpr double kDefaultCellStroke = 1.0;

// Components run from 0 to 1. The default is black, which text and QR codes fall back to when
// SwatchColour finds no colour.
struct RGB {
    double fRed = 0, fGreen = 0, fBlue = 0;
};

// The swatch's colour on screen, its tint mixed with white; false for no swatch or "None".
bool SwatchColour(IDataBase* db, UID uid, RGB& colour)
{
    InterfacePtr<ISwatch> swatch(db, uid, IID_ISWATCH);
    // On this return the caller's colour is left as it was, so the caller decides whether no
    // swatch means no paint or black.
    if (!swatch || swatch->GetName() == PMString("None", PMString::kDontTranslateDuringCall)) return false;
    const ISwatch::Color color = swatch->GetColor();
    double rgb[3];
    // CMYK values are percentages, those of other models run to 255. Cyan 100 with black 50 gives
    // k = 0.5 and so 0, 0.5, 0.5; a tint of 50 then lightens that to 0.5, 0.75, 0.75.
    if (color.fModel == ISwatch::kCMYK) {
        const double k = 1.0 - color.fValues[3] / 100.0;
        for (int i = 0; i < 3; ++i) rgb[i] = (1.0 - color.fValues[i] / 100.0) * k;
    } else {
        for (int i = 0; i < 3; ++i) rgb[i] = color.fValues[i] / 255.0;
    }
    const double tint = std::clamp(swatch->GetTint() / 100.0, 0.0, 1.0);
    for (double& value : rgb) value = 1.0 - tint * (1.0 - std::clamp(value, 0.0, 1.0));
    colour = RGB{rgb[0], rgb[1], rgb[2]};
    return true;
}

void SetColour(IGraphicsPort* port, const RGB& colour)
{
    port->setrgbcolor(colour.fRed, colour.fGreen, colour.fBlue);
}

// An item without the visibility interface counts as visible.
bool IsHidden(const UIDRef& item)
{
    InterfacePtr<IPageItemVisibility> visibility(item, IID_IPAGEITEMVISIBILITY);
    return visibility && visibility->IsHidden();
}

// The characters a reader sees; markers, anchors and breaks show nothing.
bool Shows(textchar c)
{
    // A space passes all these tests, so that it can stay inside a stretch of text. Callers that
    // look for ink test for it themselves.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
    if (c == 0xFEFF || c == 0xFFFC || c == 0xFFFD || c == 0x00AD) return false;
    if ((c >= 0x200B && c <= 0x200F) || c == 0x2028 || c == 0x2029) return false;
    // A surrogate shows, with its pair: characters beyond the first plane are characters too.
    if (c >= 0xE000 && c <= 0xF8FF) return false;
    return true;
}

// Paints into one port for one session. Its members also hold the text frame being drawn and the
// adornments active for it; drawing a nested item overwrites these, so they can't be relied on
// after a call to Item. TextInkBounds is the one entry that may be used with a null port.
class Drawer {
public:
    Drawer(IGraphicsPort* port, DrawSession& session) : fPort(port), fSession(session) {}

    void Spread(const UIDRef& spread)
    {
        IDataBase* db = spread.GetDataBase();
        InterfacePtr<IHierarchy> hierarchy(spread, IID_IHIERARCHY);
        InterfacePtr<ISpread> pages(spread, IID_ISPREAD);
        // Items place themselves on the pasteboard, where later spreads lie further down;
        // pictures are of the spread's own space, the one its pages' bounds are given in.
        fPort->gsave();
        // Inverse, because Item paints from pasteboard coordinates: the spread's own offset on the
        // pasteboard is taken away again, and its pages land where GetSpreadPagesBounds says they
        // are.
        if (hierarchy) fPort->concat(InnerToPasteboardMatrix(hierarchy).Inverse());
        // The master items of each page stand behind the page's own items.
        for (int32 p = 0; pages && p < pages->GetNumPages(); ++p) MasterItems(UIDRef(db, pages->GetNthPageUID(p)));
        for (int32 i = 0; hierarchy && i < hierarchy->GetChildCount(); ++i) Item(UIDRef(db, hierarchy->GetChildUID(i)));
        fPort->grestore();
    }

    // The item and what it holds, each item once however the stored tree loops or lists it:
    // a spline's and a text frame's children are drawn inside their clip and space.
    void Item(const UIDRef& top)
    {
        // Begin looks up the item's class through the database without a test, so a reference
        // without one has to stop here.
        if (!top.GetDataBase()) return;
        // Begin paints an item when it is first met and says whether to go down to its children;
        // End follows them. Where Begin returns false it has already done what ending the item
        // needs. A later meeting of the same item paints nothing.
        HierarchyWalk::Walk(
            top,
            [&](const UIDRef& item, int32, HierarchyWalk::Met met) { return met == HierarchyWalk::kFirst && Begin(item); },
            [&](const UIDRef& item, int32) { End(item); });
    }

    // What the frame's lines cover, with what the text adornments paint over them.
    PMRect TextInkBounds(const UIDRef& frame)
    {
        PMRect bounds;
        bool found = false;
        ForEachLine(frame, [&](const TextLine& line, const LineRenderData&) {
            PMRect ink = line.GetInkBounds();
            // The draw stage is not asked here: adornments under the text and over it both widen
            // the bounds.
            for (IGlobalTextAdornment* adornment : ActiveTextAdornments(frame)) {
                if (!adornment->WantsLine(line, FrameObject(frame), nullptr)) continue;
                PMRect own = line.GetInkBounds();
                // A negative inset makes the rectangle larger: with an outset of 2, ink from 10 to
                // 50 becomes 8 to 52. The adornment then gets this as its starting value and may
                // change it.
                if (const PMReal outset = adornment->GetInkOutset(); outset > 0 && !own.IsEmpty())
                    own.Inset(-outset, -outset);
                adornment->GetInkBounds(own, line, FrameObject(frame), nullptr);
                // An adornment may paint on a line that has no ink of its own. Its rectangle is
                // then taken as it is and not united with an empty one.
                if (!own.IsEmpty()) ink = ink.IsEmpty() ? own : (ink.Union(own), ink);
            }
            if (ink.IsEmpty()) return;
            // `found` tells the first inked line from the later ones, so the default rectangle
            // never enters the union. A frame with no ink returns that default.
            bounds = found ? (bounds.Union(ink), bounds) : ink;
            found = true;
        });
        return bounds;
    }

private:
    // Where page-item and text adornments are drawn, in their draw order: behind an item
    // (kBeforeItem), over its content before its stroke (kAfterContent), over the whole
    // item (kAfterItem), and over each composed line of text (DrawTextAdornments).
    enum AdornmentStage { kBeforeItem, kAfterContent, kAfterItem };

    // The adornments draw in the item's inner space; a spline's content stage comes while
    // the port is in it already. Printed pages hold only adornments that print.
    void DrawAdornments(const UIDRef& item, AdornmentStage stage, bool hiddenItem = false)
    {
        // The stage says when in the walk this is called, the order which adornments belong there;
        // the order is also handed to the adornment as it draws.
        const int32 order = stage == kBeforeItem     ? kAdornmentBeforeShape
                            : stage == kAfterContent ? kAdornmentAfterContent
                                                     : kAdornmentAfterShape;
        std::vector<InterfacePtr<IAdornmentShape>> adornments = PageItemAdornmentUtils::GetAdornments(item, order);
        InterfacePtr<IHierarchy> shape(item, IID_IHIERARCHY);
        const int32 flags = fSession.GetDrawFlags();
        // WillPrint is asked only for printed output and WillDraw only for hidden items, so on a
        // visible item on screen each adornment of this order is drawn.
        std::erase_if(adornments, [&](const InterfacePtr<IAdornmentShape>& adornment) {
            return ((flags & kDrawForPrint) && !adornment->WillPrint(shape)) ||
                   (hiddenItem && !adornment->WillDraw(shape, flags));
        });
        if (adornments.empty()) return;
        // SplineEnd calls the content stage after its first grestore, when the spline's matrix is
        // still set. Setting it here again would apply it twice.
        const bool inInnerSpace =
            stage == kAfterContent && item.GetDataBase()->GetClass(item.GetUID()) == kSplineItemBoss;
        InterfacePtr<IDrawingMode> mode(fPort, IID_IDRAWINGMODE);
        GraphicsData graphics(fPort, mode.get());
        fPort->gsave();
        if (!inInnerSpace) fPort->concat(InnerToPasteboardMatrix(shape.get()));
        for (const InterfacePtr<IAdornmentShape>& adornment : adornments)
            adornment->DrawAdornment(shape, order, &graphics, fSession.GetDrawFlags());
        fPort->grestore();
    }

    // Each adornment of the stage in turn, the lower priority first, over every line of the
    // frame's range; one that keeps to the frame is clipped to its box.
    void DrawTextAdornments(const UIDRef& frame, int32 start, int32 length, TextAdornmentStage stage)
    {
        // A copy, since the vector behind the reference is refilled by the next call to
        // ActiveTextAdornments, and the adornments of other stages are taken out of this one.
        std::vector<IGlobalTextAdornment*> adornments = ActiveTextAdornments(frame);
        std::erase_if(adornments, [&](IGlobalTextAdornment* adornment) { return adornment->GetDrawStage() != stage; });
        if (adornments.empty()) return;
        InterfacePtr<IDrawingMode> mode(fPort, IID_IDRAWINGMODE);
        GraphicsData graphics(fPort, mode.get());
        IPMUnknown* frameObject = FrameObject(frame);
        const int32 flags = fSession.GetDrawFlags();
        InterfacePtr<IGeometry> geometry(frame, IID_IGEOMETRY);
        // Lines and character boxes are in pasteboard coordinates, so the frame's box is brought
        // there too before it serves as a clip.
        const PMRect box =
            InnerToPasteboardMatrix(frameObject).Transform(geometry ? geometry->GetPathBoundingBox() : PMRect());
        for (IGlobalTextAdornment* adornment : adornments) {
            // Saved for each adornment, so that a clip or a colour set for one does not reach the
            // next.
            fPort->gsave();
            if (geometry && !adornment->DrawsBeyondFrame()) {
                fPort->newpath();
                fPort->rectpath(box.Left(), box.Top(), box.Width(), box.Height());
                fPort->clip();
            }
            adornment->BeginFrame(&graphics, flags, frameObject);
            ForEachLine(frame, [&](const TextLine& line, const LineRenderData& render) {
                // Keeps the lines that overlap [start, start + length). For start 10 and length 5,
                // a line over 5 to 9 and one from 15 on are passed by, while one that starts at 14
                // is drawn.
                if (line.GetTextStart() + line.GetCharCount() <= start || line.GetTextStart() >= start + length) return;
                if (adornment->WantsLine(line, frameObject, nullptr))
                    adornment->Draw(&graphics, flags, &line, frameObject, &render);
            });
            // BeginFrame and EndFrame come in pairs even when no line was wanted, so an adornment
            // can set something up in the one and finish it in the other.
            adornment->EndFrame(&graphics, flags, frameObject);
            fPort->grestore();
        }
    }

    // The member keeps the reference, so the plain pointer stays good until the next call replaces
    // it. A caller that needs it for longer must hold its own.
    IPMUnknown* FrameObject(const UIDRef& frame)
    {
        fFrameObject = InterfacePtr<IHierarchy>(frame, IID_IHIERARCHY);
        return fFrameObject.get();
    }

    // The providers of the service, by priority (then as registered), that say they draw in
    // this pass for the frame's document.
    const std::vector<IGlobalTextAdornment*>& ActiveTextAdornments(const UIDRef& frame)
    {
        // The providers are collected and sorted once for each Drawer. The stable sort keeps those
        // of equal priority in the order they were registered.
        if (!fTextAdornmentsKnown) {
            fTextAdornmentsKnown = true;
            ServiceRegistry& registry = ServiceRegistry::Get();
            for (int32 i = 0; i < registry.GetServiceProviderCount(kGlobalTextAdornmentService); ++i) {
                InterfacePtr<IK2ServiceProvider> provider(
                    registry.QueryNthServiceProvider(kGlobalTextAdornmentService, i));
                InterfacePtr<IGlobalTextAdornment> adornment(provider, IID_IGLOBALTEXTADORNMENT);
                if (adornment) fTextAdornments.push_back(std::move(adornment));
            }
            std::stable_sort(fTextAdornments.begin(), fTextAdornments.end(),
                             [](const auto& a, const auto& b) { return a->GetDrawPriority() < b->GetDrawPriority(); });
        }
        // Which adornments are active depends on the frame, so this list is made again at each
        // call. The pointers are owned by fTextAdornments, which does not change after it was
        // first filled.
        fActive.clear();
        for (const InterfacePtr<IGlobalTextAdornment>& adornment : fTextAdornments)
            if (adornment->IsActive(FrameObject(frame), nullptr, fSession.GetDrawFlags()))
                fActive.push_back(adornment.get());
        return fActive;
    }

    // Each composed line the frame shows, with its glyphs where the composer put them.
    template <typename Visit>
    void ForEachLine(const UIDRef& frame, Visit&& visit)
    {
        InterfacePtr<IMultiColumnTextFrame> columns(frame, IID_IMULTICOLUMNTEXTFRAME);
        InterfacePtr<ITextModel> story(frame.GetDataBase(), columns ? columns->GetTextModelUID() : kInvalidUID,
                                       IID_ITEXTMODEL);
        // A frame without columns leads to no story, so past this line `columns` can be used
        // without a test.
        if (!story) return;
        DrawSession::Caches::ComposedStory& composed = const_cast<DrawSession::Caches::ComposedStory&>(Composed(story));
        if (!composed.fLinesKnown) {
            // Set before the companion is asked, so a story without one is not asked for again at
            // every frame. -1 asks for the lines of all frames, and the loop below picks out this
            // frame's.
            composed.fLinesKnown = true;
            InterfacePtr<IFrameListCompanion> companion(story, IID_IFRAMELISTCOMPANION);
            if (companion) composed.fLines = companion->GetComposedLines(-1);
        }
        // The index of the last character of the primary thread, as the span counts that character
        // too.
        const int32 storyEnd = story->GetPrimaryStoryThreadSpan() - 1;
        const int32 frameIndex = columns->GetFrameIndex();
        const int32 boxCount = static_cast<int32>(composed.fBoxes.size());
        for (const IFrameListCompanion::ComposedLine& line : composed.fLines) {
            if (line.fFrameIndex != frameIndex) continue;
            std::vector<LineRenderData::Glyph> glyphs;
            PMRect ink;
            bool inked = false;
            // Stops where the boxes end, so a line that runs on into text without boxes gives
            // glyphs for its first part only.
            for (int32 k = 0; k < line.fSpan && line.fStart + k < boxCount; ++k) {
                const int32 at = line.fStart + k;
                const textchar c = composed.fText[at];
                // Only the first half of a surrogate pair gives a glyph. At k = 0 there is no
                // first half on this line, so the unit is kept.
                if (c >= 0xDC00 && c <= 0xDFFF && k > 0) continue;  // the second half of a pair
                const PMRect& box = composed.fBoxes[static_cast<size_t>(at)];
                // The offset counts from the line's left edge: a box at 130 on a line whose bounds
                // start at 100 gets an x of 30.
                glyphs.push_back(
                    {k, PMMatrix(1, 0, 0, 1, box.Left() - line.fBounds.Left(), 0), box.Width(), box.Height()});
                // Spaces and unseen characters get a glyph but add no ink, so trailing spaces do
                // not widen the ink bounds.
                if (!Shows(c) || c == ' ') continue;
                ink = inked ? (ink.Union(box), ink) : box;
                inked = true;
            }
            const TextLine text(story->GetUIDRef(), frame, line.fStart, line.fSpan, line.fBounds, ink, storyEnd);
            visit(text, LineRenderData(std::move(glyphs)));
        }
    }

    // What the item draws before its children; whether they are drawn, and End after them.
    bool Begin(const UIDRef& item)
    {
        IDataBase* db = item.GetDataBase();
        const ClassID cls = db->GetClass(item.GetUID());
        if (cls == kSpreadLayerBoss) {
            InterfacePtr<ISpreadLayer> layer(item, IID_ISPREADLAYER);
            InterfacePtr<IDocumentLayer> shown(db, layer ? layer->GetDocLayerUID() : kInvalidUID, IID_IDOCUMENTLAYER);
            // The pages layer is let through whatever its own visibility says. The document layer
            // a spread layer belongs to can hide it in any case.
            if ((layer && !layer->IsPagesLayer() && !layer->IsVisible()) || (shown && !shown->IsVisible()))
                return false;
        }
        // A page paints nothing here and its children are not walked; WriteSpreadPNGs paints the
        // white of the pages itself.
        if (cls == kPageBoss) return false;
        if (IsHidden(item)) {
            // Only adornments that draw for hidden items: the item and its children stay out.
            for (AdornmentStage stage : {kBeforeItem, kAfterContent, kAfterItem}) DrawAdornments(item, stage, true);
            return false;
        }
        // Comes before the fill or content of each kind of item, so that these adornments lie
        // behind it.
        DrawAdornments(item, kBeforeItem);
        if (cls == kSplineItemBoss) {
            SplineBegin(item);
        } else if (cls == kImageItemBoss || cls == kQRCodeItemBoss) {
            if (cls == kImageItemBoss)
                Image(item);
            else
                QRCode(item);
            // Returning false keeps the walk from calling End, so it is called here and the
            // adornments over the content are still drawn.
            End(item);
            return false;
        } else if (cls == kMultiColumnItemBoss) {
            TextFrame(item);
        }
        return true;
    }

    void End(const UIDRef& item)
    {
        const ClassID cls = item.GetDataBase()->GetClass(item.GetUID());
        // A spline draws these itself, before its stroke.
        if (cls == kSplineItemBoss)
            SplineEnd(item);
        else
            DrawAdornments(item, kAfterContent);
        // Last of all, after SplineEnd has painted the stroke and restored the port, so these
        // adornments lie over the stroke and outside the spline's clip.
        DrawAdornments(item, kAfterItem);
    }

    void MasterItems(const UIDRef& page)
    {
        Utils<IMasterItemUtils> masters;
        InterfacePtr<IMasterPageTransform> transform(page, IID_IMASTERPAGETRANSFORM);
        InterfacePtr<IMasterPage> master(page, IID_IMASTERPAGE);
        if (!masters || !master) return;
        const UIDList items = masters->GetMasterItems(page, kFalse);
        // Left before the gsave, so a page without master items records nothing.
        if (items.IsEmpty()) return;
        InterfacePtr<IHierarchy> masterSpread(page.GetDataBase(), master->GetMasterSpreadUID(), IID_IHIERARCHY);
        fPort->gsave();
        // Master spread space onto the page's spread, as the spread's own items are drawn.
        if (transform) fPort->concat(transform->GetMasterToPageMatrix());
        // An item's pasteboard coordinates go through this matrix first, into the master spread's
        // space, and then through the transform set above. The order of the two concats therefore
        // matters.
        if (masterSpread) fPort->concat(InnerToPasteboardMatrix(masterSpread).Inverse());
        for (int32 i = 0; i < items.Length(); ++i) Item(items.GetRef(i));
        fPort->grestore();
    }

    // The spline's shape in its inner space, as the current path.
    void ShapePath(const UIDRef& spline, const PMRect& box)
    {
        InterfacePtr<IPathGeometry> path(spline, IID_IPATHGEOMETRY);
        // Without path geometry the shape is a rectangle. The other cases are reached only with a
        // path, which is why the polygon case can use it without a test.
        const IPathGeometry::PathKind kind = path ? path->GetPathKind() : IPathGeometry::kRectangle;
        const double left = ToDouble(box.Left()), top = ToDouble(box.Top());
        const double right = ToDouble(box.Right()), bottom = ToDouble(box.Bottom());
        const double cx = (left + right) / 2, cy = (top + bottom) / 2, rx = (right - left) / 2, ry = (bottom - top) / 2;
        // Only builds the path. SplineBegin fills it and Stroke strokes it, each with its own box,
        // so the outline can be moved in or out without touching the fill.
        fPort->newpath();
        switch (kind) {
            case IPathGeometry::kOval: {
                // Four quarter arcs, each a cubic with the usual 0.5523 handle.
                constexpr double k = 0.5522847498;
                fPort->moveto(right, cy);
                fPort->curveto(right, cy + k * ry, cx + k * rx, bottom, cx, bottom);
                fPort->curveto(cx - k * rx, bottom, left, cy + k * ry, left, cy);
                fPort->curveto(left, cy - k * ry, cx - k * rx, top, cx, top);
                fPort->curveto(cx + k * rx, top, right, cy - k * ry, right, cy);
                fPort->closepath();
                break;
            }
            // A line runs from the box's top left to its bottom right and stays open; closing it
            // would add a second segment back to the start.
            case IPathGeometry::kLine:
                fPort->moveto(left, top);
                fPort->lineto(right, bottom);
                break;
            case IPathGeometry::kTriangle:
                fPort->moveto(cx, top);
                fPort->lineto(right, bottom);
                fPort->lineto(left, bottom);
                fPort->closepath();
                break;
            case IPathGeometry::kPolygon: {
                // Fewer than three sides would enclose no area, so 0, 1 and 2 are drawn as a
                // triangle.
                const int32 sides = std::max<int32>(3, path->GetPolygonSides());
                for (int32 s = 0; s < sides; ++s) {
                    // Starts at the top, since y grows downwards and -90 degrees points up. Four
                    // sides in a box of 100 by 100 give (50, 0), (100, 50), (50, 100) and (0, 50);
                    // a box that is not square stretches the shape with it.
                    const double angle = -M_PI / 2 + 2 * M_PI * s / sides;
                    const double x = cx + rx * std::cos(angle), y = cy + ry * std::sin(angle);
                    if (s == 0)
                        fPort->moveto(x, y);
                    else
                        fPort->lineto(x, y);
                }
                fPort->closepath();
                break;
            }
            default:
                fPort->rectpath(left, top, right - left, bottom - top);
                break;
        }
    }

    // The spline's fill, then the clip its content is drawn in; SplineEnd after the content.
    void SplineBegin(const UIDRef& spline)
    {
        IDataBase* db = spline.GetDataBase();
        const PMRect box = SplineBox(spline);
        // The first of two saved states: this one holds the spline's inner space and is restored
        // at the end of SplineEnd, after the stroke. The second, below, holds the clip and is
        // restored first.
        fPort->gsave();
        fPort->concat(InnerToPasteboardMatrix(InterfacePtr<IHierarchy>(spline, IID_IHIERARCHY).get()));
        InterfacePtr<IPageItemAppearance> appearance(spline, IID_IPAGEITEMAPPEARANCE);
        RGB fill;
        // A line has no inside to fill, and a missing or "None" swatch leaves the frame open to
        // what lies behind it.
        if (!IsLine(spline) && appearance && SwatchColour(db, appearance->GetFillSwatch(), fill)) {
            SetColour(fPort, fill);
            ShapePath(spline, box);
            fPort->fill();
        }
        // The content (an image, a text frame) shows only inside its frame.
        fPort->gsave();
        // The clip is the bounding box, set while the port is still in inner space. A line's box
        // can have no width or height, and clipping to it would hide the content, so a line sets
        // none.
        if (!IsLine(spline)) {
            fPort->rectpath(box.Left(), box.Top(), box.Width(), box.Height());
            fPort->clip();
        }
        // Undoes the spline's matrix but keeps the clip, because the children set their own matrix
        // from pasteboard coordinates.
        fPort->concat(InnerToPasteboardMatrix(InterfacePtr<IHierarchy>(spline, IID_IHIERARCHY).get()).Inverse());
    }

    void SplineEnd(const UIDRef& spline)
    {
        // Drops the content's clip and goes back to the spline's inner space. Without this the
        // outer half of a centred stroke would be cut off at the box.
        fPort->grestore();
        DrawAdornments(spline, kAfterContent);
        Stroke(spline, SplineBox(spline));
        fPort->grestore();
    }

    static PMRect SplineBox(const UIDRef& spline)
    {
        InterfacePtr<IGeometry> geometry(spline, IID_IGEOMETRY);
        // In the spline's inner space; an item without geometry gets a default rectangle.
        return geometry ? geometry->GetPathBoundingBox() : PMRect();
    }

    static bool IsLine(const UIDRef& spline)
    {
        InterfacePtr<IPathGeometry> path(spline, IID_IPATHGEOMETRY);
        return path && path->GetPathKind() == IPathGeometry::kLine;
    }

    void Stroke(const UIDRef& spline, const PMRect& box)
    {
        InterfacePtr<IGraphicStyle> style(spline, IID_IGRAPHICSTYLE);
        const double weight = style ? ToDouble(style->GetStrokeWeight()) : 0.0;
        // Written this way round so that a weight that is not a number leaves here as well as zero
        // and negative ones.
        if (!(weight > 0)) return;
        RGB colour;
        UID swatch;
        InterfacePtr<IGraphicAttributes> attributes(spline, IID_IGRAPHICATTRIBUTES);
        // With no stroke swatch set at all the stroke keeps the default black. With one set that
        // is missing or "None", nothing is stroked.
        if (attributes && attributes->GetUID(kStrokeSwatchAttrBoss, swatch) &&
            !SwatchColour(spline.GetDataBase(), swatch, colour))
            return;
        // Inside or outside the path: the path moved in or out by half the weight.
        PMRect edge = box;
        const double half = weight / 2;
        // With a weight of 2 on a box from 0 to 100, inside moves the path to 1 and 99, so the
        // stroke covers 0 to 2 and 98 to 100. Outside moves it to -1 and 101; other alignments
        // leave it on the path.
        if (style->GetStrokeAlignment() == IGraphicStyle::kStrokeInside) edge.Inset(half, half);
        if (style->GetStrokeAlignment() == IGraphicStyle::kStrokeOutside) edge.Inset(-half, -half);
        SetColour(fPort, colour);
        fPort->setlinewidth(weight);
        ShapePath(spline, edge);
        fPort->stroke();
    }

    // The bytes of the image's link: kept in the document, or read from its file.
    static bool ImageBytes(const UIDRef& image, std::string& key, std::vector<uint8>& bytes, std::string& error)
    {
        // Gives both the bytes and the key Picture stores the decoded image under. On failure the
        // error finishes the sentence Image starts with "is drawn as a placeholder", so it has to
        // read on from there.
        IDataBase* db = image.GetDataBase();
        InterfacePtr<ILink> link(db, LinkUtils::GetLinkOf(image), IID_ILINK);
        InterfacePtr<ILinkResource> resource(db, link ? link->GetResource() : kInvalidUID, IID_ILINKRESOURCE);
        if (!resource) {
            error = "it has no link";
            return false;
        }
        if (resource->IsEmbedded()) {
            // The UID of the resource is unique only within its database, so the key includes the
            // database's address as well.
            key = "embedded " + std::to_string(reinterpret_cast<uintptr_t>(db)) + " " +
                  std::to_string(link->GetResource().Get());
            bytes = resource->GetEmbeddedData();
            return true;
        }
        IDFile file;
        if (!resource->GetURI().ToFile(file)) {
            error = "its link " + resource->GetURI().GetURI() + " names no file";
            return false;
        }
        // The stamped size is part of the key, so a link stamped with another size is decoded
        // afresh and not answered with the older picture.
        key = "file " + file.GetPath().string() + " " + std::to_string(resource->GetStampSize());
        std::ifstream in(file.GetPath(), std::ios::binary);
        if (!in) {
            error = "its file " + file.GetPath().string() + " cannot be read";
            return false;
        }
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    }

    // Returns null with the reason in `error`. Images that share a link's key share one decoded
    // picture, held by the session and by whoever is drawing it.
    std::shared_ptr<PlacedImageDecoder::Image> Picture(const UIDRef& image, std::string& error)
    {
        std::string key;
        std::vector<uint8> bytes;
        // Comes before the cache is looked at, because it also makes the key. A failure here has
        // nothing to be stored under and is found anew each time.
        if (!ImageBytes(image, key, bytes, error)) return nullptr;
        auto& pictures = fSession.GetCaches().fPictures;
        if (auto known = pictures.find(key); known != pictures.end()) {
            error = known->second.fError;
            return known->second.fImage;
        }
        auto decoded = std::make_shared<PlacedImageDecoder::Image>();
        if (!PlacedImageDecoder::Decode(bytes, fSession.GetImageResolution(), *decoded, error)) decoded.reset();
        // Failures are stored too, with a null image, so a picture that cannot be decoded is tried
        // once and then answered from here.
        pictures[key] = {decoded, error};
        return decoded;
    }

    void Image(const UIDRef& image)
    {
        InterfacePtr<IGeometry> geometry(image, IID_IGEOMETRY);
        const PMRect box = geometry ? geometry->GetPathBoundingBox() : PMRect();
        std::string error;
        const std::shared_ptr<PlacedImageDecoder::Image> picture = Picture(image, error);
        fPort->gsave();
        fPort->concat(InnerToPasteboardMatrix(InterfacePtr<IHierarchy>(image, IID_IHIERARCHY).get()));
        // A picture without any width or height is refused along with a missing one, since the
        // scale below divides by both.
        if (!picture || picture->fWidth <= 0 || picture->fHeight <= 0) {
            Placeholder(box);
            // Restored on this path as well, as each gsave must be matched before the method
            // returns. The problem is added on the image's own UID, so it can be found in the
            // document.
            fPort->grestore();
            fSession.AddProblem(image.GetUID(), "the image uid " + std::to_string(image.GetUID().Get()) +
                                                    " is drawn as a placeholder: " + error);
            return;
        }
        AGMImageRecord record;
        // The bounds are 16 bits wide, so a larger size is held at their highest value and does
        // not wrap round to a negative number.
        record.bounds[2] = static_cast<int16>(std::min<int32>(picture->fWidth, 32767));
        record.bounds[3] = static_cast<int16>(std::min<int32>(picture->fHeight, 32767));
        // The record points at the decoded pixels and does not own them; the session's cache keeps
        // the picture beyond this call. Each pixel takes four bytes, so a row of 400 pixels is
        // 1600 bytes long.
        record.baseAddr = picture->fRGBA.data();
        record.byteWidth = picture->fWidth * 4;
        record.bitsPerPixel = 32;
        // Points for each pixel, taken separately in both directions so that the picture fills its
        // box: 400 pixels in a width of 100 give 0.25.
        const double sx = ToDouble(box.Width()) / picture->fWidth, sy = ToDouble(box.Height()) / picture->fHeight;
        // From the box's corner, so that the display list tells where the pixels start.
        fPort->translate(box.Left(), box.Top());
        fPort->image(&record, PMMatrix(sx, 0, 0, sy, 0, 0), 0);
        fPort->grestore();
    }

    // A grey box, crossed, where content could not be drawn: seen on the page, so nobody
    // takes the gap for an empty frame.
    void Placeholder(const PMRect& box)
    {
        const double left = ToDouble(box.Left()), top = ToDouble(box.Top());
        const double width = ToDouble(box.Width()), height = ToDouble(box.Height());
        fPort->setrgbcolor(0.85, 0.85, 0.85);
        fPort->fillrect(left, top, width, height);
        fPort->setrgbcolor(0.8, 0, 0);
        fPort->setlinewidth(1);
        fPort->newpath();
        fPort->rectpath(left, top, width, height);
        fPort->moveto(left, top);
        fPort->lineto(left + width, top + height);
        fPort->moveto(left + width, top);
        fPort->lineto(left, top + height);
        fPort->stroke();
    }

    void QRCode(const UIDRef& item)
    {
        InterfacePtr<IQRCodeData> code(item, IID_IQRCODEDATA);
        InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
        // Also keeps the division below from meeting a size of zero.
        if (!code || !geometry || code->GetSize() <= 0) return;
        const PMRect box = geometry->GetPathBoundingBox();
        // Modules are square, so the shorter side decides: 21 modules in a box of 63 by 80 are 3
        // points each. The code starts at the box's top left corner, and room left over stays
        // empty.
        const double module = std::min(ToDouble(box.Width()), ToDouble(box.Height())) / code->GetSize();
        RGB colour;
        if (!SwatchColour(item.GetDataBase(), code->GetSwatch(), colour)) colour = RGB();
        fPort->gsave();
        fPort->concat(InnerToPasteboardMatrix(InterfacePtr<IHierarchy>(item, IID_IHIERARCHY).get()));
        SetColour(fPort, colour);
        for (int32 y = 0; y < code->GetSize(); ++y)
            for (int32 x = 0; x < code->GetSize(); ++x)
                if (code->GetModule(x, y))
                    fPort->fillrect(ToDouble(box.Left()) + x * module, ToDouble(box.Top()) + y * module, module,
                                    module);
        fPort->grestore();
    }

    // Measures and composes a story when it is first asked for and returns the stored result from
    // then on. Map elements do not move, so the reference stays good while nested items bring in
    // further stories.
    const DrawSession::Caches::ComposedStory& Composed(ITextModel* story)
    {
        auto& stories = fSession.GetCaches().fStories;
        const UIDRef ref = story->GetUIDRef();
        const auto key = std::make_pair(ref.GetDataBase(), ref.GetUID().Get());
        if (auto known = stories.find(key); known != stories.end()) return known->second;
        DrawSession::Caches::ComposedStory& composed = stories[key];
        const int32 span = story->GetPrimaryStoryThreadSpan();
        // Text, units and levels all cover [0, span), so one index serves the three of them. Only
        // the boxes may end sooner.
        composed.fText = story->GetText(0, span);
        composed.fUnits = MeasureStoryRange(story, 0, span);
        composed.fBidi = ResolveBidi(composed.fText);
        InterfacePtr<IFrameListCompanion> companion(story, IID_IFRAMELISTCOMPANION);
        // Without a companion the boxes and frame ranges stay empty, and TextFrame then finds no
        // range to draw.
        if (companion) companion->GetCharBounds(0, span, &composed.fBoxes);
        if (companion) composed.fFrames = companion->GetFrameTextRanges();
        InterfacePtr<IItemStrand> strand(
            static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
        OwnedItemDataList items;
        if (strand) strand->CollectOwnedItems(0, span, &items);
        for (const OwnedItemData& item : items) {
            // Inlines and tables are stored by their anchor's index. The maps are ordered, which
            // lets TextFrame start at the first anchor of its range and Tables stop at the first
            // one beyond it.
            if (ref.GetDataBase()->GetClass(item.fUID) == kInlineBoss) composed.fInlines[item.fAt] = item.fUID;
            InterfacePtr<ITableFrame> table(ref.GetDataBase(), item.fUID, IID_ITABLEFRAME);
            if (!table || !companion) continue;
            composed.fTables[item.fAt] = {table->GetTableUID(), companion->GetComposedRows(item.fAt)};
        }
        return composed;
    }

    // The face text is set in, "Family Style", as the drawing's fonts are named, by its number
    // among the faces met (runs compare numbers, not names). It changes only where a run of
    // the character or paragraph strand ends (a style is applied through them too): asked once
    // per such run, not once per character.
    class FontRuns {
    public:
        explicit FontRuns(ITextModel* story)
            : fScanner(story, IID_ICOMPOSESCANNER),
              fCharacters(static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND))),
              fParagraphs(static_cast<IAttributeStrand*>(story->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND)))
        {
        }

        size_t At(int32 at)
        {
            // The range starts out empty, so the first call never ends here.
            if (at >= fStart && at < fEnd) return fFont;
            PMString family;
            PMString style;
            const std::string font = fScanner && fScanner->GetFontAt(at, family, style)
                                         ? family.GetUTF8String() + " " + style.GetUTF8String()
                                         : std::string();
            // Equal names get equal numbers even when they come from different runs, so text is
            // not split where a style changes but the face does not. An unknown face is the empty
            // name and has its own number.
            fFont = static_cast<size_t>(std::find(fNames.begin(), fNames.end(), font) - fNames.begin());
            if (fFont == fNames.size()) fNames.push_back(font);
            int32 length = fCharacters ? fCharacters->GetRunLength(at) : 1;
            // The face can change at the end of either strand's run, so the shorter length counts:
            // from 10, with lengths of 20 and 5, the answer holds up to 15.
            if (fParagraphs) length = std::min(length, fParagraphs->GetRunLength(at));
            fStart = at;
            // At least one character, so the range just looked up always covers the index that was
            // asked for.
            fEnd = at + std::max<int32>(length, 1);
            return fFont;
        }
        const std::string& Name(size_t font) const { return fNames[font]; }

    private:
        InterfacePtr<IComposeScanner> fScanner;
        InterfacePtr<IAttributeStrand> fCharacters;
        InterfacePtr<IAttributeStrand> fParagraphs;
        int32 fStart = 0;
        int32 fEnd = 0;
        size_t fFont = 0;
        std::vector<std::string> fNames;
    };

    // Text as stretches of one line whose characters follow each other by the metric's
    // advances, each shown as runs of one direction, size and face in the order the reader
    // sees them: a right-to-left paragraph's lines right to left, every line of it, and a
    // word of the other direction inside it left as it reads. The composer lays each line
    // out in the order of the text; a stretch keeps the room the composer gave it.
    void TextRuns(ITextModel* story, const WideString& text, int32 textOffset,
                  const std::vector<LineComposer::Unit>& units, const K2Vector<PMRect>& boxes, int32 start, int32 end,
                  const BidiText& bidi)
    {
        // One for the whole range, so the face numbers and the last run found carry over from one
        // stretch to the next.
        FontRuns fonts(story);
        int32 at = start;
        while (at < end) {
            // Indexes in this method are the story's, while text, units, boxes and levels start at
            // textOffset. It is 0 for the story's main text and the thread's start for a table
            // cell.
            const textchar c = text[at - textOffset];
            // Spaces ahead of a stretch are skipped, as they paint nothing; a space after a letter
            // stays in the stretch.
            if (!Shows(c) || c == ' ') {
                ++at;
                continue;
            }
            const PMRect& box = boxes[static_cast<size_t>(at - textOffset)];
            int32 stop = at + 1;
            for (double x = ToDouble(box.Right()); stop < end; ++stop) {
                const textchar next = text[stop - textOffset];
                const PMRect& nextBox = boxes[static_cast<size_t>(stop - textOffset)];
                // A new stretch starts at an unseen character, at another line's top, or at a gap.
                // If x is 40, a box that starts at 40.005 goes on, while one at 46, where the
                // composer left room, starts anew.
                if (!Shows(next) || nextBox.Top() != box.Top() || std::fabs(ToDouble(nextBox.Left()) - x) > 0.01) break;
                x = ToDouble(nextBox.Right());
            }
            Stretch(story, text, textOffset, units, boxes, at, stop, bidi, fonts);
            // `stop` is at least at + 1, so the loop always moves forward.
            at = stop;
        }
    }

    // A piece shown with one call: fStart and fEnd follow the order of the text, fLeft is where
    // its left edge stands on the line, whichever way it reads.
    struct VisualRun {
        int32 fStart = 0, fEnd = 0;  // logical, of the text
        double fLeft = 0;
        bool fRightToLeft = false;
    };

    void Stretch(ITextModel* story, const WideString& text, int32 textOffset,
                 const std::vector<LineComposer::Unit>& units, const K2Vector<PMRect>& boxes, int32 start, int32 end,
                 const BidiText& bidi, FontRuns& fonts)
    {
        const auto index = [&](int32 at) { return static_cast<size_t>(at - textOffset); };
        const int32 count = end - start;
        // Each character's size, face and colour; a space takes the size and face of the
        // letter before it. The colour changes only where a run of character attributes starts.
        InterfacePtr<IAttributeStrand> characterRuns(
            static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        // Compared as a whole to decide where a run ends. The bold flag has no other use: it only
        // starts a new run where the measured widths change from plain to bold.
        std::vector<std::tuple<double, bool, size_t, UID>> styles(static_cast<size_t>(count));
        UID colour = kInvalidUID;
        for (int32 i = 0; i < count; ++i) {
            const textchar c = text[start + i - textOffset];
            const LineComposer::Unit& unit = units[index(start + i)];
            const double size = SizeOf(unit);
            // Looking up an attribute for each character would be slow, so the colour is carried
            // along until a run starts. Without the strand the first character's colour holds for
            // the whole stretch.
            if (i == 0 || (characterRuns && characterRuns->GetRunStart(start + i) == start + i)) {
                InterfacePtr<ITextAttrUID> fill(static_cast<ITextAttrUID*>(
                    StyleUtils::QueryEffectiveAttribute(story, start + i, kTextAttrColorBoss, IID_ITEXTATTRUID)));
                colour = fill ? fill->Get() : kInvalidUID;
            }
            if (c == ' ' && i > 0) {
                styles[static_cast<size_t>(i)] = styles[static_cast<size_t>(i - 1)];
                // The colour is the space's own, since only size and face are taken over from the
                // letter before it.
                std::get<3>(styles[static_cast<size_t>(i)]) = colour;
            } else {
                styles[static_cast<size_t>(i)] =
                    std::make_tuple(size, IsBoldUnit(c, unit, size), fonts.At(start + i), colour);
            }
        }
        std::vector<UBiDiLevel> levels(static_cast<size_t>(count));
        for (int32 i = 0; i < count; ++i) levels[static_cast<size_t>(i)] = bidi.fLevels[index(start + i)];
        // One level is enough for the stretch: it lies on one line, and a line belongs to one
        // paragraph.
        const UBiDiLevel paragraph = bidi.fParagraphLevels[index(start)];
        // The spaces that end the line go the paragraph's way; in a right-to-left paragraph
        // they stand at its left, out past the line's first letter as the composer let them
        // hang past its right.
        double hanging = 0;
        // Going from the end, stops at the first character that is no space, so spaces between
        // words keep the level ICU gave them.
        for (int32 i = count - 1; i >= 0 && IsTrailingSpace(text[start + i - textOffset]); --i) {
            levels[static_cast<size_t>(i)] = paragraph;
            hanging += ToDouble(boxes[index(start + i)].Width());
        }
        std::vector<int32> visual(static_cast<size_t>(count));
        // With all levels 0 the visual order is the order of the text, which the common left to
        // right line gets without ICU.
        if (std::all_of(levels.begin(), levels.end(), [](UBiDiLevel level) { return level == 0; }))
            std::iota(visual.begin(), visual.end(), 0);
        else
            ubidi_reorderVisual(levels.data(), count, visual.data());
        std::vector<VisualRun> runs;
        // In a right to left paragraph, three letters 10 wide and then a space of 5, with the
        // first box at 100, start at 95: the space takes 95 to 100 and the letters 100 to 130,
        // where the composer put them.
        double x = ToDouble(boxes[index(start)].Left()) - ((paragraph & 1) != 0 ? hanging : 0.0);
        for (int32 v = 0; v < count; ++v) {
            // The map goes from the place on the line to the index in the text. Levels 0 0 1 1 1
            // give 0 1 4 3 2, so the last letter of the right to left word stands leftmost in it.
            const int32 i = visual[static_cast<size_t>(v)];
            const UBiDiLevel level = levels[static_cast<size_t>(i)];
            const bool rightToLeft = (level & 1) != 0;
            VisualRun* run = runs.empty() ? nullptr : &runs.back();
            // The character must be next to the run in the text as well as on the line. In a right
            // to left run the indexes fall as x grows, so it must come just before the run's
            // start.
            const bool goesOn = run && run->fRightToLeft == rightToLeft &&
                                levels[static_cast<size_t>(run->fStart - start)] == level &&
                                styles[static_cast<size_t>(run->fStart - start)] == styles[static_cast<size_t>(i)] &&
                                (rightToLeft ? i + 1 == run->fStart - start : i == run->fEnd - start);
            if (!goesOn) {
                // In the order 0 1 4 3 2 the first run grows to 0 to 2. The second starts as 4 to
                // 5 and takes 3 and 2 in at its front, ending as 2 to 5 with the left edge it was
                // given here.
                runs.push_back(VisualRun{start + i, start + i + 1, x, rightToLeft});
            } else if (rightToLeft) {
                run->fStart = start + i;
            } else {
                run->fEnd = start + i + 1;
            }
            // Widths are added up in visual order, so a character may end up at another place than
            // its own box, but the stretch as a whole keeps its width.
            x += ToDouble(boxes[index(start + i)].Width());
        }
        // Shown in the order of the text, where a reader's copy takes them from.
        std::sort(runs.begin(), runs.end(), [](const VisualRun& a, const VisualRun& b) { return a.fStart < b.fStart; });
        for (const VisualRun& run : runs) {
            int32 first = run.fStart;
            while (first < run.fEnd && text[first - textOffset] == ' ') ++first;
            // A run of nothing but spaces has no ink; skipping it also keeps it out of the search
            // for missing characters.
            if (first == run.fEnd) continue;
            const auto [size, bold, face, swatch] = styles[static_cast<size_t>(first - start)];
            const std::string& font = fonts.Name(face);
            RGB colour;
            if (!SwatchColour(story->GetUIDRef().GetDataBase(), swatch, colour)) colour = RGB();
            SetColour(fPort, colour);
            fPort->selectfont(PMString(font.c_str(), PMString::kDontTranslateDuringCall), size);
            // The baseline leaves a quarter of the size below it for descenders.
            const double baseline = ToDouble(boxes[index(run.fStart)].Bottom()) - 0.25 * size;
            const PMString shown(text.Substring(run.fStart - textOffset, run.fEnd - run.fStart));
            // Checked for each run that is shown, with the very face it is shown in, so the
            // problem names what the reader finds as boxes.
            MissingCharacters(story, text, textOffset, run.fStart, run.fEnd, font);
            if (run.fRightToLeft) fPort->setrighttoleft(kTrue);
            fPort->show(run.fLeft, baseline, shown);
            // Set back at once, because the port keeps the direction and the next run may read the
            // other way.
            if (run.fRightToLeft) fPort->setrighttoleft(kFalse);
        }
    }

    // The characters of [start, end) that neither the face `font` names nor a font it falls
    // back to has, each with the placed text it is of.
    void MissingCharacters(ITextModel* story, const WideString& text, int32 textOffset, int32 start, int32 end,
                           const std::string& font)
    {
        // Without the fonts' library nothing is known missing: a picture or PDF asked for says
        // why it cannot be made.
        std::string why;
        const PictureCalls* pictures = PictureLibrary::Get(why);
        if (!pictures) return;
        std::u32string missing;
        std::vector<std::string> origins;
        const std::u16string& units = text.Units();
        for (int32 at = start; at < end;) {
            size_t length = 1;
            // Reads a whole code point and its length in units. A surrogate pair has length 2, and
            // the step below passes both halves, so half a character is never looked up.
            const char32_t c = UnicodeUtils::CodePointAt(units, static_cast<size_t>(at - textOffset), &length);
            if (!pictures->fHasGlyph(c, font)) {
                missing.push_back(c);
                // Pushed together with the character, as AddMissingCharacters matches the two
                // lists by index.
                origins.push_back(OriginOf(story, at));
            }
            at += static_cast<int32>(length);
        }
        // Called with an empty list too, which returns at once. fTextFrame must have been set by
        // TextFrame before any text is drawn, or the problem would be put on another frame.
        fSession.AddMissingCharacters(fTextFrame, missing, origins);
    }

    // The innermost placed stretch holding the index, by name; empty for the story's own text.
    std::string OriginOf(ITextModel* story, int32 at)
    {
        std::string name;
        // The last match wins, so this relies on an outer stretch being listed ahead of those
        // inside it.
        for (const ITextOrigin::Stretch& stretch : fSession.GetOrigins(story))
            if (stretch.fStart <= at && at < stretch.fStart + stretch.fLength) name = stretch.fName.GetUTF8String();
        return name;
    }

    static bool IsTrailingSpace(textchar c)
    {
        // Goes by the Unicode direction class and not by a list of characters: an em space counts,
        // while a no-break space, which is a common separator, does not.
        const UCharDirection direction = u_charDirection(static_cast<UChar32>(c));
        return direction == U_WHITE_SPACE_NEUTRAL || direction == U_SEGMENT_SEPARATOR ||
               direction == U_BOUNDARY_NEUTRAL;
    }

    // The size the unit's text is set in; a unit measured without one has the automatic leading.
    static double SizeOf(const LineComposer::Unit& unit)
    {
        // With a leading factor of 1.2, a unit 14.4 high and without a size counts as 12.
        return unit.fPointSize > 0.0 ? unit.fPointSize : unit.fHeight / TextMetric::kAutoLeadingFactor;
    }

    static bool IsBoldUnit(textchar c, const LineComposer::Unit& unit, double size)
    {
        const double plain = TextMetric::CharWidth(c, size, 100.0, false);
        // A unit carries no mark for bold here, so it is told by its width: it must equal the bold
        // advance and differ from the plain one. A character whose two advances are equal counts
        // as plain.
        return plain > 0 && std::fabs(unit.fWidth - TextMetric::CharWidth(c, size, 100.0, true)) < 1e-6 &&
               std::fabs(unit.fWidth - plain) > 1e-6;
    }

    void TextFrame(const UIDRef& frame)
    {
        // Named by its graphic frame, the page item a user selects.
        InterfacePtr<IHierarchy> columnsItem(frame, IID_IHIERARCHY);
        InterfacePtr<IHierarchy> graphicFrame(columnsItem ? columnsItem->QueryParent() : nullptr);
        // MissingCharacters reports to this reference, so it is set before any text or table of
        // the frame is drawn. The frame itself serves where it has no parent.
        fTextFrame = graphicFrame ? ::GetUIDRef(graphicFrame.get()) : frame;
        InterfacePtr<IMultiColumnTextFrame> columns(frame, IID_IMULTICOLUMNTEXTFRAME);
        InterfacePtr<ITextModel> story(frame.GetDataBase(), columns ? columns->GetTextModelUID() : kInvalidUID,
                                       IID_ITEXTMODEL);
        if (story) {
            const DrawSession::Caches::ComposedStory& composed = Composed(story);
            // From the story's one composition: asking the frame would compose the whole
            // thread again for each of its frames.
            const int32 index = columns->GetFrameIndex();
            // A frame beyond the companion's list gets an empty range, so neither its text nor its
            // tables and inlines are drawn.
            const bool listed = index >= 0 && index < static_cast<int32>(composed.fFrames.size());
            const int32 start = listed ? composed.fFrames[static_cast<size_t>(index)].fStart : 0;
            const int32 span = listed ? composed.fFrames[static_cast<size_t>(index)].fSpan : 0;
            // Cuts the range where the boxes end, so TextRuns never reads a box for an overset
            // character.
            const int32 end = std::min(start + span, static_cast<int32>(composed.fBoxes.size()));
            if (start >= 0 && start < end) {
                // Text adornments are drawn in two passes with the text between them, which is
                // what puts them under or over it.
                DrawTextAdornments(frame, start, end - start, kTextAdornmentUnderText);
                TextRuns(story, composed.fText, 0, composed.fUnits, composed.fBoxes, start, end, composed.fBidi);
                DrawTextAdornments(frame, start, end - start, kTextAdornmentOverText);
            }
            Tables(story, frame, start, end);
            // The column does not list its inlines: each is drawn with the frame showing its
            // anchor, where the composer put it.
            for (auto inlined = composed.fInlines.lower_bound(start);
                 inlined != composed.fInlines.end() && inlined->first < end; ++inlined)
                Item(UIDRef(frame.GetDataBase(), inlined->second));
        }
    }

    void Tables(ITextModel* story, const UIDRef& frame, int32 start, int32 end)
    {
        if (start >= end) return;
        InterfacePtr<IMultiColumnTextFrame> columns(frame, IID_IMULTICOLUMNTEXTFRAME);
        InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
        InterfacePtr<IHierarchy> spline(hierarchy ? hierarchy->QueryParent() : nullptr);
        // The rows' bounds are used in the inner space of the frame's parent, so without a parent
        // there is no matrix to place them with.
        if (!columns || !spline) return;
        const int32 frameIndex = columns->GetFrameIndex();
        // A table's rows may go on in this frame after its anchor stood in an earlier one.
        for (const auto& [at, table] : Composed(story).fTables) {
            // The tables come in the order of their anchors, so none after this one can belong to
            // the frame. Tables anchored before `start` are still looked at, for the rows that go
            // on here.
            if (at >= end) break;
            // Only the rows composed in this frame, by row number. Table uses the absence of a row
            // to tell which part of a cell lies elsewhere.
            std::map<int32, PMRect> rows;
            for (const IFrameListCompanion::ComposedRow& row : table.second)
                if (row.fFrameIndex == frameIndex) rows[row.fRow] = row.fBounds;
            InterfacePtr<ITableModel> model(story->GetUIDRef().GetDataBase(), table.first, IID_ITABLEMODEL);
            // A table that has no rows in this frame is passed by before the port is touched.
            if (rows.empty() || !model) continue;
            fPort->gsave();
            fPort->concat(InnerToPasteboardMatrix(spline));
            Table(story, model, rows);
            fPort->grestore();
        }
    }

    void Table(ITextModel* story, ITableModel* table, const std::map<int32, PMRect>& rows)
    {
        InterfacePtr<ITableColumnWidths> widths(table, IID_ITABLECOLUMNWIDTHS);
        InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
        InterfacePtr<ITableCellAttributes> attributes(table, IID_ITABLECELLATTRIBUTES);
        const int32 columnCount = table->GetTotalCols().count;
        // Left edges as running sums, with one entry more for the right edge of the last column:
        // widths of 50, 30 and 20 give 0, 50, 80, 100.
        std::vector<double> lefts(static_cast<size_t>(columnCount) + 1, 0.0);
        for (int32 c = 0; c < columnCount; ++c)
            lefts[static_cast<size_t>(c) + 1] =
                lefts[static_cast<size_t>(c)] + (widths ? ToDouble(widths->GetColumnWidth(c)) : 0.0);
        const UID tableUID = ::GetUID(table);
        for (const GridAddress& cell : table->GetCellsInArea(table->GetTotalArea())) {
            // A merged cell is drawn once, from its anchor, over its whole area; the other
            // addresses it covers are skipped.
            if (spans && !spans->IsAnchor(cell)) continue;
            const GridArea area =
                spans ? spans->GetCellArea(cell) : GridArea(cell.Row(), cell.Col(), cell.Row() + 1, cell.Col() + 1);
            // The part of the cell this frame shows: its rows composed here.
            double top = 0, bottom = 0, left = 0;
            bool found = false;
            // The bottom row is exclusive. For a cell over rows 2 to 4 of which this frame has 3
            // and 4, the top comes from row 3 and the bottom from row 4.
            for (int32 r = area.Top(); r < area.Bottom(); ++r) {
                auto row = rows.find(r);
                if (row == rows.end()) continue;
                if (!found) top = ToDouble(row->second.Top()), left = ToDouble(row->second.Left());
                bottom = ToDouble(row->second.Bottom());
                found = true;
            }
            if (!found) continue;
            // The clamp keeps an area that reaches past the table's columns within `lefts`. With
            // the edges above, a cell in column 1 runs from left + 50 to left + 80.
            const double x0 = left + lefts[static_cast<size_t>(std::clamp(area.Left(), 0, columnCount))];
            const double x1 = left + lefts[static_cast<size_t>(std::clamp(area.Right(), 0, columnCount))];
            const GridID id = table->GetGridID(cell);
            // Neighbouring cells both draw the edge they share, each with its own weight, so the
            // later one lies on top.
            CellStrokes(attributes, id, x0, top, x1, bottom);
            int32 threadStart = 0;
            const int32 span = story->GetOwnedThreadSpan(tableUID, id, &threadStart);
            // The last character of the thread is left out, so a span of 6 gives 5 characters to
            // draw, and a span of 1 is an empty cell.
            if (span > 1) CellText(story, attributes, id, threadStart, span - 1, x0, top, x1, bottom);
        }
    }

    // Reads a number stored as text. "3pt" gives 3, as reading stops at the first character that
    // does not fit; an empty text, "abc" or "inf" gives the fallback, and "0" gives 0.
    static double CellValue(ITableCellAttributes* attributes, GridID id, int32 attribute, double fallback)
    {
        if (!attributes) return fallback;
        const PMString value = attributes->Get(id, static_cast<ITableCellAttributes::eAttribute>(attribute));
        if (value.IsEmpty()) return fallback;
        char* stop = nullptr;
        const std::string text = value.GetUTF8String();
        const double number = std::strtod(text.c_str(), &stop);
        return stop != text.c_str() && std::isfinite(number) ? number : fallback;
    }

    void CellStrokes(ITableCellAttributes* attributes, GridID id, double x0, double y0, double x1, double y1)
    {
        const struct {
            ITableCellAttributes::eEdge fEdge;
            double fFromX, fFromY, fToX, fToY;
        } edges[] = {{ITableCellAttributes::kLeftEdge, x0, y0, x0, y1},
                     {ITableCellAttributes::kRightEdge, x1, y0, x1, y1},
                     {ITableCellAttributes::kTopEdge, x0, y0, x1, y0},
                     {ITableCellAttributes::kBottomEdge, x0, y1, x1, y1}};
        fPort->setrgbcolor(0, 0, 0);
        for (const auto& edge : edges) {
            const double weight = CellValue(
                attributes, id, ITableCellAttributes::StrokeAttribute(ITableCellAttributes::kStrokeWeight, edge.fEdge),
                kDefaultCellStroke);
            // A weight of 0 is how a cell turns an edge off: CellValue returns it as it is and not
            // the default.
            if (!(weight > 0)) continue;
            fPort->setlinewidth(weight);
            fPort->newpath();
            fPort->moveto(edge.fFromX, edge.fFromY);
            fPort->lineto(edge.fToX, edge.fToY);
            fPort->stroke();
        }
    }

    // The cell's text broken into lines of the cell's width inside its insets.
    void CellText(ITextModel* story, ITableCellAttributes* attributes, GridID id, int32 start, int32 length, double x0,
                  double y0, double x1, double y1)
    {
        const auto inset = [&](ITableCellAttributes::eEdge edge) {
            return CellValue(attributes, id, ITableCellAttributes::StrokeAttribute(ITableCellAttributes::kInset, edge),
                             kDefaultCellInset);
        };
        // With the default inset of 4, a cell from 0 to 100 starts its text at 4 and has a width
        // of 92 for it.
        const double left = x0 + inset(ITableCellAttributes::kLeftEdge);
        const double top = y0 + inset(ITableCellAttributes::kTopEdge);
        const double width = x1 - inset(ITableCellAttributes::kRightEdge) - left;
        const double height = y1 - inset(ITableCellAttributes::kBottomEdge) - top;
        // Insets that meet or cross leave no room to break lines in, so such a cell shows no text.
        if (!(width > 0)) return;
        const std::vector<LineComposer::Unit> units = MeasureStoryRange(story, start, length);
        // Rows are as high as the table says, not as their text: text deeper than its row
        // still shows, as it would in an overset cell's preview, rather than vanishing.
        const double depth = std::max(height, 1e6);
        const LineComposer::Result composed = LineComposer::Compose(units, {LineComposer::Column{0, width, depth}});
        // Made here, since cell text is not among the boxes the story's composition gives. They
        // are indexed from 0 like the units, and `start` goes to TextRuns as the offset that joins
        // them to the story's indexes.
        K2Vector<PMRect> boxes;
        boxes.resize(units.size());
        for (const LineComposer::Line& line : composed.fLines) {
            double x = left;
            // Boxes are laid side by side without gaps, so TextRuns takes the line as one stretch.
            // Units beyond the composed lines keep a default box.
            for (int32 at = line.fStart; at < line.fStart + line.fSpan; ++at) {
                const double advance = units[static_cast<size_t>(at)].fWidth;
                boxes[static_cast<size_t>(at)] =
                    PMRect(x, top + line.fTop, x + advance, top + line.fTop + line.fHeight);
                x += advance;
            }
        }
        const WideString text = story->GetText(start, length);
        // Ends at the first unit that found no place, as its box was never filled in. Directions
        // are resolved for the cell's text alone, so paragraphs outside the cell have no say in
        // them.
        TextRuns(story, text, start, units, boxes, start,
                 start + std::min(composed.fOversetFrom, static_cast<int32>(units.size())), ResolveBidi(text));
    }

    IGraphicsPort* fPort;
    DrawSession& fSession;
    // The text frame whose text is being drawn, its tables' included.
    UIDRef fTextFrame;
    bool fTextAdornmentsKnown = false;
    // Owns the adornments for the Drawer's lifetime; fActive only points into it.
    std::vector<InterfacePtr<IGlobalTextAdornment>> fTextAdornments;
    std::vector<IGlobalTextAdornment*> fActive;
    InterfacePtr<IHierarchy> fFrameObject;
};

// The pages' bounds as the PNG and PDF writers use them for white ground, clip and page size, so
// all of these agree.
PMRect PageBounds(const UIDRef& page)
{
    return PageItemUtils::GetPasteboardBounds(page);
}

// A page's spread: the page lies in the spread's pages layer.
UIDRef SpreadOf(const UIDRef& page)
{
    // Goes up two levels, from the page to its layer and on to the spread. If a step is missing or
    // the top is no spread, the null reference is returned, which WritePDF reports as a problem.
    InterfacePtr<IHierarchy> pageItem(page, IID_IHIERARCHY);
    InterfacePtr<IHierarchy> layer(pageItem ? pageItem->QueryParent() : nullptr);
    InterfacePtr<IHierarchy> spreadItem(layer ? layer->QueryParent() : nullptr);
    InterfacePtr<ISpread> spread(spreadItem, IID_ISPREAD);
    return spread ? ::GetUIDRef(spread) : UIDRef::gNull;
}

// Snippet previews and image exports of page items show what the items hold.
bool PaintPreview(const UIDList& items, const PMRect& bounds, double pixelsPerPoint, int32 width, int32 height,
                  std::vector<uint8>& rgb)
{
    InterfacePtr<IGraphicsPort> port(DrawingUtils::NewRecordingPort());
    if (!port) return false;
    DrawSession session;
    // Marks the drawing as a proxy, which adornments are told through the flags. The one session
    // serves all the items, so a story that runs through several of them is composed once.
    session.SetDrawFlags(kDrawProxy);
    for (int32 i = 0; i < items.Length(); ++i) DrawPageItem(items.GetRef(i), port, session);
    InterfacePtr<IDisplayList> list(port, IID_IDISPLAYLIST);
    std::string why;
    const PictureCalls* pictures = PictureLibrary::Get(why);
    // False when the picture library is missing or the rendering fails; the reason stays here and
    // is not passed on.
    return pictures && pictures->fRenderRGB(list.get(), bounds, pixelsPerPoint, width, height, rgb);
}

// Runs when the program's globals are set up, so the painter is in place before any preview is
// asked for. The variable exists only for this effect.
[[maybe_unused]] const bool gPreviewPainterSet = (SnippetPreview::SetContentPainter(&PaintPreview), true);

}  // namespace

void DrawSpread(const UIDRef& spread, IGraphicsPort* port, DrawSession& session)
{
    if (!port) return;
    // The Drawer lives for this call only; what is worth keeping for the next spread is in the
    // session.
    Drawer(port, session).Spread(spread);
}

void DrawPageItem(const UIDRef& item, IGraphicsPort* port, DrawSession& session)
{
    if (!port) return;
    // From the pasteboard into the item's spread's space, where the spread draws it.
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    // Goes from the pasteboard to the item's inner space and from there to the spread's. Concat
    // appends the second step, so the two must stay in this order. An item without hierarchy is
    // drawn with the identity.
    PMMatrix toSpread = hierarchy ? InnerToPasteboardMatrix(hierarchy).Inverse() : PMMatrix();
    if (hierarchy) toSpread.Concat(InnerToSpreadMatrix(hierarchy));
    port->gsave();
    port->concat(toSpread);
    Drawer(port, session).Item(item);
    port->grestore();
}

PMRect GetTextInkBounds(const UIDRef& frame, DrawSession& session)
{
    // The port is null, so nothing TextInkBounds reaches may draw. It composes the story through
    // the session, and a later drawing with the same session reuses that.
    return Drawer(nullptr, session).TextInkBounds(frame);
}

PMRect GetSpreadPagesBounds(const UIDRef& spread)
{
    InterfacePtr<ISpread> pages(spread, IID_ISPREAD);
    PMRect bounds;
    for (int32 p = 0; pages && p < pages->GetNumPages(); ++p) {
        const PMRect page = PageBounds(UIDRef(spread.GetDataBase(), pages->GetNthPageUID(p)));
        // The first page replaces the default rectangle and the others are united with it, so the
        // origin does not count unless a page covers it. A spread without pages gives the default.
        bounds = p == 0 ? page : (bounds.Union(page), bounds);
    }
    return bounds;
}

// In the order of the page list, which is the order WritePDF then writes them in. A document
// without the list gives an empty one.
UIDList GetAllPages(const UIDRef& document)
{
    UIDList pages(document.GetDataBase());
    InterfacePtr<IPageList> list(document, IID_IPAGELIST);
    for (int32 p = 0; list && p < list->GetPageCount(); ++p) pages.Append(list->GetNthPageUID(p));
    return pages;
}

std::vector<std::filesystem::path> WriteSpreadPNGs(const UIDRef& document, const std::filesystem::path& folder,
                                                   double pixelsPerPoint, DrawSession& session, std::string& error)
{
    // Returned on failure as well: it then names the files finished before the error, and these
    // stay on disk.
    std::vector<std::filesystem::path> written;
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) {
        error = "the folder " + folder.string() + " cannot be made: " + made.message();
        return written;
    }
    IDataBase* db = document.GetDataBase();
    MissingFonts::Tell(document);
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    for (int32 s = 0; spreads && s < spreads->GetSpreadCount(); ++s) {
        const UIDRef spread(db, spreads->GetNthSpreadUID(s));
        InterfacePtr<IGraphicsPort> port(DrawingUtils::NewRecordingPort());
        if (!port) {
            error = "no graphics port can be made";
            return written;
        }
        // A little pasteboard round the pages, so that their edges show.
        PMRect area = GetSpreadPagesBounds(spread);
        // Grows the area by 12 points on each side: pages 600 by 800 give a picture of 624 by 824
        // points.
        area.Inset(-12, -12);
        // Painted from back to front: the grey pasteboard, the white pages, then the spread. The
        // order of these calls is the order in the recording.
        port->setrgbcolor(0.8, 0.8, 0.8);
        port->fillrect(area.Left(), area.Top(), area.Width(), area.Height());
        InterfacePtr<ISpread> pages(spread, IID_ISPREAD);
        for (int32 p = 0; pages && p < pages->GetNumPages(); ++p) {
            const PMRect page = PageBounds(UIDRef(db, pages->GetNthPageUID(p)));
            port->setrgbcolor(1, 1, 1);
            port->fillrect(page.Left(), page.Top(), page.Width(), page.Height());
        }
        DrawSpread(spread, port, session);
        // Spreads are counted from 1 in the names, so the first one is "Spread 1.png".
        const std::filesystem::path file = folder / ("Spread " + std::to_string(s + 1) + ".png");
        InterfacePtr<IDisplayList> list(port, IID_IDISPLAYLIST);
        const PictureCalls* pictures = PictureLibrary::Get(error);
        // Stops at the first spread that fails, with the reason in `error`, and does not go on to
        // the next.
        if (!pictures || !pictures->fWritePNG(list.get(), area, pixelsPerPoint, file, error)) return written;
        written.push_back(file);
    }
    return written;
}

bool WritePDF(const UIDRef& document, const UIDList& pages, bool asSpreads, const std::filesystem::path& file,
              DrawSession& session, std::string& error, int32* written)
{
    // The pages are put into a list that carries the document's database, because the other
    // WritePDF takes the database from the list and passes over one that has none.
    UIDList ofDocument(document.GetDataBase());
    for (int32 i = 0; i < pages.Length(); ++i) ofDocument.Append(pages[i]);
    return WritePDF(std::vector<UIDList>{ofDocument}, asSpreads, file, session, error, written);
}

bool WritePDF(const std::vector<UIDList>& pagesOfDocuments, bool asSpreads, const std::filesystem::path& file,
              DrawSession& session, std::string& error, int32* written)
{
    // Asked for first, so a missing library leaves the session's flags and the file untouched.
    const PictureCalls* pictures = PictureLibrary::Get(error);
    if (!pictures) return false;
    // Deleted through the library's own function on every way out, the early return included.
    const std::unique_ptr<DisplayListPDFWriter, void (*)(DisplayListPDFWriter*)> writer(pictures->fNewPDFWriter(file),
                                                                                     pictures->fDeletePDFWriter);
    // Printed pages: adornments that only belong on screen stay off them.
    const int32 flags = session.GetDrawFlags();
    session.SetDrawFlags(kDrawForPrint);
    // Puts the caller's flags back when the function is left by any path, since the session may go
    // on to draw for the screen.
    struct Restore {
        DrawSession& fSession;
        int32 fFlags;
        ~Restore() { fSession.SetDrawFlags(fFlags); }
    } restore{session, flags};
    for (const UIDList& pages : pagesOfDocuments) {
        IDataBase* db = pages.GetDataBase();
        if (db) MissingFonts::Tell(UIDRef(db, db->GetRootUID()));
        // Made anew for each document, because spreads of two documents may have the same UID.
        std::set<uint32> spreadsDone;
        for (int32 i = 0; db && i < pages.Length(); ++i) {
            const UIDRef page(db, pages[i]);
            const UIDRef spreadRef = SpreadOf(page);
            if (!spreadRef.GetDataBase()) {
                session.AddProblem(page.GetUID(),
                                   "the page uid " + std::to_string(page.GetUID().Get()) + " is on no spread");
                // A page without a spread is reported and left out, and the rest of the file is
                // still written.
                continue;
            }
            // For pages 2 and 3 on one spread, page 2 writes the whole spread and page 3 is
            // skipped. Written as single pages, each entry of the list makes its own PDF page.
            if (asSpreads && !spreadsDone.insert(spreadRef.GetUID().Get()).second) continue;
            InterfacePtr<IGraphicsPort> port(DrawingUtils::NewRecordingPort());
            if (!port) {
                error = "no graphics port can be made";
                return false;
            }
            // Only the page's own area is kept: the spread's other pages are other PDF pages.
            const PMRect area = asSpreads ? GetSpreadPagesBounds(spreadRef) : PageBounds(page);
            // Set before the spread is drawn, so it bounds everything recorded after it.
            port->rectpath(area.Left(), area.Top(), area.Width(), area.Height());
            port->clip();
            DrawSpread(spreadRef, port, session);
            InterfacePtr<IDisplayList> list(port, IID_IDISPLAYLIST);
            // The recording's area is in spread space, the same as the drawing's, so a right-hand
            // page needs no matrix of its own here.
            pictures->fAddPDFPage(writer.get(), list.get(), area);
        }
    }
    // Read while the writer is still open, before it is finished. On the early returns above, the
    // caller's count is left as it was.
    if (written) *written = pictures->fPDFPageCount(writer.get());
    return pictures->fFinishPDF(writer.get(), error);
}

}  // namespace LayoutDrawing
