#pragma once
// Makes the book a test needs: documents saved as chapter files in a folder, listed in a
// book file that stays open in the book manager.
//
//   BookBuilder books(sandbox);
//   books.Chapter("Chapter1.indd", DocumentBuilder().Pages(2).Build())
//        .Chapter("Chapter2.indd", second, BookBuilder::kKeepOpen);
//   IBook* book = books.Build("Catalogue.indb");
//
// Each chapter's document is saved as its file and closed, unless kept open.

#include "base/UID.h"

#include <filesystem>
#include <string>
#include <vector>

class IBook;

class BookBuilder {
public:
    enum Open { kClose, kKeepOpen };

    explicit BookBuilder(std::filesystem::path folder);

    BookBuilder& Chapter(const std::string& fileName, const UIDRef& document, Open open = kClose);
    // The book (borrowed from the book manager), or null when a step failed.
    IBook* Build(const std::string& bookFileName);

private:
    std::filesystem::path fFolder;
    std::vector<std::filesystem::path> fChapters;
    bool fFailed = false;
};

// The book as stable text: its title and settings, then one line per chapter with its name,
// whether its document is open, its layout windows and its page strings when open.
std::string DumpBook(IBook* book);
