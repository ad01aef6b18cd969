#pragma once
// The staged edits of one profile file: its sections, read from one look at
// the file, and saved in one replacement of it after the caller has asked
// the questions the save needs (Save.h).
//
// Every key is read straight from the file's parsed image (ProfileImage.h).
// The file knows which content of the file its keys reflect, so that a
// reload when nothing changed reads nothing, and a save that built on the
// content the keys reflect updates only the keys it wrote.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/Save.h"
#include "model/Section.h"
#include "profile/IniDocument.h"

namespace velkin {

class StagedFile {
public:
    explicit StagedFile(std::filesystem::path path);

    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    // Takes the sections, in order, and reads every key of them from one
    // look at the file. The first sections taken also take every key of the
    // file that no section gives (those of the catalogue's sections after
    // them, in file order), and the file's other sections follow them in
    // file order: see AdoptFileKeys.
    void AddSections(std::vector<std::unique_ptr<CZr_Section>> sections);
    std::size_t SectionCount() const { return m_sections.size(); }
    CZr_Section& Section(std::size_t index) { return *m_sections[index]; }
    const CZr_Section& Section(std::size_t index) const { return *m_sections[index]; }
    // Removes the sections holding their keys that hold none (any more).
    void DropEmptySections();

    // Every key's file value and comment as the file holds them now, from
    // one look at it; staged values stay staged. Reads nothing when the file
    // still holds what the keys were last read or saved from.
    void Reload();
    // Reads the key again and unstages it; false when the file lacks it.
    bool RevertKey(CZr_Section& section, std::int32_t index);
    // Adds a key to a section holding its keys (CZr_Section::AddKey), read
    // from the file; none when it cannot be added.
    [[nodiscard]] std::optional<std::int32_t> AddKey(CZr_Section& section, std::string_view name);

    // Save All Modified: per section its question and its staged keys.
    SavePlan PlanSave();
    // The save of one key: stages the value (the invalid-argument error,
    // before anything changes, for a key outside the section), and plans its
    // write with its confirmation when the section's option asks for one.
    SavePlan PlanWriteKey(CZr_Section& section, std::int32_t index, std::string_view value);
    // Writes the keys the answers accepted, in one replacement of the file,
    // and says what became of every key of the plan. Written keys are saved;
    // declined, refused and failed ones stay staged. A section whose question
    // was answered No asks no more (its confirmation option is turned off).
    [[nodiscard]] SaveReport Save(SavePlan& plan);

private:
    struct Image;
    // Calls read with the file's image as a read sees it now (its document
    // null when the file has no keys to read).
    template <class Read>
    void WithImage(Read&& read) const;
    void ReadAll(const Image& image);
    // Every key line a read finds (the first of its key, in the first
    // section of its name) that no section holds yet becomes a held key of
    // the section so named, made after the others when there is none.
    // Nothing is read: the caller reads the sections next.
    void AdoptFileKeys(const std::vector<ini::Document::KeyLine>& lines);
    // After a read: the held keys that are neither staged nor in the file
    // any more go, and the sections left without keys.
    void DropGoneKeys();

    std::filesystem::path m_path;
    std::vector<std::unique_ptr<CZr_Section>> m_sections;
    // The content every key was read from or saved to (0: no image), and
    // whether some key has been read alone from another content since.
    std::uint64_t m_version = 0;
    bool m_mixed = false;
};

}  // namespace velkin
