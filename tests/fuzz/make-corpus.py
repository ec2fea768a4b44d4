#!/usr/bin/env python3
"""Writes the fuzzer's seed corpus: saved-state blocks as the framework lays them out (magic, length, XML, zero)."""
import pathlib
import struct

DEFAULTS = [
    ("masterGain", 0.7), ("resEnabled", 0), ("resGain", 0.8), ("resRootFreq", 432), ("resInstrument", 0),
    ("resInfSustain", 0), ("resSustainTime", 0), ("freqEnabled", 0), ("freqGain", 0.6), ("freqHz", 528),
    ("freqHz2", 0), ("freqHz3", 0), ("freqWaveform", 0), ("freqSub", 0), ("freqOvertone", 0), ("entEnabled", 0),
    ("entGain", 0.5), ("entCarrier", 200), ("entBeat", 10), ("entBrainwave", 2), ("entMode", 0),
    ("entSwapEars", 0), ("entNature", 0), ("entNatureGain", 0.4), ("breathPattern", 0), ("breathDepth", 0.7),
    ("sessionTime", 0), ("reverbDecay", 0.6), ("reverbDamp", 0.3), ("reverbMix", 0.25), ("reverbWidth", 0.8),
    ("resReverbSend", 0.5), ("freqReverbSend", 0.3), ("entReverbSend", 0.2),
]


def block(xml: str) -> bytes:
    text = xml.encode("utf-8")
    return struct.pack("<II", 0x21324356, len(text)) + text + b"\0"


def params(pairs) -> str:
    return "".join(f'<PARAM id="{name}" value="{value}"/>' for name, value in pairs)


SEEDS = {
    "defaults": block(f"<Parameters>{params(DEFAULTS)}</Parameters>"),
    "partial": block('<Parameters><PARAM id="masterGain" value="0.25"/><PARAM id="resGain"/></Parameters>'),
    "lower-case-root": block('<parameters extra="1"><PARAM id="noSuch" value="3"/><Editor w="9"/></parameters>'),
    "non-finite": block('<Parameters><PARAM id="freqHz" value="nan"/><PARAM id="entBeat" value="-inf"/></Parameters>'),
    "out-of-range": block('<Parameters><PARAM id="sessionTime" value="100"/><PARAM id="entNature" value="99"/>'
                          '<PARAM id="resEnabled" value="0.7"/><PARAM id="freqHz" value="1e30"/></Parameters>'),
    "other-root": block('<State><PARAM id="masterGain" value="0.1"/></State>'),
    "bad-length": struct.pack("<Ii", 0x21324356, -1) + b"<Parameters/>\0",
}

out = pathlib.Path(__file__).resolve().parent / "corpus"
out.mkdir(exist_ok=True)
for name, data in SEEDS.items():
    (out / name).write_bytes(data)
