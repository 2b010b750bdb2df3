#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 TuoCompletion authors
# SPDX-License-Identifier: MIT
"""Summarises the benchmark JSON that benchmarks/run.sh writes.

    report.py RESULTS_DIR                 print the summary table, write RESULTS_DIR/summary.md
    report.py RESULTS_DIR --docs DOCS_DIR also write DOCS_DIR/performance.md and its plots
    ... --readme README.md                rewrite the README's headline ratios (between its markers)

Every figure in the summary and in performance.md is read from the JSON; nothing is typed in by
hand except the notes on what the profiles showed.
"""

import json
import os
import statistics
import sys

ORDERS = ("insertion", "sorted", "weighted")
LENGTHS = (1, 2, 3, 5)
# Engine data sets: the suffix of the benchmark names and how the page names them.
ENGINE_SETS = [
    ("", "words", "104,334 words"),
    ("/paths", "paths", "every path below /usr"),
    ("/million_phrases", "million_phrases", "1,000,000: words and two-word phrases"),
    ("/million_paths", "million_paths", "1,000,000: words and generated paths"),
]
# Where the goals of the engine hold: the word list and the real paths.
GOAL_SETS = ("", "/paths")
PREFIX_CONTENDERS = [
    ("tuo_insertion", "TuoCompletion, Insertion order"),
    ("tuo_sorted", "TuoCompletion, Sorted order"),
    ("tuo_weighted", "TuoCompletion, Weighted order"),
    ("qcompleter_sorted", "QCompleter, sorted model, cache dropped"),
    ("qcompleter_sorted_cached", "QCompleter, sorted model, cache kept"),
    ("qcompleter_unsorted", "QCompleter, unsorted model, cache dropped"),
    ("qcompleter_unsorted_cached", "QCompleter, unsorted model, cache kept"),
    ("vector", "sorted std::vector, equal_range"),
]
SUBSTRING_CONTENDERS = [
    ("tuo_insertion", "TuoCompletion, Insertion order"),
    ("tuo_sorted", "TuoCompletion, Sorted order"),
    ("tuo_weighted", "TuoCompletion, Weighted order"),
    ("qcompleter_contains", "QCompleter, MatchContains, cache dropped"),
    ("qcompleter_contains_cached", "QCompleter, MatchContains, cache kept"),
    ("linear_scan", "linear scan, QString::contains"),
]
KEY_CONTENDERS = [
    ("tuolineedit", "TuoLineEdit, ModeDropdownList (15 rows)"),
    ("tuolineedit7", "TuoLineEdit, ModeDropdownList, 7 rows"),
    ("qcompleter", "QCompleter (7 rows)"),
    ("qcompleter_uniform", "QCompleter, uniform rows (7 rows)"),
    ("qcompleter_uniform15", "QCompleter, uniform rows, 15 rows"),
    ("qcompleter_uniform_nocache", "QCompleter, uniform rows (7 rows), cache dropped per key"),
    ("qcompleter_uniform15_nocache", "QCompleter, uniform rows, 15 rows, cache dropped per key"),
]
KEY_SETS = [
    ("words", "104,334 words"),
    ("phrases", "1,000,000: words and two-word phrases"),
    ("paths", "1,000,000: words and directory/word.ext paths"),
]
MEMORY_SETS = [
    ("words", "104,334 words"),
    ("paths", "every path below /usr"),
    ("million", "1,000,000: words and phrases"),
    ("million_paths", "1,000,000: words and generated paths"),
]
README_BEGIN = "<!-- headline ratios: benchmarks/report.py writes from here -->"
README_END = "<!-- headline ratios end -->"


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

    def prefix(self, contender, length, suffix=""):
        return per_query(self.runs, "prefix/%s/%d%s" % (contender, length, suffix))

    def matches(self, length, suffix=""):
        b = self.runs.get("prefix/vector/%d%s" % (length, suffix))
        return b.get("matches_per_query") if b else None

    def substring(self, contender, suffix=""):
        return per_query(self.runs, "substring/" + contender + suffix)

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

    def repetitions(self):
        for b in (self.engine or {}).get("benchmarks", []):
            if "repetitions" in b:
                return b["repetitions"]
        return "?"

    def whole(self, r, order):
        return r.get("tuo_whole_bytes_per_item_" + order, r.get("tuo_heap_bytes_per_item_" + order))

    # ---- goals ---------------------------------------------------------------------------

    def worst_prefix_ratio(self, order, suffix, against):
        worst = None
        for length in LENGTHS:
            tuo, other = self.prefix("tuo_" + order, length, suffix), self.prefix(against, length, suffix)
            if tuo and other:
                worst = max(worst or 0, tuo / other)
        return worst

    def key_goal_rows(self):
        rows = []
        tuo_name = "tuolineedit"
        for data, label in KEY_SETS:
            tuo = self.key_run(tuo_name, data)
            if not tuo:
                continue
            for mine, other, how in (("tuolineedit", "qcompleter_uniform15", "uniform rows, both 15 rows"),
                                     ("tuolineedit7", "qcompleter_uniform", "uniform rows, both 7 rows"),
                                     ("tuolineedit", "qcompleter_uniform",
                                      "uniform rows, each at its default (15 / 7 rows)")):
                tuo = self.key_run(mine, data)
                qc = self.key_run(other, data)
                if not tuo or not qc:
                    continue
                for p in ("p50", "p99"):
                    ratio = tuo[p + "_us"] / qc[p + "_us"]
                    rows.append(("3. typing %s, %s, against QCompleter with its cache kept, %s" % (p, label, how),
                                 "%s vs %s (%s)" % (fmt_ms(tuo[p + "_us"]), fmt_ms(qc[p + "_us"]),
                                                    fmt_ratio(ratio)),
                                 "≤ 1.0×", verdict(ratio <= 1.0)))
            tuo = self.key_run(tuo_name, data)
            if data != "words":
                rows.append(("3. typing p99, %s" % label, fmt_ms(tuo["p99_us"]), "< 16 ms",
                             verdict(tuo["p99_us"] < 16000)))
        checked = [r for r in (self.keys or {}).get("runs", [])]
        if checked:
            bad = [r for r in checked if r["row_mismatches"] or r["keys_with_popup"] != r["keys_expecting_popup"]]
            rows.append(("4. typing: every contender shows exactly the matches after every key (the benchmark "
                         "fails otherwise)", "%d of %d runs differ" % (len(bad), len(checked)), "0",
                         verdict(not bad)))
        return rows

    def goals(self):
        rows = []
        # 2. Prefix listing against the sorted vector.
        for suffix, _, label in ENGINE_SETS:
            if suffix not in GOAL_SETS:
                continue
            for order in ORDERS:
                worst = self.worst_prefix_ratio(order, suffix, "vector")
                if worst is not None:
                    rows.append(("2. prefix listing, %s order, %s, against the sorted vector (lengths 1, 2, 3, 5)"
                                 % (order.capitalize(), label), "worst %s" % fmt_ratio(worst), "≤ 1.5×",
                                 verdict(worst <= 1.5)))
        # 2. Substring completion against QCompleter's contains filter.
        for suffix, _, label in ENGINE_SETS:
            if suffix not in GOAL_SETS:
                continue
            for cache in ("", "_cached"):
                qc = self.substring("qcompleter_contains" + cache, suffix)
                tuo = [self.substring("tuo_" + o, suffix) for o in ORDERS]
                if qc and all(tuo):
                    worst = max(t / qc for t in tuo)
                    rows.append(("2. substring completion, %s, against QCompleter MatchContains with its cache %s "
                                 "(worst order)" % (label, "kept" if cache else "dropped"),
                                 "worst %s" % fmt_ratio(worst), "≤ 0.7×", verdict(worst <= 0.7)))
        # 2. Memory of the whole object.
        for build, memory in (("64-bit", self.memory), ("32-bit ARM", self.memory32)):
            for data, label in MEMORY_SETS:
                r = self.memory_result(memory, data)
                if not r or data not in ("words", "paths"):
                    continue
                base = r["string_list_bytes_per_item"]
                worst = max(self.whole(r, o) for o in ORDERS if self.whole(r, o) is not None)
                rows.append(("2. memory of the whole object (tree, text table, caches after queries), %s, %s, "
                             "worst order" % (label, build),
                             "%.0f B vs %.0f B (%s)" % (worst, base, fmt_ratio(worst / base)), "≤ 2.0×",
                             verdict(worst / base <= 2.0)))
        # 2. Building.
        for data, label in (("", "phrases"), ("/paths", "paths")):
            worst = None
            for order in ORDERS:
                for arrangement in ("list", "shuffled"):
                    small = self.runs.get("scaling/%s/100000/%s%s" % (order, arrangement, data))
                    large = self.runs.get("scaling/%s/1000000/%s%s" % (order, arrangement, data))
                    if small and large:
                        worst = max(worst or 0, large["us"] / small["us"])
            if worst is not None:
                rows.append(("2. setItems 1,000,000 / 100,000 %s (every order, list order and shuffled)" % label,
                             "worst %.1f×" % worst, "≤ 10×", verdict(worst <= 10)))
        sort = self.runs.get("sort/paths")
        if sort:
            for order in ORDERS:
                build = self.runs.get("scaling/%s/1000000/shuffled/paths" % order)
                if build:
                    ratio = build["us"] / sort["us"]
                    rows.append(("2. setItems of 1,000,000 shuffled paths, %s order, against std::sort of them"
                                 % order.capitalize(), "%s vs %s (%.1f×)" % (fmt_us(build["us"]), fmt_us(sort["us"]),
                                                                             ratio),
                                 "≤ 3×", verdict(ratio <= 3)))
        return self.key_goal_rows() + rows

    # ---- tables --------------------------------------------------------------------------

    def goal_table(self):
        lines = ["| goal | measured | target | |", "|---|---|---|---|"]
        for row in self.goals():
            lines.append("| %s | %s | %s | %s |" % row)
        return "\n".join(lines)

    def prefix_table(self, suffix):
        head = "| contender | " + " | ".join("%d char%s" % (n, "s" if n > 1 else "") for n in LENGTHS) + " |"
        lines = [head, "|---|" + "---|" * len(LENGTHS)]
        lines.append("| matches per query | " + " | ".join(
            "%.0f" % self.matches(n, suffix) if self.matches(n, suffix) else "–" for n in LENGTHS) + " |")
        for key, label in PREFIX_CONTENDERS:
            cells = [self.prefix(key, n, suffix) for n in LENGTHS]
            if any(cells):
                lines.append("| %s | " % label + " | ".join(fmt_us(c) for c in cells) + " |")
        for order in ORDERS:
            ratios = []
            for n in LENGTHS:
                tuo = self.prefix("tuo_" + order, n, suffix)
                vec = self.prefix("vector", n, suffix)
                qc = self.prefix("qcompleter_sorted", n, suffix)
                qck = self.prefix("qcompleter_sorted_cached", n, suffix)
                ratios.append(" / ".join(fmt_ratio(tuo / x) if tuo and x else "–" for x in (vec, qc, qck)))
            lines.append("| %s order: × vector / × QCompleter (cache dropped) / × QCompleter (cache kept) | "
                         % order.capitalize() + " | ".join(ratios) + " |")
        return "\n".join(lines)

    def substring_table(self):
        sets = [(s, label) for s, _, label in ENGINE_SETS if self.substring("linear_scan", s)]
        lines = ["| contender | " + " | ".join(label for _, label in sets) + " |", "|---|" + "---|" * len(sets)]
        for key, label in SUBSTRING_CONTENDERS:
            lines.append("| %s | " % label + " | ".join(fmt_us(self.substring(key, s)) for s, _ in sets) + " |")
        counts = []
        for s, _ in sets:
            b = self.runs.get("substring/linear_scan" + s)
            counts.append("%.0f" % b["matches_per_query"] if b and "matches_per_query" in b else "–")
        lines.append("| matches per query | " + " | ".join(counts) + " |")
        return "\n".join(lines)

    def key_table(self):
        lines = ["| data | contender | p50 | p95 | p99 | max | mean | CPU p50 | CPU p99 | popup shown |",
                 "|---|---|---|---|---|---|---|---|---|---|"]
        for data, label in KEY_SETS:
            for key, name in KEY_CONTENDERS:
                run = self.key_run(key, data)
                if not run:
                    continue
                lines.append("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %d/%d |" % (
                    label, name, fmt_ms(run["p50_us"]), fmt_ms(run["p95_us"]), fmt_ms(run["p99_us"]),
                    fmt_ms(run["max_us"]), fmt_ms(run["mean_us"]), fmt_ms(run.get("cpu_p50_us")),
                    fmt_ms(run.get("cpu_p99_us")), run["keys_with_popup"], run["keys_expecting_popup"]))
        return "\n".join(lines)

    def key_positions_table(self):
        names = ["1st char", "2nd", "3rd", "4th", "⌫ to 3", "⌫ to 2", "⌫ to 1", "⌫ to 0"]
        lines = ["| data | contender | " + " | ".join(names) + " |", "|---|---|" + "---|" * 8]
        for data, label in KEY_SETS:
            first = True
            for key, name in KEY_CONTENDERS:
                run = self.key_run(key, data)
                if not run:
                    continue
                if first and run.get("matches"):
                    m = run["matches"]
                    lines.append("| %s | matches (median) | " % data + " | ".join(
                        "{:,.0f}".format(statistics.median(m[k::8])) for k in range(8)) + " |")
                    first = False
                lat = run["latencies_us"]
                medians = [statistics.median(lat[k::8]) for k in range(8)]
                lines.append("| %s | %s | " % (data, name) + " | ".join(fmt_ms(m) for m in medians) + " |")
        return "\n".join(lines)

    def memory_table(self):
        lines = ["| build | data | QStringList (QCompleter's model) | sorted vector | tree nodes, Insertion | "
                 "whole object, Insertion / Sorted / Weighted | × QStringList (worst) | node size |",
                 "|---|---|---|---|---|---|---|---|"]
        for build, memory in (("64-bit", self.memory), ("32-bit ARM (qemu)", self.memory32)):
            for data, label in MEMORY_SETS:
                r = self.memory_result(memory, data)
                if not r:
                    continue
                wholes = [self.whole(r, o) for o in ORDERS]
                worst = max(w for w in wholes if w is not None)
                lines.append("| %s | %s | %.0f B | %.0f B | %.0f B | %s | %s | %d B |" % (
                    build, label, r["string_list_bytes_per_item"], r["sorted_vector_bytes_per_item"],
                    r["tuo_tree_bytes_per_item_insertion"],
                    " / ".join("%.0f B" % w if w is not None else "–" for w in wholes),
                    fmt_ratio(worst / r["string_list_bytes_per_item"]), memory["node_bytes"]))
        return "\n".join(lines)

    def build_table(self):
        lines = ["| | Sorted | Insertion | Weighted |", "|---|---|---|---|"]
        for suffix, label in (("", "104,334 words"), ("/paths", "every path below /usr")):
            lines.append("| setItems, %s | " % label + " | ".join(
                fmt_us(self.runs["setitems/%s%s" % (o, suffix)]["us"]) if "setitems/%s%s" % (o, suffix) in self.runs
                else "–" for o in ("sorted", "insertion", "weighted")) + " |")
        for data, label in (("", "words and phrases"), ("/paths", "words and generated paths")):
            for count in (100000, 1000000):
                for arrangement in ("list", "shuffled"):
                    cells = []
                    for o in ("sorted", "insertion", "weighted"):
                        b = self.runs.get("scaling/%s/%d/%s%s" % (o, count, arrangement, data))
                        cells.append(fmt_us(b["us"]) if b else "–")
                    lines.append("| setItems, %s items, %s, %s | " % ("{:,}".format(count), label,
                                 "code-unit order" if arrangement == "list" else "shuffled") + " | ".join(cells) + " |")
            for arrangement in ("list", "shuffled"):
                cells = []
                for o in ("sorted", "insertion", "weighted"):
                    small = self.runs.get("scaling/%s/100000/%s%s" % (o, arrangement, data))
                    large = self.runs.get("scaling/%s/1000000/%s%s" % (o, arrangement, data))
                    cells.append("%.1f×" % (large["us"] / small["us"]) if small and large else "–")
                lines.append("| 1,000,000 / 100,000, %s, %s | " % (
                    label, "code-unit order" if arrangement == "list" else "shuffled") + " | ".join(cells) + " |")
        sort = self.runs.get("sort/paths")
        if sort:
            lines.append("| std::sort of the 1,000,000 generated paths, shuffled | %s | | |" % fmt_us(sort["us"]))
        first = self.runs.get("collation/first_listing")
        later = self.runs.get("collation/later_listing")
        if first and later:
            lines.append("| Sorted: first listing of all words (makes the collation) / a later one | %s / %s | | |"
                         % (fmt_us(first["us"]), fmt_us(later["us"])))
        return "\n".join(lines)

    def summary(self):
        parts = ["## Goals", self.goal_table(), ""]
        for suffix, _, label in ENGINE_SETS:
            parts += ["## Prefix listing, per query, %s" % label, self.prefix_table(suffix), ""]
        parts += ["## Substring, per query", self.substring_table(), "", "## Typing", self.key_table(), "",
                  self.key_positions_table(), "", "## Memory per item", self.memory_table(), "",
                  "## Building", self.build_table(), "", "## Headlines", self.headlines(), ""]
        return "\n".join(parts)

    # ---- headlines (README) --------------------------------------------------------------

    def headlines(self):
        lines = []
        ctx = self.context
        lines.append("Headline ratios from one run (commit %s, %s; lower is better for us; the goals not met are "
                     "marked and explained in [docs/performance.md](docs/performance.md)):" % (
                         ctx.get("commit", "?"), ctx.get("date", "?")))
        lines.append("")
        for data, label in KEY_SETS:
            tuo = self.key_run("tuolineedit", data)
            same = self.key_run("qcompleter_uniform15", data)
            default = self.key_run("qcompleter_uniform", data)
            nocache = self.key_run("qcompleter_uniform15_nocache", data)
            if not (tuo and same):
                continue
            text = ("- Typing into a `ModeDropdownList` line edit, %s (4 characters of 200 words, then Backspace; "
                    "Xvfb): p50 %s, p99 %s; QCompleter with uniform rows and its cache kept, 15 rows as ours: "
                    "p50 %s (%s), p99 %s (%s)" % (
                        label, fmt_ms(tuo["p50_us"]), fmt_ms(tuo["p99_us"]), fmt_ms(same["p50_us"]),
                        fmt_ratio(tuo["p50_us"] / same["p50_us"]), fmt_ms(same["p99_us"]),
                        fmt_ratio(tuo["p99_us"] / same["p99_us"])))
            if default:
                text += "; at its default of 7 rows: p50 %s (%s), p99 %s (%s)" % (
                    fmt_ms(default["p50_us"]), fmt_ratio(tuo["p50_us"] / default["p50_us"]),
                    fmt_ms(default["p99_us"]), fmt_ratio(tuo["p99_us"] / default["p99_us"]))
            if nocache:
                text += "; 15 rows with its cache dropped before each key: p50 %s, p99 %s" % (
                    fmt_ms(nocache["p50_us"]), fmt_ms(nocache["p99_us"]))
            lines.append(text + ".")
        for suffix, _, label in ENGINE_SETS[:2]:
            parts = []
            for order in ORDERS:
                worst = self.worst_prefix_ratio(order, suffix, "vector")
                qc = self.worst_prefix_ratio(order, suffix, "qcompleter_sorted_cached")
                if worst:
                    parts.append("%s order at most %s the sorted vector%s" % (
                        order.capitalize(), fmt_ratio(worst),
                        " and %s QCompleter on a sorted model with its cache kept" % fmt_ratio(qc) if qc else ""))
            if parts:
                lines.append("- Prefix listing (`makeCompletion` + `allMatches()`), %s: %s (goal 1.5× the vector)."
                             % (label, "; ".join(parts)))
        parts = []
        for suffix, _, label in ENGINE_SETS[:2]:
            qc = self.substring("qcompleter_contains", suffix)
            qck = self.substring("qcompleter_contains_cached", suffix)
            tuo = [self.substring("tuo_" + o, suffix) for o in ORDERS]
            if qc and all(tuo):
                parts.append("%s %s to %s QCompleter's `MatchContains` with its cache dropped%s" % (
                    label, fmt_ratio(min(tuo) / qc), fmt_ratio(max(tuo) / qc),
                    " (%s to %s with it kept)" % (fmt_ratio(min(tuo) / qck), fmt_ratio(max(tuo) / qck)) if qck else ""))
        if parts:
            lines.append("- Substring completion: %s (goal 0.7×)." % "; ".join(parts))
        parts = []
        for build, memory in (("64-bit", self.memory), ("32-bit ARM", self.memory32)):
            for data, label in MEMORY_SETS[:2]:
                r = self.memory_result(memory, data)
                if r:
                    worst = max(self.whole(r, o) for o in ORDERS if self.whole(r, o) is not None)
                    parts.append("%s, %s: %.0f B per item, %s a `QStringList`" % (
                        label, build, worst, fmt_ratio(worst / r["string_list_bytes_per_item"])))
        if parts:
            lines.append("- Memory of the whole object (tree, text table, caches; worst order): %s (goal 2×)."
                         % "; ".join(parts))
        missed = [row[0] for row in self.goals() if row[3] != "met"]
        lines.append("- Goals not met in this run: %s." % (
            "none" if not missed else "%d of %d (listed on the performance page)" % (len(missed), len(self.goals()))))
        return "\n".join(lines)

    def write_readme(self, path):
        with open(path) as f:
            text = f.read()
        if README_BEGIN not in text or README_END not in text:
            print("no headline markers in %s: left alone" % path, file=sys.stderr)
            return
        before, rest = text.split(README_BEGIN, 1)
        _, after = rest.split(README_END, 1)
        with open(path, "w") as f:
            f.write(before + README_BEGIN + "\n" + self.headlines() + "\n" + README_END + after)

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
            datas = [(d, label) for d, label in KEY_SETS if self.key_run("tuolineedit", d)]
            fig, axes = plt.subplots(1, len(datas), figsize=(6.2 * len(datas), 4.4), squeeze=False)
            for ax, (data, title) in zip(axes[0], datas):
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
                ax.set_title(title, fontsize=9)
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
        for data, label in (("paths", "paths, 64-bit"), ("million", "1,000,000 phrases, 64-bit"),
                            ("million_paths", "1,000,000 paths, 64-bit")):
            r = self.memory_result(self.memory, data)
            if r:
                groups.append((label, r))
        if groups:
            series = [("string_list_bytes_per_item", "QStringList (QCompleter's model)"),
                      ("sorted_vector_bytes_per_item", "sorted std::vector"),
                      ("tuo_tree_bytes_per_item_insertion", "TuoCompletion tree nodes"),
                      ("tuo_whole_bytes_per_item_insertion", "TuoCompletion, whole object (Insertion)")]
            fig, ax = plt.subplots(figsize=(9, 4.4))
            width = 0.8 / len(series)
            for i, (key, label) in enumerate(series):
                xs = [g + i * width for g in range(len(groups))]
                values = [r.get(key, 0) for _, r in groups]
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
        keys = self.keys or {}
        setup = [
            "- Machine: %s, %s logical CPUs (shared with other work: load average %.1f when the run began). "
            "Release build, %s, Qt %s, commit %s, %s." % (
                ctx.get("cpu", "?"), ctx.get("cpus", "?"), ctx.get("load_average_at_start", 0.0),
                ctx.get("compiler", "?"), gb.get("qt", keys.get("qt", "?")), ctx.get("commit", "?"),
                ctx.get("date", "?")),
            "- Data: the %s of `/usr/share/dict/words` (Debian's wamerican; Sorted order collates in en_US); "
            "every path below /usr (%s); and two sets of 1,000,000 distinct items that typed words reach, "
            "shuffled with a fixed seed: the words plus random two-word phrases, and the words plus random "
            "`directory/word.ext` paths under the real directories below /usr with extensions found there "
            "(the engine's set writes the directories in full, the typing set relative to /usr, so that typed "
            "words reach them: \"share/...\", \"lib/...\"). The 100,000 of the building table are every "
            "tenth of a million set in code-unit order." % (
                gb.get("words", "104334 words").split(" ")[0], gb.get("paths", "?")),
            "- Prefix queries: %s; per query `makeCompletion` in `ModeDropdownList` and then `allMatches()`, "
            "as the line edit does per key, against QCompleter's completion model read row by row and a "
            "sorted `std::vector<QString>` with `equal_range` copied into a `QStringList`. QCompleter keeps "
            "the matches of earlier prefixes and answers a repeated or extended prefix from them: its rows "
            "are given with that cache kept (what an application gets) and with it dropped before each query, "
            "outside the timing. Every row checks that all contenders return the same number of matches. "
            "Each figure is the fastest of %s repetitions (the machine is shared; interference only adds "
            "time); the prefix and substring rows and the building rows of the million sets (with the sort "
            "they are held against) repeat in fresh processes, each with one data set's rows in a random "
            "order, as identical processes differ far more on them than repetitions within one process do." % (gb.get("prefix_sample", "2,000 sampled words"), self.repetitions()),
            "- Substrings: 100 pieces of 3 code units from random words, case-insensitive.",
            "- Typing: the first %s characters of %s sampled words typed one key at a time and deleted with "
            "Backspaces, word by word in turn into every contender, on the `%s` platform (Xvfb; on the "
            "offscreen platform a shown popup takes the activation and hides at once). A key counts from "
            "sending the key press until the event loop is idle (work views defer to timers and repaints "
            "included); CPU is the GUI thread's share of that, the rest is waiting for the X server. %s ms of "
            "unmeasured idling follow each key. QCompleter: sorted model, case-sensitive, popup mode; its "
            "default is 7 visible rows, the popup's 15. After every key each contender must show exactly the "
            "matches of the typed text (the benchmark fails otherwise)." % (
                keys.get("typed_length", "?"), keys.get("typed_words", "?"), keys.get("platform", "?"),
                keys.get("settle_ms", "?")),
            "- Memory: deep copies of the items go in and are dropped before measuring; the whole object is "
            "the heap it holds (`mallinfo2`) after a prefix query, a listing of everything and a substring "
            "query, so that caches a query builds are counted; tree bytes from the zone's blocks.",
        ]
        img = lambda name, alt: "![%s](%s)" % (alt, name) if name in images else ""
        parts = [
            "# Performance",
            "",
            "Generated by `benchmarks/report.py` from the JSON in `benchmarks/results/`; "
            "`benchmarks/run.sh` measures again and rewrites this page and the README's headline ratios. "
            "Everything here was measured in one run on one machine; ratios are what matter, the absolute "
            "figures vary with the machine and its load.",
            "",
            "## Setup",
            "",
            "\n".join(setup),
            "",
            "## Goals",
            "",
            self.goal_table(),
            "",
            "## Typing",
            "",
            self.key_table(),
            "",
            "Median per key position (typing, then Backspace):",
            "",
            self.key_positions_table(),
            "",
            img("perf-keystroke.png", "keystroke latency distribution"),
            "",
            "## Prefix listing",
            "",
            "Per query: `makeCompletion` followed by `allMatches()`; for the others, all matches as strings.",
            "",
        ]
        for suffix, _, label in ENGINE_SETS:
            if any(self.prefix(key, n, suffix) for key, _ in PREFIX_CONTENDERS for n in LENGTHS):
                parts += ["### %s" % label, "", self.prefix_table(suffix), ""]
        parts += [
            img("perf-prefix.png", "latency against prefix length"),
            "",
            "## Substring completion",
            "",
            self.substring_table(),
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

Each optimisation of the engine and the popup has a differential test that runs the new path beside
the old one on the same inputs (`tests/engine/tst_tuocomptreenode_differential.cpp`,
`tests/engine/tst_tuocompletion_differential.cpp`, `tests/widgets/tst_tuocompletionbox_differential.cpp`,
`tests/widgets/tst_tuolineedit_differential.cpp`); the popup's long lists have their own tests with
real keys (`tests/widgets/tst_tuocompletionbox_longlists.cpp`).

- **The popup's work per key.** perf of a typing run on 1,000,000 items put 28 % of a key in creating a
  row object per match, 24 % in setting their data and 19 % in a synchronous layout of every row that
  the height calculation forced (`visualItemRect`); the engine was about 5 %. The popup now holds a
  list of more than 4,096 matches whole but makes rows of its first 128 only, and adds 128 more when
  the user scrolls to the last created row or moves the current row within two pages of it; End,
  Ctrl+End and Up from the first row create the rows up to the true last match. Its height comes from
  one row's size hint (uniform item sizes), so no layout is forced. Changed texts of reused rows are
  announced as one range instead of row by row, and a refresh compares the new texts with those it
  gave the rows instead of reading every row back.
- **No list of every match per key.** The line edit hands the popup a view of the completion object's
  matches: a shared, copy-on-write reference to its text table and the range (or, in Weighted and
  Sorted order, the row numbers) of the matches; the popup makes strings only of the rows it creates,
  and `items()` builds the whole list when asked. On the million paths, where typing "s" lists
  575,731 matches, that took the slowest keys from 21-30 ms to about 6 ms. An item list built at once
  (`setItems`) is indexed in tree-walk order from its first query instead of after the first queries
  have walked as many items as there are: the slowest keys on the million phrases were the first
  letters typed before the index existed.
- **The engine** (prefix listing copies one range of an index of the items in tree-walk order;
  Weighted lists of 32 matches or more by a radix sort of the weights; substring completion scans the text table in every order): see the prefix and
  substring tables above.
- **Building.** `setItems` into an empty tree sorts the batch on keys of eight code units held beside
  each text (a three-way quicksort on the keys, going on at the next eight units only within runs of
  one key, `std::sort` where a range defeats the pivots), records where each text parts from the one
  before, and builds the tree from that without reading the texts again; the scattered texts and end
  nodes are asked for ahead. perf of the old build of a million shuffled paths put nearly all the time
  in cache misses: one per item in the tree build (46 %) and one per code unit in the sort (36 %).
  Every shuffled row got 2-3.5× faster, those in code-unit order about 2×.
- **Memory.** The tree keeps a chain of single children as one node, whose label is read from the
  item's own stored text (an end node points into it), so no character is held twice: tree nodes per
  item fell from 105 B to 48 B on the words and from 432 B to 50 B on the paths below /usr, and
  building got faster with fewer nodes to make. What queries leave behind (26 B an item in Sorted
  order on the words, measured buffer by buffer) lost a scratch list of indexes that a query of every
  item had left (7.4 B an item: a buffer above 65,536 indexes is now given back after the call) and
  half of the fan-out index (units and children in two arrays sized to fit instead of padded pairs:
  10 -> 5.4 B an item); the walk index (8 B an item) stays.

## What stands in the way of the goals not met

- **Typing p50 against QCompleter with uniform rows.** On the million phrases the two are level
  (1.01× and 1.00× in this run, 1.00× and 0.99× in the one before); elsewhere the gap is in the keys that create, delete or
  re-text hundreds of rows (a Backspace from 600 to 4,000 matches makes 3,400 row objects). Timed
  inside the popup in a scratch build on the words: a key that shortens the list (on average from 1,072
  to 203 rows) spends 93 µs giving the kept rows their new texts (0.45 µs a row) and 148 µs deleting
  the rest (0.17 µs a row); a key that lengthens it (216 to 1,076 rows) 94 µs on new texts and 273 µs
  creating rows (0.32 µs a row, a `QListWidgetItem` and a `QVariant` each); the height check about
  50 µs. The refresh already sends one `dataChanged` for the re-texted range, skips equal texts,
  measures one row for the height, inserts in one range and removes in 128-row ranges from the end (a
  standalone run: 1,000 rows at the end in one range 0.15 ms, in ranges 0.10 ms). perf of the same run
  puts three quarters of the difference to QCompleter in the allocator (`malloc`, `_int_free`,
  `malloc_consolidate`): three allocations for each row made and as many frees for each row deleted,
  and the first larger allocation after the deletions (measuring the first row for the height, the
  painter's state) merges the chunks they freed. It is the number of allocations, not glibc's way of
  merging: with its fast bins turned off the typing ratio stayed (1.14× against 1.13× in the same run).
  Below 4,096 matches every match is a real row, kept by position (the same row objects and their other
  data stay where they are), so that every list a user scrolls through by hand behaves exactly as a
  `QListWidget`: re-texting by position cannot be replaced by removing the rows before the new first
  match (which would also leave the list model's cached row positions stale, so that each later
  `setText` searches the list: 7.4 ms for 4,096 rows against 1.5 ms), and `QListWidget` has no public
  way to insert a batch of existing row objects. QCompleter's popup reads a proxy model and makes no
  rows. Measured in an earlier run with the threshold lowered to 1,024 in a scratch build, p50 on the
  words was 1.05× QCompleter's with 15 rows, against 1.17× with 4,096 in the same run; a threshold that
  low would change what `count()` and `item()` see for lists a user does scroll through.
  Rows of a private `QListWidgetItem` subclass that keeps its text itself (tried in 48f819a, taken out
  in 302c9aa) save one allocation per row made and make re-texting a plain assignment (perf: the
  allocator from 8.0 % to 5.6 % of the samples), but the list model's `itemData()`, the drag data and
  `clearItemData()` read the base class's own data and do not see such a text, and `QListWidget`
  inserts only rows it makes itself as one range. In alternated runs on the words p50 went from 1.13×
  to 1.09-1.12× QCompleter's while p99 rose from 0.88-0.93× to 0.94-1.01×; a free list for the rows'
  memory added nothing.
- **Each at its default.** The popup shows 15 rows, QCompleter 7: painting 8 more rows costs about
  0.2-0.3 ms a key, as the QCompleter rows with 7 and with 15 rows show; with 7 rows each (the popup's
  `maxVisibleItems` set to 7) the gap is the one above.
- **Prefix listing on the words at 5 code units (Sorted 1.58×, Insertion 1.69×, Weighted 2.92×), and
  Weighted at 1 unit (1.61×).** 13 matches a query at 5 units: 1.78 µs (Sorted), 1.91 µs (Insertion,
  which copies one range as the vector does) and 3.29 µs (Weighted) against the vector's 1.13 µs; the
  run before measured 1.03, 0.55 and 0.77 against 0.55 µs. In this run every contender's 5-unit row
  was 1.7-4.3× slower than in the one before (the vector 1.13-1.71 µs in its three processes), and at
  1 unit the vector took 79 µs against 61 µs and Weighted 127-188 µs against 78 µs. The Weighted
  listing did the same work as before: counted with cachegrind (a 1 MB last level, 2,000 queries of
  1 unit), the build before and this one ran 384,000 instructions and missed the last level 7,270
  and 7,230 times a query. At 13 matches a query the row follows the machine more than the code: identical
  processes measured the vector row at 0.53 to 2.5 µs a query, slow or fast for seconds to tens of
  seconds at a time. Why, measured on this machine (a virtual one; no hardware counters): beyond the
  1 MB second-level cache of a core a random read costs about 165 ns even within 2 MB (a pointer
  chase; the same with 2 MB pages), so the shared third level gives these rows nothing, and a pass of
  2,000 queries at 5 units reads a few MB: the rows run as fast as what stays in the core's cache. A
  chase within 768 KB took 6.4 to 18 ns from one 40 ms sample to the next. Not the cause: the number
  of busy processors (no correlation in 38 runs), the processor a run is pinned to (each of the 15 in
  turn, twice), the page size (`glibc.malloc.hugetlb=1`), address randomisation (`setarch -R`). Other
  processes' memory traffic is one cause: a 128 MB streaming loop beside a run made Sorted at 5 units
  1.9× slower in two of three pairs of runs. The query rows therefore repeat in fresh processes, one
  data set each with its rows in a random order, spread over the whole run, each row the fastest of
  them; with the same binary, three runs each, at 5 units this took the vector's spread from
  0.58-1.35 µs to 0.60-0.64 µs and Sorted's ratio to it from 1.16-2.82× to 1.57-2.64×.
  Counted instead of timed (cachegrind, 10,000 queries at 5 units on the words, a 1 MB last level as
  this machine's core cache), a Sorted query of the build before made 21.8 last-level misses and ran
  3,677 instructions, an Insertion one 18.8 and 2,672: of the three misses more, 1.4 were the two
  lookups of walk positions, 1.1 the copy of the walk index's range, 0.4 elsewhere. A node that is
  neither an end node nor indexed by its children now keeps the walk position of its first item in
  its otherwise unused text index (node size unchanged; written in the one walk that makes the
  index), so the node a prefix leads to and its next sibling give the range, and a single Sorted match
  takes its text index directly: 20.2 misses a query, instructions unchanged (3,667; Insertion 18.2);
  positions kept in every node (40-byte nodes, tried and left out) gave 20.0. Timed in alternated
  processes against the build before (ten each, machine busy): median 2.89 -> 2.50 µs (the vector
  2.16 and 1.99 µs: 1.33× -> 1.26×); in quiet stretches 0.66-0.80 µs before and 0.65-0.71 µs after,
  against the vector's 0.52-0.55 µs. What is left to Insertion: the range of the walk index (about
  1.1 misses; it would take the text table in walk order in Sorted order too, with a rank array for
  the collation, which the collation, the ordering of matches and substring search all read; not
  tried) and about 1,000 instructions a query (ordering the matches about 180, the view's list of
  rows about 130, the sorter check about 100, locales about 120, appending about 170).
- **Building 1,000,000 against 100,000: worst 12.6× (Insertion phrases, shuffled) and 19.8× (Sorted
  generated paths, shuffled).** In this run's three processes the 100,000 shuffled paths (Sorted) took
  35.0-95.3 ms and the million 695-1,021 ms, and `std::sort` of them 68.6-209 ms and 975-2,756 ms (in
  the run before 69 and 928 ms); within each process the Sorted paths' ratio was 10.7×, 19.9× and
  18.1×, the Weighted ones' 10.0×, 8.6× and 9.4×. The building rows of the
  million sets now repeat in fresh processes as the query rows do, each row the fastest of them: one
  build's rows differ more from one process to the next than the goal's margin (the million shuffled
  paths in Insertion order took 445-831 ms in four processes of the same build; 100,000 of them
  46-92 ms). Best of four alternated processes each (the phrases in list order, the paths
  shuffled), the ratios were 8.6-12.5× (worst: Weighted shuffled paths), and with the
  process's heap in 2 MB pages (`glibc.malloc.hugetlb=1`) 8.3-11.4×, every row 0.7-0.95× the time:
  the reach of the address translation buffers is not what grows, nor are page faults (about 550 a
  build at a million, none at 100,000). perf: the phases keep their shares at both sizes (Weighted
  phrases in list order: the tree 27-31 %, splitting off the weights 24 %, filing the texts 13 %, the
  check 12.5 %, the sort 5-7 %), so everything grows alike with memory latency. On a million
  shuffled paths (Sorted) the batch sort is 31 % reading and comparing keys, three quarters of that
  reading the next keys from the scattered texts, and 23 % the quicksort on the keys; the whole sort
  scales 10.7× (26.6 to 285.7 ms), the reading of keys 7.7-15×, and `std::sort` of the same strings
  13.4-13.9×. A radix sort of the batch on the eight-unit keys (most significant first, 4-11 bits a
  pass where the keys of a range differ, in place, ranges under 256 to the quicksort; tried and left
  out) gave the same order but no faster sort of the paths: a pass leaves 10-40 buckets with most
  items in one (896,000, then 564,000, 405,000, 325,000 items), so it makes as many passes as the
  quicksort; the key sort alone took 602 ms against 603 ms over six runs, a 32 MB scratch buffer
  costs about 30 ms a million in page faults and in place is 15 % slower. On the phrases it was
  14-23 % faster at both sizes alike, so no ratio moved; counting the distinct keys of large ranges
  (a variant) saved nothing measurable either. What it would take: fewer scattered reads of the
  texts (16 units read a visit, the batch items growing from 32 to 48 bytes; or visiting the texts
  in address order); not tried. Carrying the weights in the batch would grow its items from 32 to 40
  bytes, moved in every pass of the sort; not tried.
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
            # So is path completion in a large directory (benchmarks/bench_paths).
            f.write("\nPath completion in a directory of 100,000 entries, beside QCompleter on a "
                    "QFileSystemModel: see [performance-paths.md](performance-paths.md).\n")
        print("wrote %s/performance.md and %s" % (docs, ", ".join(images)), file=sys.stderr)
    if "--readme" in argv:
        report.write_readme(argv[argv.index("--readme") + 1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
