#pragma once
// The settled write, inside this layer: a write builds only on a whole,
// settled file and replaces it atomically, starting over while another
// program writes it; the file it replaced is kept and looked at for a
// program that writes into it late (see ProfileLookLate).
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "profile/IniDocument.h"
#include "profile/Outcome.h"
#include "profile/ProfileAccess.h"

namespace velkin {

class ParseCache;

struct WriteSetup {
    bool durable = true;
    bool force = false;
    WriteObserver* observer = nullptr;
    std::chrono::milliseconds lookLate{0};
    const std::function<std::string(const ProfileWriteBatch::StoredValueOf&)>* condition = nullptr;
    bool* conditionFailed = nullptr;
    // The caller's step before the replacement and the tests' stop (may be null).
    const WriteSteps* steps = nullptr;
};

// Makes the edits in one replacement of the file at path, under the cache's
// lock (which the caller's step before the replacement runs without). What
// happened; its text also in *reason, when given.
Outcome WriteSettled(const std::vector<ini::Document::Edit>& edits,
                     const std::filesystem::path& path, const WriteSetup& setup,
                     std::unique_lock<std::mutex>& lock, std::string* reason);

enum class Late { Nothing, Waiting, Applied, Failed };

// Every kept file of `key` looked at once (a late write in one is carried
// into the file); those done with are let go. Under the cache's lock.
Late LookLate(ParseCache& cache, const std::filesystem::path& key, std::string* reason);

// Runs the caller's step before the replacement without the cache's lock
// (a backup writes through it); false with the step's reason.
bool StepBeforeReplace(const WriteSteps& steps, std::unique_lock<std::mutex>& lock,
                       std::string& reason);

}  // namespace velkin
