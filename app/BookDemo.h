#pragma once
// The catalogue as a book of two chapters, each placing every product's price as it was
// before the synchronise and TB-200's page-list name; the second chapter numbers its page 3.
// UpdateBook brings both chapters up to date (printing the book's message) and saves and
// closes them at the next idle slice; the book's page numbers then give TB-200 "1,3".

#include "CatalogueProject.h"

#include <filesystem>
#include <iosfwd>

// `placed`: the records before the synchronise; the chapters and the book are written into
// `workspace`. Runs after the page-list data source was made. False (with the reason
// printed) when a step fails.
bool ShowBook(const CatalogueLines& placed, const std::filesystem::path& workspace, std::ostream& out);
