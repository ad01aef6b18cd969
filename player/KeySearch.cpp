/*
 * Turns each key into one folded text and finds keys by plain substring search in it. Index must
 * run before Find and replaces what it built before; Find folds the query the same way, so both
 * sides compare in the same case. A key must hold every word, and the number of words found in its
 * name decides its rank.
 */
#include "player/KeySearch.h"

#include "model/KeyEntry.h"
#include "player/PlrFile.h"
#include "profile/AsciiCase.h"

namespace velkin {
namespace {

void AppendLower(std::string& to, std::string_view text) {
    for (char c : text)
        to.push_back(FoldAscii(c));
}

// The line break has to stay in this set: Index parts the fields with it, and a word holding one
// could match across two fields.
bool Separates(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '[' ||
           c == ']';
}

std::vector<std::string> Words(std::string_view query) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < query.size()) {
        while (at < query.size() && Separates(query[at]))
            ++at;
        std::string word;
        while (at < query.size() && !Separates(query[at]))
            word.push_back(FoldAscii(query[at++]));
        // A query ending in blanks leaves an empty word, which every key would match, and at the
        // start of its name.
        if (!word.empty())
            words.push_back(std::move(word));
    }
    return words;
}

}  // namespace

void KeySearch::Index(CZr_PlrFile& file) {
    m_keys.clear();
    CZr_KeyEntry entry(nullptr, nullptr, KeyType::TextString);
    for (std::int32_t s = 0; s < file.SectionCount(); ++s) {
        const std::int32_t highest = file.HighestKeyIndex(s);
        for (std::int32_t k = 0; k <= highest; ++k) {
            if (!file.GetEntryCopy(s, k, entry))
                continue;
            // nameLength is taken before folding and still fits, as AppendLower adds one character
            // for each it reads.
            Key key{{KeyRef{s, k}, entry.m_name + " [" + entry.m_section + "]"}, {}, entry.m_name.size()};
            key.text.reserve(entry.m_name.size() + entry.m_section.size() + entry.m_value.size() +
                             entry.m_comment.size() + 3);
            AppendLower(key.text, entry.m_name);
            key.text.push_back('\n');
            AppendLower(key.text, entry.m_section);
            key.text.push_back('\n');
            AppendLower(key.text, entry.m_value);
            key.text.push_back('\n');
            AppendLower(key.text, entry.m_comment);
            m_keys.push_back(std::move(key));
        }
    }
}

std::vector<KeySearch::Hit> KeySearch::Find(std::string_view query, std::size_t limit) const {
    const std::vector<std::string> words = Words(query);
    if (words.empty() || limit == 0)
        return {};

    // Found keys by how many words their names hold: bucket n holds the keys
    // with n, each bucket in catalogue order.
    std::vector<std::vector<const Hit*>> byNameWords(words.size() + 1);
    // All keys are scanned whatever the limit, since the best match may come last.
    for (const Key& key : m_keys) {
        std::size_t inName = 0;
        bool all = true;
        for (const std::string& word : words) {
            const std::size_t at = key.text.find(word);
            if (at == std::string::npos) {
                all = false;
                break;
            }
            // The name comes first: a word the name holds is found there first.
            inName += at < key.nameLength;
        }
        if (all)
            byNameWords[inName].push_back(&key.hit);
    }

    std::vector<Hit> hits;
    // From the most name words down to none: for two words, bucket 2 is read first, then 1, then
    // 0.
    for (auto bucket = byNameWords.rbegin(); bucket != byNameWords.rend(); ++bucket) {
        for (const Hit* hit : *bucket) {
            if (hits.size() == limit)
                return hits;
            hits.push_back(*hit);
        }
    }
    return hits;
}

}  // namespace velkin
