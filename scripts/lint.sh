#!/usr/bin/env bash
# Static checks of our own code:
#   - clang-format (.clang-format) over the C++ files changed against the
#     merge base with main (committed, staged, unstaged or new); every file
#     when there is no main to compare with;
#   - clang-tidy (.clang-tidy) over every source file of Classes/, in parallel.
# Usage: scripts/lint.sh BUILD_DIR, where BUILD_DIR is a configured build that
# holds compile_commands.json.
# VELAMOR_TIDY=changed limits clang-tidy to the changed files of Classes/;
# VELAMOR_TIDY=off skips it. VELAMOR_JOBS sets the parallel runs (nproc).
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${1:?usage: scripts/lint.sh BUILD_DIR}
JOBS=${VELAMOR_JOBS:-$(nproc)}
TIDY=${VELAMOR_TIDY:-all}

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

case $TIDY in
  off) exit 0 ;;
  changed)
    pattern=""
    for file in "${changed[@]}"; do
      if [[ $file == Classes/*.cpp ]]; then pattern+="${pattern:+|}$(pwd)/$file\$"; fi
    done
    [[ -n $pattern ]] || exit 0
    ;;
  *) pattern="$(pwd)/Classes/.*\.cpp\$" ;;
esac
echo "lint: clang-tidy over Classes/ ($TIDY), $JOBS at a time"
# run-clang-tidy prints every command and the compiler's statistics; only the
# findings matter.
if ! run-clang-tidy -quiet -j "$JOBS" -p "$BUILD_DIR" "$pattern" >"$BUILD_DIR/clang-tidy.log" 2>&1; then
  sed 's/\x1b\[[0-9;]*m//g' "$BUILD_DIR/clang-tidy.log" | grep -E '(error|warning): ' | sort -u ||
    cat "$BUILD_DIR/clang-tidy.log"
  echo "lint: clang-tidy found the above (full output in $BUILD_DIR/clang-tidy.log)"
  exit 1
fi
