// A writer to be killed: rewrites the keys K0..K99 of [S] in the file given,
// alternately all to "a..." and all to "b...", one batch each, until killed.
#include <cstdio>
#include <string>

#include "profile/ProfileAccess.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    for (unsigned round = 0;; ++round) {
        velkin::ProfileWriteBatch batch{std::filesystem::path(argv[1])};
        const char letter = round % 2 ? 'a' : 'b';
        std::string reason;
        for (int key = 0; key < 100; ++key) {
            if (!batch.Set("S", ("K" + std::to_string(key)).c_str(),
                           (std::string(40, letter) + std::to_string(key)).c_str(), &reason)) {
                std::fprintf(stderr, "%s\n", reason.c_str());
                return 1;
            }
        }
        if (!batch.Commit(&reason)) {
            std::fprintf(stderr, "%s\n", reason.c_str());
            return 1;
        }
    }
}
