#pragma once
// Pictures of what a recording port was asked to draw: its display list's paints drawn with
// cairo into a PNG file or as the pages of a PDF file. Text is set in the installed fonts
// (drawing/FontStack.h), shaped, each run across the width the host's metric gives it so that
// it stands where the composer and the measuring put it; a PDF's text is searchable. The text
// dump stays what tests compare; pictures are for people.

#include "base/BaseTypes.h"
#include "base/PMRect.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class IDisplayList;
class IGraphicsPort;

namespace DisplayListRenderer {
// `area` of the page (page coordinates) at `pixelsPerPoint`, on white, written as a PNG;
// false with the reason in `error` when the area is empty or the file cannot be written.
bool WritePNG(const IDisplayList* list, const PMRect& area, double pixelsPerPoint, const std::filesystem::path& file,
              std::string& error);
// The same into memory: `width` x `height` pixels, three bytes (red, green, blue) each.
bool RenderRGB(const IDisplayList* list, const PMRect& area, double pixelsPerPoint, int32 width, int32 height,
               std::vector<uint8>& rgb);
// The same for a recording port, at its view port's display scale.
bool WritePortPNG(IGraphicsPort* port, const PMRect& area, const std::filesystem::path& file, std::string& error);
// The characters of the list's text that no installed font has, each once: a picture shows
// them as missing-glyph boxes.
std::u32string GetMissingCharacters(const IDisplayList* list);
}  // namespace DisplayListRenderer

// A PDF file made page by page from display lists. The file is written (replacing one of
// its name) only by a Finish that succeeds; until then it is kept beside it.
class DisplayListPDFWriter {
public:
    explicit DisplayListPDFWriter(const std::filesystem::path& file);
    ~DisplayListPDFWriter();
    DisplayListPDFWriter(const DisplayListPDFWriter&) = delete;
    DisplayListPDFWriter& operator=(const DisplayListPDFWriter&) = delete;

    // One page the size of `area` (page coordinates) showing the list's paints there.
    void AddPage(const IDisplayList* list, const PMRect& area);
    int32 GetPageCount() const { return fPages; }
    // False with the reason when the file could not be written.
    bool Finish(std::string& error);

private:
    struct Surface;
    std::unique_ptr<Surface> fSurface;
    int32 fPages = 0;
};
