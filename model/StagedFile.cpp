#include "model/StagedFile.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <optional>
#include <utility>

#include "lang/Texts.h"
#include "model/KeyLookup.h"
#include "profile/AsciiCase.h"
#include "profile/IniDocument.h"
#include "profile/ProfileAccess.h"
#include "profile/ProfileImage.h"

namespace velkin {

// Meant for the duration of one WithImage callback; doc is not kept after it.
struct StagedFile::Image {
    const ini::Document* doc;  // null: the file has no keys to read
    std::uint64_t version;     // 0 without a document
    std::uint64_t builtOn;
};

StagedFile::StagedFile(std::filesystem::path path) : m_path(std::move(path)) {}

template <class Read>
void StagedFile::WithImage(Read&& read) const {
    const bool found = ReadProfileImage(m_path, [&read](const ProfileImage& image) {
        read(Image{&image.doc, image.version, image.builtOn});
    });
    // Without an image the callback still runs, so callers clear or keep their keys by the same
    // path as with one.
    if (!found)
        read(Image{nullptr, 0, ProfileImage::kReadFromFile});
}

void StagedFile::ReadAll(const Image& image) {
    std::optional<KeyLookup> lookup;
    if (image.doc) {
        lookup.emplace(*image.doc);
        AdoptFileKeys(lookup->Lines());
    }
    for (auto& section : m_sections)
        section->Read(lookup ? &*lookup : nullptr);
    DropGoneKeys();
    m_version = image.version;
    m_mixed = false;
}

void StagedFile::AdoptFileKeys(const std::vector<ini::Document::KeyLine>& lines) {
    // Sections by their folded names, the first of a name standing, and the
    // header whose lines a read of that name finds: the first of the name
    // (its name's view identifies it; the keys before any header have none).
    const auto folded = [](std::string_view name) {
        std::string text(ini::NormalSectionName(name));
        for (char& c : text)
            c = FoldAscii(c);
        return text;
    };
    struct Place {
        CZr_Section* section = nullptr;
        const char* header = nullptr;
        bool headerKnown = false;
        std::int32_t next = 0;  // the given key a file in catalogue order holds next
    };
    std::unordered_map<std::string, Place> byName;
    for (auto& section : m_sections)
        byName.emplace(folded(section->Name()), Place{section.get()});
    std::string name;
    const char* lastHeader = nullptr;
    Place* place = nullptr;
    for (const ini::Document::KeyLine& line : lines) {
        if (line.section.empty() && line.section.data() != nullptr)
            continue;  // a "[]" header: no read finds its keys
        const std::optional<std::string_view> key = ini::NormalKeyName(line.key);
        if (!key || key->empty())
            continue;
        if (!place || line.section.data() != lastHeader) {
            lastHeader = line.section.data();
            name = folded(line.section);
            place = &byName[name];
            if (!place->headerKnown) {
                place->header = lastHeader;
                place->headerKnown = true;
            }
        }
        if (place->header != lastHeader)
            continue;  // a repeated section: a read finds the first one's keys
        if (!place->section) {
            if (line.section.size() > CZr_Section::kMaxNameLength) {
                place->header = nullptr;  // a header no section of the editor takes
                continue;
            }
            m_sections.push_back(std::make_unique<CZr_Section>(line.section));
            place->section = m_sections.back().get();
        }
        // A catalogue key its section gives is there (found through the
        // catalogue's own index); of another, only the first line: a read
        // finds that one.
        CZr_Section& section = *place->section;
        if (place->next < section.GivenKeyCount()) {
            // Files hold a section's keys in catalogue order: the next one is
            // the likely line, and a look at it spares a search.
            const std::string_view given = section.KeyName(place->next);
            const std::optional<std::string_view> normal = ini::NormalKeyName(given);
            if (normal && EqualFoldedAscii(*normal, *key)) {
                ++place->next;
                continue;
            }
        }
        const catalogue::KeyInfo* known = catalogue::FindKey(line.section, line.key);
        if (known && section.Gives(*known)) {
            place->next = known->keyIndex + 1;
            continue;
        }
        if (!section.FindKey(line.key))
            (void)section.AddKey(line.key, nullptr);
    }
}

void StagedFile::DropGoneKeys() {
    for (auto& section : m_sections)
        section->DropUnstaged();
    DropEmptySections();
}

void StagedFile::AddSections(std::vector<std::unique_ptr<CZr_Section>> sections) {
    const std::size_t first = m_sections.size();
    for (auto& section : sections)
        m_sections.push_back(std::move(section));
    WithImage([&](const Image& image) {
        std::optional<KeyLookup> lookup;
        if (first == 0 && image.doc) {
            lookup.emplace(*image.doc);
            AdoptFileKeys(lookup->Lines());
        }
        const bool anyKeys =
            std::any_of(m_sections.begin() + static_cast<std::ptrdiff_t>(first), m_sections.end(),
                        [](const auto& section) { return section->HighestKeyIndex() >= 0; });
        if (image.doc && anyKeys && !lookup)
            lookup.emplace(*image.doc);
        for (std::size_t i = first; i < m_sections.size(); ++i)
            m_sections[i]->Read(lookup ? &*lookup : nullptr);
        if (first == 0)
            m_version = image.version;
        else if (image.version != m_version)
            m_mixed = true;
    });
}

// Catalogue sections stay even without keys. Removal destroys the section, so references to it and
// plans that include it must not be used afterwards.
void StagedFile::DropEmptySections() {
    std::erase_if(m_sections, [](const auto& section) {
        return section->HoldsItsKeys() && section->HighestKeyIndex() < 0;
    });
}

void StagedFile::Reload() {
    WithImage([&](const Image& image) {
        // Equal versions are not enough when m_mixed is set, as a key read alone may reflect other
        // content. A file that had no image and still has none compares 0 with 0 and is skipped.
        if (image.version != m_version || m_mixed)
            ReadAll(image);
    });
}

bool StagedFile::RevertKey(CZr_Section& section, std::int32_t index) {
    // Checked before the file is looked at, so a bad index changes nothing. The staged value is
    // dropped last and so survives if the read throws.
    section.CheckIndex(index);
    bool present = false;
    WithImage([&](const Image& image) {
        present = section.ReadKey(index, image.doc);
        m_mixed = m_mixed || image.version != m_version;
    });
    section.Unstage(index);
    return present;
}

std::optional<std::int32_t> StagedFile::AddKey(CZr_Section& section, std::string_view name) {
    std::optional<std::int32_t> index;
    WithImage([&](const Image& image) {
        index = section.AddKey(name, image.doc);
        m_mixed = m_mixed || (index && image.version != m_version);
    });
    return index;
}

SavePlan StagedFile::PlanSave() {
    SavePlan plan;
    plan.m_path = m_path;
    for (auto& section : m_sections) {
        const bool confirm = section->ConfirmEachWrite();
        // firstKey is where this section's keys will begin in m_keys. Sections with 2, 0 and 3
        // staged keys get firstKey 0, 2 and 2 and keyCount 2, 0 and 3.
        SavePlan::Part part{section.get(), confirm, confirm, std::nullopt, plan.m_keys.size(), 0};
        for (std::int32_t k = 0; k <= section->HighestKeyIndex(); ++k) {
            if (section->IsStaged(k)) {
                plan.m_keys.push_back({k, std::nullopt});
                ++part.keyCount;
            }
        }
        // Added after the loop because the part is copied and its keyCount must be final.
        plan.m_parts.push_back(part);
    }
    return plan;
}

SavePlan StagedFile::PlanWriteKey(CZr_Section& section, std::int32_t index,
                                  std::string_view value) {
    // Staged first: a write that is not made leaves the value staged, not lost.
    section.StageValue(index, value);
    SavePlan plan;
    plan.m_path = m_path;
    // No section question for a single key; only its own confirmation, if the option is on.
    plan.m_parts.push_back({&section, false, section.ConfirmEachWrite(), std::nullopt, 0, 1});
    plan.m_keys.push_back({index, std::nullopt});
    return plan;
}

SaveReport StagedFile::Save(SavePlan& plan) {
    SaveReport report;
    report.path = m_path;
    report.results.reserve(plan.m_keys.size());
    ProfileWriteBatch batch(m_path);
    batch.SetSteps(plan.m_steps);
    struct Pending {
        CZr_Section* section;
        std::int32_t index;
        std::size_t result;
    };
    std::vector<Pending> pending;
    pending.reserve(plan.m_keys.size());

    for (const SavePlan::Part& part : plan.m_parts) {
        CZr_Section& section = *part.section;
        if (part.sectionAnswer == false)
            section.SetConfirmEachWrite(false);
        for (std::size_t i = part.firstKey; i < part.firstKey + part.keyCount; ++i) {
            const SavePlan::Key& key = plan.m_keys[i];
            const std::string* value = section.StagedValue(key.index);
            if (!value)
                continue;  // unstaged since it was planned: nothing to write
            WriteResult& result =
                report.results.emplace_back(WriteResult{WriteResult::Outcome::Written,
                                                        section.SectionName(),
                                                        std::string(section.KeyName(key.index)),
                                                        {}});
            if (!plan.Accepted(part, key)) {
                result.outcome = WriteResult::Outcome::Declined;
                continue;
            }
            // Key names are followed by a NUL (Section.h).
            const bool written =
                section.RemovalStaged(key.index)
                    ? batch.Remove(section.SectionName(), section.KeyName(key.index).data(),
                                   &result.reason)
                    : batch.Set(section.SectionName(), section.KeyName(key.index).data(),
                                value->c_str(), &result.reason);
            if (!written) {
                result.outcome = WriteResult::Outcome::Refused;
                if (result.reason.empty())
                    result.reason = lang::Text("msg.value.not-written");
                continue;
            }
            pending.push_back({&section, key.index, report.results.size() - 1});
        }
    }
    if (pending.empty())
        return report;

    std::string reason;
    if (!batch.Commit(&reason)) {
        for (const Pending& write : pending) {
            WriteResult& result = report.results[write.result];
            result.outcome = WriteResult::Outcome::Failed;
            result.reason = reason.empty() ? lang::Text("msg.value.not-written") : reason;
        }
        return report;
    }
    for (const Pending& write : pending)
        write.section->Unstage(write.index);
    // The keys follow the file: when the write built on the content they
    // reflect, only the written keys changed; otherwise (another program
    // wrote meanwhile) every key is read again.
    WithImage([&](const Image& image) {
        if (image.doc && image.version == m_version)
            return;  // every value was stored already: the file was left as it was
        if (image.doc && image.builtOn == m_version && !m_mixed) {
            for (const Pending& write : pending)
                write.section->ReadKey(write.index, image.doc);
            m_version = image.version;
        } else {
            ReadAll(image);
        }
    });
    return report;
}

}  // namespace velkin
