/*
 * Checks a table of texts in three layers, each handing its result to the next: the file is read,
 * its bytes are parsed, and the parsed table is compared with the built-in English. Parse faults
 * come first in the list, then a bad tag, then those of the comparison.
 */
#include "lang/Check.h"

#include "lang/BuiltIn.h"
#include "lang/Tags.h"
#include "lang/Words.h"

namespace velkin::lang {

std::vector<Fault> CheckParsed(const ParsedTable& table, std::string_view tag,
                               const std::string& fileName, bool complete) {
    std::vector<Fault> faults;
    if (!IsLanguageTag(tag))
        faults.push_back({fileName, 0, "lang.fault.no-tag", {std::string(tag)}});
    std::vector<Fault> found =
        CheckTranslation(ParsedBuiltIn("en"), "en.txt", table, fileName, complete);
    faults.insert(faults.end(), found.begin(), found.end());
    return faults;
}

std::vector<Fault> CheckBytes(std::string_view bytes, const std::string& fileName) {
    // The tag is the name without its last extension: "de.txt" gives "de".
    const std::string tag = PathText(std::filesystem::path(fileName).stem());
    ParsedTable parsed = ParseTable(bytes, fileName);
    std::vector<Fault> faults = std::move(parsed.faults);
    // A built-in language's own texts fill what the file lacks.
    std::vector<Fault> found = CheckParsed(parsed, tag, fileName, BuiltInNamed(tag) == nullptr);
    faults.insert(faults.end(), found.begin(), found.end());
    return faults;
}

std::vector<Fault> CheckFile(const std::filesystem::path& file) {
    const std::optional<std::string> bytes = ReadTableFile(file);
    if (!bytes)
        return {{PathText(file), 0, "lang.fault.unreadable", {}}};
    const std::string name = PathText(file.filename());
    std::vector<Fault> faults = CheckBytes(*bytes, name);
    // The checks below ran on the bare name; faults that carry it get the full path here, and
    // others keep their file.
    for (Fault& fault : faults)
        if (fault.file == name)
            fault.file = PathText(file);
    return faults;
}

}  // namespace velkin::lang
