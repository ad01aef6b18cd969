#pragma once
// The commands of velkin-cli, with their arguments already parsed. Each
// writes its output and messages to the streams given and returns the
// program's exit code.
//
// Files are paths (any name the system allows). Section and key names and
// values are the user's text, UTF-8; each is converted to the profile's code
// page (profile/CodePage.h) to be matched and written, and one holding a
// character that code page lacks is refused (kExitUsage), never written as
// something else. Output: plain text passes the file's bytes through; JSON
// and messages are UTF-8.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace velkin {
class KeyRef;
}

namespace velkin::cli {

struct KeyEdit;  // cli/KeyEdit.h

enum ExitCode : int {
    kExitOk = 0,
    kExitNo = 1,     // get: no such key; diff: the files differ; check: a value does not fit
    kExitUsage = 2,  // the arguments ask for something that cannot be (or be stored)
    kExitFile = 3,   // a file cannot be read or written; nothing was changed
    kExitUnmet = 4,  // set --expect: a key does not hold the value expected; nothing was changed
};

struct Streams {
    std::ostream& out;
    std::ostream& err;
};

using std::filesystem::path;

// The four readers refuse a file that is not a profile (kExitFile, the
// reason a write would give) unless forced: what they would print of it is
// no setting. types: each plain line of List ends in a fourth field, the type
// the key takes.
int List(const path& file, const std::optional<std::string>& section, bool all, bool json,
         bool force, Streams io, bool types = false);
// key: by its names, as the user typed them.
int Get(const path& file, const KeyRef& key, bool force, Streams io);
// force: write a file that is not a profile all the same.
int Set(const path& file, const std::vector<KeyEdit>& edits, bool force, Streams io);
// The same, writing only while each key holds the value expected of it
// (compare-and-set, against the very file the write replaces): expect holds
// one value per edit, in their order, or none. An absent key matches only
// with expectAbsent, and then only the value "" (also when expect is empty).
// json: prints each key's value before and after.
struct SetChecks {
    std::vector<std::string> expect;
    bool expectAbsent = false;
    bool json = false;
};
int Set(const path& file, const std::vector<KeyEdit>& edits, bool force, const SetChecks& checks,
        Streams io);
int Diff(const path& fileA, const path& fileB, bool json, bool force, Streams io);
int Check(const path& file, bool json, bool force, Streams io);
// One `*.keys` file: nothing printed and kExitOk when every line reads,
// otherwise one "<file>:<line>: <reason>" line per bad line and kExitUsage;
// kExitFile when the file cannot be read.
int CatalogueCheck(const path& file, Streams io);
// What the `*.keys` files of the folder say takes effect; every bad line is
// reported once on the error stream.
void UseKeysFolder(const path& folder, Streams io);
int Import(const path& other, const path& file, const std::vector<std::string>& sections,
           bool dryRun, bool force, Streams io);

}  // namespace velkin::cli
