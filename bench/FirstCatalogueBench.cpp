// The first catalogue of examples/first-catalogue made as its README says, with N generated
// products, each step a run of the host program as the user starts it: catalogue.lua, the
// panel job with place.txt, pages.lua (the pages added, numbered, saved and exported as PDF);
// then one round of changes in products.csv (every 20th price, the first, the last and every
// 100th product deleted, one added per 100), the panel job with update.txt and pages.lua again.
// Two shapes of data: the products share ten pictures (0), or each has a picture file of its
// own (1).
//
// Counters per step: its wall seconds, milliseconds per product, the step's peak resident
// memory (MB, the child's own) and KB of it per product. The time reported is the sum of
// placing, paging and updating. Each case runs once:
//   build/bin/FirstCatalogueBench --benchmark_filter='FirstCatalogue/products:8000/own_pictures:0'
// Every step must end with status 0 and pages.lua must print the products it paged: a case
// that fails says which step and how. TZ_FIRST_CATALOGUE_EXAMPLE names another folder holding
// the example's files (a changed pages.lua measured beside the example's own).

#include "BenchSandbox.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kSharedPictures = 10;
constexpr const char* kExampleFiles[] = {"catalogue.lua", "place.txt", "pages.lua", "update.txt", "Product Card.tzdoc"};

struct Product {
    int fNumber;
    double fPrice;
    std::string fPicture;
};

struct StepResult {
    double fSeconds = 0.0;
    double fPeakMB = 0.0;
    int fStatus = -1;
};

void WritePicture(const fs::path& file, int n)
{
    const std::uint32_t width = 40 + static_cast<std::uint32_t>(n % 50), height = 30 + static_cast<std::uint32_t>(n % 40);
    std::vector<std::uint8_t> pixels;
    pixels.reserve(width * height * 3);
    for (std::uint32_t i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {static_cast<std::uint8_t>(n * 53), static_cast<std::uint8_t>(n * 97), static_cast<std::uint8_t>(n * 151)});
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr);
}

std::string PictureOf(int n, bool own)
{
    char name[32];
    if (own)
        std::snprintf(name, sizeof name, "P%06d.png", n);
    else
        std::snprintf(name, sizeof name, "S%02d.png", n % kSharedPictures);
    return name;
}

void WriteProducts(const fs::path& file, const std::vector<Product>& products)
{
    std::ofstream out(file, std::ios::binary);
    out << "SKU,Name,Category,Price,Description,Picture\n";
    char line[256];
    for (const Product& p : products) {
        std::snprintf(line, sizeof line, "SK-%06d,Product %d,Category %d,%.2f,\"Description of product %d, in words\",%s\n",
                      p.fNumber, p.fNumber, p.fNumber % 7, p.fPrice, p.fNumber, p.fPicture.c_str());
        out << line;
    }
}

// The round of changes a user makes between two updates.
std::vector<Product> ChangedProducts(const std::vector<Product>& products, bool own, const fs::path& pictures)
{
    std::vector<Product> changed;
    const int count = static_cast<int>(products.size());
    for (int i = 1; i <= count; ++i) {
        Product product = products[static_cast<size_t>(i - 1)];
        if (i == 1 || i == count || i % 100 == 0) continue;
        if (i % 20 == 0) product.fPrice += 1.11;
        changed.push_back(product);
        if (i % 100 != 50) continue;
        const int added = count + i;
        Product fresh{added, 3.0 + added * 0.35, PictureOf(added, own)};
        if (own) WritePicture(pictures / fresh.fPicture, added);
        changed.push_back(fresh);
    }
    return changed;
}

// One run of the host program in `folder`, its output in `<log>.out` and `<log>.err` there.
StepResult RunHost(const fs::path& folder, const std::vector<std::string>& arguments, const std::string& log)
{
    std::vector<std::string> all{TZ_HOST_PROGRAM, "--sandbox", (folder / "sandbox").string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string out = (folder / (log + ".out")).string(), err = (folder / (log + ".err")).string();
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&files, folder.c_str());
    StepResult result;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return result;
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child) return result;
    result.fSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.fPeakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    result.fStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

fs::path ExampleFolder()
{
    const char* given = std::getenv("TZ_FIRST_CATALOGUE_EXAMPLE");
    return given && *given ? fs::path(given) : fs::path(TZ_FIRST_CATALOGUE);
}

std::string FirstLine(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

void Report(benchmark::State& state, const std::string& step, const StepResult& result, int products)
{
    state.counters[step + "_s"] = result.fSeconds;
    state.counters[step + "_ms/product"] = 1000.0 * result.fSeconds / products;
    state.counters[step + "_peakMB"] = result.fPeakMB;
    state.counters[step + "_KB/product"] = 1024.0 * result.fPeakMB / products;
}

void BM_FirstCatalogue(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const bool own = state.range(1) == 1;
    for (auto _ : state) {
        BenchSandbox sandbox("tz-first-catalogue-bench");
        const fs::path& folder = sandbox.Path();
        for (const char* file : kExampleFiles) fs::copy_file(ExampleFolder() / file, folder / file);
        const fs::path pictures = folder / "pictures";
        fs::create_directories(pictures);
        std::vector<Product> products;
        for (int n = 1; n <= count; ++n) {
            products.push_back(Product{n, 6.0 + n * 0.35, PictureOf(n, own)});
            if (own || n <= kSharedPictures) WritePicture(pictures / products.back().fPicture, n);
        }
        WriteProducts(folder / "products.csv", products);

        const std::string workspace = (folder / "workspace").string();
        const std::vector<std::string> panel{"panel", workspace, "--data", "Products=products.csv", "--document",
                                             "Catalogue.tzdoc", "--save", "Catalogue.tzdoc"};
        const auto withUser = [&](const char* user) {
            std::vector<std::string> arguments{"--user", user};
            arguments.insert(arguments.end(), panel.begin(), panel.end());
            return arguments;
        };
        const std::vector<std::string> paging{"script", workspace, "pages.lua", "--document", "Catalogue.tzdoc"};
        struct Step {
            std::string fName;
            std::vector<std::string> fArguments;
            bool fChangesFirst;
        };
        const std::vector<Step> steps{
            {"catalogue",
             {"script", workspace, "catalogue.lua", "--data", "Products=products.csv", "--key", "SKU", "--field",
              "Price: type=numeric category=currency mask=\"$###,###.##\"", "--field",
              "Picture: locationtype=folder imagepath=\"" + pictures.string() + "\" imagescale=proportionally"},
             false},
            {"place", withUser("place.txt"), false},
            {"pages", paging, false},
            {"update", withUser("update.txt"), true},
            {"pages_after_update", paging, false},
        };
        double measured = 0.0;
        for (const Step& step : steps) {
            if (step.fChangesFirst) {
                products = ChangedProducts(products, own, pictures);
                WriteProducts(folder / "products.csv", products);
            }
            const StepResult result = RunHost(folder, step.fArguments, step.fName);
            if (result.fStatus != 0) {
                const std::string told = FirstLine(folder / (step.fName + ".err"));
                state.SkipWithError((step.fName + " ended with status " + std::to_string(result.fStatus) + ": " + told).c_str());
                return;
            }
            if (step.fName.rfind("pages", 0) == 0) {
                const std::string expected = std::to_string(products.size()) + " products on ";
                if (FirstLine(folder / (step.fName + ".out")).rfind(expected, 0) != 0) {
                    state.SkipWithError((step.fName + " paged other products: " + FirstLine(folder / (step.fName + ".out"))).c_str());
                    return;
                }
            }
            if (step.fName == "catalogue") continue;
            Report(state, step.fName, result, count);
            if (step.fName != "pages_after_update") measured += result.fSeconds;
        }
        state.SetIterationTime(measured);
    }
}

BENCHMARK(BM_FirstCatalogue)
    ->Name("FirstCatalogue")
    ->ArgNames({"products", "own_pictures"})
    ->ArgsProduct({{500, 2000, 8000, 32000}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
