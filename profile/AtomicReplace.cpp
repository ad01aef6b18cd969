// The atomic replace, its procedure: the checks of the target, a temporary
// file beside it written, given what the old file keeps and flushed, then
// put in place of the target the way the system allows (ReplaceSteps.h).
#include "profile/AtomicReplace.h"

#include <random>
#include <utility>

#include "lang/Texts.h"
#include "profile/ReplaceSteps.h"
#include "profile/TempFiles.h"

namespace velkin {

FileFacts ExamineFinal(const std::filesystem::path& path, std::filesystem::path& target) {
    bool link = false;
    const FileFacts facts = ExamineNoFollow(path, link);
    if (!link) {
        target = path;
        return facts;
    }
    // The look above was at the link itself, so its facts are dropped and the file the link names
    // is looked at instead.
    target = FinalTarget(path);
    return Examine(target);
}

ReplaceResult ReplaceFailed(std::string& failure, std::string text) {
    failure = std::move(text);
    return ReplaceResult::Failed;
}

// Callers build the text from the error before the call, so the system calls of the removal cannot
// change the reason that is reported.
ReplaceResult Abandon(TempFile& temp, std::string& failure, std::string text) {
    temp.Remove();
    return ReplaceFailed(failure, std::move(text));
}

// Closes the temporary file but leaves it on the disk, as a kill would.
ReplaceResult StoppedAtSeam(TempFile& temp, std::string& failure) {
    temp.Close();
    return ReplaceFailed(failure, lang::Text("replace.seam"));
}

ReplaceResult ReplaceFileContent(const std::filesystem::path& target, std::string_view bytes,
                                 const ReplaceOptions& options, FileStamp& after,
                                 std::string& failure) {
    const FileFacts old = options.TargetLook() ? *options.TargetLook() : Examine(target);
    FileFacts folder;
    // Asked before a temporary file exists, so a refusal leaves nothing behind; it also fills in
    // the folder's facts, which the sweep below takes.
    if (const char* why = RefusesTarget(target, old, folder))
        return ReplaceFailed(failure, lang::Text(why));
    const bool exists = old.kind == FileKind::Regular || old.kind == FileKind::Other;

    RemoveLeftoverTemps(target, folder);

    static std::mt19937 random{std::random_device{}()};
    TempFile temp;
    TempFile::Opened opened = TempFile::Opened::Failed;
    // Only a taken name is worth another draw: any other failure ends the loop at once, and eight
    // taken names in a row count as a failure below.
    for (int attempt = 0; attempt < 8; ++attempt) {
        opened = temp.Open(TempNameFor(target, static_cast<std::uint32_t>(random())), old, exists);
        if (opened != TempFile::Opened::NameTaken)
            break;
    }
    if (opened != TempFile::Opened::Yes)
        return ReplaceFailed(failure, lang::Format("replace.no-temp", {temp.Error()}));
    if (options.StopsAt(ReplaceStep::Created))
        return StoppedAtSeam(temp, failure);

    if (!temp.Write(bytes))
        return Abandon(temp, failure, lang::Format("replace.write-failed", {temp.Error()}));
    if (options.StopsAt(ReplaceStep::Written))
        return StoppedAtSeam(temp, failure);
    // Done before the flush, so that the flush covers the owner and mode as well as the bytes;
    // natively the file stays at mode 0600 until here.
    temp.CarryOver(old, exists);
    if (options.durable && !temp.Flush())
        return Abandon(temp, failure, lang::Format("replace.write-failed", {temp.Error()}));
    if (options.StopsAt(ReplaceStep::Flushed))
        return StoppedAtSeam(temp, failure);

    // The last look at the target is left to this step, to keep the time between it and the rename
    // short.
    return PutInPlace(temp, target, options, after, failure);
}

}  // namespace velkin
