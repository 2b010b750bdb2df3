#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
"""Summarises the benchmark JSON that benchmarks/run.sh writes.

    report.py RESULTS_DIR                 print the summary table, write RESULTS_DIR/summary.md
    report.py RESULTS_DIR --docs DOCS_DIR also write DOCS_DIR/performance.md and its plots

Every figure in the summary and in performance.md is read from the JSON; nothing is typed in by
hand except the notes on what the profiles showed.
"""

import json
import os
import statistics
import sys

ORDERS = ("insertion", "sorted", "weighted")
LENGTHS = (1, 2, 3, 5)
PREFIX_CONTENDERS = [
    ("tuo_insertion", "TuoCompletion, Insertion order"),
    ("tuo_sorted", "TuoCompletion, Sorted order"),
    ("tuo_weighted", "TuoCompletion, Weighted order"),
    ("qcompleter_sorted", "QCompleter, sorted model"),
    ("qcompleter_unsorted", "QCompleter, unsorted model"),
    ("vector", "sorted std::vector, equal_range"),
]
SUBSTRING_CONTENDERS = [
    ("tuo_insertion", "TuoCompletion, Insertion order"),
    ("tuo_sorted", "TuoCompletion, Sorted order"),
    ("tuo_weighted", "TuoCompletion, Weighted order"),
    ("qcompleter_contains", "QCompleter, MatchContains"),
    ("linear_scan", "linear scan, QString::contains"),
]
KEY_CONTENDERS = [
    ("tuolineedit", "TuoLineEdit, ModeDropdownList"),
    ("qcompleter", "QLineEdit + QCompleter"),
    ("qcompleter_uniform", "QLineEdit + QCompleter, uniform rows"),
    ("qcompleter_uniform15", "QLineEdit + QCompleter, uniform rows, 15 visible"),
]


def load(path):
    try:
        with open(path) as f:
            return json.load(f)
    except FileNotFoundError:
        return None


def engine_times(engine):
    """The real time of each benchmark in microseconds, and its counters: the fastest repetition
    where there were several (interference on a shared machine only adds time), else the median,
    else the one run."""
    runs = {}
    if not engine:
        return runs
    unit = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
    rank = {"min": 0, "median": 1, None: 2}
    best = {}
    for b in engine.get("benchmarks", []):
        aggregate = b.get("aggregate_name")
        if aggregate not in rank:
            continue
        # Manual timing appends /manual_time to the name.
        name = b.get("run_name", b["name"]).replace("/manual_time", "")
        if name in best and best[name] <= rank[aggregate]:
            continue
        best[name] = rank[aggregate]
        runs[name] = dict(b, us=b["real_time"] * unit[b["time_unit"]])
    return runs


def per_query(runs, name):
    b = runs.get(name)
    if not b:
        return None
    return b["us"] / b.get("queries", 1)


def fmt_us(value):
    if value is None:
        return "–"
    if value >= 1000:
        return "%.2f ms" % (value / 1000)
    if value >= 100:
        return "%.0f µs" % value
    if value >= 10:
        return "%.1f µs" % value
    return "%.2f µs" % value


def fmt_ms(value_us):
    if value_us is None:
        return "–"
    return "%.2f ms" % (value_us / 1000)


def fmt_ratio(value):
    return "–" if value is None else "%.2f×" % value


def verdict(ok):
    return "met" if ok else "**not met**"


class Report:
    def __init__(self, results):
        self.results = results
        self.context = load(os.path.join(results, "context.json")) or {}
        self.engine = load(os.path.join(results, "engine.json"))
        self.runs = engine_times(self.engine)
        self.memory = load(os.path.join(results, "memory.json"))
        self.memory32 = load(os.path.join(results, "memory-armhf.json"))
        self.keys = load(os.path.join(results, "keystroke.json"))

    # ---- data ----------------------------------------------------------------------------

    def prefix(self, contender, length):
        return per_query(self.runs, "prefix/%s/%d" % (contender, length))

    def matches(self, length):
        b = self.runs.get("prefix/vector/%d" % length)
        return b.get("matches_per_query") if b else None

    def substring(self, contender):
        return per_query(self.runs, "substring/" + contender)

    def key_run(self, contender, data):
        for run in (self.keys or {}).get("runs", []):
            if run["contender"] == contender and run["data"] == data:
                return run
        return None

    def memory_result(self, memory, data):
        for result in (memory or {}).get("results", []):
            if result["data"] == data:
                return result
        return None

    # ---- goals ---------------------------------------------------------------------------

    def goals(self):
        rows = []
        # 1. Prefix listing.
        for order in ("insertion", "sorted"):
            worst_qc = worst_vec = None
            for length in LENGTHS:
                tuo = self.prefix("tuo_" + order, length)
                qc = self.prefix("qcompleter_sorted", length)
                vec = self.prefix("vector", length)
                if None in (tuo, qc, vec):
                    continue
                worst_qc = max(worst_qc or 0, tuo / qc)
                worst_vec = max(worst_vec or 0, tuo / vec)
            if worst_qc is not None:
                rows.append(("1. prefix listing, %s order, against QCompleter on a sorted model" % order.capitalize(),
                             "worst %s" % fmt_ratio(worst_qc), "≤ 1.0×", verdict(worst_qc <= 1.0)))
                rows.append(("1. prefix listing, %s order, against the sorted vector" % order.capitalize(),
                             "worst %s" % fmt_ratio(worst_vec), "≤ 3.0×", verdict(worst_vec <= 3.0)))
        best = None
        for length in LENGTHS:
            tuo = self.prefix("tuo_insertion", length)
            unsorted = self.prefix("qcompleter_unsorted", length)
            if tuo and unsorted:
                best = min(best or 1e99, unsorted / tuo)
        if best is not None:
            rows.append(("1. QCompleter on an unsorted model beaten by (Insertion order)", "at least %.0f×" % best,
                         "≥ 10×", verdict(best >= 10)))
        # 2. Keystrokes.
        tuo = self.key_run("tuolineedit", "words")
        qc = self.key_run("qcompleter_uniform", "words")
        if tuo and qc:
            for p in ("p50", "p99"):
                ratio = tuo[p + "_us"] / qc[p + "_us"]
                rows.append(("2. keystroke %s, words, against QCompleter with uniform rows" % p,
                             "%s vs %s (%s)" % (fmt_ms(tuo[p + "_us"]), fmt_ms(qc[p + "_us"]), fmt_ratio(ratio)),
                             "≤ 1.0×", verdict(ratio <= 1.0)))
        million = self.key_run("tuolineedit", "million")
        if million:
            rows.append(("2. keystroke p99, 1,000,000 items", fmt_ms(million["p99_us"]), "< 16 ms",
                         verdict(million["p99_us"] < 16000)))
        # 3. Substring.
        qc = self.substring("qcompleter_contains")
        if qc:
            worst = max(self.substring("tuo_" + o) / qc for o in ORDERS if self.substring("tuo_" + o))
            rows.append(("3. substring completion against QCompleter MatchContains", "worst %s" % fmt_ratio(worst),
                         "≤ 1.0×", verdict(worst <= 1.0)))
        # 4. Memory.
        for label, memory in (("64-bit", self.memory), ("32-bit ARM", self.memory32)):
            words = self.memory_result(memory, "words")
            if not words:
                continue
            base = words["string_list_bytes_per_item"]
            tree = words["tuo_tree_bytes_per_item_insertion"]
            total = words["tuo_heap_bytes_per_item_insertion"]
            rows.append(("4. tree memory per word, %s" % label,
                         "%.0f B vs %.0f B (%s)" % (tree, base, fmt_ratio(tree / base)), "≤ 2.0×",
                         verdict(tree / base <= 2.0)))
            rows.append(("4. everything the object holds per word, %s (tree, text table, texts)" % label,
                         "%.0f B (%s)" % (total, fmt_ratio(total / base)), "(≤ 2.0× for the tree)",
                         verdict(total / base <= 2.0)))
        # 5. Building.
        for order in ORDERS:
            for arrangement in ("list", "shuffled"):
                small = self.runs.get("scaling/%s/100000/%s" % (order, arrangement))
                large = self.runs.get("scaling/%s/1000000/%s" % (order, arrangement))
                if small and large:
                    ratio = large["us"] / small["us"]
                    rows.append(("5. setItems 1,000,000 / 100,000, %s order, %s" % (order.capitalize(),
                                 "list order" if arrangement == "list" else "shuffled"),
                                 "%.1f×" % ratio, "≤ 10×", verdict(ratio <= 10)))
        return rows

    # ---- tables --------------------------------------------------------------------------

    def goal_table(self):
        lines = ["| goal | measured | target | |", "|---|---|---|---|"]
        for row in self.goals():
            lines.append("| %s | %s | %s | %s |" % row)
        return "\n".join(lines)

    def prefix_table(self):
        head = "| contender | " + " | ".join("%d char%s" % (n, "s" if n > 1 else "") for n in LENGTHS) + " |"
        lines = [head, "|---|" + "---|" * len(LENGTHS)]
        lines.append("| matches per query | " + " | ".join(
            "%.0f" % self.matches(n) if self.matches(n) else "–" for n in LENGTHS) + " |")
        for key, label in PREFIX_CONTENDERS:
            lines.append("| %s | " % label + " | ".join(fmt_us(self.prefix(key, n)) for n in LENGTHS) + " |")
        for order in ("insertion", "sorted"):
            ratios = []
            for n in LENGTHS:
                tuo, qc, vec = self.prefix("tuo_" + order, n), self.prefix("qcompleter_sorted", n), self.prefix("vector", n)
                ratios.append("%s / %s" % (fmt_ratio(tuo / qc), fmt_ratio(tuo / vec)) if None not in (tuo, qc, vec) else "–")
            lines.append("| %s order: × QCompleter sorted / × vector | " % order.capitalize() + " | ".join(ratios) + " |")
        return "\n".join(lines)

    def substring_table(self):
        lines = ["| contender | per query | matches |", "|---|---|---|"]
        for key, label in SUBSTRING_CONTENDERS:
            b = self.runs.get("substring/" + key)
            lines.append("| %s | %s | %s |" % (label, fmt_us(self.substring(key)),
                                              "%.0f" % b["matches_per_query"] if b else "–"))
        return "\n".join(lines)

    def key_table(self):
        lines = ["| data | contender | p50 | p95 | p99 | max | mean | popup shown |", "|---|---|---|---|---|---|---|---|"]
        for data in ("words", "million"):
            for key, label in KEY_CONTENDERS:
                run = self.key_run(key, data)
                if not run:
                    continue
                lines.append("| %s | %s | %s | %s | %s | %s | %s | %d/%d |" % (
                    "104,334 words" if data == "words" else "1,000,000 items", label, fmt_ms(run["p50_us"]),
                    fmt_ms(run["p95_us"]), fmt_ms(run["p99_us"]), fmt_ms(run["max_us"]), fmt_ms(run["mean_us"]),
                    run["keys_with_popup"], run["keys_expecting_popup"]))
        return "\n".join(lines)

    def key_positions_table(self):
        names = ["1st char", "2nd", "3rd", "4th", "⌫ to 3", "⌫ to 2", "⌫ to 1", "⌫ to 0"]
        lines = ["| data | contender | " + " | ".join(names) + " |", "|---|---|" + "---|" * 8]
        for data in ("words", "million"):
            for key, label in KEY_CONTENDERS:
                run = self.key_run(key, data)
                if not run:
                    continue
                lat = run["latencies_us"]
                medians = [statistics.median(lat[k::8]) for k in range(8)]
                lines.append("| %s | %s | " % (data, label) + " | ".join(fmt_ms(m) for m in medians) + " |")
        return "\n".join(lines)

    def memory_table(self):
        lines = ["| build | data | QStringList (QCompleter's model) | sorted vector | tree nodes | "
                 "tree + text table + texts | node size |", "|---|---|---|---|---|---|---|"]
        for label, memory in (("64-bit", self.memory), ("32-bit ARM (qemu)", self.memory32)):
            for data in ("words", "million"):
                r = self.memory_result(memory, data)
                if not r:
                    continue
                lines.append("| %s | %s | %.0f B | %.0f B | %.0f B | %.0f B | %d B |" % (
                    label, "104,334 words" if data == "words" else "1,000,000 items",
                    r["string_list_bytes_per_item"], r["sorted_vector_bytes_per_item"],
                    r["tuo_tree_bytes_per_item_insertion"], r["tuo_heap_bytes_per_item_insertion"],
                    memory["node_bytes"]))
        return "\n".join(lines)

    def build_table(self):
        lines = ["| | Sorted | Insertion | Weighted |", "|---|---|---|---|"]
        lines.append("| setItems, 104,334 words | " + " | ".join(
            fmt_us(self.runs["setitems/%s" % o]["us"]) if "setitems/%s" % o in self.runs else "–"
            for o in ("sorted", "insertion", "weighted")) + " |")
        for count in (100000, 1000000):
            for arrangement in ("list", "shuffled"):
                cells = []
                for o in ("sorted", "insertion", "weighted"):
                    b = self.runs.get("scaling/%s/%d/%s" % (o, count, arrangement))
                    cells.append(fmt_us(b["us"]) if b else "–")
                lines.append("| setItems, %s items of the mix, %s | " % ("{:,}".format(count),
                             "list order" if arrangement == "list" else "shuffled") + " | ".join(cells) + " |")
        for arrangement in ("list", "shuffled"):
            cells = []
            for o in ("sorted", "insertion", "weighted"):
                small = self.runs.get("scaling/%s/100000/%s" % (o, arrangement))
                large = self.runs.get("scaling/%s/1000000/%s" % (o, arrangement))
                cells.append("%.1f×" % (large["us"] / small["us"]) if small and large else "–")
            lines.append("| 1,000,000 / 100,000, %s | " % ("list order" if arrangement == "list" else "shuffled")
                         + " | ".join(cells) + " |")
        first = self.runs.get("collation/first_listing")
        later = self.runs.get("collation/later_listing")
        if first and later:
            lines.append("| Sorted: first listing of all words (makes the collation) / a later one | %s / %s | | |"
                         % (fmt_us(first["us"]), fmt_us(later["us"])))
        return "\n".join(lines)

    def summary(self):
        parts = ["## Goals", self.goal_table(), "", "## Prefix listing, per query", self.prefix_table(), "",
                 "## Substring, per query", self.substring_table(), "", "## Keystrokes", self.key_table(), "",
                 "## Memory per item", self.memory_table(), "", "## Building", self.build_table(), ""]
        return "\n".join(parts)

    # ---- plots ---------------------------------------------------------------------------

    def plots(self, docs):
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt

        written = []
        fig, ax = plt.subplots(figsize=(7.5, 4.6))
        for key, label in PREFIX_CONTENDERS:
            points = [(n, self.prefix(key, n)) for n in LENGTHS if self.prefix(key, n)]
            if points:
                style = "-" if key.startswith("tuo") else "--"
                ax.plot([p[0] for p in points], [p[1] for p in points], style, marker="o", label=label)
        ax.set_yscale("log")
        ax.set_xticks(LENGTHS)
        ax.set_xlabel("prefix length (code units)")
        ax.set_ylabel("µs per query, all matches as strings")
        ax.set_title("Prefix listing on 104,334 words")
        ax.grid(True, which="both", alpha=0.3)
        ax.legend(fontsize=8)
        fig.tight_layout()
        fig.savefig(os.path.join(docs, "perf-prefix.png"), dpi=110)
        plt.close(fig)
        written.append("perf-prefix.png")

        if self.keys:
            datas = [d for d in ("words", "million") if self.key_run("tuolineedit", d)]
            fig, axes = plt.subplots(1, len(datas), figsize=(6.2 * len(datas), 4.4), squeeze=False)
            for ax, data in zip(axes[0], datas):
                for key, label in KEY_CONTENDERS:
                    run = self.key_run(key, data)
                    if not run:
                        continue
                    lat = sorted(v / 1000 for v in run["latencies_us"])
                    ax.plot(lat, [(i + 1) / len(lat) for i in range(len(lat))], label=label)
                ax.axvline(16.7, color="grey", linestyle=":", label="one 60 Hz frame")
                ax.set_xscale("log")
                ax.set_xlabel("latency per key (ms)")
                ax.set_ylabel("share of keys at or below")
                ax.set_title("104,334 words" if data == "words" else "1,000,000 items")
                ax.grid(True, which="both", alpha=0.3)
                ax.legend(fontsize=7, loc="lower right")
            fig.suptitle("Typing 4 characters of 200 words and deleting them")
            fig.tight_layout()
            fig.savefig(os.path.join(docs, "perf-keystroke.png"), dpi=110)
            plt.close(fig)
            written.append("perf-keystroke.png")

        groups = []
        for label, memory in (("words, 64-bit", self.memory), ("words, 32-bit ARM", self.memory32)):
            r = self.memory_result(memory, "words")
            if r:
                groups.append((label, r))
        r = self.memory_result(self.memory, "million")
        if r:
            groups.append(("1,000,000 items, 64-bit", r))
        if groups:
            series = [("string_list_bytes_per_item", "QStringList (QCompleter's model)"),
                      ("sorted_vector_bytes_per_item", "sorted std::vector"),
                      ("tuo_tree_bytes_per_item_insertion", "TuoCompletion tree nodes"),
                      ("tuo_heap_bytes_per_item_insertion", "TuoCompletion, all it holds")]
            fig, ax = plt.subplots(figsize=(7.5, 4.4))
            width = 0.8 / len(series)
            for i, (key, label) in enumerate(series):
                xs = [g + i * width for g in range(len(groups))]
                values = [r[key] for _, r in groups]
                bars = ax.bar(xs, values, width, label=label)
                ax.bar_label(bars, fmt="%.0f", fontsize=7)
            ax.set_xticks([g + width * (len(series) - 1) / 2 for g in range(len(groups))])
            ax.set_xticklabels([label for label, _ in groups])
            ax.set_ylabel("bytes per item")
            ax.set_title("Memory per item")
            ax.legend(fontsize=8)
            fig.tight_layout()
            fig.savefig(os.path.join(docs, "perf-memory.png"), dpi=110)
            plt.close(fig)
            written.append("perf-memory.png")
        return written

    # ---- the document --------------------------------------------------------------------

    def document(self, images):
        ctx = self.context
        gb = (self.engine or {}).get("context", {})
        mix = self.runs.get("treememory/million", {})
        keys = self.keys or {}
        setup = [
            "- Machine: %s, %s logical CPUs (shared with other work: load average %.1f when the run began). "
            "Release build, %s, Qt %s, commit %s, %s." % (
                ctx.get("cpu", "?"), ctx.get("cpus", "?"), ctx.get("load_average_at_start", 0.0),
                ctx.get("compiler", "?"), gb.get("qt", keys.get("qt", "?")), ctx.get("commit", "?"),
                ctx.get("date", "?")),
            "- Words: the %s of `/usr/share/dict/words` (Debian's wamerican); Sorted order collates in en_US." % (
                gb.get("words", "104334 words").split(" ")[0]),
        ]
        if mix.get("words"):
            setup.append(
                "- A million items: the words, %s real paths under /usr and /etc, %s file and directory names "
                "found there, and %s paths made of a real directory, a word and a real extension "
                "(fixed seed), 1,000,000 in all, in code-unit order; the 100,000 are every tenth of them."
                % tuple("{:,}".format(int(mix[k])) for k in ("real_paths", "file_names", "generated_paths")))
        setup += [
            "- Prefix queries: the first 1, 2, 3 and 5 code units of 2,000 words (of 5 or more) picked with a "
            "fixed seed; per query `makeCompletion` in `ModeDropdownList` and then `allMatches()`, as the line "
            "edit does per key, against QCompleter's completion model read row by row and a sorted "
            "`std::vector<QString>` with `equal_range` copied into a `QStringList`. The engine's benchmarks "
            "make one untimed pass over their queries first (Sorted order then has its collation; the "
            "Building table times making it). QCompleter keeps the matches of earlier prefixes and answers "
            "a repeated or extended prefix from them, which would make the repeated passes measure its "
            "cache: before each query it is made to forget them, outside the (per-query) timing; the "
            "engine keeps nothing across queries but its last request. Each figure is the fastest of the "
            "repetitions (the machine is shared; interference only adds time).",
            "- Substrings: 100 pieces of 3 code units from random words, case-insensitive.",
            "- Keystrokes: the first 4 characters of 200 words typed one key at a time and deleted with 4 "
            "Backspaces, word by word in turn into every contender, on the `%s` platform (Xvfb; on the "
            "offscreen platform a shown popup takes the activation and hides at once). A key counts from "
            "sending the key press until the event loop is idle (work views defer to timers and repaints "
            "included); %s ms of unmeasured idling follow each key. QCompleter: sorted model, case-sensitive, "
            "popup mode, its default of 7 visible rows (the engine's popup shows 15)." % (
                keys.get("platform", "?"), keys.get("settle_ms", "?")),
            "- Memory: deep copies of the items go in and are dropped before measuring; heap bytes from "
            "`mallinfo2`, tree bytes from the zone's blocks.",
        ]
        img = lambda name, alt: "![%s](%s)" % (alt, name) if name in images else ""
        parts = [
            "# Performance",
            "",
            "Generated by `benchmarks/report.py` from the JSON in `benchmarks/results/`; "
            "`benchmarks/run.sh` measures again and rewrites this page. Everything here was measured in one "
            "run on one machine; ratios are what matter, the absolute figures vary with the machine and its "
            "load.",
            "",
            "## Setup",
            "",
            "\n".join(setup),
            "",
            "## Goals",
            "",
            self.goal_table(),
            "",
            "## Prefix listing",
            "",
            "Per query: `makeCompletion` followed by `allMatches()`; for the others, all matches as strings.",
            "",
            self.prefix_table(),
            "",
            img("perf-prefix.png", "latency against prefix length"),
            "",
            "## Substring completion",
            "",
            self.substring_table(),
            "",
            "## Keystrokes",
            "",
            self.key_table(),
            "",
            "Median per key position (typing, then Backspace):",
            "",
            self.key_positions_table(),
            "",
            img("perf-keystroke.png", "keystroke latency distribution"),
            "",
            "## Memory",
            "",
            self.memory_table(),
            "",
            img("perf-memory.png", "memory per item"),
            "",
            "## Building",
            "",
            self.build_table(),
            "",
            NOTES,
        ]
        return "\n".join(parts) + "\n"


NOTES = """## What was optimised, and what the profiles show

Each optimisation has a differential test that runs the new path beside the old one on the same
inputs (`tests/engine/tst_tuocomptreenode_differential.cpp`,
`tests/engine/tst_tuocompletion_differential.cpp`, `tests/widgets/tst_tuocompletionbox_differential.cpp`,
`tests/widgets/tst_tuolineedit_differential.cpp`).

- **Listing matches.** Profiles (perf) of `makeCompletion` + `allMatches()` put most of the time in
  building a fresh `QString` per match and in `malloc`/`free` for it (about half, with glibc's
  consolidation of the freed strings); a micro-benchmark put 4,000 fresh nine-letter strings at about
  170 µs against 45 µs for 4,000 shared copies. The completion object now files every item's text once
  in a text table, and each end node carries its index: listing copies shared strings and builds none.
  The two requests of one key were already answered by one walk.
- **Tree nodes** are 32 bytes instead of 48 on 64-bit builds (24 on 32-bit): fields ordered without
  padding, no last-child link (the sibling scan that precedes every append reaches the last child
  anyway). Laying the tree out breadth first after `setItems` was tried and gained nothing measurable:
  the nodes of a word tree stay in the caches; the cost is the chain of dependent loads of the sibling
  scans.
- **Sorted order.** Sorting a list by sort keys costs a key per text per query (the profile was all
  ICU). Once the default sorter has ordered as many texts as there are items since the last change,
  the text table is put into the sorter's order (one collation of all items; its cost is the
  "first listing" row above) and lists are then ordered by their text indexes, which are ranks, with
  a bit set, a radix sort or an insertion sort. Long lists go into the bit set during the walk, and
  only the words between the lowest and the highest match are read back: the matches of a prefix lie
  close together in collation order. A new item drops that order; texts the collation holds equal
  (ties) keep the plain path, so the order stays exactly the sorter's. Substring completion in Sorted
  order then scans the table itself, which is in the sorter's order and in memory order: no tree walk
  and no sort (it was 1.1–1.2× QCompleter's `MatchContains` before, now below a plain scan's cost
  plus the ordering QCompleter does not do).
- **The popup.** `setItems` took the surplus rows one by one (a view notification per row); the list
  model's own range removal moves the rest of the range for every row it takes (quadratic), so rows
  now go in ranges of 128 from the end and come in as one range. Refreshing a shown popup without a
  current row no longer scans all rows for a null text.

## What stands in the way of the goals not met

- **Sorted prefix listing against the sorted vector** (about 3×: 2.8× to 3.2× at 1 and 2 characters
  across runs, below 3× from 3 characters on). perf on the 2-character queries (834 matches): 48 % of
  the samples in the walk of the prefix's subtree (`walkEndNodes`, a chain of dependent loads through
  first-child and sibling links), 14 % copying the shared texts into the list, 12 % dropping the
  previous key's list, 7 % reading the bit set back. The vector's matches lie side by side in one
  array; the tree's are reached node by node, and Sorted order ranks them on top of what Insertion
  order does (Insertion order is within 3× of the vector). At 5 characters (13 matches) the lookup's
  sibling scans dominate, one linear scan per typed code unit: the design's nodes have no per-node
  index, where the vector and QCompleter's sorted model binary-search.
- **Keystrokes against QCompleter with uniform rows.** The engine is about 5 % of the samples of a
  typing run (perf, 1,392 keys); painting and text shaping (QtGui, HarfBuzz) and the X11 traffic
  (kernel) make up most of a key for every contender. The design's popup shows up to 15 rows where
  QCompleter shows 7 by default: against QCompleter with 15 visible rows the gap is about 1.1× at p50
  and p99, and it lies at the keys with thousands of matches (the first character, and the Backspace
  back to it, in the per-position table). There, profiles of the two runs differ mainly in QtCore and
  malloc: the popup is a `QListWidget`, as the design has it, with a row object per match whose text
  goes in through `QVariant` and is announced row by row, while QCompleter's popup reads a proxy model
  lazily and builds no rows.
- **Building a million items against 100,000.** In list order the time per item hardly grows (0.52 to
  0.58 µs in Insertion order): the million items are ten times the items, and on real paths their
  directories hold many more entries, so the linear sibling scans of an insertion grow as well (96 to
  140 sibling steps per item, counted with the same scans on the benchmark's items); that is the 10
  to 20 % over 10×. Shuffled, the steps grow little (63 to 73 per item) but the time per item grows
  about 2.4×: perf annotate of `insertPath` puts 88 % of its samples on the comparison that waits for
  the next sibling's load. The tree of a million paths is far larger than the caches, and a shuffled
  insertion misses them at almost every level. Linked sibling lists, which the design prescribes,
  leave no cache-friendly building order that keeps Insertion order's order of children.
- **Memory of the whole object.** The tree itself is within the goal; the text table (a `QString`
  slot per item plus the string's own block) is what lists copy instead of building a string per
  match, which the listing goals need (see "Listing matches" above).
"""


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    results = argv[1]
    report = Report(results)
    summary = report.summary()
    with open(os.path.join(results, "summary.md"), "w") as f:
        f.write(summary)
    print(summary)
    if "--docs" in argv:
        docs = argv[argv.index("--docs") + 1]
        images = report.plots(docs)
        with open(os.path.join(docs, "performance.md"), "w") as f:
            f.write(report.document(images))
            # The ranked-matching figures have their own page (benchmarks/run-ranked.sh).
            f.write("\nFuzzy and substring matching is measured separately: see "
                    "[performance-ranked.md](performance-ranked.md).\n")
        print("wrote %s/performance.md and %s" % (docs, ", ".join(images)), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
