#pragma once
// The parsed image of a profile file, lent to a caller that reads many keys
// at once: opening a player file reads its 816 keys straight from it, with
// one look at the file and no copy of any value on the way.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace velkin {

namespace ini {
class Document;
}

struct ProfileImage {
    const ini::Document& doc;
    // Which content of the file the image holds, in this process: the same
    // number means the same bytes, another number other bytes.
    std::uint64_t version;
    // For a content made by a write through ProfileAccess.h, the version
    // that write started from (0: none, the write created the file);
    // kReadFromFile for a content read from the file.
    std::uint64_t builtOn;

    static constexpr std::uint64_t kReadFromFile = ~std::uint64_t{0};
};

// Calls read(image) with the image a read of the file sees now (inside a
// ProfileSnapshot of the path: the pinned one), while holding the access
// layer's lock: read must not call into ProfileAccess.h, and must not keep
// the image beyond the call. False, without calling read, when a read finds
// no keys in the file at all: a missing, unreadable or too large file, or a
// path no file can have.
template <class Read>
[[nodiscard]] bool ReadProfileImage(const std::filesystem::path& path, Read&& read);

// The same with a plain function and its context.
[[nodiscard]] bool ReadProfileImage(const std::filesystem::path& path,
                                    void (*read)(void* context, const ProfileImage& image),
                                    void* context);

// The image a read of the file sees now, shared with the caller: for a
// program that reads a file once and works from that image (velkin-cli), so
// that a write that follows builds on it without reading the file again.
// Null, with the reason ProfileReadFile would give, when the file cannot be
// read or is too large to be a profile. Not for a program of several
// threads: the image is used without the access layer's lock. A write to the
// same path through ProfileAccess.h changes the image in place, so it is
// dropped before such a write.
[[nodiscard]] std::shared_ptr<const ini::Document> ShareProfileImage(
    const std::filesystem::path& path, std::string* reason = nullptr);
// The same read lazily (ini::Reading::Lazy) when the file is read afresh:
// for a command that looks up a key or a few.
[[nodiscard]] std::shared_ptr<const ini::Document> ShareProfileImageLazily(
    const std::filesystem::path& path, std::string* reason = nullptr);

// WhyNotAProfile of the image's bytes, from the shape the image worked out.
std::string WhyImageIsNotAProfile(const ini::Document& doc, const std::filesystem::path& path);

template <class Read>
bool ReadProfileImage(const std::filesystem::path& path, Read&& read) {
    using Callable = std::remove_reference_t<Read>;
    return ReadProfileImage(
        path,
        [](void* context, const ProfileImage& image) { (*static_cast<Callable*>(context))(image); },
        const_cast<void*>(static_cast<const void*>(&read)));
}

}  // namespace velkin
