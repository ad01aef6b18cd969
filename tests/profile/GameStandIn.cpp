// A stand-in for a game that rewrites its whole profile, again and again,
// while an editor saves beside it. Each round it first looks at the file as
// the game would find it, then writes its next version:
//   truncate  in place, as the platform's profile functions do: the file is
//             truncated and written again in 4 KB pieces with short pauses
//             (no piece ends at a line's end, so a piece read alone looks cut)
//   rename    to a file of its own beside it, renamed over the profile
// Every version differs from the one before in its [Game] Version line, and
// between two rewrites it pauses 2 to 20 ms at random.
// On SIGTERM (or after the seconds given) it prints what it found:
//   rounds N
//   cut K [V]...     files shorter than a whole profile or missing a line it
//                    wrote, and the Driver Name values they held
//   undone U [V]...  files that held an older version than its last (a change
//                    undone), and their Driver Name values
//   seen [V]...      every Driver Name value it found
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>

namespace {

constexpr std::size_t kPiece = 4096;
constexpr const char* kDriverName = "Driver Name=";

std::atomic<bool> g_stop{false};

std::string VersionLine(unsigned version) {
    char text[32];
    std::snprintf(text, sizeof text, "Version=%08u\r\n", version);
    return text;
}

// About 77 KB, as a real profile: a comment line with NUL and other bytes
// first, quoted values with comments, the version in [Game]. Made once; a
// version only changes its digits, so that the game writes without delay.
std::string Profile(unsigned version) {
    static const std::string first = [] {
        std::string bytes("//\0\0 Player file\x01\xFF\r\n\r\n", 21);
        bytes += "[Driver]\r\nDriver Name=\"Alex Marlowe\" // shown on the timing screens\r\n";
        bytes += "[Game]\r\n" + VersionLine(0);
        for (int section = 0; section < 12; ++section) {
            bytes += "[Section " + std::to_string(section) + "]\r\n";
            for (int key = 0; key < 100; ++key) {
                bytes += "Key " + std::to_string(section * 100 + key) + "=\"" +
                         std::to_string(key * 37 % 1000) + "\" // what key " + std::to_string(key) +
                         " does, at some length\r\n";
            }
        }
        // No piece may end exactly at a line's end: pad the line before it.
        for (std::size_t at = kPiece; at < bytes.size(); at += kPiece) {
            if (bytes[at - 1] == '\n')
                bytes.insert(bytes.rfind("\" //", at - 1), " ");
        }
        return bytes;
    }();
    std::string bytes = first;
    const std::string line = VersionLine(version);
    bytes.replace(bytes.find("\r\nVersion=") + 2, line.size(), line);
    return bytes;
}

// The file without its Driver Name line (the editor's to change), and that
// line's value as the editor shows it.
std::string WithoutDriverName(const std::string& bytes, std::string* value) {
    const std::size_t at = bytes.find(kDriverName);
    if (at == std::string::npos)
        return bytes;
    const std::size_t end = bytes.find("\r\n", at);
    if (value) {
        std::string text = bytes.substr(
            at + std::strlen(kDriverName),
            (end == std::string::npos ? bytes.size() : end) - at - std::strlen(kDriverName));
        text = text.substr(0, text.find("//"));
        std::string shown;
        for (char c : text) {
            if (c != '"')
                shown += c;
        }
        while (!shown.empty() && shown.back() == ' ')
            shown.pop_back();
        *value = shown;
    }
    return bytes.substr(0, at) + (end == std::string::npos ? "" : bytes.substr(end + 2));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteInPlace(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = true;
    for (std::size_t at = 0; ok && at < bytes.size(); at += kPiece) {
        if (at > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        ok = WriteAll(fd, bytes.data() + at, std::min(kPiece, bytes.size() - at));
    }
    return ::close(fd) == 0 && ok;
}

bool WriteByRename(const std::string& path, const std::string& bytes) {
    const std::string temp = path + ".game.tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = WriteAll(fd, bytes.data(), bytes.size());
    return ::close(fd) == 0 && ok && ::rename(temp.c_str(), path.c_str()) == 0;
}

enum class Found { Whole, Cut, Undone };

// What the game finds of its last version, `last` (whose bytes without the
// Driver Name line are `lastBytes`: made once, so that the look is quick).
Found Judge(const std::string& bytes, unsigned last, const std::string& lastBytes,
            std::string& value) {
    const std::string found = WithoutDriverName(bytes, &value);
    if (found == lastBytes)
        return Found::Whole;
    const std::size_t at = bytes.find("\r\nVersion=");
    if (at != std::string::npos) {
        const unsigned version =
            static_cast<unsigned>(std::strtoul(bytes.c_str() + at + 10, nullptr, 10));
        if (version < last && found == WithoutDriverName(Profile(version), nullptr))
            return Found::Undone;
    }
    return Found::Cut;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 ||
        (std::strcmp(argv[1], "truncate") != 0 && std::strcmp(argv[1], "rename") != 0)) {
        std::fprintf(stderr, "usage: %s truncate|rename FILE SECONDS\n", argv[0]);
        return 2;
    }
    const bool inPlace = std::strcmp(argv[1], "truncate") == 0;
    const std::string path = argv[2];
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[3]));
    std::signal(SIGTERM, [](int) { g_stop = true; });

    std::mt19937 random(std::random_device{}());
    unsigned version = 0;
    if (!WriteByRename(path, Profile(version))) {
        std::perror(path.c_str());
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    std::string written = WithoutDriverName(Profile(version), nullptr);
    unsigned rounds = 0, cut = 0, undone = 0;
    std::set<std::string> cutValues, undoneValues, seen;
    while (!g_stop && std::chrono::steady_clock::now() < end) {
        std::string value;
        Found found = Judge(ReadFile(path), version, written, value);
        if (found != Found::Whole) {
            // An editor's exchange shows its file for a moment before it puts
            // the game's back: only what stays counts.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            found = Judge(ReadFile(path), version, written, value);
        }
        seen.insert(value);
        if (found == Found::Cut) {
            ++cut;
            cutValues.insert(value);
        } else if (found == Found::Undone) {
            ++undone;
            undoneValues.insert(value);
        }
        ++rounds;
        const std::string next = Profile(++version);
        written = WithoutDriverName(next, nullptr);
        if (!(inPlace ? WriteInPlace(path, next) : WriteByRename(path, next))) {
            std::perror(path.c_str());
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2 + random() % 19));
    }
    const auto print = [](const char* name, unsigned count, const std::set<std::string>& values) {
        std::printf("%s %u", name, count);
        for (const std::string& v : values)
            std::printf(" [%s]", v.c_str());
        std::printf("\n");
    };
    std::printf("rounds %u\n", rounds);
    print("cut", cut, cutValues);
    print("undone", undone, undoneValues);
    print("seen", static_cast<unsigned>(seen.size()), seen);
    return 0;
}
