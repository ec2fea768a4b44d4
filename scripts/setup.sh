#!/usr/bin/env bash
# Installs what the build needs, builds the Release VST 3 bundle, installs it into ~/.vst3 and renders a short demo.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build" # the same build folder as scripts/test.sh, so each builds on what the other built

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target VeloraDozororiz_VST3 velora_host

bundle="$build/VeloraDozororiz_artefacts/Release/VST3/Velora DOZORORIZ.vst3"
installed="$HOME/.vst3/Velora DOZORORIZ.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$installed"
cp -R "$bundle" "$installed"
echo
echo "Installed the plug-in: $installed"

# A short demo from the installed bundle: a struck Tibetan bowl over a 432 Hz tone, so you can hear it works.
demo="$root/velora-demo.wav"
"$build/tests/velora_host_artefacts/Release/velora_host" render --bundle "$installed" --out "$demo" --seconds 8 \
    resEnabled=1 resInstrument=0 resRootFreq=216 freqEnabled=1 freqHz=432 freqGain=0.3 --note 0:100 --note 4:80
echo "Listen to the demo: $demo"
