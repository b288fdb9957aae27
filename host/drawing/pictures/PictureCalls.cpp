// The picture library's entry point: its calls as the drawing module reaches them
// (drawing/PictureCalls.h).

#include "drawing/PictureCalls.h"

#include "drawing/DisplayListRenderer.h"
#include "drawing/FontStack.h"

// Hands out one table of function pointers through which PNG, RGB, font and PDF work is reached. C
// linkage and default visibility keep the symbol findable by its plain name.
extern "C" __attribute__((visibility("default"))) const PictureCalls* TZPictureCalls()
{
    // Entries are matched by position, so their order must follow the members of PictureCalls. A
    // PDF writer made by `new` here must come back to the table's deleting entry.
    static const PictureCalls calls{
        &DisplayListRenderer::WritePNG,
        &DisplayListRenderer::RenderRGB,
        &DisplayListRenderer::WritePortPNG,
        &DisplayListRenderer::GetMissingCharacters,
        [](char32_t c, std::string_view font) { return FontStack::Get().HasGlyph(c, font); },
        [](std::u32string_view characters) { return FontStack::Describe(characters); },
        [](const std::filesystem::path& file) { return new DisplayListPDFWriter(file); },
        [](DisplayListPDFWriter* writer, const IDisplayList* list, const PMRect& area) { writer->AddPage(list, area); },
        [](const DisplayListPDFWriter* writer) { return writer->GetPageCount(); },
        [](DisplayListPDFWriter* writer, std::string& error) { return writer->Finish(error); },
        [](DisplayListPDFWriter* writer) { delete writer; },
    };
    // The table is static, so callers never free it.
    return &calls;
}
