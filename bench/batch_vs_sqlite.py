#!/usr/bin/python3
"""tolvar-batch against an sqlite3 script doing the same import, join and group-by.
  bench/batch_vs_sqlite.py BUILD_DIR [LINES ...]        (default: 5000 200000)
For each size it makes the two stock-loss lists (bench/make_lists.py, half the lines in each),
then runs `tolvar-batch` (printing the per-firm totals, as the script's group-by does),
`tolvar-batch --json` (every table, the detail rows included), `sqlite3 < bench/lists_join.sql`
and the floor, `minimal_pass` (bench/minimal_pass.cc: the same work done the plainest fast way,
without a database), in turn, RUNS times each (default 7). It prints the median wall times,
tolvar-batch's peak memory, the ratio of sqlite3 to tolvar-batch and the ratio of tolvar-batch
to the floor; the floor's totals are checked against tolvar-batch's. With BEFORE set to another
build folder (an earlier commit's), that build's tolvar-batch runs too, alternating with this
one's in each round so that both meet the same machine, and the ratio of this build's median to
its median is printed. tolvar-batch reads the pharmacy database from
the Firebird server on 127.0.0.1 (start it with tools/firebird-server.sh start); the database is
made with make_pharmacy_db from BUILD_DIR. Environment: RUNS, BEFORE, TOLVAR_BENCH_DATABASE (default
127.0.0.1:/var/lib/firebird/3.0/data/tolvar-bench.fdb), TOLVAR_DB_PASSWORD as for the program.
Needs python3-xlrd and sqlite3 (tools/setup-debian.sh installs both).
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def run(argv, cwd=None, env=None, stdin=None, out=None):
    """Wall seconds and peak memory (KiB) of one run; fails loudly on a non-zero exit. With
    `out` (a list), the run's standard output is appended to it."""
    start = time.perf_counter()
    with open(os.devnull, "wb") as null, tempfile.TemporaryFile() as stdout:
        proc = subprocess.Popen(argv, cwd=cwd, env=env, stdin=stdin,
                                stdout=stdout if out is not None else null,
                                stderr=subprocess.PIPE)
        _, status, usage = os.wait4(proc.pid, 0)
        wall = time.perf_counter() - start
        err = proc.stderr.read().decode("utf-8", "replace")
        if out is not None:
            stdout.seek(0)
            out.append(stdout.read().decode("utf-8"))
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit("%s failed (%d): %s" % (argv[0], proc.returncode, err))
    return wall, usage.ru_maxrss


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    sizes = [int(a) for a in sys.argv[2:]] or [5000, 200000]
    runs = int(os.environ.get("RUNS", "7"))
    database = os.environ.get("TOLVAR_BENCH_DATABASE",
                              "127.0.0.1:/var/lib/firebird/3.0/data/tolvar-bench.fdb")
    batch = os.path.join(build, "app", "tolvar-batch")
    floor = os.path.join(build, "bench", "minimal_pass")
    before = os.environ.get("BEFORE")
    before_batch = os.path.join(os.path.abspath(before), "app", "tolvar-batch") if before else None
    subprocess.run([os.path.join(build, "tools", "pharmacy_db", "make_pharmacy_db"), database,
                    "--replace"], check=True, stdout=subprocess.DEVNULL)
    with tempfile.TemporaryDirectory(prefix="tolvar-bench-") as work:
        workdir = os.path.join(work, "Zaviri")
        os.makedirs(os.path.join(workdir, "Rapor"))
        env = dict(os.environ, TOLVAR_WORKDIR=workdir, TOLVAR_DATABASE=database)
        print("%9s %10s %10s %9s %10s %8s %9s %8s" % (
            "lines", "tolvar ms", "--json ms", "peak MiB", "sqlite3 ms", "sqlite3/", "floor ms",
            "/floor") + (" %10s %8s" % ("before ms", "/before") if before_batch else ""))
        for lines in sizes:
            lists = os.path.join(work, str(lines))
            subprocess.run([sys.executable, os.path.join(HERE, "make_lists.py"), str(lines),
                            lists], check=True)
            for name, source in (("ref_fiyat.csv", "fiyati_dusenler.csv"),
                                 ("ref_kki.csv", "kki_si_artanlar.csv"),
                                 ("ref_both.csv", "fiyati_dusenler_kki_si_artanlar.csv")):
                os.symlink(os.path.join(ROOT, "data", source), os.path.join(lists, name))
            command = [batch, "--fiyat", os.path.join(lists, "fiyat.csv"), "--kki",
                       os.path.join(lists, "kki.csv"), "--sicil", "3400123456"]
            floor_command = [floor, os.path.join(lists, "fiyat.csv"),
                             os.path.join(lists, "kki.csv"), os.path.join(lists, "prices.csv"),
                             os.path.join(ROOT, "data")]
            ours, ours_json, theirs, floors, earlier, peak = [], [], [], [], [], 0
            totals, floor_totals = [], []
            for i in range(runs):
                # Which build goes first alternates, so that neither always meets a warm cache.
                if before_batch and i % 2 == 1:
                    earlier.append(run([before_batch] + command[1:], env=env)[0])
                wall, rss = run(command, env=env, out=totals)
                ours.append(wall)
                peak = max(peak, rss)
                if before_batch and i % 2 == 0:
                    earlier.append(run([before_batch] + command[1:], env=env)[0])
                wall, rss = run(command + ["--json"], env=env)
                ours_json.append(wall)
                peak = max(peak, rss)
                with open(os.path.join(HERE, "lists_join.sql"), "rb") as script:
                    theirs.append(run(["sqlite3", ":memory:"], cwd=lists, stdin=script)[0])
                floors.append(run(floor_command, out=floor_totals)[0])
            check_floor(totals[-1], floor_totals[-1])
            mine, other = statistics.median(ours), statistics.median(theirs)
            least = statistics.median(floors)
            print("%9d %10.1f %10.1f %9.1f %10.1f %8.2f %9.1f %8.2f" % (
                lines, mine * 1e3, statistics.median(ours_json) * 1e3, peak / 1024.0,
                other * 1e3, other / mine, least * 1e3, mine / least) +
                  (" %10.1f %8.3f" % (statistics.median(earlier) * 1e3,
                                      mine / statistics.median(earlier)) if before_batch else ""))


def check_floor(totals, floor):
    """The floor must have done the same work: its pack count and amounts are tolvar-batch's."""
    grand = [line.split() for line in totals.splitlines() if line.split()[:1] == ["Toplam"]][-1]
    rows = totals.split("Ayrıntı satırı:")[1].split()[0]
    words = floor.split()
    expected = [rows.replace(",", ""), grand[1].replace(",", ""), grand[4].replace(",", ""),
                grand[2].replace(",", ""), grand[3].replace(",", "")]
    found = [words[1], words[3], words[5], words[8], words[10]]
    if expected != found:
        sys.exit("the floor's totals differ from tolvar-batch's: %s against %s" % (found, expected))

if __name__ == "__main__":
    main()
