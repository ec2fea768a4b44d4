#!/usr/bin/env bash
# Renders each tab of the editor window to a PNG, for looking at it without a host.
# Usage: scripts/render-editor.sh [output folder]   (default: build/editor-png; the build folder is build/ or $BUILD_DIR)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build}"
out_dir="$(realpath -m "${1:-$build_dir/editor-png}")"
tests="$build_dir/tests/velora_unit_tests"

if [[ ! -x "$tests" ]]; then
    echo "no unit-test binary at $tests: build first (cmake --build $build_dir --target velora_unit_tests)" >&2
    exit 1
fi

VELORA_EDITOR_PNG_DIR="$out_dir" "$tests" --gtest_filter='EditorRender.*' --gtest_brief=1
ls "$out_dir"/editor-tab-*.png
