#pragma once
// The six commands of velkin-cli, with their arguments already parsed. Each
// writes its output and messages to the streams given and returns the
// program's exit code.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace velkin::cli {

enum ExitCode : int {
    kExitOk = 0,
    kExitNo = 1,     // get: no such key; diff: the files differ; check: a value does not fit
    kExitUsage = 2,  // the arguments ask for something that cannot be (or be stored)
    kExitFile = 3,   // a file cannot be read or written; nothing was changed
};

struct Streams {
    std::ostream& out;
    std::ostream& err;
};

int List(const std::string& file, const std::optional<std::string>& section, bool all, bool json,
         Streams io);
int Get(const std::string& file, const std::string& section, const std::string& key, Streams io);
// edits: section, key, value, section, key, value, ... force: write a file
// that is not a profile all the same.
int Set(const std::string& file, const std::vector<std::string>& edits, bool force, Streams io);
int Diff(const std::string& fileA, const std::string& fileB, bool json, Streams io);
int Check(const std::string& file, bool json, Streams io);
int Import(const std::string& other, const std::string& file,
           const std::vector<std::string>& sections, bool dryRun, bool force, Streams io);

}  // namespace velkin::cli
