#pragma once
// Every key of one profile file as the editor shows it: the catalogue's keys in
// catalogue order, then the keys the file holds beside them, in file order.
// What the comparison of two files and the command-line tool work from.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "catalogue/Catalogue.h"
#include "model/KeyEntry.h"
#include "profile/IniDocument.h"

namespace velkin {

// Where a catalogue key stands in the player file (CZr_PlrFile's indices) and
// what the catalogue says of it; it lives as long as the program.
using CatalogueInfo = catalogue::KeyInfo;

// Names and comment are views into the catalogue and into the file's bytes
// that the ProfileKeys holding the key keeps: valid while it lives.
struct ProfileKey {
    std::string_view section;  // as the catalogue spells it, or as the file does
    std::string_view key;
    std::optional<std::string> value;  // as the editor shows it; none when the file lacks the key
    std::string_view comment;          // after the "//", trimmed; empty when there is none
    const CatalogueInfo* catalogue = nullptr;  // null for a key found only in the file
    // For a key found only in the file: what a `*.keys` line says of it
    // (catalogue::FindDescribed); null when none does.
    const CatalogueInfo* described = nullptr;
};

// The type the key takes: the catalogue's (or the `*.keys` line's that
// replaces it), else the `*.keys` line's, else the one its value suggests.
KeyType TypeOf(const ProfileKey& key);
KeyOrigin OriginOf(const ProfileKey& key);

class ProfileKeys {
public:
    // The catalogue's keys first, every one of them, whether the file holds
    // it or not; then the other keys a reader finds in the file.
    const std::vector<ProfileKey>& All() const { return m_keys; }
    std::span<const ProfileKey> Catalogue() const {
        return std::span<const ProfileKey>(m_keys).first(m_catalogueCount);
    }
    std::span<const ProfileKey> Others() const {
        return std::span<const ProfileKey>(m_keys).subspan(m_catalogueCount);
    }

    // The key named so, matched as the editor matches names (blanks around
    // them and ASCII case ignored, a key's trailing '=' too); null when the
    // catalogue does not know it and the file does not hold it.
    const ProfileKey* Find(std::string_view section, std::string_view key) const;

    // Empty when the file reads as a profile; otherwise why it is not one
    // (velkin::WhyNotAProfile): a write refuses it and an import takes
    // nothing from it, though what can be read is listed all the same.
    const std::string& NotAProfile() const { return m_notAProfile; }

private:
    friend bool ReadProfileKeys(const std::filesystem::path& path, ProfileKeys& keys,
                                std::string* reason);

    std::shared_ptr<const ini::Document> m_file;  // the bytes the views point into
    std::vector<ProfileKey> m_keys;
    std::size_t m_catalogueCount = 0;
    // The other keys: (catalogue::NameHash of their names, position in
    // m_keys), sorted. The catalogue's keys are found through the catalogue.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> m_index;
    std::string m_notAProfile;
};

// The same keys for a program that goes through a file once (velkin-cli),
// read from the access layer's image of the file (ShareProfileImage), so
// that a write that follows builds on it without reading the file again:
// the catalogue's keys listed, the others given one at a time in file order
// and found one by one, nothing kept per key. What it gives is what
// ReadProfileKeys gives.
class ProfileKeyReader {
public:
    // False, with the reason ReadProfileKeys gives, when no reader finds
    // keys in the file. `lazily`: for a key or a few, found without a parse
    // of the whole file (ShareProfileImageLazily).
    [[nodiscard]] bool Open(const std::filesystem::path& path, std::string* reason = nullptr,
                            bool lazily = false);
    // Lets go of the image: before a write to the file.
    void Close();

    // As ProfileKeys::Catalogue, made on the first call.
    std::span<const ProfileKey> Catalogue();
    // Calls visit(key) for each key of ProfileKeys::Others, in its order;
    // its names are views into Bytes() (they last while the file is open),
    // the rest lasts for the call.
    template <class Visit>
    void ForEachOther(Visit&& visit) const {
        using Callable = std::remove_reference_t<Visit>;
        ForEachOther(
            [](void* context, const ProfileKey& key) { (*static_cast<Callable*>(context))(key); },
            const_cast<void*>(static_cast<const void*>(&visit)));
    }
    void ForEachOther(void (*visit)(void* context, const ProfileKey& key), void* context) const;
    // The value of ProfileKeys::Find's key (none when it finds none, or the
    // file lacks it), found without listing the file.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // The key ProfileKeys::Find finds: one of Catalogue(), or a key of the
    // file (its names views into Bytes()), found without listing the file.
    std::optional<ProfileKey> Find(std::string_view section, std::string_view key);
    // As ProfileKeys::NotAProfile.
    std::string NotAProfile() const;
    // The file's bytes, as read: empty before Open and after Close.
    std::string_view Bytes() const;

private:
    std::filesystem::path m_path;
    std::shared_ptr<const ini::Document> m_file;
    std::vector<ProfileKey> m_catalogue;
};

// Reads the file (never writing it). A value is what a read of the key
// returns, shown as the editor shows it: the part before the "//" comment,
// quotes removed, blanks trimmed. A key is absent when no read finds it: not
// in the file, only in a second section of the same name, or holding the
// reader's "***". False, with a reason, for a file that cannot be read, for
// UTF-16 text and for a file too large to be a profile: no reader finds keys
// in those.
[[nodiscard]] bool ReadProfileKeys(const std::filesystem::path& path, ProfileKeys& keys,
                                   std::string* reason = nullptr);

// Whether two section names name the same section, as a reader compares
// them: blanks around them and ASCII case ignored.
bool SameSection(std::string_view a, std::string_view b);

// The catalogue's spelling of the key named so (matched as Find matches
// names), found without reading any file; none for a key it does not know.
std::optional<std::pair<std::string_view, std::string_view>> CatalogueNames(
    std::string_view section, std::string_view key);
// Whether two key names name the same key, as a reader compares them: blanks
// around them, ASCII case and a trailing '=' run ignored. A name no line can
// hold (empty) names none.
bool SameKeyName(std::string_view a, std::string_view b);

// The value the editor shows for a key whose stored text (what stands after
// '=') is stored: the part before the "//" comment, quotes removed, blanks
// trimmed. None for the reader's "***", which reads as an absent key.
std::optional<std::string> ShownValue(std::string_view stored);

// A key as the model's entry holds it (name, value, comment, type, range,
// where they come from and a `*.keys` description), for the checks made on
// entries.
CZr_KeyEntry EntryOf(const ProfileKey& key);

}  // namespace velkin
