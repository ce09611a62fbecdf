#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/UniqueFd.h"

namespace kavrin {

// $XDG_STATE_HOME/kavrin when XDG_STATE_HOME is set and absolute, else $HOME/.local/state/kavrin
// (the password entry's home when HOME is unset); empty when no home is known.
std::filesystem::path RecordsHome();

// The output's path as its records know it: absolute, with the links of its folder resolved,
// so that every way of naming one file finds the same records.
std::string OutputIdentity(const std::filesystem::path& output);

// The name of an output's record folder: the output's file name (cut to a length any file
// system takes) and a short hash of its identity, e.g. "venues.csv-3fa2b1c4d5e6".
std::string RecordFolderName(std::string_view outputIdentity);

// Why an output's record folder cannot be used; each front end words it.
struct RecordFolderProblem {
    enum class Reason {
        NoHome,        // no home folder is known
        CannotCreate,  // a folder could not be made or opened (error)
        NotAFolder,    // something other than a folder (a link, a file) stands at path
        NotOurs,       // the folder at path belongs to another user
        NotPrivate,    // other users may enter or change the folder at path
        InUse,         // another run of the same output holds it
    };
    Reason reason = Reason::CannotCreate;
    std::string path;
    int error = 0;
};

// The folder that holds the records of one output file, made private (0700) with its parent
// RecordsHome() when missing, and locked while the object lives so that two runs of one
// output never write one record. Its files are reached only through the open folder, never
// through a link, and only when they are regular files.
class RecordFolder {
public:
    static std::optional<RecordFolder> Open(std::string_view outputIdentity,
                                            RecordFolderProblem& problem);
    // The same below home instead of RecordsHome() (tests).
    static std::optional<RecordFolder> OpenIn(const std::filesystem::path& home,
                                              std::string_view outputIdentity,
                                              RecordFolderProblem& problem);

    const std::filesystem::path& Path() const { return path_; }

    // An existing regular file, open for reading; error ENOENT when there is none, EINVAL
    // when something else stands there.
    UniqueFd OpenForReading(std::string_view name, int& error) const;
    // A new file (mode 0600) in place of any earlier one of that name, open for writing.
    UniqueFd CreateFile(std::string_view name, int& error) const;
    // An existing regular file, open for writing.
    UniqueFd OpenForWriting(std::string_view name, int& error) const;
    bool Exists(std::string_view name) const;
    // Renames from over to (also within the folder) and makes the change durable.
    bool Rename(std::string_view from, std::string_view to, int& error) const;
    void Remove(std::string_view name) const;

private:
    RecordFolder(std::filesystem::path path, UniqueFd fd)
        : path_(std::move(path)), fd_(std::move(fd)) {}

    std::filesystem::path path_;
    UniqueFd fd_;
};

}  // namespace kavrin
