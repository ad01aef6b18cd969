#!/usr/bin/env bash
# Builds the release archive dist/velkin-<version>-win64.zip: velkin.exe,
# velkin-cli.exe, the users' README (docs/README.txt), the sample profile
# and the presets, in one folder, ready to unzip anywhere on Windows. The
# version is the one the About box shows, read from version/Version.h.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/deps.sh

version=$(sed -n 's/.*kVersion = "v\{0,1\}\([^"]*\)".*/\1/p' version/Version.h)
[ -n "$version" ] || { echo "package.sh: no version found in version/Version.h" >&2; exit 1; }
name="velkin-$version"

cmake --preset windows >/dev/null
cmake --build --preset windows -j"$(nproc)" --target velkin velkin-cli

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/$name/presets"
cp build/windows/editor/velkin.exe build/windows/cli/velkin-cli.exe "$stage/$name/"
# The archive's README speaks to its users (docs/README.txt), with the
# version filled in and Windows line ends.
sed -e "s/@VERSION@/$version/" -e 's/\r*$/\r/' docs/README.txt > "$stage/$name/README.txt"
cp samples/Player.plr "$stage/$name/"
cp samples/presets/*.plr "$stage/$name/presets/"

mkdir -p dist
archive="$PWD/dist/$name-win64.zip"
rm -f "$archive"
(cd "$stage" && zip -q -r -X "$archive" "$name")
echo "$archive"
zip -sf "$archive"
