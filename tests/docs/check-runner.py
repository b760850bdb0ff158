#!/usr/bin/env python3
"""Runs run-doc.py on fixtures/faults.md and checks that it reports each faulty example by
its line (and only those), shows the log, passes the others (with extra files and their own
drive files) and skips `no-run` blocks.

    check-runner.py ENGINE TESTS_DOCS_DIR ASSETS_DIR
"""
import os
import subprocess
import sys

engine, here, assets = sys.argv[1:4]
run = subprocess.run([sys.executable, os.path.join(here, "run-doc.py"), engine,
                      os.path.join(here, "fixtures", "faults.md"), assets, here],
                     capture_output=True, text=True)
report = run.stdout + run.stderr
expected = [
    "fixtures/faults.md:12: the example fails: the run logged errors or warnings",
    "no_such_tag_here",                         # the log is shown
    "fixtures/faults.md:28: the example fails: the log differs from the output block",
    "main.iet(1): debugprint other",
    "fixtures/faults.md: 4 of 6 examples pass",  # the no-run block is not counted
]
faults = [line for line in report.splitlines() if "the example fails" in line]
problems = [f"missing: {text}" for text in expected if text not in report]
if run.returncode != 1:
    problems.append(f"exit status {run.returncode}, expected 1")
if len(faults) != 2:
    problems.append(f"{len(faults)} examples reported, expected 2")
if problems:
    print("\n".join(problems))
    print("--- runner output:\n" + report)
    sys.exit(1)
