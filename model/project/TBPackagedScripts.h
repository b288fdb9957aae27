#pragma once
// The scripts a package brought into a data source, kept in the data source's settings
// ("PackagedScripts.xml" of its "Data" folder) by their path inside its "Scripts" folder and the
// SHA-256 digest of their bytes. They came from someone else: until their user lets them, they
// run without access to files, programs or the network. A script of that folder the record does
// not name, or whose bytes are no longer those recorded (the user changed it), is the
// workspace's own.
//
// A package never brings the record itself: the import copies only the data files it knows of
// the "Data" folder, and writes the record afterwards.

#include <filesystem>
#include <string>
#include <vector>

class TBPackagedScripts {
public:
    enum Access { kWorkspaceOwn, kAllowed, kConfined };

    // Every file under `scriptsFolder`, with its digest; none when there is no such folder.
    static TBPackagedScripts Found(const std::filesystem::path& scriptsFolder);
    bool IsEmpty() const { return fEntries.empty(); }
    // Their paths inside the folder, "/"-separated, in order.
    std::vector<std::string> Names() const;
    // The record in `dataFolder`, every script allowed or not; false when it cannot be written.
    bool Write(const std::filesystem::path& dataFolder, bool allowed) const;

    // How `script` may run, for the data source of these folders.
    static Access AccessOf(const std::filesystem::path& dataFolder, const std::filesystem::path& scriptsFolder,
                           const std::filesystem::path& script);
    // The recorded scripts of `dataFolder` that still run confined, by their paths.
    static std::vector<std::string> Confined(const std::filesystem::path& dataFolder,
                                             const std::filesystem::path& scriptsFolder);
    static std::filesystem::path RecordFile(const std::filesystem::path& dataFolder);
    // True the first time it is asked for `dataFolder` in this process: the user is told once a
    // run that its scripts run confined.
    static bool FirstToldOf(const std::filesystem::path& dataFolder);

private:
    struct Entry {
        std::string fName;
        std::string fDigest;
        bool fAllowed = false;
    };
    static std::vector<Entry> Read(const std::filesystem::path& dataFolder);

    std::vector<Entry> fEntries;
};
