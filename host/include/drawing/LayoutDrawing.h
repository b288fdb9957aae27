#pragma once
// The layout draw pass: page items drawn onto a graphics port as a printed page shows them,
// in pasteboard coordinates. Frames with their fills and strokes; text where the composer
// put it, in its size and face; placed PNG and JPEG images and EPS files (drawn by
// Ghostscript: barcodes, Data Matrix symbols); QR codes; tables with their cells' strokes
// and text; master items on the pages that show them. Hidden items and items of hidden
// layers are left out. An item whose content cannot be drawn (a damaged image) shows a
// placeholder box, crossed, and is named among the problems, as is a text frame that shows
// characters no installed font has (drawn as missing-glyph boxes). Page-item adornments
// (layout/IAdornmentShape.h) are drawn with their items, at their stages and by priority,
// and global text adornments (text/IGlobalTextAdornment.h) over each composed line.
//
// Spreads become PNG pictures and documents PDF files through the display list renderer
// (drawing/DisplayListRenderer.h), so both show the same drawing.

#include "base/BaseTypes.h"
#include "base/PMRect.h"
#include "base/UID.h"
#include "drawing/ITextOrigin.h"
#include "layout/IAdornmentShape.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IGraphicsPort;

namespace LayoutDrawing {

// An item that could not be drawn as it is, and why.
struct Problem {
    UID fItem;
    std::string fText;
};

// What one run of the pass keeps between items and pages: decoded images (an image placed
// on many pages is read once), composed stories, and the problems met.
class DrawSession {
public:
    DrawSession();
    ~DrawSession();
    DrawSession(const DrawSession&) = delete;
    DrawSession& operator=(const DrawSession&) = delete;

    // Pixels per point EPS files are drawn at; also the sharpness of their pictures.
    void SetImageResolution(double pixelsPerPoint) { fImagePixelsPerPoint = pixelsPerPoint; }
    double GetImageResolution() const { return fImagePixelsPerPoint; }
    // What the pass draws for (AdornmentDrawFlags), told to the adornments it draws: on
    // screen unless set; PDF pages are drawn for print, previews as proxies.
    void SetDrawFlags(int32 flags) { fDrawFlags = flags; }
    int32 GetDrawFlags() const { return fDrawFlags; }
    const std::vector<Problem>& GetProblems() const { return fProblems; }

    struct Caches;
    Caches& GetCaches() { return *fCaches; }
    void AddProblem(UID item, std::string text);
    // Characters of the text frame's text that no installed font has: one problem per frame
    // names them all, however often they are drawn, and for each the placed text it came
    // from (`origins`, one a character, empty for the frame's own text).
    void AddMissingCharacters(const UIDRef& frame, std::u32string_view characters,
                              const std::vector<std::string>& origins = {});
    // The stretches plug-ins placed in the story (ITextOrigin), asked once a session.
    const std::vector<ITextOrigin::Stretch>& GetOrigins(ITextModel* story);

private:
    double fImagePixelsPerPoint = 300.0 / 72.0;
    int32 fDrawFlags = kDrawScreenExtras;
    std::unique_ptr<Caches> fCaches;
    std::vector<Problem> fProblems;
};

// The spread's page items (and the master items of its pages) onto `port`.
void DrawSpread(const UIDRef& spread, IGraphicsPort* port, DrawSession& session);
// One page item and what it holds, as the spread would draw it.
void DrawPageItem(const UIDRef& item, IGraphicsPort* port, DrawSession& session);
// What the text frame's (a multi-column frame item's) composed lines cover, with what the
// text adornments active in the session's pass paint over them; empty when it shows nothing.
PMRect GetTextInkBounds(const UIDRef& frame, DrawSession& session);
// The bounds of the spread's pages together, in pasteboard coordinates.
PMRect GetSpreadPagesBounds(const UIDRef& spread);

// One PNG per spread of the document, "Spread 1.png", ... in `folder` (made when missing),
// the pages white on a grey pasteboard at `pixelsPerPoint`. Answers the files written; on a
// failure to write, `error` says why and the files already written stay.
std::vector<std::filesystem::path> WriteSpreadPNGs(const UIDRef& document, const std::filesystem::path& folder,
                                                   double pixelsPerPoint, DrawSession& session, std::string& error);

// A PDF of `pages` (page UIDs of the document, in order): one PDF page per page, or with
// `asSpreads` one per spread that holds any of them, in the order first met; through
// `written` how many PDF pages that made. False with the reason in `error` when the file
// cannot be written.
bool WritePDF(const UIDRef& document, const UIDList& pages, bool asSpreads, const std::filesystem::path& file,
              DrawSession& session, std::string& error, int32* written = nullptr);
// The pages of several documents one after the other (each list of its own database).
bool WritePDF(const std::vector<UIDList>& pagesOfDocuments, bool asSpreads, const std::filesystem::path& file,
              DrawSession& session, std::string& error, int32* written = nullptr);
// Every page of the document.
UIDList GetAllPages(const UIDRef& document);

}  // namespace LayoutDrawing
