/*
 * Turns a document's database into plain text that tests can compare line by line. Dump runs a
 * Dumper, which writes the page structure first, then stories, tables, links, styles and other
 * lists into one stream, and adds the view's selection at the end. Text passes through EscapeText
 * so that no character breaks a line or goes unseen. Settings at their defaults are mostly left
 * out, so a line names what is special. The line shapes matter: TablesWithoutUIDs later picks
 * tables out of a dump by prefix and indentation.
 */
#include "testing/DocumentDumper.h"

#include "base/UnicodeUtils.h"
#include "database/IDataBase.h"
#include "layout/IDocumentLayer.h"
#include "layout/IGeometry.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IFrameList.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/IMargins.h"
#include "layout/IMasterItemUtils.h"
#include "layout/IMasterOverrideList.h"
#include "layout/IMasterPage.h"
#include "layout/IMasterSpread.h"
#include "layout/IMasterSpreadList.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageItemLock.h"
#include "layout/IPageItemVisibility.h"
#include "layout/IPageList.h"
#include "layout/ISection.h"
#include "layout/ISectionList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadLayer.h"
#include "layout/ISpreadList.h"
#include "layout/LayoutIDs.h"
#include "layout/PageItemUtils.h"
#include "layout/IGraphicAttributes.h"
#include "layout/IGraphicStyle.h"
#include "layout/IImageClipping.h"
#include "layout/IImageMetadata.h"
#include "layout/IImagePixelBounds.h"
#include "layout/IQRCodeData.h"
#include "layout/IPathGeometry.h"
#include "layout/ITextColumns.h"
#include "layout/ITextFrameColumn.h"
#include "layout/ITextInset.h"
#include "text/ITextFrameAutoSizing.h"
#include "text/ITextFrameVerticalJustification.h"
#include "layout/ITransform.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "selection/ISelectionManager.h"
#include "selection/ISelectionUtils.h"
#include "tables/ICellStyleAttributes.h"
#include "tables/ITableCellAttributes.h"
#include "tables/CellContentUtils.h"
#include "tables/TableStyleUtils.h"
#include "text/IStyleInfo.h"
#include "text/ITextAttributes.h"
#include "tables/ITableColumnWidths.h"
#include "tables/ITableFrame.h"
#include "tables/ITableLastBodyRow.h"
#include "tables/ITableModel.h"
#include "tables/ITableRowHeights.h"
#include "tables/ITableSpans.h"
#include "tables/ITableTextContainer.h"
#include "tables/TablesIDs.h"
#include "text/IAnchoredObjectData.h"
#include "text/IItemStrand.h"
#include "text/ConditionUtils.h"
#include "text/ICondition.h"
#include "text/IConditionList.h"
#include "text/IHiddenText.h"
#include "text/INoteData.h"
#include "text/IOwnedItem.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/AttributeBossList.h"
#include "text/IAttrReport.h"
#include "text/IAttributeStrand.h"
#include "layout/ISwatchList.h"
#include "layout/IObjectStyle.h"
#include "text/IHyperlinkObject.h"
#include "text/IIDXMLElement.h"
#include "text/IXMLReferenceData.h"
#include "text/IXMLUtils.h"
#include "text/ILanguage.h"
#include "text/ILanguageList.h"
#include "text/IHyperlinkTable.h"
#include "text/IHyperlinkUtils.h"
#include "text/IStoryList.h"
#include "text/IStoryLockData.h"
#include "text/ITextModel.h"

#include <cmath>
#include <cstdio>
#include <regex>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// Rounds to three decimals and drops the zeros at the end, so tiny differences in calculation do
// not change a dump. 12.5 becomes "12.500" and then "12.5".
std::string Number(PMReal value)
{
    double v = std::round(value.GetValue() * 1000.0) / 1000.0;
    if (v == 0.0) v = 0.0;  // no "-0"
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", v);
    std::string s(text);
    while (s.back() == '0') s.pop_back();
    // The point stops the removal of zeros: 10 becomes "10.000", then "10." and here "10", not
    // "1".
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string Rect(const PMRect& r)
{
    return Number(r.Left()) + " " + Number(r.Top()) + " " + Number(r.Right()) + " " + Number(r.Bottom());
}

// Upper-case digits without padding, so 255 gives 0xFF. The longest result, 0x and eight digits,
// fits the buffer.
std::string Hex(uint32 value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
    return text;
}

// TablesWithoutUIDs looks for exactly this form, the word, a space and decimal digits; change the
// two together.
std::string Uid(UID uid)
{
    return "uid " + std::to_string(uid.Get());
}

std::string Quote(const PMString& text)
{
    return "\"" + DocumentDumper::EscapeText(WideString(text)) + "\"";
}

// Decides which characters EscapeText prints as they are; the others come out as a code in angle
// brackets.
bool Shows(UTF32TextChar c)
{
    // Control characters, among them tab, line feed and carriage return, would break the one-line
    // form of a dump entry.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
    // The "<" opens an escape code, so a real one has to be escaped itself to keep the two apart.
    // The byte order mark, the object replacement character and the replacement character are
    // shown by code as well.
    if (c == '<' || c == 0xFEFF || c == 0xFFFC || c == 0xFFFD) return false;
    // Zero-width characters, the line and paragraph separators and the soft hyphen are hard or
    // impossible to see in printed text.
    if ((c >= 0x200B && c <= 0x200F) || c == 0x2028 || c == 0x2029 || c == 0x00AD) return false;
    // Surrogates have no valid form of their own in UTF-8, and private-use characters have no
    // agreed look.
    if ((c >= 0xD800 && c <= 0xDFFF) || (c >= 0xE000 && c <= 0xF8FF)) return false;
    return true;
}

std::string Indent(int32 depth)
{
    // Two spaces a level. The depth must not be negative, as the cast would turn it into a huge
    // length.
    return std::string(static_cast<size_t>(depth) * 2, ' ');
}

std::string DescribeAttribute(const AttributeBossList& list, int32 n, IDataBase* db)
{
    // The class number comes first and stands alone when the attribute offers no report or an
    // empty description, so an unknown attribute is still visible.
    std::string text = Hex(list.GetClassN(n).Get());
    InterfacePtr<IAttrReport> report(static_cast<IAttrReport*>(list.QueryBossN(n, IID_IATTRREPORT)));
    if (!report) return text;
    PMString description;
    report->AppendDescription(&description, db, &list);
    if (!description.IsEmpty()) text += " " + DocumentDumper::EscapeText(WideString(description));
    return text;
}

// Collects one dump in fOut while walking the database. Use a new object for each dump, since
// Document and Story return everything written so far.
class Dumper {
public:
    explicit Dumper(IDataBase* db) : fDB(db) {}

    std::string Document()
    {
        // This order is the order of the dump; moving a call changes every stored expected text
        // that contains both parts.
        Layers();
        Sections();
        InterfacePtr<ISpreadList> spreads(fDB, fDB->GetRootUID(), IID_ISPREADLIST);
        // Each call of Item keeps its own record of what it has shown, so an item listed under two
        // spreads is printed in full under both.
        for (int32 i = 0; spreads && i < spreads->GetSpreadCount(); ++i) Item(spreads->GetNthSpreadUID(i), 0);
        InterfacePtr<IMasterSpreadList> masters(fDB, fDB->GetRootUID(), IID_IMASTERSPREADLIST);
        for (int32 i = 0; masters && i < masters->GetMasterSpreadCount(); ++i)
            Item(masters->GetNthMasterSpreadUID(i), 0);
        Stories();
        Tables();
        Hyperlinks();
        Swatches();
        TextStyles();
        Languages();
        Conditions();
        return fOut.str();
    }

    std::string Story(UID story, int32 depth)
    {
        InterfacePtr<ITextModel> model(fDB, story, IID_ITEXTMODEL);
        // A UID that does not open as a story still gets a line, so a broken reference can be seen
        // in the dump.
        if (!model) {
            fOut << Indent(depth) << "story " << Uid(story) << " (no text model)\n";
            return fOut.str();
        }
        fOut << Indent(depth) << "story " << Uid(story) << " length " << model->TotalLength();
        InterfacePtr<IFrameList> frames(model->QueryFrameList());
        fOut << " frames";
        if (!frames || frames->GetFrameCount() == 0) fOut << " none";
        // Frame UIDs are printed as bare numbers here, without the word that Uid puts before them.
        for (int32 i = 0; frames && i < frames->GetFrameCount(); ++i) fOut << " " << frames->GetNthFrameUID(i).Get();
        // Lock words appear only when a lock is set; an unlocked story's line has neither.
        if (InterfacePtr<IStoryLockData> locks(model, IID_ISTORYLOCKDATA); locks) {
            if (locks->IsInsertLocked()) fOut << " insert-locked";
            if (locks->IsAttributeLocked()) fOut << " attribute-locked";
        }
        fOut << "\n";
        // Escaping keeps the whole text, paragraph ends included, on this one line.
        fOut << Indent(depth + 1) << "text \"" << DocumentDumper::EscapeText(model->GetText(0, model->TotalLength()))
             << "\"\n";
        Runs(model, depth + 1);
        OwnedItems(model, depth + 1);
        if (InterfacePtr<IXMLReferenceData> xml(model, IID_IXMLREFERENCEDATA); xml) {
            // The element is created from the stored reference; if that gives nothing, the story
            // is shown without its XML tree.
            InterfacePtr<IIDXMLElement> root(xml->GetReference().Instantiate());
            if (root) Element(std::move(root), depth + 1);
        }
        return fOut.str();
    }

private:
    void Layers()
    {
        InterfacePtr<ILayerList> layers(fDB, fDB->GetRootUID(), IID_ILAYERLIST);
        for (int32 i = 0; layers && i < layers->GetLayerCount(); ++i) {
            const UID uid = layers->GetNthLayerUID(i);
            InterfacePtr<IDocumentLayer> layer(fDB, uid, IID_IDOCUMENTLAYER);
            // A listed UID that does not open as a layer is passed over, and the other layers
            // still appear. The lists below treat such entries the same way.
            if (!layer) continue;
            fOut << "layer " << Uid(uid) << " " << Quote(layer->GetName()) << (layer->IsVisible() ? " shown" : " hidden")
                 << (layer->IsLocked() ? " locked" : " unlocked")
                 << (layers->GetActiveLayerUID() == uid ? " active" : "") << "\n";
        }
    }

    void Sections()
    {
        InterfacePtr<ISectionList> sections(fDB, fDB->GetRootUID(), IID_ISECTIONLIST);
        for (int32 i = 0; sections && i < sections->GetSectionCount(); ++i) {
            const UID uid = sections->GetNthSectionUID(i);
            InterfacePtr<ISection> section(fDB, uid, IID_ISECTION);
            if (!section) continue;
            // The position in this array is the stored style number, so the order must match those
            // numbers and the bound 5 below the array's length. A number outside it is printed as
            // it is: 7 gives "style 7".
            static const char* const kStyles[] = {"arabic", "upper-roman", "lower-roman", "upper-letters",
                                                  "lower-letters"};
            const SectionNumbering numbering = section->GetNumbering();
            const int32 style = numbering.fStyle;
            // A section that continues the numbering holds a special start value, which is printed
            // as a word so that it is not taken for a page number.
            fOut << "section " << Uid(uid) << " start page " << Uid(section->GetStartPageUID()) << " prefix "
                 << Quote(numbering.fPrefix) << " number "
                 << (numbering.fStartNumber == SectionNumbering::kContinueNumbering
                         ? std::string("continued")
                         : std::to_string(numbering.fStartNumber))
                 << " " << (style >= 0 && style < 5 ? kStyles[style] : "style " + std::to_string(style))
                 << (numbering.fIncludePrefix ? " prefix-in-numbers" : "") << "\n";
        }
    }

    // What a page carries besides its place: its master and its overrides of master items,
    // then the master items that show on it.
    void PageDetails(UID page, int32 depth)
    {
        InterfacePtr<IMasterOverrideList> overrides(fDB, page, IID_IMASTEROVERRIDELIST);
        for (int32 n = 0; overrides && n < overrides->GetOverrideCount(); ++n) {
            const UID override = overrides->GetNthOverrideItem(n);
            // The master item comes first, then the item that overrides it; an invalid override
            // means the page has removed the master item.
            fOut << Indent(depth) << "override " << Uid(overrides->GetNthMasterItem(n))
                 << (override.IsValid() ? " by " + Uid(override) : std::string(" deleted")) << "\n";
        }
        Utils<IMasterItemUtils> masterItems;
        if (!masterItems) return;
        const UIDList shown = masterItems->GetMasterItems(UIDRef(fDB, page), kFalse);
        for (int32 i = 0; i < shown.Length(); ++i) fOut << Indent(depth) << "shows " << Uid(shown[i]) << "\n";
    }

    // A QR code's matrix, a row a line: "#" dark, "." light.
    void QRCodeModules(UID uid, int32 depth)
    {
        InterfacePtr<IQRCodeData> code(fDB, uid, IID_IQRCODEDATA);
        // Without QR data the loop does not start. Rows run from y = 0 and columns from x = 0, so
        // the printed picture has the orientation of the matrix.
        for (int32 y = 0; code && y < code->GetSize(); ++y) {
            std::string row;
            for (int32 x = 0; x < code->GetSize(); ++x) row += code->GetModule(x, y) ? '#' : '.';
            fOut << Indent(depth) << row << "\n";
        }
    }

    // A stored tree is whatever its file says: deeper than any stack, holding an item inside
    // itself or listing one in two places. The walk keeps its own stack and shows each item
    // once: a loop where it closes, an item listed again as such.
    void Item(UID top, int32 topDepth)
    {
        struct Level {
            UID uid;
            InterfacePtr<IHierarchy> hierarchy;
            int32 depth;
            int32 next;
        };
        std::vector<Level> path;
        // Holds the items between the top and the current one, while shown holds all items met in
        // this walk. Both are needed to tell a loop from a second listing.
        std::set<uint32> onPath;
        std::set<uint32> shown;
        const auto enter = [&](UID uid, int32 depth) {
            // Must come before the test of shown, which contains the items on the path too. If A
            // holds B and B holds A, the third line reads "loop back to" A; if A lists C twice,
            // the second is "again" C.
            if (onPath.count(uid.Get())) {
                fOut << Indent(depth) << "loop back to " << Uid(uid) << "\n";
                return;
            }
            if (!shown.insert(uid.Get()).second) {
                fOut << Indent(depth) << "again " << Uid(uid) << "\n";
                return;
            }
            fOut << Indent(depth) << Describe(uid) << "\n";
            // Page and QR details go directly under the item's own line, before its children,
            // which are printed at the same depth.
            if (fDB->GetClass(uid) == kPageBoss) PageDetails(uid, depth + 1);
            if (fDB->GetClass(uid) == kQRCodeItemBoss) QRCodeModules(uid, depth + 1);
            onPath.insert(uid.Get());
            // The counter starts at the first child. The entry stays on the path until its last
            // child has been handled.
            path.push_back({uid, InterfacePtr<IHierarchy>(fDB, uid, IID_IHIERARCHY), depth, 0});
        };
        enter(top, topDepth);
        while (!path.empty()) {
            // This reference ends its use with the call of enter, which may grow the vector and
            // move its elements.
            Level& level = path.back();
            if (level.hierarchy && level.next < level.hierarchy->GetChildCount()) {
                // The counter moves on before the child is entered, so a child that is refused is
                // not tried again.
                const UID child = level.hierarchy->GetChildUID(level.next++);
                enter(child, level.depth + 1);
                continue;
            }
            // Taken off the path but left in shown: a later sibling that lists this item is a
            // repeat, not a loop.
            onPath.erase(level.uid.Get());
            path.pop_back();
        }
    }

    // Gives an item's line without its indentation. The class decides the wording, and optional
    // details are added where they differ from the plain case.
    std::string Describe(UID uid)
    {
        const ClassID cls = fDB->GetClass(uid);
        const UIDRef ref(fDB, uid);
        std::string text;
        if (cls == kSpreadBoss) {
            InterfacePtr<ISpread> spread(ref, IID_ISPREAD);
            // A missing interface gives 0 pages instead of ending the dump; the other cases have
            // similar fallbacks.
            text = "spread " + Uid(uid) + " pages " + std::to_string(spread ? spread->GetNumPages() : 0);
        } else if (cls == kMasterPagesBoss) {
            InterfacePtr<ISpread> spread(ref, IID_ISPREAD);
            InterfacePtr<IMasterSpread> master(ref, IID_IMASTERSPREAD);
            text = "master spread " + Uid(uid) + " " + Quote(master ? master->GetName() : PMString()) + " pages " +
                   std::to_string(spread ? spread->GetNumPages() : 0);
        } else if (cls == kSpreadLayerBoss) {
            InterfacePtr<ISpreadLayer> layer(ref, IID_ISPREADLAYER);
            // The layer that carries the pages belongs to no document layer, so it has a wording
            // of its own.
            text = layer && layer->IsPagesLayer() ? "page layer " + Uid(uid)
                                                  : "layer " + Uid(uid) + " of " + Uid(layer ? layer->GetDocLayerUID() : kInvalidUID);
        } else if (cls == kPageBoss) {
            // Bounds are in pasteboard coordinates, so pages and items on different spreads can be
            // compared directly.
            text = "page " + Uid(uid) + " " + Quote(PageString(uid)) + " bounds " +
                   Rect(PageItemUtils::GetPasteboardBounds(ref)) + Margins(ref) + MasterOf(ref);
        } else if (cls == kSplineItemBoss) {
            text = "spline " + Uid(uid) + " bounds " + Rect(PageItemUtils::GetPasteboardBounds(ref));
            InterfacePtr<IGraphicFrameData> frame(ref, IID_IGRAPHICFRAMEDATA);
            // The UID named here is that of the frame's text content, which ties the outer shape
            // to the text frame line it belongs to.
            if (frame && frame->IsTextFrame()) text += " text " + Uid(frame->GetTextContentUID());
            text += SplineDetails(ref);
            text += ItemFlags(ref);
        } else if (cls == kGroupItemBoss) {
            text = "group " + Uid(uid) + " bounds " + Rect(PageItemUtils::GetPasteboardBounds(ref)) + ItemFlags(ref);
        } else if (cls == kMultiColumnItemBoss) {
            InterfacePtr<IMultiColumnTextFrame> frame(ref, IID_IMULTICOLUMNTEXTFRAME);
            text = "text frame " + Uid(uid);
            if (frame) {
                text += " story " + Uid(frame->GetTextModelUID()) + " thread " + std::to_string(frame->GetFrameIndex());
            }
            InterfacePtr<ITextColumns> columns(ref, IID_ITEXTCOLUMNS);
            // A single column is the plain case and is not mentioned; the gutter is given only
            // together with a column count.
            if (columns && columns->GetNumberOfColumns() != 1)
                text += " columns " + std::to_string(columns->GetNumberOfColumns()) + " gutter " + Number(columns->GetGutter());
            InterfacePtr<ITextFrameAutoSizing> sizing(ref, IID_ITEXTFRAMEAUTOSIZING);
            // The type and the reference point are printed as numbers, so this output follows the
            // numeric values of those enumerations.
            if (sizing && sizing->GetType() != ITextFrameAutoSizing::kOff)
                text += " auto-size " + std::to_string(sizing->GetType()) + " keeps " +
                        std::to_string(sizing->GetReferencePoint()) + (sizing->GetShrinks() ? " shrinks" : "");
            InterfacePtr<ITextFrameVerticalJustification> justification(ref, IID_ITEXTFRAMEVERTICALJUSTIFICATION);
            if (justification && justification->GetVerticalJustification() != Text::kVJTop) {
                static const char* const kNames[] = {"top", "centre", "bottom", "justified"};
                text += std::string(" vertically ") + kNames[justification->GetVerticalJustification()];
            }
        } else if (cls == kTextColumnItemBoss) {
            InterfacePtr<ITextFrameColumn> column(ref, IID_ITEXTFRAMECOLUMN);
            text = "column " + Uid(uid);
            if (column)
                text += " bounds " + Rect(PageItemUtils::GetPasteboardBounds(ref)) + " shows " +
                        std::to_string(column->GetTextStart()) + " " + std::to_string(column->GetTextSpan());
        } else if (cls == kImageItemBoss) {
            InterfacePtr<IImagePixelBounds> pixels(ref, IID_IIMAGEPIXELBOUNDS);
            text = "image " + Uid(uid) + " bounds " + Rect(PageItemUtils::GetPasteboardBounds(ref));
            // The pixel size and resolution belong to the image data, unlike the bounds, which
            // show its place and size on the pasteboard.
            if (pixels)
                text += " pixels " + Number(pixels->GetPixelBounds().Width()) + " " +
                        Number(pixels->GetPixelBounds().Height()) + " at " + Number(pixels->GetResolution());
            text += AppearanceDetails(ref) + ScaleAndAngle(ref) + Attributes(ref);
            InterfacePtr<IClippingOutline> outline(ref, IID_ICLIPPINGOUTLINE);
            // Only the number of points is given, enough to show that there is an outline without
            // printing its shape.
            if (outline && outline->GetOutline().Length() > 0)
                text += " clipped to " + std::to_string(outline->GetOutline().Length()) + " points";
            InterfacePtr<IImageMetadata> metadata(ref, IID_IIMAGEMETADATA);
            if (metadata && metadata->GetXMPRotation() != 0)
                text += " recorded rotation " + std::to_string(metadata->GetXMPRotation());
        } else if (cls == kQRCodeItemBoss) {
            InterfacePtr<IQRCodeData> code(ref, IID_IQRCODEDATA);
            text = "qr code " + Uid(uid) + " bounds " + Rect(PageItemUtils::GetPasteboardBounds(ref));
            if (code) {
                // A swatch that does not open, as when none is set, is reported as black.
                InterfacePtr<ISwatch> swatch(fDB, code->GetSwatch(), IID_ISWATCH);
                text += " modules " + std::to_string(code->GetSize()) + " swatch " +
                        (swatch ? Quote(swatch->GetName()) : std::string("black"));
            }
            text += ScaleAndAngle(ref);
        } else if (cls == kInlineBoss) {
            text = "inline " + Uid(uid) + InlineDetails(ref);
        } else {
            // A class with no case of its own is still listed by number, so new kinds of item do
            // not vanish from a dump.
            text = "item " + Uid(uid) + " class " + Hex(cls.Get());
        }
        return text;
    }

    // Fill, object style and clipping path, by name where they have one; clip settings other
    // than the file's path by their type.
    static std::string AppearanceDetails(const UIDRef& item)
    {
        std::string text;
        InterfacePtr<IPageItemAppearance> appearance(item, IID_IPAGEITEMAPPEARANCE);
        if (!appearance) return text;
        IDataBase* db = item.GetDataBase();
        // Names are used instead of UIDs, so the line stays the same when swatches or styles are
        // numbered differently.
        if (InterfacePtr<ISwatch> fill(db, appearance->GetFillSwatch(), IID_ISWATCH); fill)
            text += " fill " + Quote(fill->GetName());
        if (InterfacePtr<IObjectStyle> style(db, appearance->GetObjectStyle(), IID_IOBJECTSTYLE); style)
            text += " object style " + Quote(style->GetName());
        InterfacePtr<IImageClipSettings> clip(item, IID_IIMAGECLIPSETTINGS);
        // The embedded path is tested first and hides the clip type; other settings are mentioned
        // only when they differ from a default ClipSettings.
        if (appearance->GetClippingPath() == IPageItemAppearance::kEmbeddedClippingPath)
            text += " clipped by its path";
        else if (clip && !(clip->Get() == ClipSettings()))
            text += " clip type " + std::to_string(clip->Get().fClipType);
        return text;
    }

    // Shape, stroke, insets and a matrix that does more than move: what bounds do not show.
    static std::string SplineDetails(const UIDRef& spline)
    {
        std::string text;
        InterfacePtr<IPathGeometry> path(spline, IID_IPATHGEOMETRY);
        // A path kind not named in these tests adds no word.
        if (path && path->GetPathKind() == IPathGeometry::kOval) text += " oval";
        if (path && path->GetPathKind() == IPathGeometry::kLine) text += " line";
        if (path && path->GetPathKind() == IPathGeometry::kTriangle) text += " triangle";
        if (path && path->GetPathKind() == IPathGeometry::kPolygon)
            text += " polygon " + Number(path->GetPolygonSides());
        text += AppearanceDetails(spline);
        InterfacePtr<IGraphicStyle> style(spline, IID_IGRAPHICSTYLE);
        // An outline without a stroke weight has no stroke words, even if its alignment is set.
        if (style && style->GetStrokeWeight() != 0.0) {
            static const char* const kAlignments[] = {"", " inside", " outside"};
            const int32 alignment = style->GetStrokeAlignment();
            // Alignment 0 has an empty word and prints like a value outside the array; 1 and 2 add
            // " inside" and " outside".
            text += " stroke " + Number(style->GetStrokeWeight()) + (alignment >= 0 && alignment < 3 ? kAlignments[alignment] : "");
        }
        InterfacePtr<ITextInset> inset(spline, IID_ITEXTINSET);
        // Equal to an empty rectangle means no insets on any side, which is not mentioned.
        if (inset && !(inset->GetInset() == PMRect())) text += " insets " + Rect(inset->GetInset());
        return text + ScaleAndAngle(spline) + Attributes(spline);
    }

    // Crops, colours and other attributes by class, in class order.
    static std::string Attributes(const UIDRef& item)
    {
        InterfacePtr<IGraphicAttributes> attributes(item, IID_IGRAPHICATTRIBUTES);
        if (!attributes || attributes->GetAll().empty()) return "";
        std::string text;
        // An attribute holds either a reference or a number, and fIsUID says which member to read.
        for (const auto& [attribute, value] : attributes->GetAll())
            text += " " + Hex(attribute) + "=" + (value.fIsUID ? Uid(value.fUID) : Number(value.fReal));
        return " attributes" + text;
    }

    static std::string ScaleAndAngle(const UIDRef& item)
    {
        InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
        if (!transform) return "";
        // The matrix is relative to the parent, so a scaled group shows its scale on its own line
        // and not again on its children.
        const PMMatrix m = transform->GetInnerToParentMatrix();
        std::string text;
        // Both factors are printed if either differs from 1, so a stretch in one direction can be
        // read directly. A matrix that only moves the item adds nothing.
        if (m.GetXScale() != 1.0 || m.GetYScale() != 1.0) text += " scale " + Number(m.GetXScale()) + " " + Number(m.GetYScale());
        if (m.GetRotationAngle() != 0.0) text += " angle " + Number(m.GetRotationAngle());
        return text;
    }

    static std::string InlineDetails(const UIDRef& anchor)
    {
        std::string text;
        InterfacePtr<IOwnedItem> owned(anchor, IID_IOWNEDITEM);
        // The story and index tell where in the text the anchor character stands.
        if (owned) text += " story " + Uid(owned->GetTextModelUID()) + " index " + std::to_string(owned->GetTextIndex());
        InterfacePtr<IHierarchy> hierarchy(anchor, IID_IHIERARCHY);
        // An inline with no valid parent is not placed in a column, which is said in words.
        text += " in " + (hierarchy && hierarchy->GetParentUID().IsValid() ? Uid(hierarchy->GetParentUID()) : "no column");
        InterfacePtr<IAnchoredObjectData> data(anchor, IID_IANCHOREDOBJECTDATA);
        if (data && data->GetPosition() != IAnchoredObjectData::kInline) text += " position " + std::to_string(data->GetPosition());
        // One offset away from zero is enough to print both, so the order x, y stays clear.
        if (data && (data->GetXOffset() != 0.0 || data->GetYOffset() != 0.0))
            text += " offset " + Number(data->GetXOffset()) + " " + Number(data->GetYOffset());
        return text;
    }

    // Inlines with what they hold; other owned items by class.
    void OwnedItems(ITextModel* model, int32 depth)
    {
        InterfacePtr<IItemStrand> strand(static_cast<IItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
        OwnedItemDataList items;
        // Collects over the whole length of the story, so items in threads other than the main
        // text are included.
        if (strand) strand->CollectOwnedItems(0, model->TotalLength(), &items);
        for (const OwnedItemData& item : items) {
            if (item.fClassID == kInlineBoss) {
                // An inline is walked like any page item, which prints its contents beneath it.
                // Each call starts a new walk with its own record of shown items.
                Item(item.fUID, depth);
                continue;
            }
            fOut << Indent(depth) << "owned " << Uid(item.fUID) << " class " << Hex(item.fClassID.Get()) << " index "
                 << item.fAt;
            // Links the place in the text to the table's own entry, which Tables prints separately
            // under the same UID.
            if (InterfacePtr<ITableFrame> table(fDB, item.fUID, IID_ITABLEFRAME); table)
                fOut << " table " << Uid(table->GetTableUID());
            int32 hiddenStart = 0;
            int32 hiddenEnd = 0;
            // The range counts only when GetTextRange succeeds; an item without one adds no words.
            if (InterfacePtr<IHiddenText> hidden(fDB, item.fUID, IID_IHIDDENTEXT);
                hidden && hidden->GetTextRange(&hiddenStart, &hiddenEnd))
                fOut << " hidden text " << hiddenStart << "-" << hiddenEnd;
            int32 threadStart = 0;
            if (item.fClassID == kFootnoteBoss) {
                const int32 span = model->GetOwnedThreadSpan(item.fUID, 0, &threadStart);
                // The second number is the last position of the thread: start 40 with a span of 6
                // gives 40-45.
                fOut << " footnote text " << threadStart << "-" << threadStart + span - 1;
            }
            if (InterfacePtr<INoteData> note(fDB, item.fUID, IID_INOTEDATA); note && item.fClassID == kNoteBoss)
                fOut << " note \"" << DocumentDumper::EscapeText(note->GetText()) << "\"";
            fOut << "\n";
        }
    }

    PMString PageString(UID page) const
    {
        // The page list belongs to the document's root, not to the page. Without it the name is
        // empty and is printed as a pair of quotes.
        InterfacePtr<IPageList> pages(fDB, fDB->GetRootUID(), IID_IPAGELIST);
        PMString name;
        if (pages) pages->GetPageString(page, &name);
        return name;
    }

    static std::string MasterOf(const UIDRef& page)
    {
        InterfacePtr<IMasterPage> master(page, IID_IMASTERPAGE);
        // No valid master means the page is based on none, and the words are left out.
        if (!master || !master->GetMasterSpreadUID().IsValid()) return "";
        // The index tells which page of the master spread this page follows, needed when that
        // spread has several.
        return " master " + Uid(master->GetMasterSpreadUID()) + " page " + std::to_string(master->GetMasterPageIndex());
    }

    static std::string ItemFlags(const UIDRef& item)
    {
        InterfacePtr<IPageItemVisibility> visibility(item, IID_IPAGEITEMVISIBILITY);
        InterfacePtr<IPageItemLock> lock(item, IID_IPAGEITEMLOCK);
        // An item without these interfaces counts as shown and unlocked.
        return std::string(visibility && visibility->IsHidden() ? " hidden" : "") + (lock && lock->IsLocked() ? " locked" : "");
    }

    static std::string Margins(const UIDRef& page)
    {
        InterfacePtr<IMargins> margins(page, IID_IMARGINS);
        if (!margins) return "";
        PMReal left, top, right, bottom;
        margins->GetMargins(&left, &top, &right, &bottom);
        return " margins " + Number(left) + " " + Number(top) + " " + Number(right) + " " + Number(bottom);
    }

    void Stories()
    {
        InterfacePtr<IStoryList> stories(fDB, fDB->GetRootUID(), IID_ISTORYLIST);
        // The text that Story returns is ignored, since it has already been written to fOut.
        for (int32 i = 0; stories && i < stories->GetAllTextModelCount(); ++i)
            Story(stories->GetNthTextModelUID(i).GetUID(), 0);
    }

    // Every table: its story, shape, sections, merged areas and the text of each cell.
    void Languages()
    {
        InterfacePtr<ILanguageList> languages(LanguageUtils::QueryDocumentLanguageList(fDB));
        for (int32 n = 0; languages && n < languages->CountLanguages(); ++n) {
            InterfacePtr<ILanguage> language(languages->QueryNthLanguage(n));
            if (!language) continue;
            // The list hands out language objects, so the UID is looked up again by name.
            fOut << "language " << Uid(languages->FindLanguageUID(language->GetName())) << " "
                 << Quote(language->GetName()) << " " << language->GetICULocaleName().GetUTF8String() << "\n";
        }
    }

    void Conditions()
    {
        InterfacePtr<IConditionList> conditions(ConditionUtils::QueryConditionList(fDB));
        for (int32 n = 0; conditions && n < conditions->GetConditionCount(); ++n) {
            const UID uid = conditions->GetNthCondition(n);
            InterfacePtr<ICondition> condition(fDB, uid, IID_ICONDITION);
            if (!condition) continue;
            // Visibility is printed in both states, because it decides whether the text under the
            // condition shows.
            fOut << "condition " << Uid(uid) << " " << Quote(condition->GetName())
                 << (condition->IsVisible() ? " shown" : " hidden") << "\n";
        }
    }

    void Swatches()
    {
        InterfacePtr<ISwatchList> swatches(SwatchUtils::QuerySwatchList(fDB));
        for (int32 n = 0; swatches && n < swatches->GetSwatchCount(); ++n) {
            const UID uid = swatches->GetNthSwatchUID(n);
            InterfacePtr<ISwatch> swatch(fDB, uid, IID_ISWATCH);
            if (!swatch) continue;
            const ISwatch::Color color = swatch->GetColor();
            fOut << "swatch " << Uid(uid) << " " << Quote(swatch->GetName())
                 << (color.fModel == ISwatch::kRGB ? " rgb" : " cmyk");
            // Three values are read for RGB and four otherwise, matching the word printed before
            // them.
            for (int32 i = 0; i < (color.fModel == ISwatch::kRGB ? 3 : 4); ++i) fOut << " " << Number(color.fValues[i]);
            // A full tint of 100 is the plain colour and is not mentioned.
            if (swatch->GetTint() < 100) fOut << " tint " << Number(swatch->GetTint());
            fOut << "\n";
        }
        InterfacePtr<IObjectStyleList> styles(ObjectStyleUtils::QueryObjectStyleList(fDB));
        for (int32 n = 0; styles && n < styles->GetStyleCount(); ++n) {
            const UID uid = styles->GetNthStyleUID(n);
            InterfacePtr<IObjectStyle> style(fDB, uid, IID_IOBJECTSTYLE);
            if (!style) continue;
            fOut << "object style " << Uid(uid) << " " << Quote(style->GetName());
            // A fill that does not open as a swatch is left out, so a style without a fill has no
            // fill words.
            if (InterfacePtr<ISwatch> fill(fDB, style->GetFillSwatch(), IID_ISWATCH); fill)
                fOut << " fill " << Quote(fill->GetName());
            // A negative weight is not printed, but zero is: a style asking for no stroke differs
            // from one that gives no weight.
            if (style->GetStrokeWeight() >= 0.0) fOut << " stroke " << Number(style->GetStrokeWeight());
            fOut << "\n";
        }
    }

    // A story's elements as stored: like the page items, walked with a stack of its own and
    // each shown once, whatever the file's child lists say.
    void Element(InterfacePtr<IIDXMLElement> top, int32 topDepth)
    {
        struct Level {
            InterfacePtr<IIDXMLElement> element;
            int32 depth;
            int32 next;
        };
        std::vector<Level> path;
        std::set<uint32> onPath;
        std::set<uint32> shown;
        const auto enter = [&](InterfacePtr<IIDXMLElement> element, int32 depth) {
            // Elements are recognised by UID, not by pointer, as the same stored element may be
            // reached through different objects.
            const UID uid = ::GetUID(element.get());
            // The same order of tests as for page items: the path first, since whatever is on it
            // is in shown as well.
            if (onPath.count(uid.Get())) {
                fOut << Indent(depth) << "xml loop back to " << Uid(uid) << "\n";
                return;
            }
            if (!shown.insert(uid.Get()).second) {
                fOut << Indent(depth) << "xml again " << Uid(uid) << "\n";
                return;
            }
            // The line has to be written before the element is moved into the path, after which
            // this pointer is empty.
            ElementLine(element.get(), depth);
            onPath.insert(uid.Get());
            path.push_back({std::move(element), depth, 0});
        };
        enter(std::move(top), topDepth);
        while (!path.empty()) {
            Level& level = path.back();
            if (level.next < level.element->GetChildCount()) {
                // The counter advances even if the reference gives no element, so a broken child
                // is skipped and the loop goes on.
                InterfacePtr<IIDXMLElement> child(level.element->GetNthChild(level.next++).Instantiate());
                if (child) enter(std::move(child), level.depth + 1);
                continue;
            }
            // Done before the pop, while the level still holds its element.
            onPath.erase(::GetUID(level.element.get()).Get());
            path.pop_back();
        }
    }

    void ElementLine(IIDXMLElement* element, int32 depth)
    {
        fOut << Indent(depth) << "xml <" << DocumentDumper::EscapeText(WideString(element->GetTagString()));
        for (int32 n = 0; n < element->GetAttributeCount(); ++n)
            fOut << " " << DocumentDumper::EscapeText(WideString(element->GetAttributeNameAt(n))) << "="
                 << Quote(element->GetAttributeValueAt(n));
        fOut << ">";
        int32 start = -1;
        int32 end = -1;
        // The positions are written only if the lookup succeeds; an element without markers in the
        // text has a line ending in the bracket.
        if (Utils<IXMLUtils>()->GetElementMarkerPositions(element, &start, &end))
            fOut << " " << start << "-" << end;
        fOut << "\n";
    }

    void Hyperlinks()
    {
        InterfacePtr<IHyperlinkTable> table(fDB, fDB->GetRootUID(), IID_IHYPERLINKTABLE);
        // Indexed by the number of the list, so the order must match IHyperlinkTable::List, and
        // the limit of 4 below must match the array.
        static const char* const kinds[] = {"hyperlink source", "hyperlink destination", "hyperlink", "bookmark"};
        for (int32 list = 0; table && list < 4; ++list) {
            for (int32 n = 0; n < table->Count(static_cast<IHyperlinkTable::List>(list)); ++n) {
                const UID uid = table->GetNth(static_cast<IHyperlinkTable::List>(list), n);
                InterfacePtr<IHyperlinkObject> object(fDB, uid, IID_IHYPERLINKOBJECT);
                if (!object) continue;
                fOut << kinds[list] << " " << Uid(uid) << " " << Quote(object->GetName());
                switch (list) {
                case IHyperlinkTable::kSources:
                    // A source is either a page item or a range of text. A valid page item decides
                    // it, and the text positions are then not printed.
                    if (object->GetPageItemUID().IsValid()) {
                        fOut << " page item " << Uid(object->GetPageItemUID());
                        break;
                    }
                    fOut << " story " << Uid(object->GetStoryUID()) << " " << object->GetStart() << "-"
                         << object->GetEnd();
                    break;
                case IHyperlinkTable::kDestinations:
                    // The kind decides which members are printed; a kind not named in these tests
                    // is written as a place in a story.
                    if (object->GetDestinationKind() == IHyperlinkObject::kURLDestination)
                        fOut << " url " << Quote(object->GetURL());
                    else if (object->GetDestinationKind() == IHyperlinkObject::kPageDestination)
                        fOut << " page " << Uid(object->GetPageUID());
                    else if (object->GetDestinationKind() == IHyperlinkObject::kExternalDestination)
                        fOut << " external " << Quote(object->GetURL());
                    else
                        fOut << " anchor story " << Uid(object->GetStoryUID()) << " at " << object->GetStart();
                    break;
                case IHyperlinkTable::kHyperlinks:
                    fOut << " source " << Uid(object->GetSourceUID()) << " destination "
                         << Uid(object->GetDestinationUID());
                    break;
                default:
                    // Reached by the fourth list, the bookmarks, which have a destination but no
                    // source.
                    fOut << " destination " << Uid(object->GetDestinationUID());
                }
                fOut << "\n";
            }
        }
    }

    std::string StyleName(UID style)
    {
        InterfacePtr<IStyleInfo> info(fDB, style, IID_ISTYLEINFO);
        // A style that cannot be opened is given as its UID in angle brackets, such as "<uid 12>",
        // so it cannot be mistaken for a quoted name.
        return info ? Quote(info->GetName()) : "<" + Uid(style) + ">";
    }

    // Paragraph and character styles with the attributes each defines itself, read without
    // asking their managers (which would make their roots).
    void TextStyles()
    {
        // Goes through every UID of the database, so the styles come in the order of GetUIDs and
        // not in that of a style panel.
        for (UID uid : fDB->GetUIDs()) {
            if (fDB->GetClass(uid) != kStyleBoss) continue;
            InterfacePtr<IStyleInfo> info(fDB, uid, IID_ISTYLEINFO);
            InterfacePtr<ITextAttributes> defined(fDB, uid, IID_ITEXTATTRIBUTES);
            // Root styles are based on nothing and are passed over; what remains was added to the
            // document's basic set.
            if (!info || !defined || !info->GetBasedOn().IsValid()) continue;
            const IStyleInfo::StyleKind kind = info->GetStyleKind();
            // One class serves all kinds of style. Table and cell styles are handled by
            // TableStyles.
            if (kind != IStyleInfo::kParagraphStyle && kind != IStyleInfo::kCharacterStyle) continue;
            fOut << (kind == IStyleInfo::kParagraphStyle ? "paragraph-style " : "character-style ") << Uid(uid) << " "
                 << Quote(info->GetName()) << " based-on " << StyleName(info->GetBasedOn()) << ":";
            const AttributeBossList& attributes = defined->GetAttributes();
            // States that the style defines nothing itself, so an empty list is not taken for a
            // cut-off line.
            if (attributes.CountBosses() == 0) fOut << " none";
            for (int32 n = 0; n < attributes.CountBosses(); ++n)
                fOut << (n ? "; " : " ") << DescribeAttribute(attributes, n, fDB);
            fOut << "\n";
        }
    }

    // Table and cell styles, read without asking their managers (which would make their roots).
    void TableStyles()
    {
        for (UID uid : fDB->GetUIDs()) {
            if (fDB->GetClass(uid) != kStyleBoss) continue;
            InterfacePtr<IStyleInfo> info(fDB, uid, IID_ISTYLEINFO);
            InterfacePtr<ICellStyleAttributes> defined(fDB, uid, IID_ICELLSTYLEATTRIBUTES);
            // A root style ("no style") is based on nothing and is in every document.
            if (!info || !defined || !info->GetBasedOn().IsValid()) continue;
            const IStyleInfo::StyleKind kind = info->GetStyleKind();
            // The counterpart of the test in TextStyles: paragraph and character styles are left
            // to that method.
            if (kind != IStyleInfo::kTableStyle && kind != IStyleInfo::kCellStyle) continue;
            fOut << (kind == IStyleInfo::kTableStyle ? "table-style " : "cell-style ") << Uid(uid) << " "
                 << Quote(info->GetName());
            fOut << " based-on " << StyleName(info->GetBasedOn());
            // GetDefined lists attributes in a fixed order, so two styles with the same values
            // print alike.
            for (ITableCellAttributes::eAttribute attribute : defined->GetDefined())
                fOut << " " << ITableCellAttributes::GetName(attribute) << " "
                     << Quote(defined->Get(attribute));
            fOut << "\n";
        }
    }

    void Tables()
    {
        // The styles come before the tables that name them, on unindented lines that
        // TablesWithoutUIDs does not take for table lines.
        TableStyles();
        // Searching the database instead of the stories also finds a table whose place in the text
        // is broken or missing.
        for (UID uid : fDB->GetUIDs()) {
            if (fDB->GetClass(uid) != kTableModelBoss) continue;
            InterfacePtr<ITableModel> table(fDB, uid, IID_ITABLEMODEL);
            InterfacePtr<ITableTextContainer> container(table, IID_ITABLETEXTCONTAINER);
            // Without a container there is no story to read cells from, so such an object is
            // skipped as a whole.
            if (!table || !container) continue;
            const RowRange header = table->GetHeaderRows();
            const RowRange footer = table->GetFooterRows();
            // The start of this line, "table uid ", is what TablesWithoutUIDs uses to find a
            // table; the indented lines after it belong to the same table.
            fOut << "table " << Uid(uid) << " story " << Uid(container->GetTextModelUID()) << " rows "
                 << table->GetTotalRows().count << " (header " << header.count << ", footer " << footer.count
                 << (table->GetSkipFirstHeader() ? ", first header skipped" : "")
                 << (table->GetSkipLastFooter() ? ", last footer skipped" : "") << ") cols "
                 << table->GetTotalCols().count << "\n";
            if (TableStyleUtils::GetTableStyle(table).IsValid())
                fOut << Indent(1) << "style " << StyleName(TableStyleUtils::GetTableStyle(table)) << "\n";
            InterfacePtr<IScriptLabel> labels(table, IID_ISCRIPTLABEL);
            for (int32 n = 0; labels && n < labels->GetTagCount(); ++n) {
                const PMString key = labels->GetNthTagKey(n);
                fOut << Indent(1) << "label " << key.GetUTF8String() << " = \""
                     << DocumentDumper::EscapeText(WideString(labels->GetTag(key))) << "\"\n";
            }
            InterfacePtr<ITableRowHeights> heights(table, IID_ITABLEROWHEIGHTS);
            for (int32 row = 0; heights && row < table->GetTotalRows().count; ++row) {
                // A row gets a line only for a height other than the default, a minimum or
                // keep-with-next. A negative minimum means none, while 0 is printed.
                const bool height = heights->GetRowHeight(row) != PMReal(ITableRowHeights::kDefaultRowHeight);
                const bool minimum = heights->GetRowMinimumHeight(row) >= PMReal(0);
                if (!height && !minimum && !heights->GetKeepWithNext(row)) continue;
                fOut << Indent(1) << "row " << row;
                if (height) fOut << " height " << ::ToDouble(heights->GetRowHeight(row));
                if (minimum) fOut << " minimum " << ::ToDouble(heights->GetRowMinimumHeight(row));
                if (heights->GetKeepWithNext(row)) fOut << " keep-with-next";
                fOut << "\n";
            }
            InterfacePtr<ITableColumnWidths> widths(table, IID_ITABLECOLUMNWIDTHS);
            for (int32 col = 0; widths && col < table->GetTotalCols().count; ++col)
                if (widths->GetColumnWidth(col) != PMReal(ITableColumnWidths::kDefaultColumnWidth))
                    fOut << Indent(1) << "col " << col << " width " << ::ToDouble(widths->GetColumnWidth(col)) << "\n";
            InterfacePtr<ITableCellAttributes> attributes(table, IID_ITABLECELLATTRIBUTES);
            InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
            InterfacePtr<ITextModel> story(container->QueryTextModel());
            for (const GridAddress& cell : table->GetCellsInArea(table->GetTotalArea())) {
                // In a merged area only the anchor cell is printed; the cells it covers have no
                // line.
                if (spans && !spans->IsAnchor(cell)) continue;
                fOut << Indent(1) << "cell " << cell.Row() << "," << cell.Col();
                // Without span data each cell is its own area of one row and one column, which
                // prints no span.
                const GridArea area = spans ? spans->GetCellArea(cell) : GridArea(cell.Row(), cell.Col(), cell.Row() + 1, cell.Col() + 1);
                if (area.GetRowCount() * area.GetColCount() > 1)
                    fOut << " spans " << area.GetRowCount() << "x" << area.GetColCount();
                int32 start = 0;
                // A cell's text is a thread of the story, found by the table's UID and the cell's
                // grid ID. The span counts a closing character that is not printed: "abc" has a
                // span of 4, and 3 characters are read.
                const int32 span = story ? story->GetOwnedThreadSpan(uid, table->GetGridID(cell), &start) : 0;
                fOut << " \"" << (span > 0 ? DocumentDumper::EscapeText(story->GetText(start, span - 1)) : std::string())
                     << "\"";
                if (TableStyleUtils::GetCellStyle(table, cell).IsValid())
                    fOut << " cell-style " << StyleName(TableStyleUtils::GetCellStyle(table, cell));
                // Goes through the attributes by index, so they come in the same order in every
                // cell. An empty value means the cell does not set it.
                for (int32 n = 0; attributes && n < ITableCellAttributes::kAttributeCount; ++n) {
                    const auto attribute = ITableCellAttributes::NthAttribute(n);
                    const PMString value = attributes->Get(table->GetGridID(cell), attribute);
                    if (!value.IsEmpty())
                        fOut << " " << ITableCellAttributes::GetName(attribute) << " \""
                             << DocumentDumper::EscapeText(WideString(value)) << "\"";
                }
                for (const PMString& key : attributes ? attributes->GetLabelKeys(table->GetGridID(cell)) : K2Vector<PMString>())
                    if (key != PMString(ITableCellAttributes::kLabelKey))
                        fOut << " label[" << DocumentDumper::EscapeText(WideString(key)) << "] \""
                             << DocumentDumper::EscapeText(WideString(attributes->GetLabel(table->GetGridID(cell), key)))
                             << "\"";
                // Written on the cell's line, before the item it holds is walked and printed below
                // at a deeper level.
                if (CellContentUtils::IsGraphicCell(table, cell)) fOut << " graphic";
                fOut << "\n";
                // The page item a graphic cell holds lies in no spread: shown here, with its content.
                if (const UIDRef item = CellContentUtils::GetPageItem(table, cell); item.GetDataBase())
                    Item(item.GetUID(), 2);
            }
            if (InterfacePtr<ITableLastBodyRow> told(table, IID_ITABLELASTBODYROW); told && told->Get() >= 0)
                fOut << Indent(1) << "last body row told " << told->Get() << "\n";
        }
    }

    void Runs(ITextModel* model, int32 depth)
    {
        InterfacePtr<IAttributeStrand> strand(
            static_cast<IAttributeStrand*>(model->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        if (!strand) return;
        // The loop has no step of its own: each pass moves on by the length of the run it has
        // read.
        for (int32 position = 0; position < strand->GetLength();) {
            int32 length = 0;
            boost::shared_ptr<AttributeBossList> overrides = strand->GetLocalOverrides(position, &length);
            // A run without length would leave the position where it is and the loop would not
            // end.
            if (length <= 0) break;
            fOut << Indent(depth) << "run " << position << " " << length << ":";
            // Character runs are printed even without overrides, so the lines together cover the
            // strand from its start to its end.
            if (!overrides || overrides->CountBosses() == 0) fOut << " none";
            for (int32 n = 0; overrides && n < overrides->CountBosses(); ++n)
                fOut << (n ? "; " : " ") << DescribeAttribute(*overrides, n, fDB);
            fOut << "\n";
            position += length;
        }
        // Paragraphs, where they have attributes of their own (a style, an alignment).
        InterfacePtr<IAttributeStrand> paragraphs(
            static_cast<IAttributeStrand*>(model->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        for (int32 position = 0; paragraphs && position < paragraphs->GetLength();) {
            int32 length = 0;
            boost::shared_ptr<AttributeBossList> overrides = paragraphs->GetLocalOverrides(position, &length);
            if (length <= 0) break;
            // Unlike character runs, paragraphs without own attributes print nothing, but their
            // length is still added below.
            if (overrides && overrides->CountBosses() > 0) {
                fOut << Indent(depth) << "paragraphs " << position << " " << length << ":";
                for (int32 n = 0; n < overrides->CountBosses(); ++n)
                    fOut << (n ? "; " : " ") << DescribeAttribute(*overrides, n, fDB);
                fOut << "\n";
            }
            position += length;
        }
    }

    // Not owned; the database has to outlive this object.
    IDataBase* fDB;
    // The writing methods add to this stream, so the order of calls is the order of the text.
    std::ostringstream fOut;
};

}  // namespace

namespace {

// What the document's view has selected, when it has selected anything.
std::string SelectionLine(IDataBase* db)
{
    Utils<ISelectionUtils> selections;
    InterfacePtr<ISelectionManager> selection(
        selections ? selections->QuerySelection(UIDRef(db, db->GetRootUID()), kFalse) : nullptr);
    // No selection gives an empty string rather than an empty line, so a dump without a view is
    // the same as one with nothing selected.
    if (!selection || selection->GetSelectionKind() == ISelectionManager::kNothingSelected) return "";
    return "Selection: " + DescribeSelection(selection.get()) + "\n";
}

}  // namespace

namespace DocumentDumper {

std::string Dump(IDataBase* db)
{
    // A null database gives an empty dump, which also covers the overload taking a document
    // reference.
    if (!db) return "";
    return Dumper(db).Document() + SelectionLine(db);
}

std::string Dump(const UIDRef& document)
{
    return Dump(document.GetDataBase());
}

std::string DumpStory(const UIDRef& story)
{
    if (!story.GetDataBase()) return "";
    // Starts at depth 0, so a single story reads exactly as it does within a full dump.
    return Dumper(story.GetDataBase()).Story(story.GetUID(), 0);
}

// Cuts the tables out of a dump, one string each, with their UIDs removed so that tables from
// different documents can be compared.
std::vector<std::string> TablesWithoutUIDs(const std::string& dump)
{
    // Every UID goes: the table's, its story's and those of what its graphic cells hold.
    static const std::regex uid("uid \\d+");
    std::vector<std::string> tables;
    std::istringstream lines(dump);
    bool inTable = false;
    for (std::string line; std::getline(lines, line);) {
        // Finding the text at position 0 is a test for a prefix. A "table-style uid" line does not
        // match and so does not open a table.
        if (line.rfind("table uid ", 0) == 0) {
            tables.emplace_back();
            inTable = true;
        } else if (!inTable || line.rfind(" ", 0) != 0) {
            // An unindented line ends the table, and the indented lines of other entries are then
            // ignored. After a table line, " cell" joins it, while "hyperlink" closes it.
            inTable = false;
            continue;
        }
        // Replaces "uid 12" by "uid", which keeps the word and so still shows that a reference was
        // there.
        tables.back() += std::regex_replace(line, uid, "uid") + "\n";
    }
    return tables;
}

// Follows a page item to its hyperlink source, from there to the hyperlink and on to the
// destination. A break at any step leaves an invalid UID, so the chain ends in an empty string.
std::string PageItemHyperlink(const UIDRef& item)
{
    IDataBase* db = item.GetDataBase();
    Utils<IHyperlinkUtils> hyperlinks;
    const UID source = hyperlinks ? hyperlinks->GetPageItemSource(item) : kInvalidUID;
    // The source is valid only if the utility was found, so its pointer is not used when it is
    // null.
    InterfacePtr<IHyperlinkObject> link(
        db, source.IsValid() ? hyperlinks->GetHyperlinkOfSource(UIDRef(db, source)) : kInvalidUID, IID_IHYPERLINKOBJECT);
    InterfacePtr<IHyperlinkObject> destination(db, link ? link->GetDestinationUID() : kInvalidUID,
                                               IID_IHYPERLINKOBJECT);
    if (!destination) return std::string();
    // A URL destination gives its address; the other kinds give the name of the destination.
    return (destination->GetDestinationKind() == IHyperlinkObject::kURLDestination ? destination->GetURL()
                                                                                    : destination->GetName())
        .GetUTF8String();
}

// Makes text readable on one line: characters that Shows accepts stay, the others become codes.
// "a<b" comes out as "a<003C>b".
std::string EscapeText(const WideString& text)
{
    const std::u16string& units = text.Units();
    // Collects a stretch of plain characters, which is converted to UTF-8 in one go when a code
    // interrupts it or the text ends.
    std::u16string shown;
    std::string out;
    for (size_t i = 0; i < units.size();) {
        size_t count = 1;
        // Sets count to the number of units the character takes, two for a surrogate pair; the
        // loop advances by it, so a pair is not split.
        const UTF32TextChar c = UnicodeUtils::CodePointAt(units, i, &count);
        if (Shows(c)) {
            shown.append(units, i, count);
        } else {
            // The plain characters collected so far must go out before the code, or the order of
            // the text would change.
            out += UnicodeUtils::UTF16ToUTF8(shown);
            shown.clear();
            char code[16];
            // At least four digits, so a tab is <0009>; larger code points take as many as they
            // need.
            std::snprintf(code, sizeof code, "<%04X>", static_cast<unsigned>(c));
            out += code;
        }
        i += count;
    }
    // Adds what followed the last code; for text without codes this is the whole result.
    return out + UnicodeUtils::UTF16ToUTF8(shown);
}

}  // namespace DocumentDumper
