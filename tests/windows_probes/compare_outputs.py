#!/usr/bin/env python3
"""Compares what a Windows probe printed on the layer with what it printed under Wine.

Every line is "what: seen"; lines are paired by the part before the first ": ". A line
whose two sides differ, or that one side lacks, fails the comparison unless an entry of
known_differences.txt names it (the probe, and the line's "what" as a pattern in which
"*" stands for any text) with the reason beside it.

    compare_outputs.py PROBE LAYER_OUTPUT WINE_OUTPUT KNOWN_DIFFERENCES
Exit code 0 when every difference is explained, 1 otherwise; the differences go to
standard output, one per line, with the entry that explains each.
"""
import fnmatch
import sys


def read_lines(path):
    """The probe's lines as an ordered list of (what, seen)."""
    pairs = []
    with open(path, encoding="utf-8", errors="replace") as stream:
        for raw in stream:
            text = raw.rstrip("\r\n")
            if not text:
                continue
            what, _, seen = text.partition(": ")
            pairs.append((what, seen))
    return pairs


def read_known(path, probe):
    """The entries for this probe: (pattern, reason). A line is "probe | what | reason"."""
    entries = []
    with open(path, encoding="utf-8") as stream:
        for number, raw in enumerate(stream, 1):
            text = raw.strip()
            if not text or text.startswith("#"):
                continue
            fields = [field.strip() for field in text.split("|")]
            if len(fields) != 3 or not all(fields):
                sys.exit(f"{path}:{number}: want 'probe | what | reason', got: {text}")
            if fields[0] == probe:
                entries.append((fields[1], fields[2]))
    return entries


def explanation(what, entries):
    for pattern, reason in entries:
        if fnmatch.fnmatchcase(what, pattern):
            return pattern, reason
    return None


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    probe, layer_path, wine_path, known_path = sys.argv[1:]
    layer = read_lines(layer_path)
    wine = read_lines(wine_path)
    if not layer or not wine:
        print(f"{probe}: no output from the {'layer' if not layer else 'Wine'} run")
        return 1
    entries = read_known(known_path, probe)
    layer_seen = dict(layer)
    wine_seen = dict(wine)
    order = [what for what, _ in layer] + [what for what, _ in wine if what not in layer_seen]
    unexplained = 0
    explained = 0
    used = set()
    for what in order:
        left = layer_seen.get(what, "(no line)")
        right = wine_seen.get(what, "(no line)")
        if left == right:
            continue
        found = explanation(what, entries)
        if found is None:
            unexplained += 1
            print(f"{probe}: DIFFERS {what}: layer '{left}', Wine '{right}'")
        else:
            explained += 1
            used.add(found[0])
    for pattern, _ in entries:
        if pattern not in used:
            print(f"{probe}: note: no difference left for the entry '{pattern}'")
    print(f"{probe}: {len(order)} lines, {explained} known differences, "
          f"{unexplained} unexplained")
    return 1 if unexplained else 0


if __name__ == "__main__":
    sys.exit(main())
