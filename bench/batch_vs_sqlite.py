#!/usr/bin/python3
"""tolvar-batch against an sqlite3 script doing the same import, join and group-by.
  bench/batch_vs_sqlite.py BUILD_DIR [LINES ...]        (default: 5000 200000)
For each size it makes the two stock-loss lists (bench/make_lists.py, half the lines in each),
then runs `tolvar-batch` (printing the per-firm totals, as the script's group-by does),
`tolvar-batch --json` (every table, the detail rows included) and `sqlite3 < bench/lists_join.sql`
in turn, RUNS times each (default 7), and prints the median wall times, tolvar-batch's peak
memory and the ratio of sqlite3 to tolvar-batch. tolvar-batch reads the pharmacy database from
the Firebird server on 127.0.0.1 (start it with tools/firebird-server.sh start); the database is
made with make_pharmacy_db from BUILD_DIR. Environment: RUNS, TOLVAR_BENCH_DATABASE (default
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


def run(argv, cwd=None, env=None, stdin=None):
    """Wall seconds and peak memory (KiB) of one run; fails loudly on a non-zero exit."""
    start = time.perf_counter()
    with open(os.devnull, "wb") as null:
        proc = subprocess.Popen(argv, cwd=cwd, env=env, stdin=stdin, stdout=null,
                                stderr=subprocess.PIPE)
        _, status, usage = os.wait4(proc.pid, 0)
        wall = time.perf_counter() - start
        err = proc.stderr.read().decode("utf-8", "replace")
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
    subprocess.run([os.path.join(build, "tools", "pharmacy_db", "make_pharmacy_db"), database,
                    "--replace"], check=True, stdout=subprocess.DEVNULL)
    with tempfile.TemporaryDirectory(prefix="tolvar-bench-") as work:
        workdir = os.path.join(work, "Zaviri")
        os.makedirs(os.path.join(workdir, "Rapor"))
        env = dict(os.environ, TOLVAR_WORKDIR=workdir, TOLVAR_DATABASE=database)
        print("%9s %12s %12s %12s %12s %8s" % ("lines", "tolvar ms", "--json ms", "peak MiB",
                                                 "sqlite3 ms", "ratio"))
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
            ours, ours_json, theirs, peak = [], [], [], 0
            for _ in range(runs):
                wall, rss = run(command, env=env)
                ours.append(wall)
                peak = max(peak, rss)
                wall, rss = run(command + ["--json"], env=env)
                ours_json.append(wall)
                peak = max(peak, rss)
                with open(os.path.join(HERE, "lists_join.sql"), "rb") as script:
                    theirs.append(run(["sqlite3", ":memory:"], cwd=lists, stdin=script)[0])
            mine, other = statistics.median(ours), statistics.median(theirs)
            print("%9d %12.1f %12.1f %12.1f %12.1f %8.2f" % (
                lines, mine * 1e3, statistics.median(ours_json) * 1e3, peak / 1024.0,
                other * 1e3, other / mine))

if __name__ == "__main__":
    main()
