#pragma once
// Every snippet test runs in a fresh object model with the "epsilon" plug-in (unless it
// restarts without it), a session and a sandbox folder of its own. Helpers export page
// items to bytes, import bytes into a document, and compare documents by dumps whose UIDs
// are numbered in order of appearance (fresh UIDs then compare equal).

#include "SnippetTestPlugIn.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/PlugInManager.h"
#include "objectmodel/Utils.h"
#include "session/SessionSetup.h"
#include "snippets/ISnippetExport.h"
#include "snippets/ISnippetImport.h"
#include "testing/DocumentDumper.h"
#include "testing/HostTestFixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

class SnippetTest : public HostTestFixture {
protected:
    SnippetTest() : HostTestFixture("snippets") {}

    void SetUp() override
    {
        MakeSandbox();
        Start(true);
    }

    void TearDown() override
    {
        Stop();
        RemoveSandbox();
    }

    // A new session, as after quitting and launching the host again.
    void Start(bool withEpsilon)
    {
        if (withEpsilon) {
            StartHost({EpsilonPlugIn()}, true);
        } else {
            StartHost({}, true);
        }
    }

    void Stop()
    {
        StopHost();
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }

    // The snippet bytes of `items`; empty when the export failed.
    static std::vector<uint8> Export(const UIDList& items)
    {
        InterfacePtr<MemoryStream> stream(StreamUtil::CreateMemoryStreamWrite());
        Utils<ISnippetExport> exporter;
        if (!exporter || exporter->ExportToStream(stream.get(), items) != kSuccess) return {};
        return stream->GetBytes();
    }

    // Imports `bytes` under `parent`; the error code is answered and cleared.
    static ErrorCode Import(const std::vector<uint8>& bytes, const UIDRef& parent, UIDList* imported = nullptr,
                            const PMPoint* topLeft = nullptr)
    {
        InterfacePtr<MemoryStream> stream(StreamUtil::CreateMemoryStreamRead(bytes));
        Utils<ISnippetImport> importer;
        if (!importer) return kFailure;
        const ErrorCode result =
            importer->ImportFromStream(stream.get(), parent, kSnippetImportPolicy, nullptr, topLeft, imported);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }

    // The document's dump with every UID replaced by its place of first appearance ("#1").
    static std::string Canonical(const UIDRef& document)
    {
        std::istringstream in(DocumentDumper::Dump(document));
        std::map<std::string, std::string> names;
        std::ostringstream out;
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            const size_t indent = line.find_first_not_of(' ');
            out << line.substr(0, indent == std::string::npos ? line.size() : indent);
            bool numbersAreUIDs = false;
            std::string previous;
            for (std::string word; words >> word; previous = word) {
                const bool number = !word.empty() && std::isdigit(static_cast<unsigned char>(word[0]));
                if (word == "frames") numbersAreUIDs = true;
                if (number && (previous == "uid" || (numbersAreUIDs && previous != "length"))) {
                    auto [entry, added] = names.emplace(word, "#" + std::to_string(names.size() + 1));
                    word = entry->second;
                } else if (!number) {
                    numbersAreUIDs = numbersAreUIDs && word == "frames";
                }
                out << word << ' ';
            }
            out << '\n';
        }
        return out.str();
    }
};
