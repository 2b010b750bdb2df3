#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
"""Writes docs/performance-ranked.md from the JSON of bench_ranked (see benchmarks/run-ranked.sh)."""
import argparse
import json
import os
import time

p = argparse.ArgumentParser()
p.add_argument("json")
p.add_argument("out")
p.add_argument("--commit", default="")
p.add_argument("--load", default="")
p.add_argument("--fzf", default="")
args = p.parse_args()
data = json.load(open(args.json))


def ms(us):
    return "%.2f ms" % (us / 1000.0)


def ratio(a, b):
    return "%.2f×" % (a / b) if b else "n/a"


def keys(s, name):
    return next(k for k in s["keystrokes"] if k["contender"] == name)


def label(s):
    return "{:,}".format(int(s["items"])) + (" words" if s["data"] == "words" else " items")


sets = data["sets"]
out = []
w = out.append
w("# Performance of fuzzy and substring matching")
w("")
w("Written by `benchmarks/report_ranked.py` from the JSON of `benchmarks/bench_ranked`; "
  "`benchmarks/run-ranked.sh` measures again and rewrites this page. One run on one shared machine: "
  "ratios matter more than absolute figures. The rest of the performance figures are in "
  "[performance.md](performance.md).")
w("")
w("## Setup")
w("")
w("- Machine: %d logical CPUs, shared with other work (load average %s when the run began); Release "
  "build, Qt %s, platform `%s` (Xvfb), commit %s, %s." % (
      data.get("threads", os.cpu_count()), args.load or "?", data["qt"], data["platform"], args.commit or "?",
      time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime())))
w("- Items: the 104,334 words of `/usr/share/dict/words`, and the million items the typing benchmark "
  "types into (`bench::millionItems()`: the words and random two-word phrases of them, shuffled), both "
  "in Insertion order.")
w("- Typed: the first %d characters of %d sampled words (printable ASCII, fixed seed), one key at a time; "
  "a key counts from sending it until the event loop is idle, 8 ms of unmeasured idling follow." % (
      data["typed_length"], data["typed_words"]))
w("- Contenders per keystroke: `TuoLineEdit` in `ModeDropdownList` with `popupMatching` Fuzzy and Substring "
  "(the popup lists the best `TuoLineEdit::rankedPopupLimit` = 200 matches); a `QLineEdit` with a QCompleter "
  "filtering with `Qt::MatchContains`, case-insensitive, popup completion, uniform rows, 15 visible rows "
  "(its popup holds every match). After each key the rows shown are checked against a plain count "
  "(row mismatches). On the million items QCompleter types only the first %d words: it is slow there; "
  "the ratios use the keys of those words only." % next(
      (s["keystrokes"][2]["words"] for s in sets if s["data"] == "million"), 0))
w("- Filters alone: the same typing without widgets: `substringMatches(text, 200)` against QCompleter's "
  "`setCompletionPrefix` + `completionCount()`; both narrow while the text grows and forget between words.")
w("- Per query: the %d four-character texts through `fuzzyMatches(text)` without a limit, each after an "
  "unrelated query (no narrowing), against `fzf --filter TEXT` (Debian's fzf %s), a process per query "
  "reading the same items from a file, as that command is used; its time includes starting and reading "
  "the list, ours has the per-item data built (its build time is given)." % (data["typed_words"], args.fzf))
w("")
w("## Goals")
w("")
w("| goal | measured | target | |")
w("|---|---|---|---|")
for s in sets:
    for name, title in (("tuo_fuzzy", "Fuzzy"), ("tuo_substring", "Substring")):
        p99 = keys(s, name)["p99_us"]
        w("| keystroke p99, %s, %s | %s | < 16 ms | %s |" % (title, label(s), ms(p99),
                                                             "met" if p99 < 16000 else "**not met**"))
for s in sets:
    ours = keys(s, "tuo_substring")["common"]["p50_us"]
    theirs = keys(s, "qcompleter_contains")["common"]["p50_us"]
    w("| Substring against QCompleter contains, keystroke p50, %s | %s vs %s (%s faster) | ≥ 3× | %s |" % (
        label(s), ms(ours), ms(theirs), ratio(theirs, ours), "met" if theirs >= 3 * ours else "**not met**"))
    if "filters" in s:
        f = s["filters"]
        a = f["tuo_substring_limited"]["p50_us"]
        b = f["qcompleter_contains"]["p50_us"]
        w("| Substring filter alone against QCompleter's contains filter, p50, %s | %s vs %s (%s faster) | ≥ 3× | %s |"
          % (label(s), ms(a), ms(b), ratio(b, a), "met" if b >= 3 * a else "**not met**"))
for s in sets:
    q = s["per_query"]
    a = q["tuo_fuzzy"]["p50_us"]
    b = q["fzf_filter"]["p50_us"]
    w("| Fuzzy per query against `fzf --filter`, p50, %s | %s vs %s | no slower | %s |" % (
        label(s), ms(a), ms(b), "met" if b and a <= b else "**not met**"))
w("")
w("## Per keystroke")
w("")
w("| items | contender | words | p50 | p99 | max | row mismatches |")
w("|---|---|---|---|---|---|---|")
for s in sets:
    for k in s["keystrokes"]:
        w("| %s | %s | %d | %s | %s | %s | %d |" % (label(s), k["contender"], k["words"], ms(k["p50_us"]),
                                                   ms(k["p99_us"]), ms(k["max_us"]), k["row_mismatches"]))
w("")
w("| items | filter | p50 | p99 | max |")
w("|---|---|---|---|---|")
for s in sets:
    if "filters" in s:
        for name, f in s["filters"].items():
            if isinstance(f, dict):
                w("| %s | %s | %s | %s | %s |" % (label(s), name, ms(f["p50_us"]), ms(f["p99_us"]), ms(f["max_us"])))
w("")
w("Building the per-item data (masks, single-character scores) on the first ranked query: " + ", ".join(
    "%s %.0f ms" % (label(s), s["tuo_fuzzy_index_ms"]) for s in sets) + ".")
w("")
w("## Per query against fzf")
w("")
w("| items | contender | p50 | p99 | max |")
w("|---|---|---|---|---|")
for s in sets:
    q = s["per_query"]
    for name in ("tuo_fuzzy", "fzf_filter"):
        w("| %s | %s | %s | %s | %s |" % (label(s), name, ms(q[name]["p50_us"]), ms(q[name]["p99_us"]),
                                        ms(q[name]["max_us"])))
w("")
w("## Answer checks")
w("")
for s in sets:
    q = s["per_query"]
    w("- %s: Substring and QCompleter's contains filter gave the same number of matches for %d of %d typed "
      "texts without capitals (the %d with a capital were not compared: there our smart case is exact, "
      "QCompleter caseless). Fuzzy and `fzf --filter` gave the same match set for %d of %d texts; fzf had "
      "more matches for %d, fewer for %d%s." % (
          label(s), s["substring_counts_equal"], s["substring_counts_compared"],
          s["substring_counts_upper_skipped"], q["sets_equal"], q["sets_compared"], q["fzf_more"],
          q["fzf_fewer"], (", failed for %d" % q["fzf_failed"]) if q["fzf_failed"] else ""))
    for d in q["differing"][:4]:
        w("  - `%s`: ours %d, fzf %d; only fzf: %s; only ours: %s" % (
            d["query"], d["ours"], d["fzf"], ", ".join("`%s`" % x for x in d["only_fzf"]) or "none",
            ", ".join("`%s`" % x for x in d["only_ours"]) or "none"))
w("")
w("Where the rules differ: fzf matches an accented Latin letter to the plain one (every item only fzf "
  "lists above holds é, è, ü or the like; we compare code points, folded only in case; the run keeps "
  "12 differing texts with 3 items each, so the rest of the differences are not shown), and its "
  "query is a search expression (a leading `'`, `^` or `!`, a trailing `$`, spaces and `|` are "
  "operators), where ours is the typed characters as they are. Its order is its own and is not compared. "
  "QCompleter's contains filter is caseless throughout; ours is exact as soon as the text holds a capital.")
w("")
w("## What makes it fast")
w("")
w("- Per item, built on the first ranked query after any change of the items: 64-bit masks of the "
  "folded characters (exact for a-z and 0-9), of the first character, of the characters that start a "
  "word and of adjacent pairs (hashed), and the best single-character fuzzy score of each a-z and 0-9, "
  "stored by character. An item lacking a bit of the typed text is skipped unread; a one-character "
  "text is answered from the bits and the scores alone.")
w("- Narrowing: the candidates of each typed text are kept, a stack of them, so a longer text (and a "
  "Backspace back to a shorter one) scans only the candidates of its longest kept prefix.")
w("- With a limit, as the popup asks: every candidate gets an upper bound of its score from the bits; "
  "only those with the highest bounds are read and scored, a few times as many as wanted, into a "
  "bounded heap, until no bound left can beat its worst entry. Most candidates are never read; they stay "
  "candidates for the next key.")
w("- Threads (at most 8) for the scans of long candidate lists; each takes a contiguous part and the "
  "parts are joined in order, so the answer does not depend on the threads.")
w("")
w("## What stands in the way")
w("")
for s in sets:
    sub = keys(s, "tuo_substring")["p50_us"]
    filt = s.get("filters", {}).get("tuo_substring_limited", {}).get("p50_us", sub)
    if filt < sub / 2:
        w("- %s: a Substring key costs %s at the median, of which the query is %s; the rest is the line "
          "edit and its popup (the prefix completion the completion object still makes, refilling the "
          "rows, painting), which the prefix popup pays as well (see performance.md). That part, not "
          "the filter, keeps the keystroke ratio against QCompleter below the filter's." % (
              label(s), ms(sub), ms(filt)))
for s in sets:
    if s["data"] == "million":
        f = keys(s, "tuo_fuzzy")
        w("- %s: here the query is most of a key. The first key of a word reads every item's bits, and "
          "each later one the candidates left, which stay most of the items for a fuzzy text (nearly every "
          "item holds common letters in order; substring texts have the pair bits to drop more); with the "
          "machine shared, the scanning threads wait for processors too. Those keys make the tail (Fuzzy p99 "
          "%s, max %s; Substring p99 %s)." % (label(s), ms(f["p99_us"]), ms(f["max_us"]),
                                               ms(keys(s, "tuo_substring")["p99_us"])))
w("")
open(args.out, "w").write("\n".join(out) + "\n")
