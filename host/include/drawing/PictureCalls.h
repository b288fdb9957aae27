#pragma once
// The calls of the picture library (libtzhost_pictures.so: the display list renderer and the
// font stack, over cairo, pango and the libraries they bring), as the drawing module and the
// window pictures reach them. The library is loaded at the first picture, font question or PDF
// asked for, so a run that makes none (a file's load, a script over data) does not map the
// thirty libraries under it. Its own tests link it and call drawing/DisplayListRenderer.h and
// drawing/FontStack.h directly.

#include "base/BaseTypes.h"
#include "base/PMRect.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class DisplayListPDFWriter;
class IDisplayList;
class IGraphicsPort;

struct PictureCalls {
    // DisplayListRenderer's.
    bool (*fWritePNG)(const IDisplayList* list, const PMRect& area, double pixelsPerPoint,
                      const std::filesystem::path& file, std::string& error);
    bool (*fRenderRGB)(const IDisplayList* list, const PMRect& area, double pixelsPerPoint, int32 width, int32 height,
                       std::vector<uint8>& rgb);
    bool (*fWritePortPNG)(IGraphicsPort* port, const PMRect& area, const std::filesystem::path& file,
                          std::string& error);
    std::u32string (*fGetMissingCharacters)(const IDisplayList* list);
    // FontStack's.
    bool (*fHasGlyph)(char32_t c, std::string_view font);
    std::string (*fDescribe)(std::u32string_view characters);
    // DisplayListPDFWriter's, on a writer made by fNewPDFWriter and given back to fDeletePDFWriter.
    DisplayListPDFWriter* (*fNewPDFWriter)(const std::filesystem::path& file);
    void (*fAddPDFPage)(DisplayListPDFWriter* writer, const IDisplayList* list, const PMRect& area);
    int32 (*fPDFPageCount)(const DisplayListPDFWriter* writer);
    bool (*fFinishPDF)(DisplayListPDFWriter* writer, std::string& error);
    void (*fDeletePDFWriter)(DisplayListPDFWriter* writer);
};

// The library's entry point, which answers its calls.
extern "C" const PictureCalls* TZPictureCalls();

namespace PictureLibrary {
// The calls, from the library loaded at the first ask and kept until the process ends; null
// with the reason in `error` when it cannot be loaded.
const PictureCalls* Get(std::string& error);
}  // namespace PictureLibrary
