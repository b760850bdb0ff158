#!/usr/bin/env python3
"""Runs the examples of one documentation page (the rules are in docs/README.md).

    run-doc.py ENGINE PAGE.md ASSETS_DIR [SOURCE_ROOT]

Every fenced block whose info string starts with `iet` is a whole scenario: it is written as
main.iet into a scratch game folder holding the files of ASSETS_DIR and a system.ini, and the
engine plays it headless for FRAMES frames while a drive file clicks now and then. The run
fails when it exits non-zero or when its standard output (the log at levels 0 and 1: errors,
warnings and what the example prints on purpose; and the drive file's `var` lines) differs
from the `output` block after the example (none: empty). A `drive` block after the example
replaces the clicks.
Blocks with `file=NAME` in the info string are written into the folder of the next example
that runs; a `file=system.ini` block's keys are laid over the harness's own. `iet no-run`
blocks are shown but not run.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

FRAMES = 300          # five seconds of the virtual clock
CLICK_EVERY = 20      # frames between clicks, so click waits and page ends pass
TIME_LIMIT = 60       # seconds a run may take before it counts as hanging
SYSTEM_INI = {        # the log at levels 0-1 goes to standard output, where the harness reads it
    "WIDTH": "640", "HEIGHT": "480", "CHARSET": "utf-8", "DEBUG_MODE": "1", "DEBUG_LEVEL": "1",
}
FORCED = ("DEBUG_MODE", "DEBUG_LEVEL")

UNREACHED = re.compile(r"^velmora: drive file line \d+: the run ended after \d+ frames, before \"\d+ click ")
FENCE = re.compile(r"^ {0,3}(`{3,}|~{3,})\s*(.*)$")


class Block:
    def __init__(self, line, info, text):
        self.line = line          # line of the opening fence, counted from 1
        words = info.split()
        self.language = words[0] if words else ""
        self.flags = set(w for w in words[1:] if "=" not in w)
        self.options = dict(w.split("=", 1) for w in words[1:] if "=" in w)
        self.text = text


def read_blocks(path):
    """The fenced blocks of a Markdown page, in order."""
    blocks = []
    with open(path, encoding="utf-8") as page:
        lines = page.read().split("\n")
    i = 0
    while i < len(lines):
        match = FENCE.match(lines[i])
        if not match:
            i += 1
            continue
        fence, info = match.group(1), match.group(2)
        start = i
        body = []
        i += 1
        while i < len(lines):
            close = re.match(r"^ {0,3}(" + re.escape(fence[0]) + "{" + str(len(fence)) + r",})\s*$", lines[i])
            if close:
                break
            body.append(lines[i])
            i += 1
        else:
            raise SyntaxError(f"{path}:{start + 1}: the block is never closed")
        blocks.append(Block(start + 1, info, "\n".join(body) + "\n"))
        i += 1
    return blocks


class Example:
    def __init__(self, block, files):
        self.block = block
        self.files = files        # name -> text, written beside main.iet
        self.output = None        # the lines the log must hold, or None for none
        self.drive = None         # the example's own drive file, or None for the clicks


def collect_examples(path, blocks):
    """Groups the blocks into runnable examples; a fault in the page's use of the rules raises."""
    examples = []
    pending = {}
    last = None
    for block in blocks:
        if "file" in block.options:
            name = block.options["file"]
            if os.path.isabs(name) or ".." in name.split("/"):
                raise SyntaxError(f"{path}:{block.line}: {name} would leave the game folder")
            pending[name] = block.text
            continue
        if block.language in ("output", "drive"):
            if last is None or getattr(last, block.language) is not None:
                raise SyntaxError(f"{path}:{block.line}: a {block.language} block must follow a running iet block")
            setattr(last, block.language, block.text)
            continue
        if block.language != "iet":
            continue
        if "no-run" in block.flags:
            last = None
            continue
        last = Example(block, pending)
        pending = {}
        examples.append(last)
    if pending:
        raise SyntaxError(f"{path}: {', '.join(pending)} written for no example after it")
    return examples


def system_keys(extra):
    keys = dict(SYSTEM_INI)
    if extra is not None:
        for line in extra.splitlines():
            m = re.match(r"^\s*([A-Za-z_]+)\s*=(.*)$", line)
            if m and m.group(1) not in FORCED:
                keys[m.group(1)] = m.group(2).strip()
    return keys


def leading_number(text):
    match = re.match(r"\s*(\d+)", text)
    return int(match.group(1)) if match else 0


def drive_file(keys):
    lines = ["# clicks in the middle of the screen now and then"]
    x, y = leading_number(keys["WIDTH"]) // 2, leading_number(keys["HEIGHT"]) // 2
    for frame in range(CLICK_EVERY, FRAMES, CLICK_EVERY):
        lines.append(f"{frame} click {x} {y}")
    return "\n".join(lines) + "\n"


def run_example(engine, assets, example):
    """Runs one example; returns None when it passes, else the reason and the log."""
    with tempfile.TemporaryDirectory(prefix="velmora-doc-") as scratch:
        game = os.path.join(scratch, "game")
        shutil.copytree(assets, game, ignore=shutil.ignore_patterns("make.sh"))
        files = dict(example.files)
        keys = system_keys(files.pop("system.ini", None))
        with open(os.path.join(game, "system.ini"), "w", encoding="utf-8") as f:
            f.write("[WINDOWS]\n" + "".join(f"{k}={v}\n" for k, v in keys.items()))
        files["main.iet"] = example.block.text
        for name, text in files.items():
            target = os.path.join(game, name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "w", encoding="utf-8") as f:
                f.write(text)
        with open(os.path.join(scratch, "drive.txt"), "w") as f:
            f.write(example.drive if example.drive is not None else drive_file(keys))
        home = os.path.join(scratch, "home")
        os.mkdir(home)
        env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"))
        env.pop("DISPLAY", None)
        try:
            run = subprocess.run([engine, game, "-headless", "-frames", str(FRAMES), "-drive",
                                  os.path.join(scratch, "drive.txt")], cwd=game, env=env,
                                 capture_output=True, timeout=TIME_LIMIT)
        except subprocess.TimeoutExpired:
            return f"still running after {TIME_LIMIT} s", ""
        log = run.stdout.decode("utf-8", "replace")
        # The clicks that a short example never reached are listed there too: not worth showing.
        errors = "".join(line for line in run.stderr.decode("utf-8", "replace").splitlines(True)
                         if not UNREACHED.match(line))
        shown = "--- log (standard output):\n" + log + "--- standard error:\n" + errors
        if run.returncode != 0:
            return f"exit status {run.returncode}", shown
        actual = [line.rstrip() for line in log.splitlines()]
        expected = [line.rstrip() for line in (example.output or "").splitlines()]
        if actual != expected:
            if example.output is None:
                return "the run logged errors or warnings", shown
            return "the log differs from the output block:\n" + "".join(
                f"    {line}\n" for line in expected), shown
        return None


def main():
    if len(sys.argv) not in (4, 5):
        print(__doc__)
        return 2
    engine, page, assets = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    root = sys.argv[4] if len(sys.argv) == 5 else os.getcwd()
    shown_page = os.path.relpath(page, root)
    try:
        examples = collect_examples(shown_page, read_blocks(page))
    except SyntaxError as fault:
        print(fault)
        return 1
    failed = 0
    for example in examples:
        result = run_example(engine, assets, example)
        if result is None:
            continue
        failed += 1
        reason, shown = result
        print(f"{shown_page}:{example.block.line}: the example fails: {reason}")
        print(shown)
    print(f"{shown_page}: {len(examples) - failed} of {len(examples)} examples pass")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
