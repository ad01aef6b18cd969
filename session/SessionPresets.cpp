// The session's presets: the folders beside the settings file, applying a
// preset as one staging step (its keys of another machine and its programs
// asked about first), and the values Save as Preset offers.
#include <map>
#include <utility>

#include "lang/Texts.h"
#include "player/ProfileKeys.h"
#include "profile/PathText.h"
#include "session/EditorSession.h"

namespace velkin {
namespace {

// What the editor holds for each key the file holds or has staged: the
// staged value over the file's, catalogue keys first.
std::vector<PresetValue> HeldValues(const ProfileKeys& keys,
                                    const std::vector<UnsavedChange>& staged) {
    // Holds only the changes to catalogue keys, as the loop below looks them up by section and key
    // index. It points into staged, which must stay unchanged while the map is used.
    std::map<KeyRef, const UnsavedChange*> stagedAt;
    for (const UnsavedChange& change : staged) {
        if (!change.key.ByName())
            stagedAt[change.key] = &change;
    }
    std::vector<PresetValue> values;
    for (const ProfileKey& key : keys.All()) {
        std::optional<std::string> held = key.value;
        if (key.catalogue) {
            const auto it =
                stagedAt.find(KeyRef{key.catalogue->sectionIndex, key.catalogue->keyIndex});
            if (it != stagedAt.end())
                held = ShownValue(it->second->newValue);
        }
        // A key is left out when keys holds no value for it or ShownValue gives none for its
        // staged text. Empty text is still a value and is kept.
        if (held)
            values.push_back(
                {std::string(key.section), std::string(key.key), std::move(*held), key.catalogue});
    }
    for (const UnsavedChange& change : staged) {
        if (change.key.ByName() && !keys.Find(change.key.SectionName(), change.key.KeyName()))
            values.push_back({change.sectionName, change.keyName,
                              ShownValue(change.newValue).value_or(""), nullptr});
    }
    return values;
}

}  // namespace

// The folder beside the settings file comes first. Without a local path the empty path is passed
// as it is: joining names to it would give a folder relative to the current directory.
PresetStore EditorSession::Presets() const {
    const std::filesystem::path local = m_localAppData ? m_localAppData() : std::filesystem::path();
    return PresetStore({m_settingsPath.parent_path() / "presets",
                        local.empty() ? local : local / "Velkin" / "presets"});
}

// The preset is resolved, the file read and the questions asked before StageRows runs, so an early
// return leaves nothing staged.
EditorSession::PresetApplied EditorSession::ApplyPreset(
    const std::string& name, const std::function<bool(const std::string&)>& askDefaultNo) {
    PresetApplied applied;
    CZr_PlrFile& file = File();
    const PresetStack stack = Presets().Stack({name});
    if (stack.problem != PresetStack::Problem::None) {
        m_host.Warn(lang::Format("msg.preset.nothing-staged", {stack.reason}));
        return applied;
    }
    ProfileKeys keys;
    std::string reason;
    if (!ReadProfileKeys(file.FilePath(), keys, &reason)) {
        m_host.Warn(lang::Format("msg.preset.not-read", {reason}));
        return applied;
    }
    const PresetChanges changes = ChangesOfPreset(keys, file.UnsavedChanges(), stack.values);
    const std::size_t machine = MachineKeyCount(changes.rows);
    // One question covers all the machine keys, and it is skipped when the preset changes none.
    const bool takeMachine = machine > 0 && askDefaultNo(MachineKeysQuestion(machine));
    const std::vector<ComparisonRow> rows =
        RowsToTake(changes.rows, takeMachine,
                   [&](const ComparisonRow& row) { return askDefaultNo(ProgramQuestion(row)); });

    // The name as the folder spells it, for the step and the status line.
    const std::string shown = stack.applied.empty() ? name : stack.applied.back();
    std::string refused;
    // The step's name contains the number of keys staged, so it is passed as a function that takes
    // the count.
    const std::size_t staged = StageRows(
        rows,
        [&](std::size_t count) { return lang::Current().Count("step.preset", count, {shown}); },
        refused);
    applied.staged = true;
    applied.changed = staged;
    applied.already = changes.already;
    // Counts the rows the answers dropped: with 12 rows and 9 taken, 3 are left out. A row refused
    // later by StageRows is not among them.
    applied.leftOut = changes.rows.size() - rows.size();
    const lang::Texts& texts = lang::Current();
    std::string words =
        texts.Count("status.preset.applied", staged, {shown, texts.Number(changes.already)});
    if (applied.leftOut > 0)
        words += texts.Count("status.preset.left-out", applied.leftOut);
    Say(std::move(words));
    if (!refused.empty())
        m_host.Warn(lang::Format("msg.sections.too-long", {refused}));
    return applied;
}

// False means that a profile could not be read or that other is no profile; values is then empty,
// as it is cleared first and filled only after those checks. True with no values means that
// nothing fits the scope.
bool EditorSession::PresetCandidates(PresetScope scope, std::int32_t section,
                                     const std::filesystem::path& other,
                                     std::vector<PresetValue>& values, std::string* reason) const {
    values.clear();
    const CZr_PlrFile& file = File();
    ProfileKeys keys;
    if (!ReadProfileKeys(file.FilePath(), keys, reason))
        return false;
    const std::vector<UnsavedChange> staged = file.UnsavedChanges();
    switch (scope) {
        case PresetScope::Section: {
            // The section's name is taken from its first catalogue key and compared by name, so
            // keys outside the catalogue in that section are offered too. A section without such a
            // key gives an empty list.
            const CatalogueInfo* first = catalogue::KeyAt(section, 0);
            for (PresetValue& value : HeldValues(keys, staged)) {
                if (first && SameSection(value.section, first->section))
                    values.push_back(std::move(value));
            }
            return true;
        }
        case PresetScope::Unsaved:
            for (const UnsavedChange& change : staged) {
                const CatalogueInfo* info =
                    change.key.ByName() ? nullptr
                                        : catalogue::KeyAt(change.key.Section(), change.key.Key());
                // Text for which ShownValue gives none is offered as empty here, whereas
                // HeldValues leaves out a catalogue key in that state.
                values.push_back({info ? std::string(info->section) : change.sectionName,
                                  info ? std::string(info->name) : change.keyName,
                                  ShownValue(change.newValue).value_or(""), info});
            }
            return true;
        case PresetScope::Differs: {
            ProfileKeys theirs;
            if (!ReadProfileKeys(other, theirs, reason))
                return false;
            if (!theirs.NotAProfile().empty()) {
                if (reason)
                    *reason = theirs.NotAProfile();
                return false;
            }
            for (PresetValue& value : HeldValues(keys, staged)) {
                const ProfileKey* key = theirs.Find(value.section, value.key);
                // The comparison goes one way: a key only the other profile holds is not offered.
                // If this profile holds 800 and the other 1024 or nothing, 800 is offered.
                if (!key || key->value != value.value)
                    values.push_back(std::move(value));
            }
            return true;
        }
    }
    return true;
}

}  // namespace velkin
