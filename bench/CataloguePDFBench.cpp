// A catalogue of 10, 30 and 100 pages exported to PDF through the host's export command
// 0x25E8: one story of 30 products a page threaded through a frame on every page, a product
// picture of its own on each page (PNG) and the same EPS logo on each. The time per page
// must stay the same from 10 to 100 pages: nothing the export does may grow with the pages
// before it (the story is composed once, each picture decoded once).

#include "BenchMain.h"
#include "BenchSandbox.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "drawing/DrawingIDs.h"
#include "drawing/IOutputPages.h"
#include "drawing/LayoutDrawing.h"
#include "layout/FrameUtils.h"
#include "layout/IPageList.h"
#include "layout/PageItemUtils.h"
#include "links/LinkUtils.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/InterfacePtr.h"
#include "testing/DocumentBuilder.h"
#include "testing/HeadlessHost.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// Times the page count gives the length of the story: 10 pages make 300 paragraphs, 100 pages
// 3,000.
constexpr int32 kProductsPerPage = 30;
constexpr const char* kLogo =
    "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 72 36\n%%EndComments\n"
    "0 0 72 36 rectstroke 10 10 moveto /Helvetica findfont 14 scalefont setfont (Tabrova) show\nshowpage\n%%EOF\n";

// Writes a 64 by 64 RGB picture whose red is the shade and whose green and blue rise with x and y;
// 63 * 4 = 252 still fits in a byte. The shade is what makes one page's picture differ from the
// next.
void WritePicture(const fs::path& file, int32 shade)
{
    constexpr uint32 kSide = 64;
    std::vector<uint8> pixels;
    for (uint32 y = 0; y < kSide; ++y)
        for (uint32 x = 0; x < kSide; ++x)
            pixels.insert(pixels.end(),
                          {static_cast<uint8>(shade), static_cast<uint8>(x * 4), static_cast<uint8>(y * 4)});
    // libpng's simplified API wants the structure zeroed and its version set before the write.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = kSide;
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 lets libpng work it out from the width and the format; RGB needs no colour
    // map.
    png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr);
}

// Keeps one started host and the catalogues built in it for all page counts, so that the
// benchmark's loop times the export and not the setup.
class CatalogueHost {
public:
    // Hands out the owning pointer itself, so that main can destroy the host at a chosen moment
    // instead of leaving it to the destruction of statics.
    static std::unique_ptr<CatalogueHost>& Slot()
    {
        static std::unique_ptr<CatalogueHost> host;
        return host;
    }
    static CatalogueHost& Get()
    {
        // The constructor is private, out of reach of std::make_unique.
        if (!Slot()) Slot().reset(new CatalogueHost());
        return *Slot();
    }
    ~CatalogueHost()
    {
        // The document references go before the host whose databases they point into; the sandbox,
        // declared first, is destroyed last.
        fDocuments.clear();
        fHost.reset();
    }

    // The catalogue of `pages` pages, made the first time it is asked for.
    UIDRef Catalogue(int32 pages)
    {
        // The library may run the benchmark function several times for one page count while it
        // looks for an iteration count; the map keeps those runs from building the document again.
        if (auto made = fDocuments.find(pages); made != fDocuments.end()) return made->second;
        std::string text;
        for (int32 i = 0; i < pages * kProductsPerPage; ++i) {
            char line[64];
            // The separator goes before each line but the first, so the story has no empty last
            // paragraph. Product 95 reads "Product number 95", a tab, then $15.95: 10 + 95 % 90 is
            // 15.
            std::snprintf(line, sizeof line, "%sProduct number %d\t$%d.%02d", i ? "\r" : "", i, 10 + i % 90, i % 100);
            text += line;
        }
        DocumentBuilder builder;
        builder.Pages(pages).TextFrame(0, PMRect(36, 36, 400, 756), text.c_str());
        for (int32 p = 1; p < pages; ++p) builder.ThreadedFrame(p, PMRect(36, 36, 400, 756));
        const UIDRef document = builder.Build();
        InterfacePtr<IPageList> list(document, IID_IPAGELIST);
        for (int32 p = 0; list && p < pages; ++p) {
            const UIDRef layer =
                PageItemUtils::GetPageItemParent(UIDRef(document.GetDataBase(), list->GetNthPageUID(p)));
            const fs::path picture = fSandbox.Path() / ("product-" + std::to_string(p) + ".png");
            // Files are named by page, so the catalogue of 30 pages reuses the first 10 pictures
            // of the smaller one. The last page of 100 gets shade 99 * 2 = 198.
            if (!fs::exists(picture)) WritePicture(picture, p * 2 % 256);
            LinkUtils::PlaceFile(FrameUtils::CreateSpline(layer, PMRect(420, 36, 576, 192)), IDFile(picture));
            // The logo's frame is 72 by 36, the size of its EPS bounding box.
            LinkUtils::PlaceFile(FrameUtils::CreateSpline(layer, PMRect(420, 700, 492, 736)), IDFile(fLogo));
        }
        // Clears whatever code the building and placing left, so that it does not carry over into
        // the first export.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return fDocuments[pages] = document;
    }

    // Empty when the host started; the benchmark checks it before asking for a catalogue.
    std::string fError;
    fs::path fOutput;

private:
    CatalogueHost() : fSandbox("tz-catalogue-pdf-bench")
    {
        // The two empty lists add no plug-ins: the export command comes from the host.
        fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{fSandbox.Path(), {}, {}});
        if (fHost->Start() != kSuccess) fError = "the host did not start: " + fHost->Summary();
        fLogo = fSandbox.Path() / "logo.eps";
        std::ofstream(fLogo) << kLogo;
        fOutput = fSandbox.Path() / "catalogue.pdf";
    }

    BenchSandbox fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    fs::path fLogo;
    std::map<int32, UIDRef> fDocuments;
};

void BM_CataloguePDF(benchmark::State& state)
{
    CatalogueHost& host = CatalogueHost::Get();
    if (!host.fError.empty()) return state.SkipWithError(host.fError.c_str());
    const int32 pages = static_cast<int32>(state.range(0));
    const UIDRef document = host.Catalogue(pages);
    for (auto _ : state) {
        // Creating and filling the command is timed with the export; building the catalogue above
        // is not.
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kPDFExportNoPresetCmdBoss));
        InterfacePtr<IOutputPages> output(command, IID_IOUTPUTPAGES);
        InterfacePtr<IFileData> file(command, IID_IFILEDATA);
        output->SetMasterDataBase(document.GetDataBase());
        output->InitializeFrom(LayoutDrawing::GetAllPages(document), kFalse);
        file->Set(IDFile(host.fOutput));
        if (CmdUtils::ProcessCommand(command) != kSuccess)
            return state.SkipWithError(ErrorUtils::PMGetGlobalErrorString().GetUTF8String().c_str());
    }
    // An inverted rate, so time per page: 10 exports of 30 pages in 6 seconds are 50 pages a
    // second, shown as 0.02 seconds.
    state.counters["page"] = benchmark::Counter(static_cast<double>(state.iterations()) * pages,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Each export writes to the same path, so this is the size of the last one.
    state.counters["bytes"] = static_cast<double>(fs::file_size(host.fOutput));
}

BENCHMARK(BM_CataloguePDF)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksThen(argc, argv, [] { CatalogueHost::Slot().reset(); });
}
