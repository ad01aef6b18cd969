#include "lang/Check.h"

#include <fstream>
#include <sstream>

#include "lang/BuiltIn.h"
#include "lang/Tags.h"
#include "lang/Words.h"

namespace velkin::lang {
namespace {

std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

std::vector<Fault> CheckParsed(const ParsedTable& table, std::string_view tag,
                               const std::string& fileName, bool complete) {
    std::vector<Fault> faults;
    if (!IsLanguageTag(tag))
        faults.push_back({fileName, 0,
                          Words({"\"", tag,
                                 "\" is no language tag: name the file <tag>.txt, e.g. de.txt"})});
    std::vector<Fault> found =
        CheckTranslation(ParsedBuiltIn("en"), "en.txt", table, fileName, complete);
    faults.insert(faults.end(), found.begin(), found.end());
    return faults;
}

std::vector<Fault> CheckBytes(std::string_view bytes, const std::string& fileName) {
    const std::string tag = std::filesystem::path(fileName).stem().string();
    ParsedTable parsed = ParseTable(bytes, fileName);
    std::vector<Fault> faults = std::move(parsed.faults);
    // A built-in language's own texts fill what the file lacks.
    std::vector<Fault> found = CheckParsed(parsed, tag, fileName, BuiltInNamed(tag) == nullptr);
    faults.insert(faults.end(), found.begin(), found.end());
    return faults;
}

std::vector<Fault> CheckFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    if (in.is_open())
        bytes << in.rdbuf();
    const std::string name = Utf8(file.filename());
    if (!in.is_open() || in.bad())
        return {{Utf8(file), 0, "the file cannot be read"}};
    std::vector<Fault> faults = CheckBytes(bytes.str(), name);
    for (Fault& fault : faults)
        if (fault.file == name)
            fault.file = Utf8(file);
    return faults;
}

}  // namespace velkin::lang
