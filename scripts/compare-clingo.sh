#!/usr/bin/env bash
# Times kavelo-cli against clingo (Debian package gringo) on the same puzzles, each run a whole
# process, the two one after the other: counting block-size-4 puzzles with thousands of
# solutions, listing sparse block-size-6 puzzles, one solution of the empty 36 x 36 grid, and
# every solution of the empty 16 x 16 grid as text and as JSON. The puzzles are made with the
# program itself from fixed seeds (SEEDS=... picks others), then givens are emptied at random.
# Each time is the best of REPEAT runs (3); a run that takes longer than TIMEOUT seconds (300) is
# stopped and counts as TIMEOUT.
# Prints both times and the ratio Kavelo / clingo per row, and for the sparse listings their total
# and worst ratio. Needs a build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
cli="${KAVELO_CLI:-$PWD/build/cli/kavelo-cli}" # KAVELO_CLI=... times another build
[ -x "$cli" ] || { echo "$cli fehlt: erst bauen" >&2; exit 1; }

if ! command -v clingo >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends gringo
fi

# KAVELO_ENCODING=FILE gives clingo the rules from FILE (facts size/1 and given/3), such as a
# reference encoding that other comparisons share; without it the script's own encoding is used.
encoding="${KAVELO_ENCODING:-}"
[ -z "$encoding" ] || [ -f "$encoding" ] || { echo "$encoding fehlt" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 700 "$work"
export KAVELO_SNAPSHOT="$work/snapshot.txt"

python3 - "$cli" "$work" "$encoding" "${SEEDS:-1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20}" <<'EOF'
import os, random, subprocess, sys, threading, time

cli, work, encoding = sys.argv[1], sys.argv[2], sys.argv[3]
seeds = [int(s) for s in sys.argv[4].split()]

# Every row, column and block of a side n*n grid holds n*n/2 ones.
ENCODING = """idx(0..N*N-1) :- size(N).
half(N*N/2) :- size(N).
bidx(0..N-1) :- size(N).
{ one(X,Y) } :- idx(X), idx(Y).
:- given(X,Y,1), not one(X,Y).
:- given(X,Y,0), one(X,Y).
:- idx(Y), half(H), #count{ X : one(X,Y) } != H.
:- idx(X), half(H), #count{ Y : one(X,Y) } != H.
:- bidx(BX), bidx(BY), size(N), half(H),
   #count{ X,Y : one(X,Y), idx(X), idx(Y), X/N == BX, Y/N == BY } != H.
#show one/2.
"""
lp = encoding
if not lp:
    lp = f"{work}/kavelo.lp"
    open(lp, "w").write(ENCODING)

def run(args, stdin=None):
    return subprocess.run(args, input=stdin, capture_output=True, check=False).stdout

def generate(size, difficulty, seed):
    return run([cli, "generate", "--size", str(size), "--difficulty", difficulty,
                "--seed", str(seed)])

def empty_givens(text, count, seed):
    first = text.index(b"\n") + 1
    cells = [i for i in range(first, len(text)) if text[i:i + 1] in (b"0", b"1")]
    out = bytearray(text)
    for i in random.Random(seed).sample(cells, min(count, len(cells))):
        out[i] = ord(" ")
    return bytes(out)

def empty_grid(n):
    line = "|" + "|".join(["-" * n] * n) + "|\r\n"
    row = "|" + "|".join([" " * n] * n) + "|\r\n"
    return ((line + row * n) * n + line).encode()

def facts(text, n):
    rows = [l for l in text.decode("latin-1").split("\r\n") if l and not l.startswith("|-")]
    out = [f"size({n})."]
    for y, r in enumerate(rows):
        for x, c in enumerate(r.replace("|", "")):
            if c in "01":
                out.append(f"given({x},{y},{c}).")
    return "\n".join(out) + "\n"

def put(name, text, n):
    path = f"{work}/{name}.txt"
    open(path, "wb").write(text)
    open(f"{work}/{name}.lp", "w").write(facts(text, n))
    return f"{work}/{name}"

# Seconds of a whole run, the best of REPEAT runs (3) against the noise of a shared machine; a
# run past TIMEOUT (default 300 s) is stopped and counts as that.
limit = float(os.environ.get("TIMEOUT", "300"))
repeat = int(os.environ.get("REPEAT", "3"))
# The wait blocks and a timer kills a run that overstays: waiting with a timeout would poll,
# and its sleeps would round short runs up to tens of milliseconds.
def timed(args):
    best = limit
    for _ in range(repeat):
        start = time.perf_counter()
        proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        timer = threading.Timer(limit, proc.kill)
        timer.start()
        proc.wait()
        timer.cancel()
        elapsed = time.perf_counter() - start
        if elapsed >= limit:
            return limit
        best = min(best, elapsed)
    return best

# The number of solutions as clingo counts it, None when it takes more than ten seconds.
def count(path):
    out = run(["clingo", "-n", "0", "-q", "--time-limit=10", lp, path + ".lp"]).decode()
    models = [l for l in out.splitlines() if l.startswith("Models")]
    return None if not models or "+" in models[0] else int(models[0].split(":")[1])

rows = []
def row(name, kavelo_args, clingo_args, paths):
    k = sum(timed([cli] + kavelo_args + [p + ".txt"]) for p in paths)
    c = sum(timed(["clingo"] + clingo_args + [lp, p + ".lp"]) for p in paths)
    rows.append((name, k, c))
    print(f"{name:44} kavelo {k:8.3f} s   clingo {c:8.3f} s   ratio {k / c:6.2f}", flush=True)

# Five block-size-4 puzzles with 2 000 to 70 000 solutions: "normal" ones, ten givens emptied.
counted = []
for seed in seeds:
    if len(counted) == 5:
        break
    p = put(f"count{seed}", empty_givens(generate(4, "normal", seed), 10, seed), 4)
    if 2000 <= (count(p) or 0) <= 70000:
        counted.append(p)
row("count, five 16x16 puzzles", ["count"], ["-n", "0", "-q"], counted)

# Hard block-size-6 puzzles with 6 or 20 givens emptied, each listed on its own: eight of them.
for seed in seeds[:4]:
    hard = generate(6, "schwer", seed)
    for k in (6, 20):
        p = put(f"sparse{seed}_{k}", empty_givens(hard, k, seed), 6)
        row(f"solve --all, 36x36 seed {seed}, {k} emptied", ["solve", "--all"],
            ["-n", "10000", "-q"], [p])

empty6 = put("empty6", empty_grid(6), 6)
row("solve, empty 36x36", ["solve"], ["-n", "1"], [empty6])
empty4 = put("empty4", empty_grid(4), 4)
row("solve --all, empty 16x16, text", ["solve", "--all"], ["-n", "10000"], [empty4])
row("solve --all --json, empty 16x16", ["solve", "--all", "--json"],
    ["-n", "10000", "--outf=2"], [empty4])

sparse = [r for r in rows if r[0].startswith("solve --all, 36x36")]
if sparse:
    k = sum(r[1] for r in sparse)
    c = sum(r[2] for r in sparse)
    print(f"{'solve --all, 36x36, in total':44} kavelo {k:8.3f} s   clingo {c:8.3f} s   "
          f"ratio {k / c:6.2f}   worst {max(r[1] / r[2] for r in sparse):6.2f}")
EOF
