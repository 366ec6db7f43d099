#!/usr/bin/env bash
# Static checks of our own code:
#   - clang-format (.clang-format) over the C++ files changed against the
#     merge base with main (committed, staged, unstaged or new); every file
#     when there is no main to compare with;
#   - clang-tidy (.clang-tidy) over the source files of Classes/, in parallel.
# Usage: scripts/lint.sh BUILD_DIR, where BUILD_DIR is a configured build that
# holds compile_commands.json.
# VELAMOR_TIDY chooses the files clang-tidy reads:
#   base (the default): every source file of Classes/ that differs from the
#     commit named in .ci/tidy-base, or that includes, at any depth, a file
#     that differs from it (read off the build's dependency records, so the
#     build must have run). That commit passed clang-tidy over the whole of
#     Classes/ (directly, or by this same rule from an earlier such commit),
#     and a file whose text and included files are unchanged gives the same
#     findings with the same tools, so the whole tree stays checked. Every
#     file is read instead when the base is not in the history (a shallow
#     clone), when .clang-tidy changed since it, or when the clang-tidy or Qt
#     version, the options clang-tidy is run with or the way the files are
#     compiled differ from what it names. After a whole pass, `VELAMOR_TIDY=all scripts/lint.sh BUILD_DIR
#     --record` writes HEAD into .ci/tidy-base (commit it);
#   all: every source file of Classes/;
#   changed: the changed files of Classes/ (against main, as clang-format);
#   off: none.
# VELAMOR_JOBS sets the parallel runs (nproc).
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${1:?usage: scripts/lint.sh BUILD_DIR [--record]}
RECORD=${2:-}
JOBS=${VELAMOR_JOBS:-$(nproc)}
TIDY=${VELAMOR_TIDY:-base}
BASE_FILE=.ci/tidy-base

is_source() { [[ $1 =~ ^(Classes|tests|tools|app)/.*\.(cpp|h)$ && $1 != tests/data/* ]]; }

base=""
for ref in main origin/main; do
  if git rev-parse --verify -q "$ref^{commit}" >/dev/null; then
    base=$(git merge-base HEAD "$ref")
    break
  fi
done

changed=()
if [[ -n $base ]]; then
  while IFS= read -r file; do
    if is_source "$file" && [[ -f $file ]]; then changed+=("$file"); fi
  done < <({ git diff --name-only --diff-filter=ACMR "$base"; git ls-files --others --exclude-standard; } | sort -u)
else
  while IFS= read -r file; do
    if is_source "$file"; then changed+=("$file"); fi
  done < <(git ls-files)
fi

if ((${#changed[@]} > 0)); then
  echo "lint: clang-format over ${#changed[@]} changed file(s)"
  clang-format --dry-run --Werror "${changed[@]}"
fi

tidy_version() { clang-tidy --version | grep -oE 'version [0-9.]+' | head -n1 | cut -d' ' -f2; }
qt_version() { dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || echo unknown; }
base_value() { awk -v key="$1" '$1 == key { print $2 }' "$BASE_FILE" 2>/dev/null; }
# What clang-tidy is run with, besides the files, the jobs and the commands.
TIDY_ARGS=(-quiet)
# The compile commands clang-tidy reads: the build's own, less the
# precompiled header, which would make every file parse every header in it.
TIDY_DB="$BUILD_DIR/tidy"
mkdir -p "$TIDY_DB"
sed -E 's# -Winvalid-pch -include [^ ]*cmake_pch\.hxx##g' "$BUILD_DIR/compile_commands.json" \
  >"$TIDY_DB/compile_commands.json"
# A digest of how the files of Classes/ are compiled (defines, include
# folders, language and warning options), with this checkout's and the
# build's folders and the debugging data's options taken out: a change there
# can change any finding.
flags_digest() {
  grep -E '"command": .*/Classes/[^ ]*\.cpp"' "$TIDY_DB/compile_commands.json" |
    sed -E "s#\"command\": \"[^ ]*ccache #\"command\": \"#; s#$(cd "$BUILD_DIR" && pwd)/#BUILD/#g;
      s#$(pwd)/##g; s# -o [^ ]+##; s# -c [^ ]+\"##; s# -g[a-z0-9-]*( |$)# #g" |
    { sort -u; echo "run-clang-tidy ${TIDY_ARGS[*]}"; } | sha256sum | cut -c1-16
}

# The files of Classes/ to read for VELAMOR_TIDY=base, one a line, or "all".
files_since_base() {
  local commit
  commit=$(base_value commit)
  if [[ -z $commit ]] || ! git cat-file -e "$commit^{commit}" 2>/dev/null; then
    echo all; return
  fi
  if [[ $(base_value clang-tidy) != "$(tidy_version)" || $(base_value qt) != "$(qt_version)" ||
    $(base_value flags) != "$(flags_digest)" ]]; then
    echo all; return
  fi
  local differ
  differ=$({ git diff --name-only "$commit"; git ls-files --others --exclude-standard; } | sort -u)
  if grep -qxE '\.clang-tidy' <<<"$differ"; then
    echo all; return
  fi
  # Each object of the library with the files it was compiled from; an
  # object whose source or any included file differs names its source.
  # Ninja names a file inside the source tree relative to the build when
  # the build lies in the tree: each is made absolute first.
  local build
  build=$(cd "$BUILD_DIR" && pwd)
  ninja -C "$BUILD_DIR" -t deps 2>/dev/null | awk -v root="$(pwd)/" -v build="$build/" -v list="$differ" '
    BEGIN { n = split(list, names, "\n"); for (i = 1; i <= n; i++) if (names[i] != "") hit[root names[i]] = 1 }
    /^[^ ].*\.o: #deps/ { source = ""; stale = 0; next }
    /^    / {
      dep = substr($0, 5)
      if (dep !~ /^\//) {
        dep = build dep
        while (sub(/\/[^\/]+\/\.\.\//, "/", dep)) {}
      }
      if (source == "" && dep ~ /\/Classes\/.*\.cpp$/) source = dep
      if (dep in hit && source != "" && !(source in printed)) { print source; printed[source] = 1 }
      next
    }'
}

case $TIDY in
  off) exit 0 ;;
  changed)
    pattern=""
    for file in "${changed[@]}"; do
      if [[ $file == Classes/*.cpp ]]; then pattern+="${pattern:+|}$(pwd)/$file\$"; fi
    done
    [[ -n $pattern ]] || exit 0
    ;;
  base)
    mapfile -t files < <(files_since_base)
    if [[ ${files[0]:-} == all ]]; then
      TIDY="all (base not usable)"
      pattern="$(pwd)/Classes/.*\.cpp\$"
    else
      TIDY="${#files[@]} file(s) since $(base_value commit | cut -c1-12)"
      ((${#files[@]} > 0)) || { echo "lint: clang-tidy: nothing changed since the base"; exit 0; }
      pattern=""
      for file in "${files[@]}"; do pattern+="${pattern:+|}$file\$"; done
    fi
    ;;
  *) pattern="$(pwd)/Classes/.*\.cpp\$" ;;
esac
echo "lint: clang-tidy over Classes/ ($TIDY), $JOBS at a time"
# run-clang-tidy prints every command and the compiler's statistics; only the
# findings matter.
if ! run-clang-tidy "${TIDY_ARGS[@]}" -j "$JOBS" -p "$TIDY_DB" "$pattern" >"$BUILD_DIR/clang-tidy.log" 2>&1; then
  sed 's/\x1b\[[0-9;]*m//g' "$BUILD_DIR/clang-tidy.log" | grep -E '(error|warning): ' | sort -u ||
    cat "$BUILD_DIR/clang-tidy.log"
  echo "lint: clang-tidy found the above (full output in $BUILD_DIR/clang-tidy.log)"
  exit 1
fi
if [[ $RECORD == --record ]]; then
  if [[ $TIDY != all ]] || ! git diff --quiet HEAD || [[ -n $(git ls-files --others --exclude-standard) ]]; then
    echo "lint: --record needs a whole pass (VELAMOR_TIDY=all) over a tree with nothing uncommitted"
    exit 1
  fi
  {
    echo "# The newest commit whose every source file of Classes/ passed clang-tidy,"
    echo "# and the tools it passed with (scripts/lint.sh reads and writes this)."
    echo "commit $(git rev-parse HEAD)"
    echo "clang-tidy $(tidy_version)"
    echo "qt $(qt_version)"
    echo "flags $(flags_digest)"
  } >"$BASE_FILE"
  echo "lint: recorded $(git rev-parse --short HEAD) in $BASE_FILE"
fi
